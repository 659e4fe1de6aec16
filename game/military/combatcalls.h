#pragma once
// What units tell the combat manager when they move: an arrival in a province (a battle to
// join, an enemy to fight, a fort to besiege, open land to take), leaving a siege or a battle
// on a new move order, and whether a unit's siege is an assault. They keep the unit files free
// of the manager's headers.

class CProvince;
class CUnit;

// The unit stands in the province now: it joins a battle there, starts one against the first
// hostile unit, besieges a hostile fort, or takes an unfortified hostile province.
void CombatNewUnitArrived(CUnit* unit, CProvince* province);
// The unit leaves the attacking side of its siege; a siege with no attacking country left
// ends. The unit empties its own siege link afterwards.
void CombatLeaveSiege(CUnit* unit);
// The unit leaves its battle (it marches off as a retreat). The unit empties its own battle
// link afterwards.
void CombatLeaveBattle(CUnit* unit);
// Whether the siege the unit takes part in is an assault.
bool CombatIsAssault(CUnit const* unit);
