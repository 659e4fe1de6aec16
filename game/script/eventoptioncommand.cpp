/*
 * Carries the option chosen for a fired event from the machine that posts it to its execution. The
 * event travels as a number and is looked up again whenever it is needed, while the scope is held
 * by value. Execute repeats the validity check, uses up the firing, then sends the message and
 * runs the option's effects, in that order.
 */
#include "game/script/eventoptioncommand.h"

#include <cstdint>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/script/event.h"
#include "game/script/eventmanager.h"
#include "game/script/eventtext.h"
#include "game/script/scriptworld.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

CSelectEventOptionCommand::CSelectEventOptionCommand() : CGameCommand(KW_select_event_option)
{
}

CSelectEventOptionCommand::CSelectEventOptionCommand(CEvent const* event, CEventScope const& scope, int option)
    : CGameCommand(KW_select_event_option),
      m_Event(event != nullptr ? CID(CEvent::ID_TYPE, static_cast<uint32_t>(event->GetNumber())) : NOID),
      m_nOption(option),
      m_Scope(scope)
{
  // Set after the copy, so that the link points at this order's own scope and not at whatever the
  // caller's scope was linked to.
  m_Scope.SetParent(&m_Scope);
}

CSelectEventOptionCommand::CSelectEventOptionCommand(CSelectEventOptionCommand const& other)
    : CGameCommand(other), m_Event(other.m_Event), m_nOption(other.m_nOption), m_Scope(other.m_Scope)
{
  // Without this a copy would lean on the scope of the order it was made from, which may be gone
  // first.
  m_Scope.SetParent(&m_Scope);
}

CCommand* CSelectEventOptionCommand::Clone(CString sessionName)
{
  auto* copy = new CSelectEventOptionCommand(*this);
  copy->SetSessionName(sessionName);
  return copy;
}

void CSelectEventOptionCommand::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_event, m_Event);
  writer.Write(KW_option, m_nOption);
  writer.Write(KW_scope, m_Scope);
}

void CSelectEventOptionCommand::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_event:
    reader.Read(m_Event);
    break;
  case KW_option:
    reader.Read(m_nOption);
    break;
  case KW_scope:
    // Starting from a fresh scope means that a key absent from the input keeps its default and
    // nothing is left over from an earlier read.
    m_Scope = CEventScope();
    m_Scope.SetParent(&m_Scope);
    m_Scope.Read(reader);
    break;
  default:
    CCommand::ReadMember(reader, token);
    break;
  }
}

CEvent* CSelectEventOptionCommand::GetEvent() const
{
  // The manager's events outlive the registry's clean-ups between games.
  if (m_Event.GetType() != CEvent::ID_TYPE || m_Event.GetNumber() > static_cast<uint32_t>(INT32_MAX))
    return nullptr;
  // The number is unsigned, so the bound above must come before this cast: 2147483648 gives null
  // and is never looked up as a negative number.
  return CEventManager::AccessInstance()->FindEvent(static_cast<int>(m_Event.GetNumber()));
}

bool CSelectEventOptionCommand::IsValid()
{
  CEvent const* event = GetEvent();
  // The null test comes first because the option count is read from the event. With three options
  // 0 to 2 pass and 3 is refused.
  if (event == nullptr || m_nOption < 0 || m_nOption >= event->GetOptions().GetSize())
    return false;
  // Province 0 stands for no province and needs no lookup.
  if (m_Scope.GetProvince() != 0 && CScriptWorld::FindProvince(m_Scope.GetProvince()) == nullptr)
    return false;
  if (m_Scope.GetFromProvince() != 0 && CScriptWorld::FindProvince(m_Scope.GetFromProvince()) == nullptr)
    return false;
  return CEventManager::AccessInstance()->IsFired(CEventManager::FiringOf(*event, m_Scope));
}

void CSelectEventOptionCommand::Execute()
{
  // An order that was valid when posted may find its firing already answered by now; it then does
  // nothing.
  if (!IsValid())
    return;
  CEvent* event = GetEvent();
  // Consumed before the effects run, so a firing they record for the same event and scope is not
  // the one removed here.
  CEventManager::AccessInstance()->Answer(CEventManager::FiringOf(*event, m_Scope));
  if (CCurrentGameState const* state = CCurrentGameState::GetInstance())
    m_Scope.SetDate(state->GetDate());
  // The message tells of the state before the option changes it.
  SendMessage(*event);
  // The message is built only where the local player hears of it, so draws its texts might make
  // from the scope's generator must not shift the effects' picks.
  m_Scope.ResetRandom();
  CEventManager::AccessInstance()->NotifyAnswer(*event, m_Scope, m_nOption);
  event->Execute(m_Scope, m_nOption);
}

void CSelectEventOptionCommand::SendMessage(CEvent const& event)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  if (state == nullptr || handler == nullptr)
    return;
  CCountryTag const target = m_Scope.GetParentTargetCountry();
  CCountryTag const player = state->GetGraphicsOwner() != nullptr ? state->GetGraphicsOwner()->GetPlayer() : CCountryTag();
  char const* type = nullptr;
  // The IsCountry test keeps a scope without a country from matching a machine without a player,
  // where both tags are unset.
  if (m_Scope.GetCountry().IsCountry() && m_Scope.GetCountry() == player)
    type = "EVENTHAPPENUS";
  else
  {
    CCountry const* country = target.IsCountry() ? CCountryDataBase::AccessInstance()->FindCountry(target.GetIndex()) : nullptr;
    CProvince const* capital = country != nullptr ? CScriptWorld::FindProvince(country->GetCapital()) : nullptr;
    if (capital != nullptr && player.IsCountry() && capital->IsDiscovered(player))
      type = event.GetOptions().GetSize() < 2 ? "EVENTHAPPENOTHER" : "EVENTHAPPENOTHEROPTION";
  }
  if (type == nullptr)
    return;
  CList<CMessageValue> values;
  CString const country = GetEventCountryName(m_Scope);
  if (!country.IsEmpty())
    values.Append(CMessageValue("COUNTRY", country));
  values.Append(CMessageValue("EVENT", GetEventString(m_Scope, event.GetTitle())));
  // The index relies on the range check in IsValid, which Execute makes before calling this.
  values.Append(CMessageValue("OPTION", GetEventString(m_Scope, event.GetOptions()[m_nOption]->GetName())));
  handler->DoMessage(CMessage(handler->GetMessageType(type), values, target, nullptr, CCountryTag()));
}
