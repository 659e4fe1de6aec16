// Safe bodies of the unit operations whose rules arrive with movement, orders, attrition,
// combat and the map's avatars. Each does nothing and answers a neutral value; the work that
// builds an operation moves its body into the file of its own family.
#include "game/military/unit.h"

#include "game/map/province.h"
#include "game/map/provincetemplate.h"

// Selection and orders.
void CUnit::OnSelect(CSelectionList*) {}
void CUnit::OnDeSelect() {}

// Combat hooks.
void CUnit::OnAssaultStart() {}
void CUnit::OnAssaultEnd() {}
void CUnit::AttachProjectionObjectToProvince(CProvince*, CString const&) {}

// Avatar, arrows and positions on the map. No avatar or arrow is made yet, so none is ever
// owned here.
void CUnit::InitialiseAvatar() {}
void CUnit::SetAvatarMovementDirection() {}
void CUnit::SetMovementSprite() {}
void CUnit::BuildArrows() {}
void CUnit::DestroyArrows() { m_pMovementArrow = nullptr; }
