#pragma once
// Display names of rule entries are localisation texts whose keys are made from the entry's
// name ("tolerance", "desc_war", ...), looked up in the text condition of the settings. A key
// the text database lacks shows as itself.

#include "engine/foundation/string.h"

CString GetRuleText(CString const& key);
