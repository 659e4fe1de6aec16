#pragma once
// The window of one battle; deleting it closes it.
// Until its contents exist it is its titled, empty window "combat_view", hidden.

#include "engine/foundation/string.h"
#include "game/state/tooltip.h"
#include "game/screens/standinwindow.h"

class CGuiObject;
class CCombat;
class CFixedWindow;
class CQRVIdler;

class CCombatView
{
public:
  CCombatView(CCombat* combat, CQRVIdler* idler);

  bool IsShown() const { return m_Window.IsShown(); }
  void Show() { m_Window.Show(); }
  void Hide() { m_Window.Hide(); }
  CCombat* GetCombat() const { return m_pCombat; }
  CFixedWindow* GetWindow() const { return m_Window.GetWindow(); }
  bool Update() { return true; }
  // The tooltip of one of its widgets; nothing until it has widgets.
  CToolTip GetTooltip(CGuiObject*) const { return CToolTip(); }

private:
  CCombat* m_pCombat;
  CStandInWindow m_Window;
};
