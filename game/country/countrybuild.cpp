// What recruiting and building cost a country, how long they take and whether they are allowed:
// the answers the interface, the orders and the computer opponents ask before the work starts.
#include "game/country/country.h"

#include "engine/foundation/text.h"
#include "game/country/countrytext.h"
#include "game/map/province.h"
#include "game/rules/building.h"
#include "game/rules/defines.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technologystatus.h"

namespace
{
CFixedPoint const ONE(1);

bool IsRegimentType(SubUnitType type)
{
  // This leans on the enum order, infantry through artillery lying side by side. A known type
  // outside that span takes the ship speed in GetBuildTime.
  return type >= SUBUNIT_INFANTRY && type <= SUBUNIT_ARTILLERY;
}

bool IsKnownType(SubUnitType type)
{
  // The type is used below as an offset into the defines and modifiers, so a value outside this
  // span would read some unrelated entry.
  return type >= SUBUNIT_INFANTRY && type < SUBUNIT_TYPE_COUNT;
}

// The building counts are kept by building index.
int CountAt(CArray<int> const& counts, CBuilding const* building)
{
  // A null building becomes index -1 and, like an index beyond the array, counts as 0.
  int const index = building != nullptr ? building->GetIndex() : -1;
  return index >= 0 && index < counts.GetSize() ? counts[index] : 0;
}
} // namespace

int CCountry::GetNumOfBuildings(CBuilding const* building) const
{
  return CountAt(m_BuildingCounts, building);
}

int CCountry::GetNumOfBuildingsUnderConstruction(CBuilding const* building) const
{
  return CountAt(m_BuildingsUnderConstruction, building);
}

int CCountry::GetBuildTime(SubUnitType type, CProvince* province)
{
  if (!IsKnownType(type))
    return 1;
  // The build times lie in the defines in the order of SubUnitType, starting at
  // MILITARY_BUILD_TIME_FIRST; a new type must take the same place in both.
  CFixedPoint const days =
      CDefines::AccessInstance()->GetValue(static_cast<MilitaryDefines>(MILITARY_BUILD_TIME_FIRST + static_cast<int>(type)));
  ModifierType const speed = IsRegimentType(type) ? MT_regiment_recruit_speed : MT_ship_recruit_speed;
  CFixedPoint const modifier = province != nullptr ? province->GetModifier().GetValue(speed) : CFixedPoint();
  // A negative modifier shortens the work and the fraction is dropped: 30 days at -0.25 give 22.5,
  // so 22. However strong the modifier, at least 1 remains.
  int const whole = (days * (ONE + modifier)).GetTruncated();
  return whole <= 0 ? 1 : whole;
}

CFixedPoint CCountry::GetBuildCost(SubUnitType type, bool hired)
{
  if (!IsKnownType(type))
    return ONE;
  // The cost modifiers follow the type order too, counted from MT_infantry_cost, just as the
  // defines are from their own first entry.
  CFixedPoint cost = CDefines::AccessInstance()->GetValue(static_cast<MilitaryDefines>(MILITARY_BUILD_COST_FIRST + static_cast<int>(type))) *
                     (ONE + m_GlobalModifier.GetValue(static_cast<ModifierType>(MT_infantry_cost + static_cast<int>(type))));
  // A human who hires mercenaries pays more for every mercenary regiment already in pay.
  if (hired && IsHumanControlled())
    cost = cost * (ONE + CFixedPoint::FromRaw(100) * CFixedPoint(m_nMercenaries));
  // With 5 mercenaries in pay a cost of 10 has become 10 * (1 + 0.1 * 5) = 15 by now. Discounts
  // can't bring the result below 1.
  return cost < ONE ? ONE : cost;
}

CFixedPoint CCountry::GetBuildCost(CBuilding* building)
{
  if (building == nullptr)
    return CFixedPoint();
  CFixedPoint cost = building->GetBaseCost();
  // The cap is tested first: the controller is looked up only for a dear building.
  if (cost > CFixedPoint(200) && !IsHumanControlled())
    cost = CFixedPoint(200);
  // The modifier comes after the cap, so a computer opponent can still pay more than 200: a base
  // cost of 300 is cut to 200, and +0.1 makes it 220.
  cost = cost * (ONE + m_GlobalModifier.GetValue(MT_build_cost));
  if (building->IsManufactory())
  {
    CFixedPoint const tenth = CFixedPoint::FromRaw(100);
    // The surcharges add up before they multiply. Two standing, one under construction and
    // m_nManufactories at 3 give 1 + 0.2 + 0.1 + 0.6, or 1.9 times the cost.
    cost = cost * (ONE + tenth * CFixedPoint(GetNumOfBuildings(building)) +
                   tenth * CFixedPoint(GetNumOfBuildingsUnderConstruction(building)) +
                   CFixedPoint::FromRaw(200) * CFixedPoint(m_nManufactories));
  }
  return cost;
}

int CCountry::GetBuildTimeInMonth(CBuilding* building)
{
  return building != nullptr ? building->GetBaseTimeInMonths() : 0;
}

bool CCountry::IsBuildingAllowed(CBuilding* building, CProvince const* province) const
{
  if (building == nullptr || province == nullptr)
    return false;
  if (province->IsColony())
    return false;
  // Owner and controller are compared with each other, not with m_Tag: this rules out an occupied
  // province but doesn't tell whose it is. The treasury isn't asked either, so callers settle both
  // themselves.
  if (province->GetOwner().GetIndex() != province->GetController().GetIndex())
    return false;
  if (province->HasBuilding(building))
    return false;
  if (m_pTechnology == nullptr || !m_pTechnology->IsBuildingAvailable(building))
    return false;
  if (province->HasNonMilitaryConstruction())
    return false;
  if (building->IsOnlyInCapital() && province->GetID() != m_nCapital)
    return false;
  if (building->IsOnlyInPort() && !province->HasPort())
    return false;
  for (CBuilding const* blocker : building->GetBlockers())
    if (province->HasBuilding(blocker))
      return false;
  // One blocker is enough to refuse, while every prerequisite must stand already. Empty lists
  // refuse nothing.
  for (CBuilding const* needed : building->GetPreRequisites())
    if (!province->HasBuilding(needed))
      return false;
  return true;
}

bool CCountry::CanBuild(CProvince const* province, CSubUnitDefinition const* definition)
{
  if (province == nullptr || definition == nullptr || !definition->IsValid())
    return false;
  // Control decides here, not ownership.
  if (province->GetController().GetIndex() != m_Tag.GetIndex())
    return false;
  if (definition->IsRegiment() && m_Manpower < ONE)
    return false;
  // This is the price without the mercenary surcharge, and a treasury exactly equal to it is
  // enough.
  if (GetBuildCost(definition->GetType(), false) > m_Treasury)
    return false;
  return !province->HasCombat();
}

CString CCountry::GetBuildTimeCostString(CSubUnitDefinition const* definition, CProvince* province, bool hired)
{
  if (definition == nullptr)
    return CString();
  CText text = CCreateText(__FILE__, __LINE__)("COST");
  text.Set("AMOUNT", CString(GetBuildCost(definition->GetType(), hired)));
  text.Set("TIME", CString(GetBuildTime(definition->GetType(), province)));
  return FinishText(text);
}
