#include "engine/gui/guiorientation.h"

#include <cstring>

namespace
{
// By value: the word of orientation i stands at index i.
char const* const ORIENTATION_NAMES[] = {"UPPER_LEFT", "UPPER_RIGHT", "LOWER_LEFT",  "LOWER_RIGHT",
                                         "CENTER",     "CENTER_UP",   "CENTER_DOWN"};
} // namespace

EGuiOrientation GuiOrientationFromName(CString const& word)
{
  for (int i = 0; i < static_cast<int>(sizeof ORIENTATION_NAMES / sizeof ORIENTATION_NAMES[0]); ++i)
    if (std::strcmp(word.GetCharPtr(), ORIENTATION_NAMES[i]) == 0)
      return static_cast<EGuiOrientation>(i);
  return UPPER_LEFT;
}

char const* GuiOrientationName(EGuiOrientation orientation)
{
  int const index = static_cast<int>(orientation);
  return index >= 0 && index <= CENTER_DOWN ? ORIENTATION_NAMES[index] : ORIENTATION_NAMES[0];
}

CVector2<int> PlaceByOrientation(EGuiOrientation orientation, CVector2<int> point, CVector2<int> parentSize)
{
  int const w = parentSize.x, h = parentSize.y;
  switch (orientation)
  {
  case UPPER_RIGHT:
    return CVector2<int>(point.x + w, point.y);
  case LOWER_LEFT:
    return CVector2<int>(point.x, point.y + h);
  case LOWER_RIGHT:
    return CVector2<int>(point.x + w, point.y + h);
  case CENTER:
    return CVector2<int>(point.x + w / 2, point.y + h / 2);
  case CENTER_UP:
    return CVector2<int>(point.x + w / 2, point.y);
  case CENTER_DOWN:
    return CVector2<int>(point.x + w / 2, point.y + h);
  case UPPER_LEFT:
    break;
  }
  return point;
}
