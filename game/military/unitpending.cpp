// Safe bodies of the unit operations whose rules arrive with movement, orders, attrition,
// combat and the map's avatars. Each does nothing and answers a neutral value; the work that
// builds an operation moves its body into the file of its own family.
#include "game/military/unit.h"

#include "game/map/province.h"
#include "game/map/provincetemplate.h"

// Selection and orders.
CToolTip CUnit::GetTooltip(CProvince*) { return CToolTip(); }
void CUnit::OnSelect(CSelectionList*) {}
void CUnit::OnDeSelect() {}
void CUnit::PerformAction(CProvince*, bool) {}

// Updates.
void CUnit::DailyUpdate() {}
void CUnit::MonthlyUpdate() {}

// Movement.
void CUnit::AddMovement(CPath const&, bool) {}
void CUnit::CancelMovement() {}
void CUnit::ProgressMovementOneDay() {}
CFixedPoint CUnit::GetMovementSpeed() const { return {}; }
CFixedPoint CUnit::GetNextTargetCost() const { return {}; }
CQRVDate CUnit::GetEstimatedArrival() const { return {}; }
int CUnit::GetEstimatedMovementTime(CProvince*, CProvince*) const { return 0; }
bool CUnit::CanMove() const { return false; }
bool CUnit::CanMoveTo(CProvince const*) const { return false; }
CProvince* CUnit::GetRetreatProvince() const { return nullptr; }

// Attrition, reinforcement and morale.
void CUnit::ApplyAttrition() {}
CFixedPoint CUnit::GetAttritionLevel() const { return {}; }
bool CUnit::HasSupply() const { return false; }
bool CUnit::CanLoot() const { return false; }
void CUnit::Loot() {}
void CUnit::AdjustMorale() {}
CString CArmy::GetAttritionDescription() const { return {}; }
CFixedPoint CArmy::ReinforceAndRepair(bool) { return {}; }
CFixedPoint CArmy::GetManpowerUsage() { return {}; }
CFixedPoint CArmy::GetMonthlyManpowerForReinforcement() const { return {}; }
CString CNavy::GetAttritionDescription() const { return {}; }
CFixedPoint CNavy::ReinforceAndRepair(bool) { return {}; }
CFixedPoint CNavy::GetAttritionLevel() const { return {}; }
void CNavy::RemoveOverload() {}

// Combat hooks.
void CUnit::OnCombatStart(bool) {}
void CUnit::OnCombatEnd() {}
void CUnit::OnAssaultStart() {}
void CUnit::OnAssaultEnd() {}
void CUnit::AttachProjectionObjectToProvince(CProvince*, CString const&) {}

// Avatar, arrows and positions on the map. No avatar or arrow is made yet, so none is ever
// owned here.
CVector3<float> CUnit::GetPositionFor(CProvince const*) const { return {}; }
CVector3<float> CNavy::GetPositionFor(CProvince const*) const { return {}; }
void CUnit::UpdateAvatar(float, bool) {}
void CNavy::UpdateAvatar(float, bool) {}
void CUnit::InitialiseAvatar() {}
void CUnit::SetAvatarYRotate(float) {}
void CUnit::SetAvatarMovementDirection() {}
void CUnit::SetMovementSprite() {}
void CUnit::BuildArrows() {}
void CUnit::DestroyArrows() { m_pMovementArrow = nullptr; }
