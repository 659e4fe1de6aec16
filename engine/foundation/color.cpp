#include "engine/foundation/color.h"

#include <cmath>

#include "engine/foundation/reader.h"
#include "engine/foundation/token.h"
#include "engine/foundation/writer.h"

namespace
{
// component * 255 truncated toward zero, kept inside int so a wild value cannot overflow.
int ToByteValue(float component)
{
  float scaled = component * 255.0f;
  if (!(scaled > -2147483648.0f)) // also NaN
    return scaled != scaled ? 0 : INT32_MIN;
  if (scaled >= 2147483648.0f)
    return INT32_MAX;
  return static_cast<int>(scaled);
}

// The low 8 bits of the truncated, non-negative value.
uint32_t PackedByte(float component)
{
  float scaled = component * 255.0f;
  if (!(scaled > 0.0f))
    return 0;
  double truncated = std::trunc(static_cast<double>(scaled));
  return static_cast<uint32_t>(std::fmod(truncated, 256.0));
}

bool IsIntegerToken(CToken const& token)
{
  if (!token.Match(TOKEN_NUMBER))
    return false;
  char const* text = token.GetString();
  if (*text == '-' || *text == '+')
    ++text;
  if (*text == 0)
    return false;
  for (; *text; ++text)
    if (*text < '0' || *text > '9')
      return false;
  return true;
}

// Reads one component token; false (nothing consumed) when the list ends first.
bool ReadComponent(CReader& reader, float& component)
{
  if (reader.IsAtListEnd())
    return false;
  reader.ReadToken();
  CToken const& token = *reader.GetLast();
  float value = 0.0f;
  if (!IsIntegerToken(token))
    reader.ReportMalformed();
  if (!token.ReadValue(value))
    value = 0.0f;
  component = value > 1.0f ? value / 255.0f : value;
  return true;
}
} // namespace

CColor::CColor() : _fRed(1.0f), _fGreen(1.0f), _fBlue(1.0f), _fAlpha(1.0f), _bWhite(true) {}

CColor::CColor(float red, float green, float blue, float alpha)
    : _fRed(red), _fGreen(green), _fBlue(blue), _fAlpha(alpha), _bWhite(false)
{
  UpdateWhite();
}

void CColor::Get(float& red, float& green, float& blue, float& alpha) const
{
  red = _fRed;
  green = _fGreen;
  blue = _fBlue;
  alpha = _fAlpha;
}

void CColor::SetAlpha(float alpha)
{
  _fAlpha = alpha;
  UpdateWhite();
}

void CColor::UpdateWhite()
{
  _bWhite = _fRed > 0.999f && _fGreen > 0.999f && _fBlue > 0.999f && _fAlpha > 0.999f;
}

uint32_t CColor::GetD3dColor() const
{
  return (PackedByte(_fAlpha) << 24) | (PackedByte(_fRed) << 16) | (PackedByte(_fGreen) << 8) | PackedByte(_fBlue);
}

void CColor::Write(CWriter& writer)
{
  writer.Write(CToken(TOKEN_OPEN_BRACE, " { "));
  float const components[] = {_fRed, _fGreen, _fBlue, _fAlpha};
  int const count = _fAlpha != 1.0f ? 4 : 3;
  for (int i = 0; i < count; ++i)
  {
    // A written 1 reads back as full intensity, so a component just above 1/255 is written as
    // 2, the nearest value that keeps it within one step.
    int value = ToByteValue(components[i]);
    writer.Write(CToken(value == 1 ? 2 : value));
    writer.WriteTokenType(TOKEN_BLANK);
  }
  writer.Write(CToken(TOKEN_CLOSE_BRACE, " }"));
  writer.WriteTokenType(TOKEN_NEWLINE);
}

void CColor::Read(CReader& reader)
{
  if (!reader.GetLast()->Match(TOKEN_OPEN_BRACE))
  {
    reader.ReportMalformed();
    return;
  }
  bool complete = ReadComponent(reader, _fRed) && ReadComponent(reader, _fGreen) && ReadComponent(reader, _fBlue);
  _fAlpha = 1.0f;
  if (complete)
    ReadComponent(reader, _fAlpha);
  UpdateWhite();
  if (!complete || !reader.IsAtListEnd())
  {
    reader.ReportMalformed();
    // Whatever stands before the closing brace belongs to no colour.
    while (!reader.IsAtListEnd())
      reader.ReadToken();
  }
  if (reader.IsAtFileEnd())
  {
    reader.ReportMalformed();
    return;
  }
  reader.ReadToken();
}
