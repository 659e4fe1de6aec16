/*
 * Makes localised tooltip texts and matches a hovered widget to a named child of a row.
 */
#include "game/screens/recruittexts.h"

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/textbox.h"

namespace recruittexts
{
CString Localised(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

CString WithNumber(char const* key, char const* placeholder, int number)
{
  CText text = CCreateText(__FILE__, __LINE__)(CString(key));
  // The placeholder is filled before GetString turns the text into its final string.
  text.Set(CString(placeholder), CString(number));
  return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

bool Is(CGuiObject* widget, CFixedWindow& row, char const* name)
{
  CString const key(name);
  // Compares addresses, not names. The null test comes first because a lookup that finds no child
  // gives null, which a null widget would otherwise match.
  return widget != nullptr && (widget == static_cast<CGuiObject*>(row.GetButton(key)) ||
                               widget == static_cast<CGuiObject*>(row.GetIcon(key)) ||
                               widget == static_cast<CGuiObject*>(row.GetTextBox(key)));
}
} // namespace recruittexts
