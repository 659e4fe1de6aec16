#pragma once
// The texts both recruiting pages' tooltips are made of.
#include "engine/foundation/string.h"

class CFixedWindow;
class CGuiObject;

namespace recruittexts
{
CString Localised(char const* key);
// The text of the key with the one placeholder filled with the number.
CString WithNumber(char const* key, char const* placeholder, int number);
// The widget is the row's child of the name (of any kind).
bool Is(CGuiObject* widget, CFixedWindow& row, char const* name);
} // namespace recruittexts
