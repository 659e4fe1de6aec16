/*
 * Runs two kinds of plan that hold fleets, send the idle ones to a target on each tick and hand
 * them back to the parent on Cleanup. The blockade lasts only while its fleets are strong enough
 * and the country is at war, and it passes a fight of its own fleets on to the admiral. The
 * exploration also scores seas: Evaluate gives 0 to those without an undiscovered coast and leaves
 * the others to EvaluateBesideUndiscoveredLand.
 */
#include "game/ai/ainavalplans.h"

#include "game/ai/aiadmiral.h"
#include "game/ai/aiking.h"
#include "game/ai/aiseacoasts.h"
#include "game/ai/frontmap.h"
#include "game/country/country.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/unit.h"
#include "game/rules/tradegoods.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"

namespace
{
// Every fleet goes back to the agent that made the plan.
void ReturnFleets(CAIAgent& plan, CUnitList& fleets)
{
  CAIAgent* parent = plan.GetParent();
  // A copy, because a fleet the parent takes over can leave the plan's list during the walk.
  // Without a parent the fleets are only dropped from the list.
  CUnitList const held = fleets;
  for (CUnit* unit : held)
    if (CNavy* navy = unit->GetNavy(); navy != nullptr && parent != nullptr)
      parent->AssignFleet(*navy);
  fleets.RemoveAll();
}

CAIAdmiral* AdmiralOf(CAIAgent& plan)
{
  CAIKing* king = plan.GetKing();
  return king != nullptr ? king->GetAdmiral() : nullptr;
}
} // namespace

// --- blockade

bool CAINavalBlockadePlan::AssignFleet(CNavy& navy)
{
  return AcceptUnit(navy);
}

void CAINavalBlockadePlan::DetachFleet(CNavy& navy)
{
  m_Fleets.Remove(&navy);
}

void CAINavalBlockadePlan::Start()
{
  Tick(1);
  CAIMilitaryPlan::Start();
  Subscribe(CAIRouter::NOTIFY_FLEET_IN_COMBAT);
}

void CAINavalBlockadePlan::Cleanup()
{
  // Goes before the base Cleanup, as the fleets are handed to the parent this plan still knows.
  ReturnFleets(*this, m_Fleets);
  Unsubscribe(CAIRouter::NOTIFY_FLEET_IN_COMBAT);
  CAIAgent::Cleanup();
}

void CAINavalBlockadePlan::NotifyTick()
{
  CProvince* target = GetTarget();
  CUnitList const fleets = m_Fleets;
  for (CUnit* unit : fleets)
  {
    CNavy* navy = unit->GetNavy();
    if (navy != nullptr && target != nullptr && !unit->IsMoving() && !unit->InCombat() && unit->GetLocation() != target)
      MoveFleet(*navy, *target, 0);
  }
  CCountry const* own = GetCountry().IsCountry() ? GetCountry().GetCountry() : nullptr;
  int const size = m_Fleets.GetTotalSize();
  // The fleets need about a third of their size in strength: a size of 10 needs about 3.3. With no
  // ships, no country or no war the plan falls through to Cancel.
  if (size >= 1 && m_Fleets.GetTotalStrength() >= CFixedPoint(0.33f) * CFixedPoint(size) && own != nullptr &&
      own->IsAtWar())
  {
    if (CAIAdmiral* admiral = AdmiralOf(*this))
      admiral->CheckReassign(this);
    // Asked after the admiral's check, so that a plan cancelled by then sets no further tick.
    if (!IsCancelled())
      Tick(2);
    return;
  }
  Cancel();
}

void CAINavalBlockadePlan::NotifyFleetInCombat(CNavy& navy)
{
  // The notice can concern a fleet of another agent; only this plan's own fleets call for help,
  // and only from a known place.
  if (navy.GetAgent() != this || navy.GetLocation() == nullptr)
    return;
  if (CAIAdmiral* admiral = AdmiralOf(*this))
    admiral->ScrambleAttackFleet(navy.GetLocation()->GetID(), false);
}

// --- exploration

void CAIExplorePlan::Create(CAIAgent& parent, int province)
{
  CAIPlan::Create(parent);
  m_nTarget = province;
}

bool CAIExploreSeaZonePlan::AssignFleet(CNavy& navy)
{
  return AcceptUnit(navy);
}

void CAIExploreSeaZonePlan::DetachFleet(CNavy& navy)
{
  m_Fleets.Remove(&navy);
}

void CAIExploreSeaZonePlan::Start()
{
  CAIPlan::Start();
  Tick(1);
}

void CAIExploreSeaZonePlan::Cleanup()
{
  ReturnFleets(*this, m_Fleets);
  CAIAgent::Cleanup();
}

void CAIExploreSeaZonePlan::NotifyTick()
{
  CProvince* target = frontmap::Province(GetTargetProvince());
  CUnitList const fleets = m_Fleets;
  for (CUnit* unit : fleets)
    if (target != nullptr && unit->GetLocation() != target && !unit->IsMoving())
      MoveUnit(*unit, *target, 0);
  Tick(8);
}

// One fleet in the target is enough; the others may still be on their way.
bool CAIExploreSeaZonePlan::AtDestination() const
{
  for (CUnit const* unit : m_Fleets)
    if (unit->GetLocation() != nullptr && unit->GetLocation()->GetID() == GetTargetProvince())
      return true;
  return false;
}

namespace
{
// The province across an adjacency of the shape, as frontmap::Province finds it; read inline,
// since every sea in range is weighed each day a target is sought.
CProvince* Across(CCurrentGameState const& state, CProvinceTemplate const& shape, int i)
{
  // An id of 0 or less, or past the last province, gives null, which the scoring skips.
  int const id = shape.GetAdjacency(i).neighbour;
  return id > 0 && id < state.GetMaxNumberOfProvinces() ? state.GetProvince(id) : nullptr;
}

int SeaStart()
{
  return CMap::_pMap != nullptr ? CMap::_pMap->GetSeaStart() : 0;
}
} // namespace

bool CAIExploreSeaZonePlan::BordersUndiscoveredLand(CProvince const& sea, CCountryTag const& tag)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && BordersUndiscoveredLand(sea, tag, CAISeaCoasts::Of(*state));
}

CAIExploreSeaZonePlan* CAIExploreSeaZonePlan::Evaluate(CProvince& sea)
{
  // Most seas have no undiscovered coast: they are found first, and only the others scored.
  if (!BordersUndiscoveredLand(sea, GetCountry()))
  {
    m_fValue = 0.0f;
    return this;
  }
  return EvaluateBesideUndiscoveredLand(sea);
}

// Needs a game state and a sea with a template, both of which Evaluate has made sure of through
// BordersUndiscoveredLand; a direct caller must do the same.
CAIExploreSeaZonePlan* CAIExploreSeaZonePlan::EvaluateBesideUndiscoveredLand(CProvince& sea)
{
  CCountryTag const& tag = GetCountry();
  int const seaStart = SeaStart();
  CProvinceTemplate const& shape = *sea.GetTemplate();
  CCurrentGameState const& state = *CCurrentGameState::GetInstance();
  float score = sea.IsDiscovered(tag) ? 0.0f : 1.0f;
  for (int i = 0; i < shape.GetNumberOfAdjacencies(); ++i)
  {
    CProvince* neighbour = Across(state, shape, i);
    if (neighbour == nullptr)
      continue;
    // Ids below the sea start are land, so without a map, where the start is 0, every neighbour
    // counts as sea.
    bool const land = neighbour->GetID() < seaStart;
    bool const discovered = neighbour->IsDiscovered(tag);
    if (land && !discovered)
    {
      CTradeGoods const* goods = neighbour->GetTradeGoods();
      // With a base tax of 3 and goods priced at 10, land without an owner country counts 26, or
      // 39 when the draw favours it.
      float s = neighbour->GetBaseTax().Get() + (goods != nullptr ? goods->GetBasePrice().Get() : 0.0f);
      if (!neighbour->GetOwner().IsCountry())
        s *= 2.0f;
      // Drawn for each undiscovered land neighbour in adjacency order, whatever its worth:
      // skipping or reordering draws would shift the random numbers that come after.
      if (CQRVAI::Rand() % 10 <= 4)
        s *= 1.5f;
      // Poor land still adds at least 1.
      score += s > 1.0f ? s : 1.0f;
    }
    else if (!land && discovered)
      score += 5.0f;
  }
  CCountry const* own = tag.IsCountry() ? tag.GetCountry() : nullptr;
  float const distance = own != nullptr ? own->GetEffectiveDistanceFromCapital(&sea).Get() : 0.0f;
  // Nearer seas win: a score of 32 at distance 200 gives 16, at distance 50 it gives 64. No
  // country or no distance gives -1.
  m_fValue = distance > 0.0f ? score / (distance / 100.0f) : -1.0f;
  return this;
}
