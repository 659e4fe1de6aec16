#pragma once
// The papacy window ("papacy_window"): the curia's controller and the college of cardinals, a
// "cardinal_window" each in a row centred on "cardinal_shield_position", with the shield of the
// country controlling him, his title, name and home, the player's chance and the price of a
// bribe. A shield selects its country's capital and centres the map there; a bribe button posts
// "bribe_cardinal". Each showing is a picture of its moment: only the bribe buttons follow the
// game until the next Show.

#include <vector>

#include "engine/foundation/string.h"
#include "engine/gui/buttonobserver.h"
#include "game/state/tooltip.h"

class CButtonStandard;
class CCardinal;
class CFixedWindow;
class CGuiObject;
class CQRVWindowIdler;

class CPapacyView
{
public:
  // The window of the idler's interface and set, hidden.
  explicit CPapacyView(CQRVWindowIdler& idler);
  ~CPapacyView();
  CPapacyView(CPapacyView const&) = delete;
  CPapacyView& operator=(CPapacyView const&) = delete;

  bool IsShown() const { return m_bShown; }
  // The cardinal windows of the showing before go; the window is built anew and shown.
  void Show();
  void Hide();
  void Close() { Hide(); }
  // The bribe buttons follow whether the player may bribe each cardinal now.
  void Update();
  void Bribe(CGuiObject* button);
  // A shield clicked: the controller's, or a cardinal's.
  void OpenDiplomacy(CGuiObject* shield);
  CToolTip GetToolTip(CGuiObject* widget) const;

  CFixedWindow* GetWindow() const { return m_pWindow; }
  std::vector<CFixedWindow*> const& GetCardinalWindows() const { return m_Cardinals; }
  // The x of the first of count windows centred on x, step apart (truncated).
  static int CentredStart(int x, int count, int step);

private:
  // The cardinal whose widget of that name is the one given, or null.
  CCardinal const* CardinalOf(CGuiObject* widget, char const* name) const;
  void KillCardinals();

  CQRVWindowIdler& m_Idler;
  CFixedWindow* m_pWindow = nullptr;  // the interface's; killed by the destructor
  bool m_bShown = false;
  CButtonObserverGlue<CPapacyView> m_CloseGlue;
  std::vector<CFixedWindow*> m_Cardinals;  // one per cardinal of the showing, in the college's order
  CButtonObserverGlue<CPapacyView> m_ShieldGlue;
  CButtonObserverGlue<CPapacyView> m_BribeGlue;
};
