#pragma once
// The gallery's list boxes: --show of a list-box record makes its list box with --rows rows
// (20 by default) of the window record "<list name>_row"; a click on a row's button selects it
// (single choice), and the selected row's button is drawn disabled (grey). Once a frame a list whose
// state changed prints
//   "list <name> value <scroll value> selected <row index, -1 for none> thumb <slider's top>".

class CGuiObject;
class CGuiType;
class CGui;

// An overlapping elements box (--show of its record) holds --rows rows (five when --rows is
// not given) of the window record "<box name>_row" and prints, once made,
//   "overlap <name> rows <count>".

// The list box of the record, not yet shown; null for another record.
CGuiObject* ShowGalleryList(CGui& gui, CGuiType* type, int rows);
// The overlapping elements box of the record with its rows, not yet shown; null for another
// record.
CGuiObject* ShowGalleryOverlap(CGui& gui, CGuiType* type, int rows);
// Prints what changed since the last frame.
void WatchGalleryLists();
