/*
 * Keeps one fired event from its opening to its answer and renders the texts anew on each call.
 * Both the player's pick and the expired deadline go through Choose, and m_bClosed lets at most
 * one order out.
 */
#include "game/script/eventwindow.h"

#include "game/script/event.h"
#include "game/script/eventmanager.h"
#include "game/script/eventoptioncommand.h"
#include "game/script/eventtext.h"

CEventWindow::CEventWindow(CEvent* event, CEventScope const& scope, CQRVDate const& opened)
    : m_pEvent(event), m_Scope(scope), m_Deadline(opened)
{
  // The copied scope still points at its source's outermost scope; relinked, "this" resolves
  // within the window's own copy.
  m_Scope.SetParent(&m_Scope);
  m_Deadline.AddMonths(CEventManager::WINDOW_MONTHS);
}

CString CEventWindow::GetTitle() const
{
  return GetEventString(m_Scope, m_pEvent->GetTitle());
}

CString CEventWindow::GetDescription() const
{
  return GetEventString(m_Scope, m_pEvent->GetDesc());
}

int CEventWindow::GetOptionCount() const
{
  return m_pEvent->GetOptions().GetSize();
}

CString CEventWindow::GetOptionText(int option) const
{
  if (option < 0 || option >= GetOptionCount())
    return CString();
  return GetEventString(m_Scope, m_pEvent->GetOptions()[option]->GetName());
}

CString CEventWindow::GetOptionTooltip(int option) const
{
  CEventScope scope = m_Scope;
  scope.SetParent(&scope);
  scope.ResetRandom();
  return m_pEvent->GetEffectDescription(scope, option);
}

CCommand* CEventWindow::Choose(int option)
{
  if (m_bClosed || option < 0 || option >= GetOptionCount())
    return nullptr;
  m_bClosed = true;
  return new CSelectEventOptionCommand(m_pEvent, m_Scope, option);
}

CCommand* CEventWindow::Update(CQRVDate const& today)
{
  // On the deadline day itself the window stays open; the first later day closes it.
  if (m_bClosed || !(m_Deadline < today))
    return nullptr;
  CCommand* command = Choose(0);
  // Choose gives null and closes nothing when the event has no options, so the window is closed
  // here too.
  m_bClosed = true;
  return command;
}
