#pragma once
// The static modifier of a name, as the static modifier database holds it; null when the data
// defines none of that name.

class CModifier;

CModifier const* FindStaticModifier(char const* name);
