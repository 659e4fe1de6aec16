// The game state's deletion of units: at once, or queued until the day's passes are over.
#include "game/state/gamestate.h"

#include <cstring>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/referenceobject.h"
#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/map/province.h"
#include "game/military/combat.h"
#include "game/military/combatmanager.h"
#include "game/military/unit.h"
#include "game/state/airouter.h"
#include "game/state/qrvidler.h"

namespace
{
// Diagnostic lines go to this category while it is logged.
constexpr int UNIT_DELETION_LOG = 5;
} // namespace

void CGameState::DeleteUnit(CUnit* unit)
{
  if (unit == nullptr)
    return;
  // A line no logger keeps is not built: units go many times a day.
  if (IsLogged(UNIT_DELETION_LOG))
    Log(__FILE__, __LINE__, UNIT_DELETION_LOG) << "Deleting unit " << unit->GetID().GetNumber() << " "
                                               << unit->GetID().GetType() << std::endl;
  CProvince* location = unit->GetLocation();
  // Natives go back into their province. A tag's letters end in their NUL within its four
  // bytes, so comparing all four compares the text without building strings.
  if (location != nullptr && std::memcmp(unit->GetCountry().GetTag(), "NAT", 4) == 0)
    location->SetNativeSize(location->GetNativeSize() + unit->GetTotalStrength() / CFixedPoint(100) * CFixedPoint(1000),
                            false);
  CNavy* navy = unit->GetNavy();
  if (m_pGraphicsOwner != nullptr)
  {
    if (navy != nullptr)
      for (CUnit* army : navy->GetUnitsOnBoard())
        if (army->IsSelected())
          m_pGraphicsOwner->Deselect(army);
    if (unit->IsSelected())
      m_pGraphicsOwner->Deselect(unit);
  }
  if (std::shared_ptr<CCombat> const battle = unit->GetCombat())
    battle->Remove(unit, false);
  if (std::shared_ptr<CCombat> const siege = unit->GetSiege())
    siege->Remove(unit, false);
  unit->ResetCombat();
  unit->ResetSiege();

  CArmy* army = unit->GetArmy();
  bool const loaded = army != nullptr && army->IsLoaded();
  CCountry* owner = unit->GetCountry().GetCountry();
  CUnitList* units = owner != nullptr ? owner->GetUnits() : nullptr;
  if (!loaded && (units == nullptr || !units->Contains(unit)))
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
        << "pUnit->GetCountry().GetCountry().GetUnits().Contains(pUnit) != true" << std::endl;
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
        << "pUnit->GetCountry(): " << (owner != nullptr ? owner->GetName() : CString()) << " ("
        << unit->GetCountry().GetIndex() << ") " << std::endl;
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
        << "pUnit->IsArmy(): " << (unit->IsArmy() ? 1 : 0)
        << "   pUnit->GetLocation(): " << (location != nullptr ? location->GetName() : CString()) << std::endl;
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "pUnit->GetNumSubUnits(): " << unit->GetNumSubUnits()
                                                        << std::endl;
  }
  if (owner != nullptr)
    owner->RemoveUnit(unit);
  if (location != nullptr)
    location->RemoveUnit(unit);
  unit->SetLeader(nullptr);
  if (loaded)
    army->GetLoadedOn()->UnLoad(army);
  if (navy != nullptr)
    while (navy->HasTroopsOn())
      DeleteUnit(navy->GetUnitsOnBoard().GetHeadData());
  // No combat keeps a unit that is gone, bound to it or not.
  m_pCombatManager->ForgetUnit(unit);
  if (army != nullptr)
    CAIRouter::NotifyArmyDeleted(unit);
  else
    CAIRouter::NotifyFleetDeleted(unit);
  delete unit;
}

void CGameState::DeleteUnitNextUpdate(CUnit* unit)
{
  if (unit == nullptr)
    return;
  if (IsLogged(UNIT_DELETION_LOG))
    Log(__FILE__, __LINE__, UNIT_DELETION_LOG) << "Delete unit next " << unit->GetID().GetNumber() << " "
                                               << unit->GetID().GetType() << std::endl;
  m_UnitsToDelete.Append(unit->GetID());
}

CUnit* CGameState::GetLiveUnit(CID const& id) const
{
  if (id.IsNull())
    return nullptr;
  for (CID const& queued : m_UnitsToDelete)
    if (queued == id)
      return nullptr;
  return dynamic_cast<CUnit*>(CReferenceObject::GetObjectFromID(id, CString()));
}

void CGameState::DeleteQueuedUnits()
{
  while (!m_UnitsToDelete.IsEmpty())
  {
    CID const id = m_UnitsToDelete.GetHeadData();
    m_UnitsToDelete.RemoveHead();
    // A unit queued twice, or gone meanwhile, is found no more.
    if (CUnit* unit = dynamic_cast<CUnit*>(CReferenceObject::GetObjectFromID(id, CString())))
      DeleteUnit(unit);
  }
}
