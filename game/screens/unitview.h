#pragma once
// The small panel of one selected unit along the screen's edge; deleting it closes it.
// Until its contents exist it is its titled, empty window "unit_view", hidden.

#include "engine/foundation/string.h"
#include "game/screens/standinwindow.h"

class CFixedWindow;
class CInGameIdler;
class CQRVIdler;
class CUnit;

class CUnitView
{
public:
  CUnitView(CUnit* unit, CInGameIdler* idler);

  bool IsShown() const { return m_Window.IsShown(); }
  void Show() { m_Window.Show(); }
  void Hide() { m_Window.Hide(); }
  CUnit* GetUnit() const { return m_pUnit; }
  CFixedWindow* GetWindow() const { return m_Window.GetWindow(); }
  bool Update() { return true; }

private:
  CUnit* m_pUnit;
  CStandInWindow m_Window;
};
