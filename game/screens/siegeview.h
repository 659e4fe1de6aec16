#pragma once
// The window of one siege; deleting it closes it.
// Until its contents exist it is its titled, empty window "siege_view", hidden.

#include "engine/foundation/string.h"
#include "game/screens/standinwindow.h"

class CFixedWindow;
class CQRVIdler;
class CSiegeCombat;

class CSiegeView
{
public:
  CSiegeView(CSiegeCombat* siege, CQRVIdler* idler);

  bool IsShown() const { return m_Window.IsShown(); }
  void Show() { m_Window.Show(); }
  void Hide() { m_Window.Hide(); }
  CSiegeCombat* GetSiege() const { return m_pSiege; }
  CFixedWindow* GetWindow() const { return m_Window.GetWindow(); }
  // False when the window must close.
  bool Update() { return true; }

private:
  CSiegeCombat* m_pSiege;
  CStandInWindow m_Window;
};
