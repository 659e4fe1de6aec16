// A country's own side of diplomacy: how its relation towards another country drifts each
// month, the change of a relation (written to both sides at once, so the two always agree),
// friendship for passage, diplomatic distance, casus belli and diplomats on their way.
#include "game/country/country.h"

#include <cstdint>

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

// The drift's arithmetic in raw thousandths, computed as CFixedPoint's operators compute it:
// sums wrap in 32 bits, a product is the 64-bit product divided by 1000 towards zero, wrapped.
// Spelled out here so that the 40,000 pairs of a month make no call per term.
int32_t Sum(int32_t a, int32_t b)
{
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t Product(CFixedPoint a, int32_t rawFactor)
{
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(a.GetRaw()) * rawFactor / 1000)));
}

// Half the progress as the quotient by 2 gives it: towards zero.
int32_t Half(int32_t raw)
{
  return raw / 2;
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
  int32_t sum = badboyPenalty.GetRaw();
  if (status.Holds(SRelationCell::ROYAL_MARRIAGE))
    sum = Sum(sum, 250);
  if (status.Holds(SRelationCell::DEPENDENCY))
    sum = Sum(sum, 250);
  if (status.Holds(SRelationCell::EMBARGO))
    sum = Sum(sum, -100);
  if (status.Holds(SRelationCell::WAR))
    sum = Sum(sum, -100);
  if (country.IsNeighbour(tag) && !country.IsAtWar() && !other.IsAtWar())
    sum = Sum(sum, 50);
  CReligion const* religion = country.GetReligion();
  if (religion->GetGroup() != other.GetReligion()->GetGroup())
    sum = Sum(sum, -50);
  if (religion != other.GetReligion())
    sum = Sum(sum, -50);
  sum = Sum(sum, Product(country.GetTolerance(other.GetReligion()), 25));
  if (status.Holds(SRelationCell::GUARANTEE))
    sum = Sum(sum, 80);
  if (country.GetPrimaryCulture()->GetGroup() == other.GetPrimaryCulture()->GetGroup())
    sum = Sum(sum, 10);
  if (status.Holds(SRelationCell::TRADE_AGREEMENT))
    sum = Sum(sum, 50);
  if (status.Holds(SRelationCell::MILITARY_ACCESS))
    sum = Sum(sum, 25);
  sum = Sum(sum, Product(other.GetPrestige(), 100));

  int32_t const most = 417;
  if (sum > most)
    sum = most;
  else if (sum < -most)
    sum = -most;
  if (status.value.GetRaw() > 100000 && sum > 0)
    sum = 0;
  // Computer overlords and their vassals grow close whatever else holds.
  CCountryTag const overlord = country.GetOverlord();
  CCountryTag const theirs = other.GetOverlord();
  bool const overlordPair = (overlord == tag && overlord.IsCountry()) || (theirs == own && theirs.IsCountry());
  if (overlordPair && IsComputer(own) && IsComputer(tag))
  {
    sum = Sum(sum, 2000);
    if (sum < 2000)
      sum = 2000;
  }
  return CFixedPoint::FromRaw(sum);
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
      int32_t const progress = RelationProgress(*this, *towards, *peer, badboyPenalty).GetRaw();
      CFixedPoint const value = CFixedPoint::FromRaw(Sum(towards->value.GetRaw(), Half(progress)));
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
