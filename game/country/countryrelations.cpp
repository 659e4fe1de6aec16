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
constexpr int DRIFT_PREFETCH_AHEAD = 6;

CFixedPoint Raw(int thousandths)
{
  return CFixedPoint::FromRaw(thousandths);
}

bool IsComputer(CCountryTag const& tag)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && state->IsControllerAI(tag);
}

// The part of the drift that depends on the drifting country alone.
CFixedPoint BadboyPenalty(CCountry const& country)
{
  CFixedPoint penalty;
  for (int limit : {10000, 15000, 20000})
    if (country.GetBadboy() > Raw(limit))
      penalty -= Raw(500);
  return penalty;
}

// The month's drift of the country's relation towards the other, from the status's cell. The
// terms are summed in 32-bit integers that wrap, so their order does not change the sum; only
// the bounds come after all of them.
CFixedPoint RelationProgress(CCountry const& country, SRelationCell const& status, CCountry const& other,
                             CFixedPoint badboyPenalty)
{
  CCountryTag const own = country.GetTag();
  CCountryTag const tag = other.GetTag();
  CFixedPoint sum = badboyPenalty;
  if (status.Holds(SRelationCell::ROYAL_MARRIAGE))
    sum += Raw(250);
  if (status.Holds(SRelationCell::DEPENDENCY))
    sum += Raw(250);
  if (status.Holds(SRelationCell::EMBARGO))
    sum -= Raw(100);
  if (status.Holds(SRelationCell::WAR))
    sum -= Raw(100);
  if (country.IsNeighbour(tag) && !country.IsAtWar() && !other.IsAtWar())
    sum += Raw(50);
  CReligion const* religion = country.GetReligion();
  if (religion->GetGroup() != other.GetReligion()->GetGroup())
    sum -= Raw(50);
  if (religion != other.GetReligion())
    sum -= Raw(50);
  sum += country.GetTolerance(other.GetReligion()) * Raw(25);
  if (status.Holds(SRelationCell::GUARANTEE))
    sum += Raw(80);
  if (country.GetPrimaryCulture()->GetGroup() == other.GetPrimaryCulture()->GetGroup())
    sum += Raw(10);
  if (status.Holds(SRelationCell::TRADE_AGREEMENT))
    sum += Raw(50);
  if (status.Holds(SRelationCell::MILITARY_ACCESS))
    sum += Raw(25);
  sum += other.GetPrestige() * Raw(100);

  CFixedPoint const most = Raw(417);
  if (sum > most)
    sum = most;
  else if (sum < -most)
    sum = -most;
  if (status.value > Raw(100000) && sum > CFixedPoint())
    sum = CFixedPoint();
  // Computer overlords and their vassals grow close whatever else holds.
  CCountryTag const overlord = country.GetOverlord();
  CCountryTag const theirs = other.GetOverlord();
  bool const overlordPair = (overlord.IsCountry() && overlord == tag) || (theirs.IsCountry() && theirs == own);
  if (overlordPair && IsComputer(own) && IsComputer(tag))
  {
    sum += CFixedPoint(2);
    if (sum < CFixedPoint(2))
      sum = CFixedPoint(2);
  }
  return sum;
}

// Both sides of the pair take the one new value.
void ChangeBothSides(CCountryTag const& own, CDiplomacyStatus& status, CCountry const& other, CFixedPoint amount)
{
  CFixedPoint const value = status.GetValue() + amount;
  status.SetValue(value);
  if (CDiplomacyStatus* back = other.GetRelation(own))
    back->SetValue(value);
}

} // namespace

CFixedPoint CCountry::GetRelationProgress(CCountryTag tag)
{
  CDiplomacyStatus const* status = GetRelation(tag);
  CCountry const* other = FindCountryOf(tag);
  if (status == nullptr || other == nullptr)
    return CFixedPoint();
  return RelationProgress(*this, status->GetCell(), *other, BadboyPenalty(*this));
}

void CCountry::ChangeRelation(CCountryTag tag, CFixedPoint amount)
{
  CDiplomacyStatus* status = GetRelation(tag);
  CCountry* other = FindCountryOf(tag);
  if (status == nullptr || other == nullptr)
    return;
  ChangeBothSides(m_Tag, *status, *other, amount);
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
  CFixedPoint const badboyPenalty = BadboyPenalty(*this);
  int const own = m_Tag.GetIndex();
  for (int index = 0; index < m_Diplomacy.GetSize(); ++index)
  {
    // The other side's cell towards this country lies in another country's row: asked for a
    // few countries ahead, it is in the cache when its value is written.
    if (CCountry const* ahead = database->FindCountry(index + DRIFT_PREFETCH_AHEAD))
      if (own >= 0 && own < ahead->m_RelationRow.GetSize())
        __builtin_prefetch(&ahead->m_RelationRow[own], 1);
    CCountry* other = database->FindCountry(index);
    if (other == nullptr || other->m_OwnedProvinces.IsEmpty())
      continue;
    CCountryTag const tag = other->GetTag();
    // A country's tag names its own index, so the peer is the one at hand; a tag that names
    // another index is looked up as ChangeRelation would. Both sides take the one new value,
    // written through the rows' cells as the statuses' SetValue would.
    CCountry* peer = tag.GetIndex() == index ? other : FindCountryOf(tag);
    SRelationCell* towards = m_RelationRow.Find(tag.GetIndex());
    if (towards != nullptr && peer != nullptr)
    {
      CFixedPoint const value = towards->value + RelationProgress(*this, *towards, *peer, badboyPenalty) / CFixedPoint(2);
      towards->SetValue(value);
      if (SRelationCell* back = peer->m_RelationRow.Find(own))
        back->SetValue(value);
    }
    // Only a status that holds something that can lapse is opened for the expiry check.
    if (m_RelationRow[index].Holds(SRelationCell::EXPIRING))
      m_Diplomacy[index]->CheckExpirations();
    if (other->m_pReligion == m_pReligion && !m_RelationRow[index].Holds(SRelationCell::OPEN_MARKET))
    {
      COpenMarket* market = new COpenMarket();
      market->Init(m_Tag, tag, GetToday());
      m_Diplomacy[index]->SetOpenMarket(market);
      registry.AddActive(market, false);
    }
  }
}
