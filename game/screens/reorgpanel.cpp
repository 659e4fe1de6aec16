#include "game/screens/reorgpanel.h"

#include "engine/gui/fixedwindow.h"

CReorgPanel::CReorgPanel(CQRVIdler* idler) : m_Window(idler, CString("reorg_panel")) {}

void CReorgPanel::MoveToFront()
{
  if (m_Window.GetWindow() != nullptr)
    m_Window.GetWindow()->MoveToFront();
}
