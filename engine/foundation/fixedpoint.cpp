#include "engine/foundation/fixedpoint.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/foundation/string.h"

fixed fixed::FromFloat(float value)
{
  float scaled = std::floor((value + 0.0005f) * 1000.0f);
  // The conversion of an out-of-range float is undefined; saturate so every machine agrees.
  if (std::isnan(scaled))
    return FromRaw(0);
  if (scaled >= 2147483648.0f)
    return FromRaw(INT32_MAX);
  if (scaled < -2147483648.0f)
    return FromRaw(INT32_MIN);
  return FromRaw(static_cast<int32_t>(scaled));
}

fixed fixed::multiply(float other) const
{
  return multiply(FromFloat(other));
}

CFixedPoint::CFixedPoint(float value) : m_Value(fixed::FromFloat(value)) {}

CFixedPoint CFixedPoint::Remainder(CFixedPoint divisor) const
{
  int32_t b = divisor.GetRaw();
  // x % 0 traps and INT32_MIN % -1 overflows; both answer 0 (a step read from a file may be 0).
  if (b == 0 || b == -1)
    return FromRaw(0);
  return FromRaw(GetRaw() % b);
}

float CFixedPoint::Get() const
{
  return static_cast<float>(GetRaw()) / 1000.0f;
}

CString CFixedPoint::ToText() const
{
  int32_t raw = GetRaw();
  int32_t integer = raw / 1000;
  int32_t fraction = raw - integer * 1000;
  char buffer[32];
  if (fraction >= 0)
    std::snprintf(buffer, sizeof buffer, "%d.%03d", integer, fraction);
  else if (integer < 0)
    std::snprintf(buffer, sizeof buffer, "%d.%03d", integer, -fraction);
  else
    std::snprintf(buffer, sizeof buffer, "-%d.%03d", integer, -fraction);
  return CString(buffer);
}

namespace
{
// The "%i" conversion: optional white space and sign, then decimal, 0x hexadecimal or 0 octal.
// False when the text does not begin with an integer. The value keeps the low 32 bits.
bool ScanInteger(char const* text, int32_t& value)
{
  char* end = nullptr;
  errno = 0;
  long long read = std::strtoll(text, &end, 0);
  if (end == text)
    return false;
  value = fixedraw::Wrap(static_cast<int64_t>(read));
  return true;
}

// Parses the text form; decimals receives the three padded digits after the point, or stays
// empty when the text has no point.
bool ParseText(char const* text, CFixedPoint& value, char (&decimals)[4], bool& hasPoint)
{
  hasPoint = false;
  char const* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
    ++p;
  if (*p == 0)
  {
    value = CFixedPoint();
    return true;
  }
  int32_t integer = 0;
  if (!ScanInteger(text, integer))
    return false;
  bool negative = integer < 0 || *p == '-';
  char const* point = std::strchr(text, '.');
  int32_t thousandths = 0;
  if (point != nullptr)
  {
    hasPoint = true;
    int n = 0;
    for (char const* q = point + 1; *q != 0 && n < 3; ++q)
      decimals[n++] = *q;
    while (n < 3)
      decimals[n++] = '0';
    decimals[3] = 0;
    char const* digits = decimals;
    while (*digits == '0')
      ++digits;
    if (*digits == 0 || !ScanInteger(digits, thousandths))
      thousandths = 0;
  }
  uint32_t magnitude = static_cast<uint32_t>(integer < 0 ? -static_cast<int64_t>(integer) : integer);
  uint32_t raw = magnitude * 1000u + static_cast<uint32_t>(thousandths);
  value = CFixedPoint::FromRaw(static_cast<int32_t>(negative ? 0u - raw : raw));
  return true;
}
}

bool CFixedPoint::FromText(char const* text, CFixedPoint& value)
{
  if (text == nullptr)
    return false;
  char decimals[4] = {0, 0, 0, 0};
  bool hasPoint = false;
  return ParseText(text, value, decimals, hasPoint);
}

bool CFixedPoint::FromText(CString& text, CFixedPoint& value)
{
  char decimals[4] = {0, 0, 0, 0};
  bool hasPoint = false;
  if (!ParseText(text.GetCharPtr(), value, decimals, hasPoint))
    return false;
  if (hasPoint)
  {
    int point = text.Find('.');
    text = text.GetSubstring(0, point + 1) + CString(decimals);
  }
  return true;
}
