// A country's own side of diplomacy: how its relation towards another country drifts each
// month, the change of a relation (written to both sides at once, so the two always agree),
// friendship for passage afresh, diplomatic distance, casus belli and diplomats on their way.
#include "game/country/country.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <vector>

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

// The product by 0.100: the 64-bit product by 100 divided by 1000 towards zero is the quotient
// by 10 towards zero, which always fits.
int32_t Tenth(CFixedPoint a)
{
  return a.GetRaw() / 10;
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

// The sum of the terms that the cell's first seven holding bits give, by those bits: the
// pair's marriage, dependency, embargo, war, guarantee, trade agreement and military access.
constexpr int HOLDING_TERM_BITS = 7;
static_assert(SRelationCell::ROYAL_MARRIAGE == 1 << 0 && SRelationCell::DEPENDENCY == 1 << 1 &&
              SRelationCell::EMBARGO == 1 << 2 && SRelationCell::WAR == 1 << 3 &&
              SRelationCell::GUARANTEE == 1 << 4 && SRelationCell::TRADE_AGREEMENT == 1 << 5 &&
              SRelationCell::MILITARY_ACCESS == 1 << 6);

constexpr std::array<int32_t, 1 << HOLDING_TERM_BITS> HoldingTerms()
{
  constexpr int32_t TERMS[HOLDING_TERM_BITS] = {250, 250, -100, -100, 80, 50, 25};
  std::array<int32_t, 1 << HOLDING_TERM_BITS> sums{};
  for (int bits = 0; bits < (1 << HOLDING_TERM_BITS); ++bits)
    for (int bit = 0; bit < HOLDING_TERM_BITS; ++bit)
      if ((bits & (1 << bit)) != 0)
        sums[static_cast<size_t>(bits)] += TERMS[bit];
  return sums;
}

constexpr std::array<int32_t, 1 << HOLDING_TERM_BITS> HOLDING_TERMS = HoldingTerms();

// The part of the drift that depends on the other country's religion alone, once the drifting
// country is given, kept for the religion at its index.
struct SReligionTerm
{
  CReligion const* religion = nullptr;  // the religion the term was worked out for
  int32_t term = 0;
};

// What the drift reads of the drifting country for every pair, read once instead of 200 times.
// The badboy penalty is taken once a month; the rest is read anew (and the religions' terms
// forgotten) whenever a status was opened in between, as that can end treaties and wars.
class CDriftSide
{
public:
  CDriftSide(CCountry& drifting, std::vector<uint8_t> const& neighbours, int32_t penalty)
      : m_Tolerance(&drifting.GetTolerance()),
        m_Neighbours(neighbours.data()),
        m_nNeighbours(static_cast<int>(neighbours.size())),
        m_Tag(drifting.GetTag()),
        m_pReligion(drifting.GetReligion()),
        m_pReligionGroup(m_pReligion->GetGroup()),
        m_pCultureGroup(drifting.GetPrimaryCulture()->GetGroup()),
        m_Overlord(drifting.GetOverlord()),
        m_bAtWar(drifting.IsAtWar()),
        m_nBadboyPenalty(penalty),
        m_ReligionTerms(static_cast<size_t>(m_Tolerance->GetSize()))
  {
    m_nOwnReligionTerm = WorkOutReligionTerm(m_pReligion);
  }

  // The religion and tolerance terms towards a country of that religion, kept per religion.
  int32_t ReligionTerm(CReligion const* theirs)
  {
    if (theirs == m_pReligion)
      return m_nOwnReligionTerm;
    int const index = theirs->GetIndex();
    bool const kept = index >= 0 && index < static_cast<int>(m_ReligionTerms.size());
    if (kept && m_ReligionTerms[static_cast<size_t>(index)].religion == theirs)
      return m_ReligionTerms[static_cast<size_t>(index)].term;
    int32_t const term = WorkOutReligionTerm(theirs);
    if (kept)
      m_ReligionTerms[static_cast<size_t>(index)] = {theirs, term};
    return term;
  }

  // As CCountry::IsNeighbour.
  bool IsNeighbour(int index) const { return index >= 0 && index < m_nNeighbours && m_Neighbours[index] != 0; }

  CCountryTag const& GetTag() const { return m_Tag; }
  CCultureGroup const* GetCultureGroup() const { return m_pCultureGroup; }
  CCountryTag const& GetOverlord() const { return m_Overlord; }
  bool IsAtWar() const { return m_bAtWar; }
  int32_t GetBadboyPenalty() const { return m_nBadboyPenalty; }

private:
  // Both religions' groups and the religions compared, the tolerance found as GetTolerance
  // finds it (none outside the table), all as 32-bit sums that wrap.
  int32_t WorkOutReligionTerm(CReligion const* theirs) const
  {
    int const index = theirs->GetIndex();
    int32_t term = 0;
    if (m_pReligionGroup != theirs->GetGroup())
      term = Sum(term, -50);
    if (m_pReligion != theirs)
      term = Sum(term, -50);
    if (index >= 0 && index < m_Tolerance->GetSize())
      term = Sum(term, Product((*m_Tolerance)[index], 25));
    return term;
  }

  CArray<CFixedPoint> const* m_Tolerance;
  uint8_t const* m_Neighbours;
  int m_nNeighbours;
  CCountryTag m_Tag;
  CReligion const* m_pReligion;
  CReligionGroup const* m_pReligionGroup;
  CCultureGroup const* m_pCultureGroup;
  CCountryTag m_Overlord;
  bool m_bAtWar;
  int32_t m_nBadboyPenalty;
  int32_t m_nOwnReligionTerm = 0;              // towards countries of the same religion
  std::vector<SReligionTerm> m_ReligionTerms;  // by religion index, as far as the tolerances go
};

// The month's drift of the country's relation towards the other, from the status's cell. The
// terms are summed in 32-bit integers that wrap, so their order does not change the sum; only
// the bounds come after all of them. Inlined into the drift's loop over 200 pairs.
[[gnu::always_inline]] inline CFixedPoint RelationProgress(CDriftSide& own, SRelationCell const& status,
                                                           CCountry const& other)
{
  CCountryTag const& tag = other.GetTag();
  int32_t sum = Sum(own.GetBadboyPenalty(), HOLDING_TERMS[status.holdings & ((1 << HOLDING_TERM_BITS) - 1)]);
  if (!own.IsAtWar() && !other.IsAtWar() && own.IsNeighbour(tag.GetIndex()))
    sum = Sum(sum, 50);
  sum = Sum(sum, own.ReligionTerm(other.GetReligion()));
  if (own.GetCultureGroup() == other.GetPrimaryCulture()->GetGroup())
    sum = Sum(sum, 10);
  sum = Sum(sum, Tenth(other.GetPrestige()));

  int32_t const most = 417;
  if (sum > most)
    sum = most;
  else if (sum < -most)
    sum = -most;
  if (status.value.GetRaw() > 100000 && sum > 0)
    sum = 0;
  // Computer overlords and their vassals grow close whatever else holds.
  CCountryTag const& ours = own.GetOverlord();
  CCountryTag const theirs = other.GetOverlord();
  bool const overlordPair = (ours == tag && ours.IsCountry()) || (theirs == own.GetTag() && theirs.IsCountry());
  if (overlordPair && IsComputer(own.GetTag()) && IsComputer(tag))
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
  CDriftSide side(*this, m_NeighbourFlags, BadboyPenalty(*this).GetRaw());
  return RelationProgress(side, status->GetCell(), *other);
}

void CCountry::ChangeRelation(CCountryTag tag, CFixedPoint amount)
{
  CDiplomacyStatus* status = GetRelation(tag);
  CCountry* other = FindCountryOf(tag);
  if (status == nullptr || other == nullptr)
    return;
  ChangeBothSides(m_Tag, *status, *other, amount);
}

bool CCountry::IsFriendAfresh(CCountryTag tag)
{
  if (tag == m_Tag)
    return true;
  CCountry const* other = FindCountryOf(tag);
  CDiplomacyStatus const* theirs = other != nullptr ? other->GetRelation(m_Tag) : nullptr;
  if (theirs == nullptr)
    return false;
  // The rows' bits stand for the statuses' members (a union is a dependency): the paths ask
  // this of every province they try, and most pairs hold neither.
  SRelationCell const* theirCell = other->GetRelationCell(m_Tag);
  bool const dependency = theirCell == nullptr || theirCell->Holds(SRelationCell::DEPENDENCY);
  if ((dependency && theirs->HasUnion()) || other->m_Overlord == m_Tag)
    return true;
  if (m_bAtWar && (theirs->HasAlliance() || theirs->IsFightingWarTogether()))
    return true;
  if (SRelationCell const* ourCell = GetRelationCell(tag))
    return ourCell->Holds(SRelationCell::MILITARY_ACCESS);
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
  int32_t const badboyPenalty = BadboyPenalty(*this).GetRaw();
  int const own = m_Tag.GetIndex();
  CDriftSide side(*this, m_NeighbourFlags, badboyPenalty);
  // The row as the pairs see it; read anew with the side.
  SRelationCell* cells = m_RelationRow.GetCells();
  int cellCount = m_RelationRow.GetSize();
  int count = m_Diplomacy.GetSize();
  for (int index = 0; index < count; ++index)
  {
    CCountry* other = database->FindCountry(index);
    if (other == nullptr || other->m_OwnedProvinces.IsEmpty())
      continue;
    CCountryTag const tag = other->GetTag();
    // A country's tag names its own index, so the peer is the one at hand; a tag that names
    // another index is looked up as ChangeRelation would. Both sides take the one new value,
    // written through the rows' cells as the statuses' SetValue would.
    int const target = tag.GetIndex();
    CCountry* peer = target == index ? other : FindCountryOf(tag);
    if (peer != nullptr && target >= 0 && target < cellCount)
    {
      SRelationCell& towards = cells[target];
      int32_t const progress = RelationProgress(side, towards, *peer).GetRaw();
      CFixedPoint const value = CFixedPoint::FromRaw(Sum(towards.value.GetRaw(), Half(progress)));
      towards.SetValueUnnoted(value);
      if (SRelationCell* back = peer->m_RelationRow.Find(own))
        back->SetValueUnnoted(value);
    }
    // Only a status that holds something that can lapse is opened for the expiry check; what
    // opening a status changes of this country is read anew for the pairs after it.
    bool opened = false;
    if (cells[index].Holds(SRelationCell::EXPIRING))
    {
      m_Diplomacy[index]->CheckExpirations();
      opened = true;
    }
    if (other->m_pReligion == m_pReligion && !m_RelationRow[index].Holds(SRelationCell::OPEN_MARKET))
    {
      COpenMarket* market = new COpenMarket();
      market->Init(m_Tag, tag, GetToday());
      m_Diplomacy[index]->SetOpenMarket(market);
      registry.AddActive(market, false);
      opened = true;
    }
    if (opened)
    {
      side = CDriftSide(*this, m_NeighbourFlags, badboyPenalty);
      cells = m_RelationRow.GetCells();
      cellCount = m_RelationRow.GetSize();
      count = m_Diplomacy.GetSize();
    }
  }
  // The values were written unnoted: any of them may have crossed the hostile bound.
  SRelationCell::NoteHostileChange();
}
