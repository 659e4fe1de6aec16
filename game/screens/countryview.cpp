/*
 * Holds the one window of a country page and passes showing and hiding on to it. The window is
 * created hidden through the idler's GUI and may be null if creation fails, so the methods test it
 * before use.
 */
#include "game/screens/countryview.h"

#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "game/country/country.h"
#include "game/country/distributionsetting.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"

CCountryView::CCountryView(CInGameIdler& idler) : m_Idler(idler) {}

CCountryView::~CCountryView()
{
  if (m_pWindow != nullptr)
    m_pWindow->KillWindow();
}

// Replaces the stored pointer without killing an earlier window; use RemakeWindow when one exists.
CFixedWindow* CCountryView::MakeWindow(CString const& type)
{
  CFixedWindow* window = m_Idler.GetGui().CreateFixedWindow(type, m_Idler.GetSet());
  if (window != nullptr)
    window->Hide();
  m_pWindow = window;
  return window;
}

// The new window starts hidden even if the old one was visible, so it has to be shown again.
CFixedWindow* CCountryView::RemakeWindow(CString const& type)
{
  if (m_pWindow != nullptr)
  {
    m_pWindow->Hide();
    m_pWindow->KillWindow();
    m_pWindow = nullptr;
  }
  return MakeWindow(type);
}

CFixedWindow* CCountryView::GetFixedWindow() const
{
  return dynamic_cast<CFixedWindow*>(m_pWindow);
}

void CCountryView::Show()
{
  m_bShownSinceBuilt = true;
  if (m_pWindow != nullptr)
    m_pWindow->Show();
}

void CCountryView::Hide()
{
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
}

bool CCountryView::IsShown() const
{
  return m_pWindow != nullptr && m_pWindow->IsVisible();
}

CCountryStandInPage::CCountryStandInPage(CString const& window, CInGameIdler& idler, char const* name)
  : CCountryView(idler), m_pName(name)
{
  MakeWindow(window);
}
