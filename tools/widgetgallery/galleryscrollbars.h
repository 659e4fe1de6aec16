#pragma once
// The gallery's scroll bars and resizeable windows: --show of a scroll-bar record makes its bar,
// of a slider-group record the group and its bars, of a window record whose name begins with
// "resize" a resizeable window. Once a frame each shown bar whose value changed prints
//   "scroll <name> value <value> slider <x>" (x: the slider's left edge on the screen),
// and a resizeable window whose size changed "resize <name> size <width> <height>".

class CGuiObject;
class CGuiType;
class CGui;

// The widget of the record, not yet shown (a group's bars are shown); null for another record.
CGuiObject* ShowGalleryScrollbars(CGui& gui, CGuiType* type);
// Prints what changed since the last frame.
void WatchGalleryScrollbars();
