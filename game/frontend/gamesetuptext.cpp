/*
 * Turns text keys into finished strings and writes them into window boxes; formatting is a step of
 * its own, so a caller can fill in a text's named values first.
 */
#include "game/frontend/gamesetuptext.h"

#include "engine/foundation/textdatabase.h"
#include "engine/frame/settings.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/textbox.h"

CText SetupText(char const* key)
{
  // The front end runs over the text database: every page's texts come from it.
  return CTextDatabase::AccessInstance()->CreateText(CString(key));
}

CString FormatSetupText(CText const& text)
{
  // The condition is read anew at each call, so a string made earlier keeps its old format.
  return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

CString SetupString(char const* key)
{
  return FormatSetupText(SetupText(key));
}

void ShowSetupText(CFixedWindow* window, char const* name, CString const& text)
{
  if (window == nullptr)
    return;
  if (CInstantTextBox* box = window->GetInstantTextBox(CString(name)))
    box->ChangeString(text);
  else if (CTextBox* plain = window->GetTextBox(CString(name)))
    plain->ChangeString(text);
}
