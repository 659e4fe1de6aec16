#include "game/frontend/gamesetuptext.h"

#include "engine/foundation/textdatabase.h"
#include "engine/frame/settings.h"

CText SetupText(char const* key)
{
  // The front end runs over the text database: every page's texts come from it.
  return CTextDatabase::AccessInstance()->CreateText(CString(key));
}

CString FormatSetupText(CText const& text)
{
  return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

CString SetupString(char const* key)
{
  return FormatSetupText(SetupText(key));
}
