#pragma once
// The outliner: the player's provinces, armies and fleets in a list.
// Until its contents exist it is its titled, empty window "outliner", hidden.

#include "engine/foundation/string.h"
#include "game/screens/standinwindow.h"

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

private:
  CStandInWindow m_Window;
};
