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
  // The same places by the words the layout files write.
  UPPER_LEFT = GUI_UPPER_LEFT,
  UPPER_RIGHT = GUI_UPPER_RIGHT,
  LOWER_LEFT = GUI_LOWER_LEFT,
  LOWER_RIGHT = GUI_LOWER_RIGHT,
  CENTER = GUI_CENTER,
  CENTER_UP = GUI_CENTER_UP,
  CENTER_DOWN = GUI_CENTER_DOWN,
};
