// A province template's entry of the positions file: only the anchors that differ from their
// defaults at the centre, so that an untouched province writes nothing; written in the file's
// own layout, so that a file read and saved again keeps its lines.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/foundation/keywords.h"
#include "game/map/provincetemplate.h"

namespace
{
// One decimal, half up, in double precision: floor(value * 10 + 0.5) / 10.
float RoundToDecimal(float value)
{
  return static_cast<float>(std::floor(static_cast<double>(value) * 10.0 + 0.5) / 10.0);
}

void RoundInPlace(CMapPoint& point)
{
  point.x = RoundToDecimal(point.x);
  point.y = RoundToDecimal(point.y);
}

bool Differs(CMapPoint const& position, CPixel const& center)
{
  return !(static_cast<CPixel>(position) == center);
}


std::string Number(char const* format, double value)
{
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// "\tkey = { x = 980.2 y = 384.0 }"
std::string PointLine(char const* key, float x, float y)
{
  return std::string("\t") + key + " = { x = " + Number("%.1f", x) + " y = " + Number("%.1f", y) + " }\n";
}

std::string ValueLine(char const* key, float value)
{
  return std::string("\t") + key + " = " + Number("%.2f", value) + "\n";
}
} // namespace

void CProvinceTemplate::MarkListed(int key)
{
  if (!IsListed(key))
    m_ListedKeys.push_back(key);
}

bool CProvinceTemplate::IsListed(int key) const
{
  return std::find(m_ListedKeys.begin(), m_ListedKeys.end(), key) != m_ListedKeys.end();
}

std::string CProvinceTemplate::PositionsEntry()
{
  CMapPoint const defaultText(static_cast<float>(m_Center.x), static_cast<float>(m_Center.y - 2));
  bool const text = !(m_TextPosition == defaultText) || m_fTextRotation != 0.0f || IsListed(KW_text_position) ||
                    IsListed(KW_text_rotation);
  auto nudged = [this](float nudge, int key) { return nudge != 0.0f || IsListed(key); };
  std::string lines;
  if (m_bLand)
  {
    if (Differs(m_CityPosition, m_Center) || nudged(m_fCityNudge, KW_city_nudge) || IsListed(KW_city))
    {
      RoundInPlace(m_CityPosition);
      lines += PointLine("city", m_CityPosition.x, m_CityPosition.y);
      if (nudged(m_fCityNudge, KW_city_nudge))
        lines += ValueLine("city_nudge", m_fCityNudge);
    }
    if (!(m_UnitPoint == m_Center) || IsListed(KW_unit))
      lines += PointLine("unit", static_cast<float>(m_UnitPoint.x), static_cast<float>(m_UnitPoint.y));
    if (m_bCoastalLand && (Differs(m_PortPosition, m_Center) || IsListed(KW_port)))
    {
      RoundInPlace(m_PortPosition);
      lines += PointLine("port", m_PortPosition.x, m_PortPosition.y);
      if (nudged(m_fPortRotation, KW_port_rotation))
        lines += ValueLine("port_rotation", m_fPortRotation);
    }
    if (Differs(m_TradePosition, m_Center) || nudged(m_fTradeNudge, KW_trade_nudge) || IsListed(KW_trade))
    {
      RoundInPlace(m_TradePosition);
      lines += PointLine("trade", m_TradePosition.x, m_TradePosition.y);
      if (nudged(m_fTradeNudge, KW_trade_nudge))
        lines += ValueLine("trade_nudge", m_fTradeNudge);
    }
    if (Differs(m_ManufactoryPosition, m_Center) || nudged(m_fManufactoryNudge, KW_manufactory_nudge) ||
        IsListed(KW_manufactory))
    {
      RoundInPlace(m_ManufactoryPosition);
      lines += PointLine("manufactory", m_ManufactoryPosition.x, m_ManufactoryPosition.y);
      if (nudged(m_fManufactoryNudge, KW_manufactory_nudge))
        lines += ValueLine("manufactory_nudge", m_fManufactoryNudge);
    }
  }
  // The text's place and turn go together, as the files list them.
  if (text)
  {
    RoundInPlace(m_TextPosition);
    lines += PointLine("text_position", m_TextPosition.x, m_TextPosition.y);
    lines += ValueLine("text_rotation", m_fTextRotation);
  }
  // The scale alone makes no entry; at its default of 1 it is written when the file had it.
  if (lines.empty())
    return lines;
  if (m_fTextScale != 1.0f || IsListed(KW_text_scale))
    lines += ValueLine("text_scale", m_fTextScale);
  return "#" + m_Name.GetStdString() + "\n" + std::to_string(m_nID) + " = {\n" + lines + "}\n";
}
