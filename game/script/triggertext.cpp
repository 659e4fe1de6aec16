#include "game/script/triggertext.h"

#include "game/rules/ruletext.h"

char const TRIGGER_LINE_END[] = "\n";
char const TRIGGER_PERCENT[] = "%\n";
char const TRIGGER_MONEY[] = "\xA4\n";

CString TriggerIndent(int level)
{
  std::string text;
  for (int i = 0; i < level; ++i)
    text += "   ";
  return CString(text);
}

CString TriggerMarker(bool met)
{
  return CString(met ? "(\xA7G*\xA7W)" : "(\xA7R*\xA7W)");
}

CString TriggerText(char const* key)
{
  return GetRuleText(CString(key));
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
