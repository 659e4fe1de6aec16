#pragma once
// The gallery's frame: the idler collects the window procedure's events, appends the frame's
// own, runs the interface's input pass and prints what happened, one line each:
//   "event <what> taken by <widget>" (or "by interface" for the interface's own rules),
//   "event <what> untaken", "focus <widget>" or "focus none", "notify <widget> <what>";
// <what> is "key <code> <message>" or "mouse <type> <button>". The frame's empty key event is
// not printed. Then the frame is drawn and the script (if any) plays its next step; at its
// end the gallery prints "script done" and quits. Escape quits a gallery without a script.
#include <memory>
#include <string>

#include "engine/foundation/list.h"
#include "engine/frame/idler.h"
#include "engine/frame/inputevent.h"
#include "engine/gui/gui.h"
#include "tools/widgetgallery/galleryscript.h"

class CGraphics;
class CGraphicsSet;

// Prints each event a widget or the interface's rules took, as it is taken.
class CGalleryGui : public CGui
{
public:
  using CGui::CGui;

  // The game's dialog layouts among the data's layout files are read as the windows they are.
  CPersistent* Create(CReader& reader, int token) override;
  using CGui::Create;

protected:
  void OnEventTaken(CInputEvent const& event, CGuiObject* taker) override;
};

// One line of the gallery's output, flushed.
void GalleryLine(std::string const& line);
// "key <code> <message>" or "mouse <type> <button>".
std::string DescribeEvent(CInputEvent const& event);

class CGalleryIdler : public CIdler
{
public:
  // The script may be null; title is the window's, for xdotool.
  // The scene holds the shown windows' 3D buttons and icons, drawn over the page.
  CGalleryIdler(CGraphics& graphics, CGui& gui, CGraphicsSet& scene, std::unique_ptr<CGalleryScript> script,
                std::string title);

  void Idle() override;
  void InitInput(CMouse* mouse, CKeyBoard* keyboard) override;
  void RestoreDeviceObjects() override {}
  void FreeDeviceObjects() override {}
  void QueueInput(CInputEvent const& event) override { m_Events.Append(event); }

private:
  void Render();
  void PlayScript();
  // The frame as drawn, as a TGA file.
  void Shot(std::string const& path);

  CGraphics& m_Graphics;
  CGui& m_Gui;
  CGraphicsSet& m_Scene;
  std::unique_ptr<CGalleryScript> m_pScript;
  std::string m_Title;
  std::string m_WindowId;  // found when the script starts
  int m_nWindowX = 0;      // its top left corner on the screen
  int m_nWindowY = 0;
  CMouse* m_pMouse = nullptr;
  CKeyBoard* m_pKeyBoard = nullptr;
  CList<CInputEvent> m_Events;
  int m_nFrames = 0;
  bool m_bQuit = false;
};
