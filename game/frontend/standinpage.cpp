/*
 * Wires a window's buttons to the page by name: the constructor attaches two glue objects, clicks
 * come back as Back or RunAction, and the destructor detaches them by the same names. The window
 * may be null; showing, hiding and wiring then do nothing.
 */
#include "game/frontend/standinpage.h"

#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/fixedwindow.h"
#include "game/frontend/frontend.h"

CStandInPage::CStandInPage(CFrontEnd* frontEnd, CFixedWindow* window, bool ownsWindow, EViewState back,
                           char const* action)
  : CFrontEndView(frontEnd), m_pWindow(window), m_bOwnsWindow(ownsWindow), m_eBack(back), m_pAction(action)
{
  using Glue = CButtonObserverGlue<CStandInPage>;
  m_pBackGlue = std::make_unique<Glue>(*this, &CStandInPage::Back, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr);
  m_pActionGlue = std::make_unique<Glue>(*this, &CStandInPage::RunAction, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr, nullptr);
  if (m_pWindow == nullptr)
    return;
  if (TButton* button = m_pWindow->GetButton(CString("back_button")))
    button->Attach(m_pBackGlue.get());
  // The name is kept as a bare pointer and read again in the destructor, so the caller's string
  // must outlive the page.
  if (m_pAction != nullptr)
    if (TButton* button = m_pWindow->GetButton(CString(m_pAction)))
      button->Attach(m_pActionGlue.get());
}

CStandInPage::~CStandInPage()
{
  if (m_pWindow == nullptr)
    return;
  // The glue objects die with this page, so the buttons must let go of them first, while the
  // window still exists.
  if (TButton* button = m_pWindow->GetButton(CString("back_button")))
    button->Detach(m_pBackGlue.get());
  if (m_pAction != nullptr)
    if (TButton* button = m_pWindow->GetButton(CString(m_pAction)))
      button->Detach(m_pActionGlue.get());
  if (m_bOwnsWindow)
  {
    m_pWindow->Hide();
    m_pWindow->KillWindow();
  }
}

void CStandInPage::Show()
{
  if (m_pWindow != nullptr)
    m_pWindow->Show();
}

void CStandInPage::Hide()
{
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
}

bool CStandInPage::IsShown() const
{
  return m_pWindow != nullptr && m_pWindow->IsVisible();
}

void CStandInPage::Back()
{
  GetFrontEnd()->ChangeState(m_eBack);
}
