// Safe bodies of the unit operations whose rules arrive with movement, orders, attrition,
// combat and the map's avatars. Each does nothing and answers a neutral value; the work that
// builds an operation moves its body into the file of its own family.
#include "game/military/unit.h"

#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/state/qrvidler.h"

// Selection: the interface opens and closes the unit's panel; the marker, the arrows and the
// click sound come with the map's avatars.
void CUnit::OnSelect(CSelectionList*)
{
  if (m_pGraphicsOwner != nullptr)
    m_pGraphicsOwner->AddUnitView(this);
}

void CUnit::OnDeSelect()
{
  if (m_pGraphicsOwner != nullptr)
    m_pGraphicsOwner->RemoveUnitView(this);
}

// Combat hooks.
void CUnit::OnAssaultStart() {}
void CUnit::OnAssaultEnd() {}
void CUnit::AttachProjectionObjectToProvince(CProvince*, CString const&) {}

// Arrows on the map. No arrow is made yet, so none is ever owned here.
void CUnit::BuildArrows() {}
void CUnit::DestroyArrows() { m_pMovementArrow = nullptr; }
