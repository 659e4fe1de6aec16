/*
 * Marches a group of armies on one target province: each tick sends the idle ones there and sets
 * the next tick, ShouldGoOn weighs strength and war, and Cleanup hands the armies to the parent.
 */
#include "game/ai/ailandattack.h"

#include "game/ai/frontmap.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/military/unit.h"

namespace
{
CCountry* CountryOf(CCountryTag const& tag)
{
  return tag.GetIndex() > 0 ? tag.GetCountry() : nullptr;
}
} // namespace

void CAILandAttackPlan::Create(CAIAgent& parent, int province)
{
  CAIPlan::Create(parent);
  m_nTarget = province;
}

void CAILandAttackPlan::Start()
{
  CAIPlan::Start();
  Tick(1);
}

bool CAILandAttackPlan::AssignArmy(CArmy& army)
{
  AcceptUnit(army);
  return true;
}

void CAILandAttackPlan::DetachArmy(CArmy& army)
{
  m_Armies.Remove(&army);
}

void CAILandAttackPlan::NotifyTick()
{
  if (CProvince* target = frontmap::Province(m_nTarget))
  {
    // A copy, so the walk stands even if an order takes an army off the list.
    CUnitList const armies = m_Armies;
    for (CUnit* unit : armies)
      if (unit->GetLocation() != target && !unit->IsMoving() && !unit->InCombat() && !unit->InSiege())
        MoveUnit(*unit, *target, 0);
  }
  Tick(8);
}

void CAILandAttackPlan::Cleanup()
{
  if (CAIAgent* parent = GetParent())
  {
    // Copied because an army that the parent takes over can leave m_Armies during the walk.
    CUnitList const armies = m_Armies;
    for (CUnit* unit : armies)
      if (CArmy* army = unit->GetArmy())
        parent->AssignArmy(*army);
  }
  CAIAgent::Cleanup();
}

bool CAILandAttackPlan::ShouldGoOn()
{
  if (m_Armies.IsEmpty())
    return false;
  CProvince const* target = frontmap::Province(m_nTarget);
  if (target == nullptr)
    return false;
  // Equal strength is enough: 8 regiments against a power of 8 go on, 7 do not.
  if (m_Armies.GetTotalNumOfRegiments() < target->GetUnits().GetEnemyPower(GetCountry()))
    return false;
  if (CCountry const* controller = CountryOf(target->GetController()); controller != nullptr && controller->IsEnemy(GetCountry()))
    return true;
  // The province itself may be in friendly hands while an enemy still controls its area; that
  // keeps the attack alive.
  CCountry const* holder = CountryOf(target->GetAreaController());
  return holder != nullptr && holder->IsEnemy(GetCountry());
}
