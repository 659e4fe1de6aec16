#pragma once
// Where an interface element is anchored in its parent: the names the interface layout files
// write for `orientation`.
enum EGuiOrientation : int
{
  GUI_UPPER_LEFT = 0,
  GUI_UPPER_RIGHT = 1,
  GUI_LOWER_LEFT = 2,
  GUI_LOWER_RIGHT = 3,
  GUI_CENTER = 4,
  GUI_CENTER_UP = 5,
  GUI_CENTER_DOWN = 6,
};
