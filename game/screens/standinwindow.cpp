/*
 * Holds one window built from a layout name: the three constructors differ only in where the
 * interface and graphics set come from, and HiddenWindow creates it for all of them. When no
 * window can be made m_pWindow stays null; IsShown is then false, and showing, hiding and
 * destroying do nothing.
 */
#include "game/screens/standinwindow.h"

#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"

namespace
{
CFixedWindow* HiddenWindow(CGui* gui, CGraphicsSet* set, CString const& layout)
{
  if (gui == nullptr)
    return nullptr;
  CFixedWindow* window = set != nullptr ? gui->CreateFixedWindow(layout, *set) : gui->CreateFixedWindow(layout);
  if (window != nullptr)
    window->Hide();
  return window;
}

CQRVWindowIdler* WindowIdler(CQRVIdler* idler)
{
  // A null idler and an idler of another type both give null, so one test covers both cases.
  return dynamic_cast<CQRVWindowIdler*>(idler);
}
} // namespace

CStandInWindow::CStandInWindow(CGui& gui, CGraphicsSet& set, CString const& layout)
  : m_pWindow(HiddenWindow(&gui, &set, layout))
{
}

CStandInWindow::CStandInWindow(CQRVIdler* idler, CString const& layout)
  : m_pWindow(WindowIdler(idler) != nullptr
                  ? HiddenWindow(&WindowIdler(idler)->GetGui(), &WindowIdler(idler)->GetSet(), layout)
                  : nullptr)
{
}

CStandInWindow::CStandInWindow(CString const& layout) : m_pWindow(HiddenWindow(CGui::_pGui, nullptr, layout)) {}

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
