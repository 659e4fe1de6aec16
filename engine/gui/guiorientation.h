#pragma once
// The corner or centre of the parent area that a widget's position counts from. Layout files
// name it by the exact-case words below; any other word is UPPER_LEFT. The parent area of a
// top-level widget is the screen resolution.

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"

#include "engine/graphics/guiorientation.h"

// The orientation a layout word names, compared with letter case; UPPER_LEFT for any other.
EGuiOrientation GuiOrientationFromName(CString const& word);
// The layout word of an orientation.
char const* GuiOrientationName(EGuiOrientation orientation);
// The point (x, y) placed by the orientation in a parent area of width and height: the
// parent's corner or centre plus the point, halves truncated.
CVector2<int> PlaceByOrientation(EGuiOrientation orientation, CVector2<int> point, CVector2<int> parentSize);
