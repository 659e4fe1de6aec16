#pragma once
// The country code formats every localised text with the user's text-format condition, held by
// the settings. A key the text database does not hold prints as the key itself.

#include "engine/foundation/string.h"
#include "engine/foundation/text.h"

// The finished text of the key in the user's language.
CString GetLocalisedText(CString const& key);
// The text finished for the user's language (after its values were set).
CString FinishText(CText const& text);
