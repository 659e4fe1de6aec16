/*
 * Fills plans' requests for people, ports, barracks, armies and fleets. Construct picks the class
 * for a resource type; Collect then takes from one giver, while CollectUnits searches the whole
 * country's unit list. The value holds what is still wanted and shrinks as things are handed over,
 * and a null plan means nobody is asking any more. A giver that is itself a started plan has the
 * king asked for a replacement. Units are gathered as scored candidates, sorted, and offered to
 * the plan lowest score first until the request is met.
 */
#include "game/ai/airequest.h"

#include <utility>
#include <vector>

#include "game/ai/aiking.h"
#include "game/ai/aiplan.h"
#include "game/country/country.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/military/unit.h"

namespace
{
// The candidates of a unit request, at most this many.
constexpr int UNIT_CANDIDATES = 100;

// Ascending by score: each position against every later one, swapped whenever the later one
// is lower (equal scores never move).
template <class Entry>
void ExchangeSort(std::vector<Entry>& entries)
{
  // Only the scores are compared, never the pointers. The cap of 100 candidates keeps this to 4950
  // comparisons at most.
  for (std::size_t i = 0; i < entries.size(); ++i)
    for (std::size_t j = i + 1; j < entries.size(); ++j)
      if (entries[i].first > entries[j].first)
        std::swap(entries[i], entries[j]);
}

float Distance(CProvince const* from, CProvince const* to)
{
  return from->GetDistance(to).Get();
}
} // namespace

// The caller owns the result. People and unit requests start at value 0, which already counts as
// fulfilled, so a value has to be set before anything is collected; port and barrack requests
// start at 1.
CAIRequest* CAIRequest::Construct(CAIPlan* plan, int type)
{
  switch (type)
  {
  case AI_RESOURCE_MANPOWER:
  case AI_RESOURCE_COLONISTS:
  case AI_RESOURCE_DIPLOMATS:
  case AI_RESOURCE_MERCHANTS:
    return new CAIPeopleRequest(static_cast<AIResourceType>(type), plan);
  case AI_RESOURCE_ARMY:
    return new CAIArmyRequest(plan);
  case AI_RESOURCE_FLEET:
    return new CAIFleetRequest(plan);
  case AI_RESOURCE_BARRACK:
  case AI_RESOURCE_PORT:
    return new CAIProvinceRequest(static_cast<AIResourceType>(type), plan);
  default:
    return nullptr;
  }
}

float CAIRequest::GetPriority() const
{
  return m_pPlan != nullptr ? m_pPlan->GetPriority() : 0.0f;
}

void CAIRequest::SetCanceled()
{
  // The plan's slot is cleared only while it still holds this request, so another one of the same
  // type stays in place. The object itself is not deleted here.
  if (m_pPlan != nullptr && m_pPlan->GetRequest(m_eType) == this)
    m_pPlan->SetRequest(m_eType, nullptr);
  m_pPlan = nullptr;
}

void CAIPeopleRequest::Collect(CAIAgent& giver)
{
  float pool = 0.0f;
  switch (m_eType)
  {
  case AI_RESOURCE_MANPOWER: pool = giver.GetManPower(); break;
  case AI_RESOURCE_COLONISTS: pool = giver.GetColonists(); break;
  case AI_RESOURCE_DIPLOMATS: pool = giver.GetDiplomats(); break;
  default: pool = giver.GetMerchants(); break;
  }
  // The smaller of want and pool: wanting 5 from a pool of 3 takes 3 and leaves a value of 2 for
  // the next giver.
  float const taken = m_fValue < pool ? m_fValue : pool;
  if (taken <= 0.0f || m_pPlan == nullptr)
    return;
  SetValue(m_fValue - taken);
  CAIPlan& plan = *m_pPlan;
  CAIKing* king = giver.GetKing();
  CAIPlan* giverPlan = giver.GetPlan();
  switch (m_eType)
  {
  case AI_RESOURCE_MANPOWER:
    giver.GiveManPower(plan, taken);
    // A giver plan asks the king for the same amount it just gave up; a giver without a started
    // plan simply ends up with less.
    if (giver.IsStarted() && giverPlan != nullptr && king != nullptr)
      king->RequestManPower(*giverPlan, taken);
    break;
  case AI_RESOURCE_COLONISTS:
    giver.GiveColonists(plan, taken);
    if (giver.IsStarted() && giverPlan != nullptr && king != nullptr)
      king->RequestColonists(*giverPlan, taken);
    break;
  case AI_RESOURCE_DIPLOMATS:
    giver.GiveDiplomats(plan, taken);
    if (giver.IsStarted() && giverPlan != nullptr && king != nullptr)
      king->RequestDiplomats(*giverPlan, taken);
    break;
  default:
    giver.GiveMerchants(plan, taken);
    if (giver.IsStarted() && giverPlan != nullptr && king != nullptr)
      king->RequestMerchants(*giverPlan, taken);
    break;
  }
}

void CAIProvinceRequest::Collect(CAIAgent& giver)
{
  bool const port = m_eType == AI_RESOURCE_PORT;
  CProvinceList* list = port ? giver.GetPortList() : giver.GetBarrackList();
  if (m_pProvince == nullptr || list == nullptr || list->IsEmpty() || m_pPlan == nullptr)
    return;
  COwnerArea const* area = m_pProvince->GetOwnerArea();
  CProvince* best = nullptr;
  float bestScore = 0.0f;
  for (CProvince* province : *list)
  {
    float score = Distance(m_pProvince, province);
    COwnerArea const* own = province->GetOwnerArea();
    if (port)
    {
      // A besieged port is ruled out, while a besieged barrack below is only made dearer. A port
      // in another owner area pays 1000000, so it is normally chosen only when the request's own
      // area offers none.
      if (province->HasSiege())
        continue;
      if (area != nullptr && own != area)
        score += 1000000.0f;
    }
    else
    {
      // The penalties add to the distance. A besieged barrack in the same area costs 250000 and so
      // normally loses to a free one in an adjacent area at 40000; a barrack in a remote area, at
      // 4000000, comes last.
      if (province->HasSiege())
        score += 250000.0f;
      if (own == area)
        ;
      else if (area == nullptr)
        score += 40000.0f;
      else if (own != nullptr && own->IsAdjacent(*area))
        score += 40000.0f;
      else
        score += 4000000.0f;
    }
    if (best == nullptr || score < bestScore)
    {
      best = province;
      bestScore = score;
    }
  }
  if (best == nullptr)
    return;
  // Reached only with a province in hand; when none qualifies the request stays open for another
  // giver.
  SetFullfilled();
  CAIPlan& plan = *m_pPlan;
  if (port)
    giver.GivePort(plan, *best);
  else
    giver.GiveBarrack(plan, *best);
  CAIPlan* giverPlan = giver.GetPlan();
  CAIMilitaryPlan* military = giverPlan != nullptr ? giverPlan->GetMilitaryPlan() : nullptr;
  CAIKing* king = giver.GetKing();
  if (giver.IsStarted() && military != nullptr && king != nullptr)
  {
    // The replacement is sought near the giver's own target, not near the province of this
    // request.
    if (port)
      king->RequestPort(*military, military->GetTarget());
    else
      king->RequestBarrack(*military, military->GetTarget());
  }
}

void CAIArmyRequest::CollectUnits(CAIKing& king)
{
  if (m_pPlan == nullptr || !m_pPlan->IsStarted())
  {
    m_pPlan = nullptr;
    return;
  }
  CCountry* country = m_pPlan->GetCountry().GetIndex() > 0 ? m_pPlan->GetCountry().GetCountry() : nullptr;
  if (country == nullptr || country->GetUnits()->IsEmpty() || m_pProvince == nullptr)
    return;
  COwnerArea const* area = m_pProvince->GetOwnerArea();
  // A holder must rank at least one full point lower to lose its unit: for a request of priority
  // 50, a plan at 49 gives way and one at 49.5 keeps it.
  float const threshold = GetPriority() - 1.0f;
  std::vector<std::pair<float, CArmy*>> candidates;
  CUnitList const units = *country->GetUnits();
  for (CUnit* unit : units)
  {
    if (static_cast<int>(candidates.size()) >= UNIT_CANDIDATES)
      break;
    CAIAgent* agent = unit->GetAgent();
    if (agent == nullptr)
    {
      // A unit without an agent goes to the king and is passed over now; it can become a candidate
      // in a later call at the earliest.
      unit->SetAgent(&king);
      continue;
    }
    CArmy* army = unit->GetArmy();
    if (agent == m_pPlan || unit->GetLocation() == nullptr || army == nullptr || !unit->CanMove() ||
        unit->IsRetreating() || unit->InCombat())
      continue;
    // Without a holding plan the unit is free whatever the priorities. A plan of type 6 or a
    // non-military one never gives its units up.
    CAIPlan* holder = agent->GetPlan();
    if (holder != nullptr &&
        (holder->GetPlanType() == 6 || !holder->IsMilitaryPlan() || holder->GetPriority() > threshold))
      continue;
    COwnerArea const* standing = unit->GetLocation()->GetOwnerArea();
    if (m_pPlan->HasRejectedUnit(*unit) || (standing != nullptr && standing->IsWarZone()))
      continue;
    // A garrison keeps what its area still needs; splitting the rest off comes with the
    // garrisons' own code.
    if (agent->IsGarrison() && unit->GetLocation()->GetController() == unit->GetCountry())
      continue;
    // Lower is better. An army 120 away in an adjacent area and serving a front scores 120 +
    // 250000 + 20000 = 270120, behind one standing in the request's own area.
    float score = Distance(m_pProvince, unit->GetLocation());
    if (area != nullptr && standing != nullptr && standing != area)
      score += area->IsAdjacent(*standing) ? 250000.0f : 1000000.0f;
    if (agent->IsFront())
      score += 20000.0f;
    else if (agent->IsPlan() && !agent->IsGarrison())
      score += 10000.0f;
    candidates.emplace_back(score, army);
  }
  ExchangeSort(candidates);
  for (auto const& [score, army] : candidates)
  {
    if (IsFullfilled() || m_pPlan == nullptr)
      break;
    if (!m_pPlan->IsStarted())
    {
      m_pPlan = nullptr;
      return;
    }
    // Strength, area and sub-units are read before the assignment, so the sums below describe the
    // army as it was offered.
    float const strength = army->GetTotalStrength().Get();
    COwnerArea* standing = army->GetLocation() != nullptr ? army->GetLocation()->GetOwnerArea() : nullptr;
    int const subUnits = army->GetNumAISubUnits();
    if (m_pPlan->AssignArmy(*army))
    {
      SetValue(m_fValue - strength);
      // The area left behind needs that many more: losing 8 sub-units raises a need of 3 to 11.
      if (standing != nullptr)
        standing->SetGarrisonNeed(standing->GetGarrisonNeed() + subUnits);
      // A remainder under half a point counts as met, so 9.6 delivered of 10 closes the request.
      if (m_fValue < 0.5f)
        SetFullfilled();
    }
  }
}

void CAIFleetRequest::CollectUnits(CAIKing& king)
{
  if (m_pPlan == nullptr || !m_pPlan->IsStarted())
  {
    m_pPlan = nullptr;
    return;
  }
  CCountry* country = m_pPlan->GetCountry().GetIndex() > 0 ? m_pPlan->GetCountry().GetCountry() : nullptr;
  if (country == nullptr || country->GetUnits()->IsEmpty() || m_pProvince == nullptr)
    return;
  float const threshold = GetPriority() - 1.0f;
  std::vector<std::pair<float, CNavy*>> candidates;
  CUnitList const units = *country->GetUnits();
  for (CUnit* unit : units)
  {
    if (static_cast<int>(candidates.size()) >= UNIT_CANDIDATES)
      break;
    CAIAgent* agent = unit->GetAgent();
    if (agent == nullptr)
    {
      unit->SetAgent(&king);
      // The king's fleet list is checked first so that a fleet is not entered twice.
      if (!king.GetFleetList()->Contains(unit))
        king.GetFleetList()->Insert(unit);
      continue;
    }
    if (agent == m_pPlan)
      continue;
    CNavy* navy = unit->GetNavy();
    if (navy == nullptr || !unit->CanMove() || navy->HasTroopsOn() || unit->GetLocation() == nullptr)
      continue;
    // While transport capacity is wanted, units that can carry nothing are skipped; once it is 0
    // they qualify too.
    if (m_nCapacity > 0 && unit->GetTPC() < 1)
      continue;
    CAIPlan* holder = agent->GetPlan();
    if (holder != nullptr && (!holder->IsMilitaryPlan() || holder->GetPriority() > threshold))
      continue;
    if (m_pPlan->HasRejectedUnit(*unit))
      continue;
    float score = Distance(m_pProvince, unit->GetLocation());
    // Fleets in port that belong to a plan are offered after the others.
    if (unit->GetLocation()->HasPort() && agent->IsPlan())
      score += 250000.0f;
    candidates.emplace_back(score, navy);
  }
  ExchangeSort(candidates);
  for (auto const& [score, navy] : candidates)
  {
    if (IsFullfilled() || m_pPlan == nullptr)
      break;
    // Progress is measured by how much the plan's fleet list grows: from 6 to 10 takes 4 off the
    // value. Without a list both readings are 0 and the value stays.
    CUnitList* fleets = m_pPlan->GetFleetList();
    float const before = fleets != nullptr ? fleets->GetTotalStrength().Get() : 0.0f;
    if (!m_pPlan->IsStarted())
    {
      m_pPlan = nullptr;
      return;
    }
    int const capacity = navy->GetTPC();
    if (m_pPlan->AssignFleet(*navy))
    {
      float const after = fleets != nullptr ? fleets->GetTotalStrength().Get() : 0.0f;
      SetValue(m_fValue - (after - before));
      // Only the strength is zeroed. SetFullfilled would also drop the capacity still wanted, and
      // the request is not met until both are 0.
      if (m_fValue < 0.9f)
        m_fValue = 0.0f;
      m_nCapacity = m_nCapacity - capacity < 0 ? 0 : m_nCapacity - capacity;
    }
  }
}
