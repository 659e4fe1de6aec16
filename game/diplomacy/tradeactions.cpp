/*
 * Carries out embargoes, trade agreements, military access asked or offered, and open markets
 * between two countries. For each, the checks say whether the action fits the pair's present
 * state, the score says how willing a computer recipient is, and Execute applies the result and
 * tells the players. An embargo works at once on its REQUEST; the others wait for ACCEPTED or
 * DECLINED, except that withdrawing something needs no answer. Which status is read matters:
 * access asked for lies in the actor's status, while access offered and the open market are
 * checked in the recipient's.
 */
#include "game/diplomacy/tradeactions.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomaticrules.h"
#include "game/diplomacy/relation.h"
#include "game/state/gamestate.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/military/unitlist.h"

namespace
{
// Fetched anew each time, so a change of the current game state is followed.
CDiplomacy& Registry()
{
  return CCurrentGameState::AccessInstance().GetDiplomacy();
}
} // namespace

// ---- embargo

int CEmbargoAction::GetToken() const
{
  return KW_embargoaction;
}

// Lifting needs an embargo in force. Imposing needs none in force and an actor that is not the
// lesser partner in a union or a vassalage.
bool CEmbargoAction::IsValid()
{
  CDiplomacyStatus const* status = ActorStatus();
  if (status == nullptr)
    return false;
  if (!m_bValue)
    return status->IsEmbargoing();
  return !status->IsEmbargoing() && !status->IsLesserInUnion() && !status->IsLesserInVassal();
}

bool CEmbargoAction::IsSelecable()
{
  return CDiplomaticAction::IsSelecable() && !HasDiplomatEnroute() && IsValid();
}

void CEmbargoAction::Execute()
{
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  CDiplomacyStatus* status = ActorStatus();
  if (status == nullptr || m_nType != REQUEST)
    return;
  if (m_bValue)
  {
    status->SetEmbargoing(true);
    RefreshBoth();
    actor->ChangeRelation(m_Recipient, CFixedPoint(-25));
    // Every country of the recipient's faith takes offence, the actor too when it shares it.
    CCurrentGameState const& state = CCurrentGameState::AccessInstance();
    // The loop does not skip the recipient, which shares its own faith, so it takes this -10 on
    // top of the -25 above, 35 in all.
    for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
      if (CCountry* other = state.GetCountryAt(index); other != nullptr && SameReligion(*other, *recipient))
        actor->ChangeRelation(other->GetTag(), CFixedPoint(-10));
    TellAudiences("OWNTRADEREFUSAL", "TRADEREFUSAL", "TRADEREFUSALOTHER");
  }
  else
  {
    status->SetEmbargoing(false);
    // Lifting returns 15 to the recipient alone; what the other countries of its faith took off
    // stays.
    actor->ChangeRelation(m_Recipient, CFixedPoint(15));
    TellAudiences("OWNTRADEALLOW", "TRADEALLOW", "TRADEALLOWOTHER");
  }
  AskRefresh();
}

// ---- trade agreement

int CTradeAgreementAction::GetToken() const
{
  return KW_tradeagreementaction;
}

// The war test applies only to making an agreement, so an existing one can be cancelled during a
// war.
bool CTradeAgreementAction::IsValid()
{
  CDiplomacyStatus const* status = ActorStatus();
  if (status == nullptr)
    return false;
  return m_bValue ? !status->HasTradeAgreement() && !AtWarWithEachOther() : status->HasTradeAgreement();
}

bool CTradeAgreementAction::IsSelecable()
{
  return CDiplomaticAction::IsSelecable() && !HasDiplomatEnroute() && IsValid();
}

// Unclamped sum. The recipient's opinion of -200 .. 200 maps to 0 .. 50, its own agreements cost
// 20 each and the actor's add 5 each. Opinion 40, one agreement against two, the same religion
// group, better efficiency and a distance of 80 give 30 - 20 + 10 + 10 - 2 = 28.
int CTradeAgreementAction::GetAIAcceptance()
{
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  if (actor == nullptr || recipient == nullptr || AtWarWithEachOther())
    return 0;
  int n = (ValueOf(m_Recipient, m_Actor) + 200) / 8;
  n -= 20 * recipient->GetNumOfTradeAgreements();
  n += 5 * actor->GetNumOfTradeAgreements();
  if (!SameReligionGroup(*recipient, *actor))
    n -= 20;
  if (actor->GetTradeEfficiency() > recipient->GetTradeEfficiency())
    n += 10;
  n -= recipient->GetDiplomaticDistance(m_Actor).GetTruncated() / 40;
  return n;
}

// An upper estimate of GetAIAcceptance from two tags, without building an action. It leaves out
// the religion and distance penalties and grants the efficiency bonus untested, so the example
// there gives 30 instead of 28. A term changed in one must be changed in the other, or the
// estimate may drop below the real score.
int CTradeAgreementAction::GetAIAcceptanceBound(CCountryTag const& actorTag, CCountryTag const& recipientTag)
{
  // Tags with an index of 0 or less are not looked up and count as no country.
  CCountry* actor = actorTag.GetIndex() > 0 ? FindCountryOf(actorTag) : nullptr;
  CCountry* recipient = recipientTag.GetIndex() > 0 ? FindCountryOf(recipientTag) : nullptr;
  if (actor == nullptr || recipient == nullptr)
    return 0;
  CDiplomacyStatus const* ours = actor->GetRelation(recipientTag);
  if (ours != nullptr && ours->GetWar() != nullptr)
    return 0;
  CDiplomacyStatus const* theirs = recipient->GetRelation(actorTag);
  // Without a status the opinion counts as 0, which is worth 25 points and not none.
  int const opinion = theirs != nullptr ? theirs->GetValue().GetTruncated() : 0;
  return (opinion + 200) / 8 - 20 * recipient->GetNumOfTradeAgreements() + 5 * actor->GetNumOfTradeAgreements() + 10;
}

void CTradeAgreementAction::Execute()
{
  CCountry* actor = GetActorCountry();
  CDiplomacyStatus* status = ActorStatus();
  if (status == nullptr)
    return;
  CList<CMessageValue> extra;
  // Added to the messages of all three outcomes, so it is prepared before the branches.
  extra.Append(CMessageValue("ACTORS", actor->GetName()));
  if (!m_bValue)
  {
    actor->AddPrestige(Thousandths(-10));
    // The agreement is read from the status and ended through the registry, rather than just
    // cleared from the status.
    Registry().EndRelation(status->GetTradeAgreement());
    actor->ChangeRelation(m_Recipient, CFixedPoint(-25));
    TellAudiences("WEBRKTRADE", "BRKTRADEUS", "BRKTRADEOTH", extra);
  }
  else if (m_nType == ACCEPTED)
  {
    actor->AddPrestige(Thousandths(10));
    auto* agreement = new CTradeAgreement();
    agreement->Init(m_Actor, m_Recipient, m_Date);
    agreement->OnEnable();
    Registry().AddActive(agreement);
    // Going through the setter keeps the TRADE_AGREEMENT bit of the relation cell in step with the
    // pointer.
    status->SetTradeAgreement(agreement);
    actor->ChangeRelation(m_Recipient, CFixedPoint(20));
    TellAudiences("ACTRAWITHUS", "WETRADEAG", "OTHERTRADEAG", extra);
  }
  else if (m_nType == DECLINED)
  {
    actor->ChangeRelation(m_Recipient, CFixedPoint(-20));
    TellAudiences("DETRAWITHUS", "WEDETRA", "DETRAWITHOTHER", extra);
  }
  AskRefresh();
}

// ---- military access asked

int CMilitaryAccessAction::GetToken() const
{
  return KW_milaccess;
}

// One comparison serves both ways: asking needs access to be absent, giving it up needs it to be
// present.
bool CMilitaryAccessAction::IsValid()
{
  CDiplomacyStatus const* status = ActorStatus();
  return status != nullptr && status->HasMilitaryAccess() != m_bValue;
}

bool CMilitaryAccessAction::IsSelecable()
{
  CDiplomacyStatus const* status = ActorStatus();
  if (status == nullptr || !CDiplomaticAction::IsSelecable() || AtWarWithEachOther())
    return false;
  if (m_bValue)
    return !status->HasMilitaryAccess();
  if (!status->HasMilitaryAccess())
    return false;
  // Access is not withdrawn from under the actor's own troops.
  for (CUnit const* unit : *GetActorCountry()->GetUnits())
    if (unit->GetLocation() != nullptr && unit->GetLocation()->GetOwner() == m_Recipient)
      return false;
  // Reached only when no unit stands in a province the recipient owns; units without a location do
  // not count.
  return true;
}

int CMilitaryAccessAction::GetAIAcceptance()
{
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  if (actor == nullptr || recipient == nullptr || AtWarWithEachOther())
    return 0;
  int const v = ValueOf(m_Recipient, m_Actor);
  // Holds for any opinion above -50, and the score is then that opinion plus 50: -49 gives 1, 0
  // gives 50 and 200 gives 250, as nothing caps it.
  if (v + 200 > 150)
    return v + 50;
  // A disliked actor is still heard by a recipient owning less than half as much: opinion -50
  // gives 150 / 5 + 5 = 35, -200 gives 5. The half is rounded down, so against 9 the recipient
  // must own fewer than 4.
  if (OwnedCount(*recipient) < OwnedCount(*actor) / 2)
    return (v + 200) / 5 + 5;
  return 0;
}

void CMilitaryAccessAction::Execute()
{
  CCountry* actor = GetActorCountry();
  CDiplomacyStatus* status = ActorStatus();
  if (status == nullptr)
    return;
  if (!m_bValue)
  {
    actor->ChangeRelation(m_Recipient, CFixedPoint(-20));
    status->SetMilitaryAccess(false);
    TellAudiences("WECANMIL", "CANCMILUS", "CANMILOTHE");
  }
  else if (m_nType == ACCEPTED)
  {
    // The right is kept on the actor's side, as the actor is the one who may enter.
    status->SetMilitaryAccess(true);
    actor->ChangeRelation(m_Recipient, CFixedPoint(10));
    TellAudiences("ACCMILUS", "WEACCMIL", "ACCMILOTHER");
  }
  else if (m_nType == DECLINED)
  {
    // A refusal between two computer countries costs nothing; with a player on either side it
    // costs 10.
    if (!(IsComputerControlled(m_Actor) && IsComputerControlled(m_Recipient)))
      actor->ChangeRelation(m_Recipient, CFixedPoint(-10));
    TellAudiences("DECMILUS", "WEDECMIL", "DECMILOTHER");
  }
  AskRefresh();
}

// ---- military access offered

int COfferMilitaryAccessAction::GetToken() const
{
  return KW_offermilaccess;
}

// The recipient is the one who gains access, so its status towards the actor is checked, the
// mirror of the action above.
bool COfferMilitaryAccessAction::IsValid()
{
  CDiplomacyStatus const* status = RecipientStatus();
  return status != nullptr && status->HasMilitaryAccess() != m_bValue;
}

bool COfferMilitaryAccessAction::IsSelecable()
{
  return CDiplomaticAction::IsSelecable() && !AtWarWithEachOther() && IsValid();
}

// Opinion alone decides: -200 .. 200 becomes 0 .. 100, and a neutral 0 gives 50.
int COfferMilitaryAccessAction::GetAIAcceptance()
{
  if (ActorStatus() == nullptr || AtWarWithEachOther())
    return 0;
  return (ValueOf(m_Recipient, m_Actor) + 200) / 4;
}

void COfferMilitaryAccessAction::Execute()
{
  CCountry* actor = GetActorCountry();
  CDiplomacyStatus* status = ActorStatus();
  CDiplomacyStatus* back = RecipientStatus();
  // Both directions must exist before anything is changed, since the branches below write to
  // either side.
  if (status == nullptr || back == nullptr)
    return;
  if (!m_bValue)
  {
    if (!(IsComputerControlled(m_Actor) && IsComputerControlled(m_Recipient)))
      actor->ChangeRelation(m_Recipient, CFixedPoint(-20));
    back->SetMilitaryAccess(false);
    status->SetMilitaryAccess(false);
    TellAudiences("WECANMIL", "CANCMILUS", "CANMILOTHE");
  }
  else if (m_nType == ACCEPTED)
  {
    // Only the recipient's side gains access; accepting gives the actor no right in return.
    back->SetMilitaryAccess(true);
    actor->ChangeRelation(m_Recipient, CFixedPoint(10));
    TellAudiences("OFFACCMILUS", "WEOFFACCMIL", "OFFACCMILOTHER");
  }
  else if (m_nType == DECLINED)
  {
    actor->ChangeRelation(m_Recipient, CFixedPoint(-10));
    TellAudiences("OFFDECMILUS", "WEDECOFFMIL", "DECOFFMILOTHER");
  }
  AskRefresh();
}

// ---- open market

int CMarkedOpenedAction::GetToken() const
{
  return KW_open_market;
}

bool CMarkedOpenedAction::IsValid()
{
  CDiplomacyStatus const* status = RecipientStatus();
  return status != nullptr && !status->HasOpenMarket();
}

// Kept within 1 .. 99, so the score is never a flat no or a sure yes. Opinion 120 gives 80, a
// shared primary culture makes it 105, and the clamp returns 99. A missing country gives the
// lowest score, 1.
int CMarkedOpenedAction::GetAIAcceptance()
{
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  if (actor == nullptr || recipient == nullptr)
    return 1;
  int n = (ValueOf(m_Recipient, m_Actor) + 200) / 4;
  if (SamePrimaryCulture(*actor, *recipient))
    n += 25;
  return std::clamp(n, 1, 99);
}

void CMarkedOpenedAction::Execute()
{
  CCountry* recipient = GetRecipientCountry();
  if (ActorStatus() == nullptr || m_nType == REQUEST)
    return;
  // Done before the local player is looked at, so the market also opens when the asking country is
  // not the player's.
  if (m_nType == ACCEPTED)
  {
    auto* market = new COpenMarket();
    market->Init(m_Actor, m_Recipient, m_Date);
    market->OnEnable();
    Registry().AddActive(market);
    RefreshBoth();
  }
  // Only the asking player hears the answer.
  if (LocalPlayer() != m_Actor || !m_Actor.IsCountry())
    return;
  // From here on only the message is built; the game state is already settled.
  CList<CMessageValue> values = StandardValues(m_Actor);
  values.Append(CMessageValue("ACTOR", GetActorCountry()->GetName()));
  values.Append(CMessageValue("RECIPIENT", recipient->GetName()));
  values.Append(CMessageValue("MESSENGER", Messenger()));
  Tell(m_nType == ACCEPTED ? "MARKETOPENEDACCEPT" : "MARKETOPENEDREJECT", values, m_Actor,
       recipient->GetCapitalLocation(), m_Recipient);
}
