// A country's own side of diplomacy: how its relation towards another country drifts each
// month, the change of a relation (written to both sides at once, so the two always agree),
// friendship for passage, diplomatic distance, casus belli and diplomats on their way.
#include "game/country/country.h"

#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/map/province.h"
#include "game/rules/culture.h"
#include "game/rules/religion.h"
#include "game/state/gamestate.h"

namespace
{
CFixedPoint Raw(int thousandths)
{
  return CFixedPoint::FromRaw(thousandths);
}

bool IsComputer(CCountryTag const& tag)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && state->IsControllerAI(tag);
}
} // namespace

CFixedPoint CCountry::GetRelationProgress(CCountryTag tag)
{
  CDiplomacyStatus const* status = GetRelation(tag);
  CCountry const* other = FindCountryOf(tag);
  if (status == nullptr || other == nullptr)
    return CFixedPoint();
  CFixedPoint sum;
  if (status->HasRoyalMarriage())
    sum += Raw(250);
  if (status->HasDependency())
    sum += Raw(250);
  if (status->IsEmbargoing())
    sum -= Raw(100);
  if (status->GetWar() != nullptr)
    sum -= Raw(100);
  for (int limit : {10000, 15000, 20000})
    if (m_Badboy > Raw(limit))
      sum -= Raw(500);
  if (IsNeighbour(tag) && !m_bAtWar && !other->m_bAtWar)
    sum += Raw(50);
  if (m_pReligion->GetGroup() != other->m_pReligion->GetGroup())
    sum -= Raw(50);
  if (m_pReligion != other->m_pReligion)
    sum -= Raw(50);
  sum += GetTolerance(other->m_pReligion) * Raw(25);
  if (status->GetGuarantee() != nullptr)
    sum += Raw(80);
  if (m_pPrimaryCulture->GetGroup() == other->m_pPrimaryCulture->GetGroup())
    sum += Raw(10);
  if (status->HasTradeAgreement())
    sum += Raw(50);
  if (status->HasMilitaryAccess())
    sum += Raw(25);
  sum += other->m_Prestige * Raw(100);

  CFixedPoint const most = Raw(417);
  if (sum > most)
    sum = most;
  else if (sum < -most)
    sum = -most;
  if (status->GetValue() > Raw(100000) && sum > CFixedPoint())
    sum = CFixedPoint();
  // Computer overlords and their vassals grow close whatever else holds.
  bool const overlordPair = (m_Overlord.IsCountry() && m_Overlord == tag) ||
                            (other->m_Overlord.IsCountry() && other->m_Overlord == m_Tag);
  if (overlordPair && IsComputer(m_Tag) && IsComputer(tag))
  {
    sum += CFixedPoint(2);
    if (sum < CFixedPoint(2))
      sum = CFixedPoint(2);
  }
  return sum;
}

void CCountry::ChangeRelation(CCountryTag tag, CFixedPoint amount)
{
  CDiplomacyStatus* status = GetRelation(tag);
  CCountry* other = FindCountryOf(tag);
  if (status == nullptr || other == nullptr)
    return;
  CFixedPoint const value = status->GetValue() + amount;
  status->SetValue(value);
  if (CDiplomacyStatus* back = other->GetRelation(m_Tag))
    back->SetValue(value);
}

bool CCountry::IsFriend(CCountryTag tag)
{
  if (tag == m_Tag)
    return true;
  CCountry const* other = FindCountryOf(tag);
  CDiplomacyStatus const* theirs = other != nullptr ? other->GetRelation(m_Tag) : nullptr;
  if (theirs == nullptr)
    return false;
  if (theirs->HasUnion() || other->m_Overlord == m_Tag)
    return true;
  if (m_bAtWar && (theirs->HasAlliance() || theirs->IsFightingWarTogether()))
    return true;
  CDiplomacyStatus const* ours = GetRelation(tag);
  return ours != nullptr && ours->HasMilitaryAccess();
}

CFixedPoint CCountry::GetDiplomaticDistance(CCountryTag tag)
{
  CCountry* other = FindCountryOf(tag);
  CProvince const* theirCapital = other != nullptr ? other->GetCapitalLocation() : nullptr;
  COwnerArea const* home = GetHomeArea();
  if (home != nullptr && other != nullptr && AreNeighbouringAreas(home, other->GetHomeArea()))
  {
    CProvince const* capital = GetCapitalLocation();
    if (capital != nullptr && theirCapital != nullptr)
      return capital->GetDistance(theirCapital);
  }
  return GetEffectiveDistanceFromCapital(theirCapital);
}

void CCountry::AddCasusBelli(CCountryTag target)
{
  if (target == m_Tag || GetRelation(target) == nullptr)
    return;
  CCasusBelli* claim = new CCasusBelli();
  claim->Init(m_Tag, target, GetToday());
  claim->OnEnable();
  CCurrentGameState::AccessInstance().GetDiplomacy().AddActive(claim, false);
}

void CCountry::AddDiplomatEnroute(CCountryTag recipient, CQRVDate const& date)
{
  CDiplomacyStatus* status = GetRelation(recipient);
  if (status == nullptr)
    return;
  CQRVDate arrival = date;
  arrival.AddMonths(1);
  status->SendDiplomat(arrival);
}

bool CCountry::HasDiplomatEnroute(CCountryTag recipient)
{
  CDiplomacyStatus const* status = GetRelation(recipient);
  return status != nullptr && !(GetToday() > status->GetGetlastEnroute());
}

CQRVDate CCountry::GetDiplomatArrival(CCountryTag recipient)
{
  CDiplomacyStatus const* status = GetRelation(recipient);
  return status != nullptr ? status->GetGetlastEnroute() : CQRVDate();
}

void CCountry::DriftRelations()
{
  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  CDiplomacy& registry = CCurrentGameState::AccessInstance().GetDiplomacy();
  for (int index = 0; index < m_Diplomacy.GetSize(); ++index)
  {
    CCountry const* other = database->FindCountry(index);
    if (other == nullptr || other->m_OwnedProvinces.IsEmpty())
      continue;
    CCountryTag const tag = other->GetTag();
    ChangeRelation(tag, GetRelationProgress(tag) / CFixedPoint(2));
    CDiplomacyStatus* status = m_Diplomacy[index];
    status->CheckExpirations();
    if (other->m_pReligion == m_pReligion && !status->HasOpenMarket())
    {
      COpenMarket* market = new COpenMarket();
      market->Init(m_Tag, tag, GetToday());
      status->SetOpenMarket(market);
      registry.AddActive(market, false);
    }
  }
}
