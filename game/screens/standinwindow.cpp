#include "game/screens/standinwindow.h"

#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"

CStandInWindow::CStandInWindow(CGui& gui, CGraphicsSet& set, CString const& layout)
  : m_pWindow(gui.CreateFixedWindow(layout, set))
{
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
}

CStandInWindow::~CStandInWindow()
{
  if (m_pWindow != nullptr)
    m_pWindow->KillWindow();
}

bool CStandInWindow::IsShown() const
{
  return m_pWindow != nullptr && m_pWindow->IsVisible();
}

void CStandInWindow::Show()
{
  if (m_pWindow != nullptr)
    m_pWindow->Show();
}

void CStandInWindow::Hide()
{
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
}
