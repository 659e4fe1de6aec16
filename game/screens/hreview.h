#pragma once
// The empire view: the emperor and the electors.
// Until its contents exist it is its titled, empty window "hre_view", hidden.

#include "engine/foundation/string.h"
#include "game/state/tooltip.h"
#include "game/screens/standinwindow.h"

class CGuiObject;
class CQRVIdler;

class CHREView
{
public:
  CHREView();

  bool IsShown() const { return m_Window.IsShown(); }
  void Show() { m_Window.Show(); }
  void Hide() { m_Window.Hide(); }
  void Update() {}
  // The tooltip of one of its widgets; nothing until it has widgets.
  CToolTip GetToolTip(CGuiObject*) const { return CToolTip(); }

private:
  CStandInWindow m_Window;
};
