#pragma once
// The setup page's texts: a localisation key made a text, given named values by the caller,
// and formatted with the settings' text condition.

#include "engine/foundation/string.h"
#include "engine/foundation/text.h"

CText SetupText(char const* key);
CString FormatSetupText(CText const& text);
// A key's text without named values.
CString SetupString(char const* key);
