// The combat manager's side of unit movement: empty until battles and sieges are fought.
#include "game/military/combatcalls.h"

void CombatNewUnitArrived(CUnit*, CProvince*) {}
void CombatLeaveSiege(CUnit*) {}
void CombatLeaveBattle(CUnit*) {}
bool CombatIsAssault(CUnit const*) { return false; }
void CombatSubUnitDeleted(CUnit*, CSubUnit*) {}
