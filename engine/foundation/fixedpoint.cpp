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
// False when the text does not begin with an integer. Beyond the range of long long the value
// is its nearest end (strtoll's own saturation).
bool ScanInteger(char const* text, long long& value)
{
  char* end = nullptr;
  errno = 0;
  long long read = std::strtoll(text, &end, 0);
  if (end == text)
    return false;
  value = read;
  return true;
}

// Parses the text form; decimals receives the three padded digits after the point, or stays
// empty when the text has no point. A number beyond the range reads as its nearest end.
bool ParseText(char const* text, CFixedPoint& value, char (&decimals)[4], bool& hasPoint, bool& clamped)
{
  hasPoint = false;
  clamped = false;
  char const* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
    ++p;
  if (*p == 0)
  {
    value = CFixedPoint();
    return true;
  }
  long long integer = 0;
  if (!ScanInteger(text, integer))
    return false;
  bool negative = integer < 0 || *p == '-';
  char const* point = std::strchr(text, '.');
  long long thousandths = 0;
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
  // Past this many units every value is beyond the range; the product below cannot overflow.
  constexpr long long LIMIT = 3000000;
  unsigned long long magnitude =
      integer < 0 ? 0ULL - static_cast<unsigned long long>(integer) : static_cast<unsigned long long>(integer);
  long long const units = magnitude > static_cast<unsigned long long>(LIMIT) ? LIMIT : static_cast<long long>(magnitude);
  long long const raw = units * 1000 + thousandths;
  value = CFixedPoint::FromRaw(CFixedPoint::ClampRaw(negative ? -raw : raw, clamped));
  return true;
}
}

int32_t CFixedPoint::ClampRaw(int64_t thousandths, bool& clamped)
{
  clamped = thousandths > INT32_MAX || thousandths < INT32_MIN;
  if (thousandths > INT32_MAX)
    return INT32_MAX;
  if (thousandths < INT32_MIN)
    return INT32_MIN;
  return static_cast<int32_t>(thousandths);
}

bool CFixedPoint::FromText(char const* text, CFixedPoint& value, bool* clamped)
{
  if (text == nullptr)
    return false;
  char decimals[4] = {0, 0, 0, 0};
  bool hasPoint = false;
  bool beyond = false;
  bool const read = ParseText(text, value, decimals, hasPoint, beyond);
  if (clamped != nullptr)
    *clamped = beyond;
  return read;
}

bool CFixedPoint::FromText(CString& text, CFixedPoint& value, bool* clamped)
{
  char decimals[4] = {0, 0, 0, 0};
  bool hasPoint = false;
  bool beyond = false;
  if (!ParseText(text.GetCharPtr(), value, decimals, hasPoint, beyond))
    return false;
  if (clamped != nullptr)
    *clamped = beyond;
  if (hasPoint)
  {
    int point = text.Find('.');
    text = text.GetSubstring(0, point + 1) + CString(decimals);
  }
  return true;
}
