#pragma once
// The overview of one of the player's wars: its sides and score. Until its rows exist it is
// its empty window "war_overview", hidden.

#include "game/screens/standinwindow.h"

class CGraphicsSet;
class CGui;

class CWarOverview
{
public:
  CWarOverview(CGui& gui, CGraphicsSet& set) : m_Window(gui, set, CString("war_overview")) {}

  bool IsShown() const { return m_Window.IsShown(); }
  // The war of that number among the player's wars.
  void Show(int /*war*/) { m_Window.Show(); }
  void Hide() { m_Window.Hide(); }

private:
  CStandInWindow m_Window;
};
