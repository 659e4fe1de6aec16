#pragma once
// The gallery's buttons: --show of a button record makes its widget and prints what it
// reports, one line each:
//   "clicked <name>" for each click (the mouse or its shortcut),
//   "sound <id>" for each sound the gallery's sound player is asked to play,
//   "tooltip <name> <text>" whenever the shown tooltip text changes,
//   for a drag button (a record whose name begins with "drag"): "drag <name> down",
//   "drag <name> moved to X Y" for each move (the handle follows the mouse) and "drag <name> up";
//   for a track (a name beginning with "track"): "clicked <name>".
// --show of a window record makes its window; each of its buttons prints its clicks, and a
// button "window_toggle" hides and shows the sub-window "window_inner" ("subwindow <name>
// shown|hidden"). Its check boxes print "check <name> down|up|selected", its icons are tinted
// blue, and a radio group record "<window>_radio" is shown with it, printing
// "radio <group> changed <selected box>" for each change of selection.
#include <string>

#include "engine/frame/sound.h"

class CGraphicsSet;
class CGuiObject;
class CGuiType;
class CGui;
class CMouse;

// Prints every sound asked for; plays none.
class CGallerySound : public CNullSound
{
public:
  using CNullSound::Play;
  void Play(int id) override;
  void Play(int id, EPlayType type, int volume, int pan) override;
};

// The widget of a button record, shown and at the front of the list; null when the record is
// not a button record. The mouse is read by drag handles.
CGuiObject* ShowGalleryButton(CGui& gui, CGuiType* type, CMouse* mouse);
// The window of a window record, not yet shown; null when the record is not a window record.
CGuiObject* ShowGalleryWindow(CGui& gui, CGuiType* type, CGraphicsSet& scene);
// Prints the tooltip lines of the shown buttons; once a frame.
void WatchGalleryTooltips();
