#include "game/diplomacy/tradeactions.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomaticrules.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/military/unitlist.h"

// ---- embargo

int CEmbargoAction::GetToken() const
{
  return KW_embargoaction;
}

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

void CEmbargoAction::Execute() {}

// ---- trade agreement

int CTradeAgreementAction::GetToken() const
{
  return KW_tradeagreementaction;
}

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

void CTradeAgreementAction::Execute() {}

// ---- military access asked

int CMilitaryAccessAction::GetToken() const
{
  return KW_milaccess;
}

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
  return true;
}

int CMilitaryAccessAction::GetAIAcceptance()
{
  CCountry* actor = GetActorCountry();
  CCountry* recipient = GetRecipientCountry();
  if (actor == nullptr || recipient == nullptr || AtWarWithEachOther())
    return 0;
  int const v = ValueOf(m_Recipient, m_Actor);
  if (v + 200 > 150)
    return v + 50;
  if (OwnedCount(*recipient) < OwnedCount(*actor) / 2)
    return (v + 200) / 5 + 5;
  return 0;
}

void CMilitaryAccessAction::Execute() {}

// ---- military access offered

int COfferMilitaryAccessAction::GetToken() const
{
  return KW_offermilaccess;
}

bool COfferMilitaryAccessAction::IsValid()
{
  CDiplomacyStatus const* status = RecipientStatus();
  return status != nullptr && status->HasMilitaryAccess() != m_bValue;
}

bool COfferMilitaryAccessAction::IsSelecable()
{
  return CDiplomaticAction::IsSelecable() && !AtWarWithEachOther() && IsValid();
}

int COfferMilitaryAccessAction::GetAIAcceptance()
{
  if (ActorStatus() == nullptr || AtWarWithEachOther())
    return 0;
  return (ValueOf(m_Recipient, m_Actor) + 200) / 4;
}

void COfferMilitaryAccessAction::Execute() {}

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

void CMarkedOpenedAction::Execute() {}
