#pragma once
// The screen that ends a game for the local player: it replaces the running game when the
// player's country has lost its last province or the player resigned, and shows the window
// "back_end" with the player's country and the list of its reigns. From its construction on it
// is the model's idler, so whatever the model still reports to the screen arrives here and has
// no effect; game messages are off. The calendar stands still: only the application's update
// runs each frame. "Exit" resets the game and returns to the main menu.

#include <memory>
#include <vector>

#include "engine/foundation/list.h"
#include "engine/frame/frameinput.h"
#include "engine/graphics/graphicsset.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/state/chronicle.h"

class CClock;
class CCountry;
class CFixedWindow;
class CQRVApplication;
class CQRVGraphics;
template <class T>
class CButtonObserverGlue;

class CBackEndIdler : public CQRVWindowIdler
{
public:
  CBackEndIdler(CQRVGraphics& graphics, CQRVGui& gui, CQRVApplication* application);
  // Leaves the window to the interface and the display window to the graphics; the model's
  // idler is cleared when it is still this one.
  ~CBackEndIdler() override;
  CBackEndIdler(CBackEndIdler const&) = delete;
  CBackEndIdler& operator=(CBackEndIdler const&) = delete;

  // The application's update, the interface's input, and the 2D scene.
  void Idle() override;
  // The display window once, the window "back_end" and the player's country on it.
  void RestoreDeviceObjects() override;
  // The window stays with the interface, which the next screen empties.
  void FreeDeviceObjects() override {}
  void QueueInput(CInputEvent const& event) override { m_InputQueue.Append(event); }
  void ShowInfoDialog(CString const&, CString const&, CString const&) override {}

  CGraphicsSet& GetSet() override { return m_Set; }
  CGraphics* GetGraphics() override;
  CToolTip GetCurrentTooltip() override { return CToolTip(); }
  CClock* GetClock() override { return m_pClock.get(); }
  CDisplayWindow* GetDisplayWindow() override { return m_pDisplayWindow; }
  CToolTip GetInterfaceToolTip(CGuiObject*) override { return CToolTip(); }
  CSession* GetSession() override;
  CQRVApplication* GetSuper() const { return m_pApplication; }
  CFixedWindow* GetWindow() const { return m_pWindow; }

  // The chronicle of the game state's player's reigns, one record per monarch, not yet merged.
  static CChronicle BuildKingData();

  // The exit button: the game is reset, the interface emptied, and the main menu takes over.
  void Exit();

private:
  // The header: background, shields, name, reputation and prestige.
  void ShowCountry(CCountry& country);
  // For every monarch inaugurated after 1299 a header row, a spacer row and the paragraph's
  // wrapped lines.
  void FillReigns(CCountry& country);
  // The paragraph wrapped to the text rows' width, split at its line feeds.
  std::vector<CString> WrapParagraph(CString const& paragraph);

  CQRVGraphics& m_Graphics;
  CQRVApplication* m_pApplication;  // not owned
  std::unique_ptr<CClock> m_pClock;
  CFixedWindow* m_pWindow = nullptr;  // the interface's
  CList<CInputEvent> m_InputQueue;
  CGraphicsSet m_Set;
  CDisplayWindow* m_pDisplayWindow = nullptr;  // the graphics'
  std::unique_ptr<CButtonObserverGlue<CBackEndIdler>> m_pExitGlue;
};
