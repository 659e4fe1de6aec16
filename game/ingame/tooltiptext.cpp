// The texts every tooltip group builds on.
#include <cstdio>
#include <cstring>

#include "game/country/countrytext.h"
#include "game/ingame/tooltips.h"

namespace tooltips
{
CText Text(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key));
}

CString Finish(CText const& text)
{
  return FinishText(text);
}

CString Say(char const* key)
{
  return Finish(Text(key));
}

void SetText(CText& text, char const* name, CString const& value)
{
  text.Set(CString(name), CCreateText(__FILE__, __LINE__)(value));
}

// The last character picks the argument's type, so the format must not be empty and must end in
// its conversion. With "%+d" 2.9 becomes +2. Output longer than the buffer is cut by snprintf.
CString Format(char const* format, float value)
{
  char buffer[64];
  // "%+d" prints the integer part; the float formats the value itself.
  if (format[std::strlen(format) - 1] == 'd')
    std::snprintf(buffer, sizeof buffer, format, static_cast<int>(value));
  else
    std::snprintf(buffer, sizeof buffer, format, static_cast<double>(value));
  return CString(buffer);
}

// A null key leaves its half of the tooltip empty, which is how callers give only an instant or
// only a delayed text.
CToolTip Keys(char const* instant, char const* delayed)
{
  CToolTip tooltip;
  if (instant != nullptr)
    tooltip.m_Instant = Say(instant);
  if (delayed != nullptr)
    tooltip.m_Delayed = Say(delayed);
  return tooltip;
}

CString Colour(char letter)
{
  // The cast is needed where char is signed: 0xA7 does not fit there, and a braced initialiser
  // rejects narrowing.
  char const code[] = {static_cast<char>(0xA7), letter, '\0'};
  return CString(code);
}
}  // namespace tooltips
