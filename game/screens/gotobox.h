#pragma once
// The go-to box: the player types a province's name and the map moves there. Until its list
// exists it is its empty window "goto_box", hidden.

#include "game/screens/standinwindow.h"

class CGraphicsSet;
class CGui;

class CGotoBox
{
public:
  CGotoBox(CGui& gui, CGraphicsSet& set) : m_Window(gui, set, CString("goto_box")) {}

  bool IsShown() const { return m_Window.IsShown(); }
  void Show() { m_Window.Show(); }
  void Hide() { m_Window.Hide(); }

private:
  CStandInWindow m_Window;
};
