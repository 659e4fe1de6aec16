#pragma once
// The outliner: the player's provinces, armies and fleets in a list.
// Until its contents exist it is its titled, empty window "outliner", hidden.

#include "engine/foundation/string.h"
#include "game/state/tooltip.h"
#include "game/screens/standinwindow.h"

class CGuiObject;
class CQRVIdler;

class COutLiner
{
public:
  COutLiner();

  bool IsShown() const { return m_Window.IsShown(); }
  void Show() { m_Window.Show(); }
  void Hide() { m_Window.Hide(); }
  void Update() {}
  void ShowConfig() {}
  // The tooltip of one of its rows' widgets; nothing until it has rows.
  CToolTip GetTooltip(CGuiObject*) const { return CToolTip(); }

private:
  CStandInWindow m_Window;
};
