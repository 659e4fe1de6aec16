/*
 * Ties a dialog's window to its answer. The constructor has the window idler's interface build the
 * window, attaches a glue object to each button found and shows the window. A click passes through
 * the glue to AgreeClicked or DeclineClicked, which call the virtual OnAccept or OnDecline while
 * the dialog is unanswered. Update then returns false, which ends the dialog. The window and both
 * buttons may be null, so each use tests them first.
 */
#include "game/screens/qrvdialog.h"

#include "engine/gui/button.h"
#include "game/ingame/qrvgui.h"
#include "game/screens/qrvdialoggui.h"
#include "game/ingame/qrvwindowidler.h"

CQRVDialog::CQRVDialog(CQRVIdler* idler, CString const& layout)
  : m_pIdler(idler),
    m_AgreeGlue(*this, &CQRVDialog::AgreeClicked, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_DeclineGlue(*this, &CQRVDialog::DeclineClicked, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)
{
  // An idler of another kind, or a null one, gives null here and leaves the dialog without a
  // window.
  auto* windowIdler = dynamic_cast<CQRVWindowIdler*>(idler);
  if (windowIdler != nullptr)
    m_pWindow = windowIdler->GetGui().CreateQRVDialog(layout, windowIdler->GetSet());
  if (m_pWindow == nullptr)
    return;
  m_pAgree = m_pWindow->GetButton(CString("AgreeButton"));
  m_pDecline = m_pWindow->GetButton(CString("DeclineButton"));
  if (m_pAgree != nullptr)
    m_pAgree->Attach(&m_AgreeGlue);
  if (m_pDecline != nullptr)
    m_pDecline->Attach(&m_DeclineGlue);
  m_pWindow->Show();
}

// The glue objects are members of this dialog, so they are detached while the buttons still exist,
// before the window is killed. Otherwise a button could call into a deleted dialog.
CQRVDialog::~CQRVDialog()
{
  if (m_pAgree != nullptr)
    m_pAgree->Detach(&m_AgreeGlue);
  if (m_pDecline != nullptr)
    m_pDecline->Detach(&m_DeclineGlue);
  if (m_pWindow != nullptr)
    m_pWindow->KillWindow();
}

// The window is tested first, so IsValid is not asked for a dialog that has none.
bool CQRVDialog::Update()
{
  if (m_pWindow == nullptr)
    return false;
  return IsValid() && !m_bAnswered;
}

void CQRVDialog::MoveTo(CVector2<short> position)
{
  if (m_pWindow != nullptr)
    m_pWindow->MoveTo(position);
}

void CQRVDialog::MoveToFront()
{
  if (m_pWindow != nullptr)
    m_pWindow->MoveToFront();
}

void CQRVDialog::MoveToBack()
{
  if (m_pWindow != nullptr)
    m_pWindow->MoveToBack();
}

CVector2<short> CQRVDialog::GetPosition()
{
  return m_pWindow != nullptr ? m_pWindow->GetPosition() : CVector2<short>(0, 0);
}

void CQRVDialog::Show()
{
  if (m_pWindow != nullptr)
    m_pWindow->Show();
}

void CQRVDialog::Hide()
{
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
}

void CQRVDialog::SetTitle(CString const& text)
{
  if (m_pWindow != nullptr)
    m_pWindow->SetTitle(text);
}

void CQRVDialog::SetDescription(CString const& text)
{
  if (m_pWindow != nullptr)
    m_pWindow->SetDescription(text);
}

void CQRVDialog::SetLeftCountry(CCountryTag const& country)
{
  if (m_pWindow != nullptr)
    m_pWindow->SetLeftCountry(country);
}

void CQRVDialog::SetRightCountry(CCountryTag const& country)
{
  if (m_pWindow != nullptr)
    m_pWindow->SetRigthCountry(country);
}

// m_bAnswered is set by the base OnAccept and OnDecline, not here. An override that does not call
// its base leaves the dialog open and its buttons live.
void CQRVDialog::AgreeClicked()
{
  if (!m_bAnswered)
    OnAccept();
}

void CQRVDialog::DeclineClicked()
{
  if (!m_bAnswered)
    OnDecline();
}
