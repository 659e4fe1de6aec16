// The opponent's decisions on its court and forces: advisors, leaders, occupied colonies,
// old ships, mercenaries and regiments it cannot afford.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/foundation/log.h"
#include "game/ai/aiking.h"
#include "game/ai/aiplan.h"
#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/country/ledger.h"
#include "game/map/province.h"
#include "game/military/organisationorders.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/advisor.h"
#include "game/rules/advisorpool.h"
#include "game/rules/culture.h"
#include "game/rules/gamelog.h"
#include "game/rules/modifiervaluation.h"
#include "game/rules/religion.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/colonyorders.h"
#include "game/state/courtorders.h"
#include "game/state/gamestate.h"
#include "game/state/leaderorders.h"
#include "game/state/qrvai.h"

namespace
{
// A leader and a unit by their places in the free lists.
struct SAssignment
{
  int leader;
  int unit;
  float score;
  int order; // the place in which the pairs were drawn up
};

// Higher scores first, equal ones in the order drawn up (scores are positive numbers, never NaN).
bool CompareAssign(SAssignment const& a, SAssignment const& b)
{
  return a.score > b.score || (a.score == b.score && a.order < b.order);
}

// A free unit as the pairing reads it, each fact read the first time a leader asks it (they
// are the same for every leader weighed against the unit): its kind, and its strength.
struct SFreeUnit
{
  float strength = 0.0f;
  bool navy = false;
  bool exploring = false; // the fleet of the exploration plan, never paired
  bool kindKnown = false;
  bool strengthKnown = false;
  bool paired = false;
};

// What AssignLeaders gathers, kept from call to call: a day's assignments allocate nothing.
struct SLeaderScratch
{
  std::vector<CUnit*> freeUnits;
  std::vector<SFreeUnit> unitFacts;
  std::vector<SAssignment> candidates;
  std::vector<CLeader*> freeLeaders;
  // Per free leader: the place of its first copy in freeLeaders, and there how many copies
  // are still unpaired (a leader listed twice is paired twice, as the list allows).
  std::vector<int> leaderFirst;
  std::vector<int> leaderCopies;
};

SLeaderScratch& LeaderScratch()
{
  static SLeaderScratch scratch;
  scratch.freeUnits.clear();
  scratch.unitFacts.clear();
  scratch.candidates.clear();
  scratch.freeLeaders.clear();
  scratch.leaderFirst.clear();
  scratch.leaderCopies.clear();
  return scratch;
}

#ifndef NDEBUG
// The pairing marks a unit by its place: a unit listed twice would be paired once only.
void CheckListedOnce(std::vector<CUnit*> units)
{
  std::sort(units.begin(), units.end());
  if (std::adjacent_find(units.begin(), units.end()) != units.end())
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "a unit is listed twice among a country's free units" << std::endl;
    std::abort();
  }
}
#endif

bool AtPeace(CCountry& country, CAIKing& king)
{
  return !country.IsAtWar() && !king.IsPreparingWar();
}
} // namespace

void CQRVAI::HireAdvisors()
{
  CCountry* country = Country();
  if (country == nullptr)
    return;
  CAdvisorPool* pool = CCurrentGameState::AccessInstance().GetAdvisorManagement().GetAvailable(m_Country);
  if (pool == nullptr)
    return;
  // Nothing changes while the court and the pool are valued: the hiring terms and the
  // country's facts are read once, the facts only when somebody in the pool may be hired
  // (most days nobody is, and nothing is valued then).
  CAdvisor::SHireTerms const terms = CAdvisor::SHireTerms::Of(m_Country);
  std::vector<CAdvisor::SHireEntry> const& entries = pool->GetHireEntries();
  CAdvisor::SHireEntry const* const end = entries.data() + entries.size();
  CAdvisor::SHireEntry const* at = terms.FindHireable(entries.data(), end);
  if (at == end)
    return;
  int hired = 0;
  for (CAdvisor* advisor : country->GetCourt())
    if (advisor != nullptr && advisor->IsValid())
      ++hired;
  int slot = hired;
  bool const replacing = hired >= 3;
  // The hireable ones gathered once; the production power (a walk over the provinces) is
  // worked out only when a modifier valued here weighs it.
  static std::vector<CAdvisor*> hireable;
  hireable.clear();
  bool production = false;
  for (; at != end; at = terms.FindHireable(++at, end))
  {
    if (IsAdvisorClaimed(*at->advisor))
      continue;
    hireable.push_back(at->advisor);
    production = production || SCountryValuationFacts::ReadsProductionPower(at->advisor->GetModifier());
  }
  if (replacing)
    for (CAdvisor* advisor : country->GetCourt())
      if (advisor != nullptr && advisor->IsValid())
        production = production || SCountryValuationFacts::ReadsProductionPower(advisor->GetModifier());
  SCountryValuationFacts const facts = SCountryValuationFacts::ForCountryTerms(m_Country, production);
  // An advisor's values weighted by ours.
  auto value = [this, &facts](CAdvisor const& advisor) {
    return advisor.GetModifier().WeightedQualityForCountry(*this, facts).Get();
  };
  float worst = 100000000.0f;
  if (replacing)
  {
    int position = 0;
    for (CAdvisor* advisor : country->GetCourt())
    {
      if (advisor != nullptr && advisor->IsValid())
        if (float const v = value(*advisor); v < worst)
        {
          worst = v;
          slot = position;
        }
      ++position;
    }
  }
  CAdvisor* winner = nullptr;
  float best = 0.0f;
  for (CAdvisor* candidate : hireable)
  {
    float v = value(*candidate);
    CProvince const* home = CCurrentGameState::AccessInstance().GetProvince(candidate->GetLocation());
    if (home != nullptr && home->GetOwner() == m_Country)
      v *= 1.1f;
    if (v > best)
    {
      best = v;
      winner = candidate;
    }
  }
  if (winner == nullptr || (replacing && !(worst * 1.25f < best)))
    return;
  int const held = GetHeldOrders();
  PostOrder(new CChangeAdvisorCommand(m_Country, winner, slot));
  if (GetHeldOrders() > held)
    ClaimAdvisor(*winner);
}

void CQRVAI::DealWithOccupiedColonies()
{
  CCountry* country = Country();
  if (country == nullptr)
    return;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  std::vector<CProvince*> seize;
  std::vector<CProvince*> burn;
  CCultureGroup const* group = country->GetPrimaryCulture() != nullptr ? country->GetPrimaryCulture()->GetGroup() : nullptr;
  for (CUnit* unit : country->UnitsInOrder())
  {
    CProvince* location = unit->GetLocation();
    if (unit->InCombat() || location == nullptr)
      continue;
    CCountryTag const owner = location->GetOwner();
    CCountry* ownerCountry = owner.GetIndex() > 0 ? owner.GetCountry() : nullptr;
    bool const annexable = ownerCountry != nullptr && ownerCountry->GetReligion() != nullptr &&
                           ownerCountry->GetReligion()->CanBeAnnexed();
    if (!location->IsColony() && !annexable)
      continue;
    if ((ownerCountry != nullptr && ownerCountry->GetCapital() == location->GetID()) || !country->IsEnemy(owner) ||
        !(location->GetController() == m_Country) || std::find(seize.begin(), seize.end(), location) != seize.end() ||
        std::find(burn.begin(), burn.end(), location) != burn.end())
      continue;
    CCultureGroup const* local = location->GetCulture() != nullptr ? location->GetCulture()->GetGroup() : nullptr;
    if (!location->IsAdjacentToOwned(m_Country) && local != group && !state.IsControllerAI(m_Country) && location->IsColony())
      burn.push_back(location);
    else
      seize.push_back(location);
  }
  auto firstUnitIn = [country](CProvince const* province) -> CUnit* {
    for (CUnit* unit : country->UnitsInOrder())
      if (unit->GetLocation() == province)
        return unit;
    return nullptr;
  };
  for (CProvince* province : burn)
    if (CUnit* unit = firstUnitIn(province))
      PostOrder(new CBurnColonyCommand(unit));
  for (CProvince* province : seize)
    if (CUnit* unit = firstUnitIn(province))
      PostOrder(new CSeizeColonyCommand(unit));
}

void CQRVAI::AssignLeaders()
{
  CCountry* country = Country();
  // Without leaders nothing is assigned.
  if (country == nullptr || country->GetActiveLeaders().IsEmpty())
    return;
  SLeaderScratch& scratch = LeaderScratch();
  std::vector<CUnit*>& freeUnits = scratch.freeUnits;
  // The units' block, in the list's order: its addresses are known ahead, not node by node.
  // Only units the order would give a leader to now.
  for (CUnit* unit : country->UnitsInOrder())
    if (MayChangeLeader(*unit))
      freeUnits.push_back(unit);
  if (freeUnits.empty())
    return;
  CAIPlan const* exploring = m_pKing->GetExplorationPlan();
  std::vector<SFreeUnit>& unitFacts = scratch.unitFacts;
  unitFacts.resize(freeUnits.size());
  std::vector<SAssignment>& candidates = scratch.candidates;
  std::vector<CLeader*>& freeLeaders = scratch.freeLeaders;
  for (CLeader* leader : country->GetActiveLeaders())
  {
    if (leader == nullptr || (leader->GetUnit() != nullptr && !MayChangeLeader(*leader->GetUnit())) ||
        leader->GetType() == LEADER_CONQUISTADOR || leader->GetType() == LEADER_EXPLORER)
      continue;
    // A ruler's general shared by two realms stays with the other's unit he leads.
    if (leader->GetUnit() != nullptr && !(leader->GetUnit()->GetCountry() == m_Country))
      continue;
    bool const navy = leader->IsNavy();
    float const skill = static_cast<float>(leader->GetShock() + leader->GetFire());
    for (std::size_t at = 0; at < freeUnits.size(); ++at)
    {
      SFreeUnit& facts = unitFacts[at];
      CUnit* unit = freeUnits[at];
      if (!facts.kindKnown)
      {
        facts.navy = unit->IsNavy();
        facts.exploring = exploring != nullptr && facts.navy && unit->GetAgent() == static_cast<CAIAgent const*>(exploring);
        facts.kindKnown = true;
      }
      if (facts.exploring || facts.navy != navy)
        continue;
      if (!facts.strengthKnown)
      {
        facts.strength = unit->GetTotalStrength().Get();
        facts.strengthKnown = true;
      }
      float score = facts.strength * skill;
      if (unit->GetLeader() == leader)
        score *= 1.2f;
      if (score > 0.0f)
        candidates.push_back({static_cast<int>(freeLeaders.size()), static_cast<int>(at), score,
                              static_cast<int>(candidates.size())});
    }
    freeLeaders.push_back(leader);
  }
#ifndef NDEBUG
  CheckListedOnce(freeUnits);
#endif
  // Each pair taken marks its unit (a country lists a unit once) and one copy of its leader:
  // the search of both free lists for each pair, most of them turned away, becomes two reads.
  std::vector<int>& leaderFirst = scratch.leaderFirst;
  std::vector<int>& leaderCopies = scratch.leaderCopies;
  leaderCopies.assign(freeLeaders.size(), 0);
  for (std::size_t at = 0; at < freeLeaders.size(); ++at)
  {
    auto const first = std::find(freeLeaders.begin(), freeLeaders.end(), freeLeaders[at]) - freeLeaders.begin();
    leaderFirst.push_back(static_cast<int>(first));
    ++leaderCopies[static_cast<std::size_t>(first)];
  }
  std::size_t leadersLeft = freeLeaders.size();
  std::size_t unitsLeft = freeUnits.size();
  std::sort(candidates.begin(), candidates.end(), CompareAssign);
  for (SAssignment const& candidate : candidates)
  {
    if (leadersLeft == 0 || unitsLeft == 0)
      break;
    int& copies = leaderCopies[static_cast<std::size_t>(leaderFirst[static_cast<std::size_t>(candidate.leader)])];
    SFreeUnit& facts = unitFacts[static_cast<std::size_t>(candidate.unit)];
    if (copies == 0 || facts.paired)
      continue;
    CLeader* leader = freeLeaders[static_cast<std::size_t>(candidate.leader)];
    CUnit* unit = freeUnits[static_cast<std::size_t>(candidate.unit)];
    if (unit->GetLeader() != leader)
      PostOrder(new CAssignLeaderCommand(unit, leader));
    --copies;
    facts.paired = true;
    --leadersLeft;
    --unitsLeft;
  }
}

void CQRVAI::ScuttleOldShips()
{
  CCountry* country = Country();
  if (country == nullptr || !AtPeace(*country, *m_pKing))
    return;
  for (CUnit* unit : *country->GetUnits())
  {
    CNavy* navy = unit->GetNavy();
    if (navy == nullptr || unit->InCombat() || navy->HasTroopsOn())
      continue;
    for (CSubUnit* ship : unit->GetSubUnits())
    {
      CSubUnitDefinition const* type = ship->GetSubUnitType();
      CSubUnitDefinition const* preferred = type != nullptr ? country->GetSubunitTypePreferred(type->GetType()) : nullptr;
      if (preferred != nullptr && type->GetIndex() < preferred->GetIndex())
      {
        PostOrder(new CDisbandRegimentCommand(ship));
        return;
      }
    }
  }
}

void CQRVAI::DisbandMercenaries()
{
  CCountry* country = Country();
  if (country == nullptr || !AtPeace(*country, *m_pKing))
    return;
  for (CUnit* unit : *country->GetUnits())
    if (unit->IsArmy() && !unit->InCombat())
      for (CSubUnit* regiment : unit->GetSubUnits())
        if (regiment->IsMercenary())
          PostOrder(new CDisbandRegimentCommand(regiment));
}

void CQRVAI::DisbandExtras()
{
  CCountry* country = Country();
  if (country == nullptr || !AtPeace(*country, *m_pKing))
    return;
  float const land = country->GetLandMaintenance(CFixedPoint(1)).Get();
  float const naval = country->GetNavalMaintenance(CFixedPoint(1)).Get();
  float const interest = country->GetLedger().GetExpense(EXPENSE_INTEREST).Get();
  float const income = country->GetEstimatedMonthlyIncome().Get();
  // Without an income nothing is affordable: the test of the share does not stop it.
  if (income > 0.0f && (land + naval + interest) / income < 0.9f)
    return;
  if (naval + interest > 0.0f && land / (naval + interest) < 0.33f)
    return;
  CSubUnit* weakest = nullptr;
  int lowest = 99999;
  for (CUnit* unit : *country->GetUnits())
  {
    if (!unit->IsArmy() || unit->InCombat() || unit->GetLocation() == nullptr ||
        m_pKing->HasFrontsInArea(unit->GetLocation()->GetOwnerArea()))
      continue;
    for (CSubUnit* regiment : unit->GetSubUnits())
    {
      CSubUnitDefinition const* type = regiment->GetSubUnitType();
      if (type == nullptr)
        continue;
      int const sum = type->GetOffensiveFire() + type->GetDefensiveFire() + type->GetOffensiveMorale() +
                      type->GetDefensiveMorale() + type->GetOffensiveShock() + type->GetDefensiveShock();
      if (sum < lowest)
      {
        lowest = sum;
        weakest = regiment;
      }
    }
  }
  if (weakest != nullptr)
    PostOrder(new CDisbandRegimentCommand(weakest));
}
