// Who answers the diplomatic requests of countries no human plays: the computer opponent on the
// hosting machine, by its acceptance chance, or the tutorial, which accepts them all. Either
// way the answer travels as a command; the choice draws from the opponent's own generator,
// never from the synchronised one.
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomaticaction.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"

void CQRVAI::AnswerRequests()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountry* country = state.GetCountry(m_Country);
  if (country == nullptr)
    return;
  CAIRandomScope const scope(*this);
  for (CDiplomaticAction* action : country->GetIncommingActions())
  {
    if (!action->RequireAcceptance() || !action->IsRequest())
      continue;
    // The roll first, then the acceptance (which may draw itself).
    int const roll = Rand() % 100;
    bool const accept = action->GetAIAcceptance() > roll;
    action->SetType(accept ? CDiplomaticAction::ACCEPTED : CDiplomaticAction::DECLINED);
    PostOrder(action->CreateCommand());
  }
  country->ClearIncomingActions();
}

void CGameState::AcceptTutorialRequests()
{
  CSession* session = GetSession();
  for (CCountry* country : m_Countries)
  {
    if (country == nullptr || !IsControllerAI(country->GetTag()))
      continue;
    for (CDiplomaticAction* action : country->GetIncommingActions())
      if (action->RequireAcceptance() && action->IsRequest())
      {
        action->SetType(CDiplomaticAction::ACCEPTED);
        if (session != nullptr)
          CQRVAI::PostGameOrder(session, action->CreateCommand());
      }
    country->ClearIncomingActions();
  }
}
