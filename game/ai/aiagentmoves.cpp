// An agent's units move as a player's do: by posted move, cancel and merge orders, which every
// machine checks again when it runs them.
#include "game/ai/aiagent.h"
#include "game/ai/unitprov.h"
#include "game/map/pathfind.h"
#include "game/map/province.h"
#include "game/military/organisationorders.h"
#include "game/military/unit.h"
#include "game/military/unitorders.h"
#include "game/state/gamestate.h"

namespace
{
CUnit* UnitOf(CID const& id)
{
  // Null both when the id finds nothing and when the object found is not a unit.
  return dynamic_cast<CUnit*>(CReferenceObject::GetObjectFromID(id));
}
} // namespace

// The early returns come before the path is emptied, so they leave the caller's path as it was.
// stopShort trims from the far end: of a path 5, 6, 7, a stopShort of 1 posts orders for 5 and 6,
// while 3 or more empties it and stops the unit.
int CAIAgent::MoveUnit(CUnit& unit, CProvince& province, CPath& path, int stopShort)
{
  if (!unit.CanMoveTo(&province))
    return MOVE_UNREACHABLE;
  if (unit.GetLocation() == &province)
    return MOVE_NOTHING_TO_DO;
  if (!unit.CanMove())
    return MOVE_CANNOT_MOVE_NOW;
  path.RemoveAll();
  if (!CSafePathFind().Find(&unit, unit.GetLocation(), &province, &path))
    return MOVE_UNREACHABLE;
  for (int i = 0; i < stopShort && !path.IsEmpty(); ++i)
    path.RemoveTail();
  if (path.IsEmpty())
  {
    StopUnit(unit);
    return MOVE_NOTHING_TO_DO;
  }
  // The unit is found again by id before each order, so no pointer to it is relied on across a
  // post; once it is gone, the remaining steps are dropped.
  CID const id = unit.GetID();
  bool first = true;
  for (int step : path)
  {
    CUnit* moving = UnitOf(id);
    if (moving == nullptr)
      break;
    Post(new CMoveOrderCommand(moving, step, first));
    first = false;
  }
  return MOVE_POSTED;
}

int CAIAgent::MoveUnit(CUnit& unit, CProvince& province, int stopShort)
{
  CPath path;
  return MoveUnit(unit, province, path, stopShort);
}

int CAIAgent::MoveFleet(CNavy& navy, CProvince& province, int stopShort)
{
  CPath path;
  return MoveUnit(navy, province, path, stopShort);
}

void CAIAgent::StopUnit(CUnit& unit)
{
  if (!unit.IsMoving() || !unit.CanMove())
    return;
  // Out of the agent's hands while the order is posted, so that whatever the order tells
  // the agents does not reach this one through the unit.
  CAIAgent* agent = unit.GetAgent();
  unit.SetAgent(nullptr);
  CUnitList* armies = GetArmyList();
  CUnitList* fleets = GetFleetList();
  // Which list held the unit is remembered, so that afterwards it goes back only there.
  bool const inArmies = armies != nullptr && armies->Remove(&unit);
  bool const inFleets = fleets != nullptr && fleets->Remove(&unit);
  CID const id = unit.GetID();
  Post(new CCancelMovementCommand(&unit));
  CUnit* still = UnitOf(id);
  // A unit that is gone, or that was given an agent while the order was posted, is not taken back;
  // it has already left this agent's lists.
  if (still == nullptr || still->GetAgent() != nullptr)
    return;
  if (inArmies)
    armies->Insert(still);
  if (inFleets)
    fleets->Insert(still);
  still->SetAgent(agent);
}

namespace
{
// Where a unit cannot take others in: nowhere, at sea's id 0, in a battle, or falling back.
bool CannotMergeAt(CUnit const& unit)
{
  CProvince const* location = unit.GetLocation();
  return location == nullptr || location->GetID() == 0 || location->HasCombat() || unit.IsRetreating();
}
} // namespace

void CAIAgent::LeaveFrontOnMerge(CUnit& other, bool keep)
{
  if (!keep && other.GetAgent() != nullptr && other.GetAgent()->IsFront())
    if (CArmy* army = other.GetArmy())
      DetachArmy(*army);
}

bool CAIAgent::MergeTheseUnits(CUnit& unit, CUnitList* units, bool keep)
{
  if (units == nullptr || CannotMergeAt(unit))
    return false;
  CProvince const* location = unit.GetLocation();
  CList<CUnit*> group;
  group.Append(&unit);
  // The walk runs over a copy because joining units are removed from the list itself. With A as
  // the unit, B elsewhere and C beside A, C leaves the list while A and B stay in it.
  CUnitList const candidates = *units;
  for (CUnit* other : candidates)
  {
    if (other == &unit || other->GetLocation() != location)
      continue;
    units->Remove(other);
    group.Append(other);
    LeaveFrontOnMerge(*other, keep);
  }
  if (group.GetSize() <= 1)
    return false;
  Post(new CMergeCommand(group));
  return true;
}

bool CAIAgent::MergeGroup(CList<CUnit*> const& group, bool keep)
{
  // The size is tested first, so the head of an empty group is never read. Unlike in
  // MergeTheseUnits, no locations are compared here: the caller must pass units that stand
  // together.
  if (group.GetSize() <= 1 || CannotMergeAt(*group.GetHeadData()))
    return false;
  for (auto member = ++group.GetHead(); member.IsValid(); ++member)
    LeaveFrontOnMerge(**member, keep);
  Post(new CMergeCommand(group));
  return true;
}

// --- movement records

SUnitProv::SUnitProv(CUnit const& unit, int province, int days) : m_Unit(unit.GetID()), m_nProvince(province)
{
  if (CCurrentGameState const* state = CCurrentGameState::GetInstance())
    m_Date = state->GetDate();
  // Counted on from the current date: 3 days give a date three days ahead, 0 or fewer leave it as
  // it is.
  for (int i = 0; i < days; ++i)
    m_Date.AddDay();
}

CUnit* SUnitProv::GetUnit() const
{
  return UnitOf(m_Unit);
}
