#pragma once
// The alert bar of the running game: warnings of the player's country as icons along the top
// of the screen. Until its alerts exist it is its empty window "alert_window", hidden.

#include "game/state/tooltip.h"
#include "game/screens/standinwindow.h"

class CGuiObject;
class CQRVGraphics;
class CGraphicsSet;
class CGui;
class CQRVIdler;

class CAlertManager
{
public:
  CAlertManager(CQRVIdler* idler, CGui& gui, CQRVGraphics& graphics);
  // The alerts of this frame.
  void Update() {}
  // The tooltip of one of its icons; nothing until it has alerts.
  CToolTip GetToolTip(CGuiObject*) const { return CToolTip(); }

  bool IsShown() const { return m_Window.IsShown(); }
  void Show() { m_Window.Show(); }
  void Hide() { m_Window.Hide(); }

private:
  CQRVIdler* m_pIdler;
  CStandInWindow m_Window;
};
