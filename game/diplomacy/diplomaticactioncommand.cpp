/*
 * Carries one action through checking and execution, keeping m_pAction non-null by letting the
 * shared null action stand for "none". A request passes IsValid, uses up a diplomat, runs, and is
 * kept as pending if it needs an answer. An answer must find that pending request, and Execute
 * then swaps the command's own action for a copy of it before running. Either way the country that
 * has to react receives its own clone.
 */
#include "game/diplomacy/diplomaticactioncommand.h"

#include <memory>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomaticaction.h"
#include "game/diplomacy/pendingrequests.h"
#include "game/diplomacy/relation.h"
#include "game/map/province.h"
#include "game/state/gamestate.h"
#include "game/state/statecraftorders.h"
#include "game/state/qrvai.h"

namespace
{
// Goes by token, so it also catches a cloned null action, which lies at a different address from
// _Null.
bool IsNull(CDiplomaticAction const* action)
{
  return action == nullptr || action->GetToken() == 0;
}

CDiplomaticActionCommand::TListener s_Listener;

CPendingDiplomaticRequests* Pending()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  return state != nullptr ? &state->GetDiplomacy().GetPendingRequests() : nullptr;
}
} // namespace

CDiplomaticActionCommand::CDiplomaticActionCommand()
    : CGameCommand(KW_diplomaticactioncommand), m_pAction(&CNullDiplomaticAction::_Null)
{
}

CDiplomaticActionCommand::CDiplomaticActionCommand(CDiplomaticAction* action)
    : CGameCommand(KW_diplomaticactioncommand), m_pAction(action != nullptr ? action : &CNullDiplomaticAction::_Null)
{
}

CDiplomaticActionCommand::CDiplomaticActionCommand(CDiplomaticActionCommand const& other)
    : CGameCommand(other), m_pAction(other.m_pAction->Clone())
{
  // The date is set explicitly, so copying does not rely on each class's Clone to carry it. For
  // the null action the clone is a fresh object, so this never writes to the shared _Null.
  m_pAction->SetLastCommandDate(other.m_pAction->GetLastCommandDate());
}

CDiplomaticActionCommand::~CDiplomaticActionCommand()
{
  SetAction(nullptr);
}

void CDiplomaticActionCommand::SetAction(CDiplomaticAction* action)
{
  // Deletion goes by address, not by token: a cloned null action is on the heap and must be freed.
  // The old action goes first, so the argument must not be the one already held, and earlier
  // pointers to it dangle afterwards.
  if (m_pAction != &CNullDiplomaticAction::_Null)
    delete m_pAction;
  m_pAction = action != nullptr ? action : &CNullDiplomaticAction::_Null;
}

CCommand* CDiplomaticActionCommand::Clone(CString sessionName)
{
  auto* copy = new CDiplomaticActionCommand(*this);
  copy->SetSessionName(sessionName);
  return copy;
}

int CDiplomaticActionCommand::GetSpecificTokenType()
{
  return KW_diplomaticactioncommand;
}

CCountryTag CDiplomaticActionCommand::GetActingCountry() const
{
  return m_pAction->IsRequest() ? m_pAction->GetActor() : m_pAction->GetRecipient();
}

bool CDiplomaticActionCommand::AreNewIdsFrom(uint32_t machineId) const
{
  return m_pAction->AreNewIdsFrom(machineId);
}

bool CDiplomaticActionCommand::MayGiveNow(uint32_t machineId) const
{
  // A null action passes here because IsValid refuses it later.
  if (machineId == HOST_MACHINE || IsNull(m_pAction))
    return true;
  if (!m_pAction->GetActor().IsReal() || !m_pAction->GetRecipient().IsReal())
    return false;
  // An answer is not looked up among the offers. IsValid ties it to a pending request instead.
  if (!m_pAction->IsRequest())
    return true;
  CCountry* actor = FindCountryOf(m_pAction->GetActor());
  if (actor == nullptr)
    return false;
  std::unique_ptr<CList<CDiplomaticAction*>> offered(actor->CreateDiplomaticActions(m_pAction->GetRecipient()));
  bool listed = false;
  for (CDiplomaticAction* action : *offered)
  {
    // Only the keyword and the flag are compared, so amounts and other terms are left to the
    // action's own test. The loop does not stop at a match, because the remaining actions still
    // have to be deleted.
    listed = listed || (!IsNull(action) && action->GetToken() == m_pAction->GetToken() &&
                        action->GetValue() == m_pAction->GetValue());
    if (action != &CNullDiplomaticAction::_Null)
      delete action;
  }
  return listed;
}

void CDiplomaticActionCommand::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  if (!IsNull(m_pAction))
    writer.Write(m_pAction->GetToken(), m_pAction);
}

void CDiplomaticActionCommand::ReadMember(CReader& reader, int token)
{
  // Only the first action block is taken. Once an action is held, or when the token names none,
  // the base class gets the token.
  if (IsNull(m_pAction))
  {
    CDiplomaticAction* action = CCountry::CreateEmptyAction(token);
    if (!IsNull(action))
    {
      SetAction(action);
      reader.Read(*m_pAction);
      return;
    }
  }
  CCommand::ReadMember(reader, token);
}

bool CDiplomaticActionCommand::IsValid()
{
  if (IsNull(m_pAction))
    return false;
  int const type = m_pAction->GetType();
  if (type < CDiplomaticAction::REQUEST || type > CDiplomaticAction::ACCEPTED)
    return false;
  CCountry* actor = FindCountryOf(m_pAction->GetActor());
  CCountry* recipient = FindCountryOf(m_pAction->GetRecipient());
  if (actor == nullptr || recipient == nullptr || actor == recipient || !m_pAction->GetActor().IsCountry() ||
      !m_pAction->GetRecipient().IsCountry())
    return false;
  if (type == CDiplomaticAction::REQUEST)
  {
    if (actor->HasDiplomatEnroute(m_pAction->GetRecipient()))
      return false;
  }
  else
  {
    CPendingDiplomaticRequests* pending = Pending();
    if (pending == nullptr || pending->Find(*m_pAction) == nullptr)
      return false;
  }
  // Comes last, when both countries are known to exist and to differ.
  return m_pAction->IsValid();
}

void CDiplomaticActionCommand::Execute()
{
  CDiplomaticAction* action = m_pAction;
  // Checked again at execution, because the game may have changed since the order was given. An
  // order that fails does nothing but ask for a refresh.
  if (IsValid())
  {
    CCountry* actor = FindCountryOf(action->GetActor());
    CCountry* recipient = FindCountryOf(action->GetRecipient());
    CPendingDiplomaticRequests* pending = Pending();
    if (action->IsRequest())
    {
      // A call to an ally neither sends a diplomat nor costs an envoy, though IsValid still
      // refuses it while one is en route to that country.
      if (action->GetToken() != KW_callaction)
      {
        actor->AddDiplomatEnroute(action->GetRecipient(), action->GetDate());
        actor->UseEnvoy(ENVOY_DIPLOMAT);
      }
    }
    else
    {
      // The answer runs the request that waited, with the answer's type.
      CDiplomaticAction* request = pending->Find(*action);
      // IsValid has just found the pending request, so neither pointer is null here. The clone is
      // taken before Consume, so the answer no longer depends on the pending entry.
      CDiplomaticAction* answer = request->Clone();
      answer->SetType(action->GetType());
      answer->SetLastCommandDate(action->GetLastCommandDate());
      pending->Consume(request);
      SetAction(answer);
      // SetAction has deleted the action that arrived, so the local pointer must be renewed before
      // anything below uses it.
      action = m_pAction;
    }
    PostCapitalDiscovery();
    action->Execute();
    if (s_Listener)
      s_Listener(*action);
    if (action->IsRequest() && action->RequireAcceptance())
      pending->Add(action->Clone());
    (action->IsRequest() ? recipient : actor)->AddIncommingAction(action->Clone());
  }
  CDiplomaticAction::AskRefresh();
}

void CDiplomaticActionCommand::PostCapitalDiscovery() const
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // Execute runs on every machine, so without this test each of them would post the same discovery
  // order.
  if (state == nullptr || !state->IsCalendarMachine())
    return;
  CCountry const* actor = FindCountryOf(m_pAction->GetActor());
  CProvince const* capital = actor != nullptr ? actor->GetCapitalLocation() : nullptr;
  if (capital == nullptr || capital->GetID() <= 0 || capital->IsDiscovered(m_pAction->GetRecipient()))
    return;
  CQRVAI::PostGameOrder(state->GetSession(), new CDiscoverCommand(m_pAction->GetRecipient(), capital->GetID()));
}

// Replaces the listener set before; an empty function turns the notices off.
void CDiplomaticActionCommand::SetExecutionListener(TListener listener)
{
  s_Listener = std::move(listener);
}

void CDiplomaticActionCommand::NotifyExecuted(CDiplomaticAction const& action)
{
  if (s_Listener)
    s_Listener(action);
}
