// The combat manager's side of unit movement.
#include "game/military/combatcalls.h"

#include "game/military/combat.h"
#include "game/military/combatant.h"
#include "game/military/combatmanager.h"
#include "game/military/siegecombat.h"
#include "game/military/unit.h"

// Takes a unit out of the siege or battle it is linked to and tells whether its siege is an
// assault; without such a link the leaving calls do nothing.
void CombatLeaveSiege(CUnit* unit)
{
  std::shared_ptr<CCombat> const siege = unit->GetSiege();
  if (siege == nullptr)
    return;
  // Has to come before the test below, which looks at the countries left without this unit.
  siege->GetAttacker()->RemoveUnit(unit, false);
  // A siege nobody besieges any more is over.
  if (siege->GetAttacker()->GetParticipatingCountries().IsEmpty())
    if (CCombatManager* manager = GetCombatManager())
      manager->RemoveCombat(siege);
}

void CombatLeaveBattle(CUnit* unit)
{
  if (std::shared_ptr<CCombat> const battle = unit->GetCombat())
    battle->Remove(unit, false);
}

bool CombatIsAssault(CUnit const* unit)
{
  std::shared_ptr<CCombat> const siege = unit->GetSiege();
  // The cast of an empty siege is null too, so a unit without one gives false.
  auto const* besieging = dynamic_cast<CSiegeCombat const*>(siege.get());
  return besieging != nullptr && besieging->IsAssault();
}
