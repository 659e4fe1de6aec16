#pragma once
// The reorganise panel: regiments moved between two units.
// Until its contents exist it is its titled, empty window "reorg_panel", hidden.

#include "engine/foundation/string.h"
#include "game/screens/standinwindow.h"

class CQRVIdler;
class CUnit;

class CReorgPanel
{
public:
  explicit CReorgPanel(CQRVIdler* idler);

  bool IsShown() const { return m_Window.IsShown(); }
  void Show() { m_Window.Show(); }
  void Hide() { m_Window.Hide(); }
  void SetUnits(CUnit* first, CUnit* second) { m_pFirst = first, m_pSecond = second; }
  void MoveToFront();
  // False when the panel must close.
  bool Update() { return true; }

private:
  CUnit* m_pFirst = nullptr;
  CUnit* m_pSecond = nullptr;
  CStandInWindow m_Window;
};
