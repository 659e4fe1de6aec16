/*
 * Looks up localised texts and finishes each with the text-format condition from the settings.
 */
#include "game/country/countrytext.h"

#include "engine/frame/settings.h"

CString FinishText(CText const& text)
{
  return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

CString GetLocalisedText(CString const& key)
{
  return FinishText(CCreateText(__FILE__, __LINE__)(key));
}
