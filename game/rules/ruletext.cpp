/*
 * Builds a text object from the key and resolves it under the settings' condition.
 */
#include "game/rules/ruletext.h"

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"

CString GetRuleText(CString const& key)
{
  return CCreateText(__FILE__, __LINE__)(key).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}
