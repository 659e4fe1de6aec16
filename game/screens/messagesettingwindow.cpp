/*
 * Loads four check boxes from one message type and, on ok, writes them back into that type and has
 * the message handler save. The constructor attaches a glue to each button and the destructor
 * detaches them, so both ends work on the button pointers kept in between. Either button answers
 * the dialog through the base class, and a closed window no longer accepts an ok.
 */
#include "game/screens/messagesettingwindow.h"

#include "engine/gui/button.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "game/messages/messagehandler.h"
#include "game/messages/messagetype.h"

CMessageSettingWindow::CMessageSettingWindow(CQRVIdler* idler, CString const& layout, CMessageType const* type)
  : CQRVDialog(idler, layout),
    // The registry's types are shared and changed in place; the openers hand them out as const.
    m_pType(const_cast<CMessageType*>(type)),
    m_OkGlue(*this, &CMessageSettingWindow::OnOk, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
             nullptr),
    m_CancelGlue(*this, &CMessageSettingWindow::OnCancel, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr)
{
  CFixedWindow* window = GetWindow();
  // On this early exit both button pointers keep their null defaults, so the destructor detaches
  // nothing.
  if (window == nullptr || m_pType == nullptr)
    return;
  m_pOk = window->GetButton(CString("ok_button"));
  m_pCancel = window->GetButton(CString("cancel_button"));
  if (m_pOk != nullptr)
    m_pOk->Attach(&m_OkGlue);
  if (m_pCancel != nullptr)
    m_pCancel->Attach(&m_CancelGlue);
  if (CInstantTextBox* title = window->GetInstantTextBox(CString("title_text")))
    title->ChangeString(CMessageHandler::AccessInstance()->GetMessageSetupText(m_pType));
  auto set = [this](char const* name, bool on) {
    if (CCheckBox* box = Box(name))
      on ? box->SetDownWithoutNotify() : box->SetUpWithoutNotify();
  };
  set("log_button", m_pType->IsLog());
  set("popup_button", m_pType->IsPopup());
  set("onmap_button", m_pType->IsOnMap());
  set("pause_button", m_pType->IsPausePopup());
  MoveToFront();
}

CMessageSettingWindow::~CMessageSettingWindow()
{
  if (m_pOk != nullptr)
    m_pOk->Detach(&m_OkGlue);
  if (m_pCancel != nullptr)
    m_pCancel->Detach(&m_CancelGlue);
}

CCheckBox* CMessageSettingWindow::Box(char const* name) const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? window->GetCheckbox(CString(name)) : nullptr;
}

void CMessageSettingWindow::OnOk()
{
  if (IsClosed())
    return;
  // A box the layout lacks yields the type's current value, so that switch is written back
  // unchanged.
  auto down = [this](char const* name, bool current) {
    CCheckBox* box = Box(name);
    return box != nullptr ? box->IsDown() : current;
  };
  // SetSwitches takes log, map, pop-up, pause, which is not the order the constructor fills the
  // boxes in; all four are booleans, so a swap would compile.
  if (m_pType != nullptr)
    m_pType->SetSwitches(down("log_button", m_pType->IsLog()), down("onmap_button", m_pType->IsOnMap()),
                         down("popup_button", m_pType->IsPopup()), down("pause_button", m_pType->IsPausePopup()));
  OnAccept();
  // A failed save is shown and logged by the handler; the switches stay in memory.
  CMessageHandler::AccessInstance()->SaveTypes();
}

void CMessageSettingWindow::OnCancel()
{
  OnDecline();
}

void CMessageSettingWindow::MoveTo(CPoint<int> position)
{
  // The base takes shorts, so each coordinate has to fit one: 1920 does, 40000 would not.
  CQRVDialog::MoveTo(CVector2<short>(static_cast<short>(position.x), static_cast<short>(position.y)));
}

CVector2<short> CMessageSettingWindow::GetSize() const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? window->GetSize() : CVector2<short>(0, 0);
}
