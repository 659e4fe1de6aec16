#pragma once
// The setup page's texts: a localisation key made a text, given named values by the caller,
// and formatted with the settings' text condition.

#include "engine/foundation/string.h"
#include "engine/foundation/text.h"

class CFixedWindow;

CText SetupText(char const* key);
CString FormatSetupText(CText const& text);
// A key's text without named values.
CString SetupString(char const* key);
// Puts a text in a window's named box, an instant text box or else a plain one; a missing
// window or box is left alone (a layout may leave a text out).
void ShowSetupText(CFixedWindow* window, char const* name, CString const& text);
