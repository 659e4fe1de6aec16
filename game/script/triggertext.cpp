/*
 * Builds the text pieces of tooltip lines: indentation and marker go in front, a key's localised
 * text and a formatted value form the body, and a suffix constant closes the line. The functions
 * keep no state of their own.
 */
#include "game/script/triggertext.h"

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "game/rules/ruletext.h"

char const TRIGGER_LINE_END[] = "\n";
char const TRIGGER_PERCENT[] = "%\n";
char const TRIGGER_MONEY[] = "\xA4\n";

CString TriggerIndent(int level)
{
  std::string text;
  // A level of zero or below gives the empty text.
  for (int i = 0; i < level; ++i)
    text += "   ";
  return CString(text);
}

CString TriggerMarker(bool met)
{
  // The hex escapes end at G, R and W because these are no hex digits; a letter from A to F there
  // would be read into the escape.
  return CString(met ? "(\xA7G*\xA7W)" : "(\xA7R*\xA7W)");
}

CString TriggerText(char const* key)
{
  return GetRuleText(CString(key));
}

CString TriggerTextWith(char const* key, std::initializer_list<std::pair<char const*, CString>> values)
{
  CText text = CCreateText(__FILE__, __LINE__)(CString(key));
  // The placeholders must be filled before GetString builds the result.
  for (auto const& [name, value] : values)
    text.Set(CString(name), value);
  return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

CString FormatTriggerValue(CFixedPoint value, ETriggerFormat format)
{
  switch (format)
  {
  case TRIGGER_FORMAT_TRUNCATED:
    return CString(value.GetTruncated());
  case TRIGGER_FORMAT_HUNDREDFOLD:
    return CString(value * CFixedPoint(100), 1);
  case TRIGGER_FORMAT_ONE_DECIMAL:
  default:
    return CString(value, 1);
  }
}
