// A province template's entry of the positions file: only the anchors that differ from their
// defaults at the centre, so that an untouched province writes nothing.
#include <cmath>

#include "engine/foundation/keywords.h"
#include "engine/foundation/token.h"
#include "engine/foundation/writer.h"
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
}

// The block of the entry: its members are the template's keys.
class CProvinceTemplate::CPositionsBlock : public CPersistent
{
public:
  explicit CPositionsBlock(CProvinceTemplate& province) : m_Province(province) {}
  void WriteMembers(CWriter& writer) override { m_Province.WritePositionKeys(writer); }

private:
  CProvinceTemplate& m_Province;
};

void CProvinceTemplate::Write(CWriter& writer)
{
  CMapPoint const defaultText(static_cast<float>(m_Center.x), static_cast<float>(m_Center.y - 2));
  bool const text = !(m_TextPosition == defaultText) || m_fTextRotation != 0.0f;
  bool anything = text;
  if (m_bLand)
    anything = anything || Differs(m_CityPosition, m_Center) || m_fCityNudge != 0.0f ||
               !(m_UnitPoint == m_Center) || (m_bCoastalLand && Differs(m_PortPosition, m_Center)) ||
               Differs(m_TradePosition, m_Center) || m_fTradeNudge != 0.0f ||
               Differs(m_ManufactoryPosition, m_Center) || m_fManufactoryNudge != 0.0f;
  if (!anything)
    return;

  if (!writer.IsBinary())
  {
    writer.Write(CToken(TOKEN_COMMENT, CString("#") + m_Name));
    writer.WriteTokenType(TOKEN_NEWLINE);
  }
  CPositionsBlock block(*this);
  writer.Write(CString(m_nID), &block);
  writer.WriteTokenType(TOKEN_NEWLINE);
}

void CProvinceTemplate::WritePositionKeys(CWriter& writer)
{
  if (m_bLand)
  {
    if (Differs(m_CityPosition, m_Center) || m_fCityNudge != 0.0f)
    {
      RoundInPlace(m_CityPosition);
      writer.Write(KW_city, m_CityPosition);
      if (m_fCityNudge != 0.0f)
        writer.Write(KW_city_nudge, m_fCityNudge);
    }
    if (!(m_UnitPoint == m_Center))
      writer.Write(KW_unit, CPoint<float>(static_cast<float>(m_UnitPoint.x), static_cast<float>(m_UnitPoint.y)));
    if (m_bCoastalLand && Differs(m_PortPosition, m_Center))
    {
      RoundInPlace(m_PortPosition);
      writer.Write(KW_port, m_PortPosition);
      writer.Write(KW_port_rotation, m_fPortRotation);
    }
    if (Differs(m_TradePosition, m_Center) || m_fTradeNudge != 0.0f)
    {
      RoundInPlace(m_TradePosition);
      writer.Write(KW_trade, m_TradePosition);
      if (m_fTradeNudge != 0.0f)
        writer.Write(KW_trade_nudge, m_fTradeNudge);
    }
    if (Differs(m_ManufactoryPosition, m_Center) || m_fManufactoryNudge != 0.0f)
    {
      RoundInPlace(m_ManufactoryPosition);
      writer.Write(KW_manufactory, m_ManufactoryPosition);
      if (m_fManufactoryNudge != 0.0f)
        writer.Write(KW_manufactory_nudge, m_fManufactoryNudge);
    }
  }
  CMapPoint const defaultText(static_cast<float>(m_Center.x), static_cast<float>(m_Center.y - 2));
  if (!(m_TextPosition == defaultText))
  {
    RoundInPlace(m_TextPosition);
    writer.Write(KW_text_position, m_TextPosition);
  }
  if (m_fTextRotation != 0.0f)
    writer.Write(KW_text_rotation, m_fTextRotation);
  if (m_fTextScale != 0.0f)
    writer.Write(KW_text_scale, m_fTextScale);
}
