// Safe bodies of the unit operations whose rules arrive with movement, orders, attrition,
// combat and the map's avatars. Each does nothing and answers a neutral value; the work that
// builds an operation moves its body into the file of its own family.
#include "game/military/unit.h"

#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/state/qrvidler.h"

// Combat hooks.
void CUnit::OnAssaultStart() {}
void CUnit::OnAssaultEnd() {}
