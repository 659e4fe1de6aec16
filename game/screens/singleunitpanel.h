#pragma once
// The panel of one selected unit: its regiments, leader and orders.
// Until its contents exist it is its titled, empty window "singleunit_panel", hidden.

#include "engine/foundation/string.h"
#include "game/screens/standinwindow.h"

class CQRVIdler;
class CUnit;

class CSingleUnitPanel
{
public:
  explicit CSingleUnitPanel(CQRVIdler* idler);

  bool IsShown() const { return m_Window.IsShown(); }
  void Show() { m_Window.Show(); }
  void Hide() { m_Window.Hide(); }
  void SetUnit(CUnit* unit) { m_pUnit = unit; }
  // False when the panel must close.
  bool Update(bool) { return true; }

private:
  CUnit* m_pUnit = nullptr;
  CStandInWindow m_Window;
};
