// The modifier sum of a province, rebuilt from scratch in a fixed order: religion, buildings,
// the roles that describe the province's situation, the scaled roles, and its timed modifiers.
// The order matters: the revolt risk that scales the `revolt_risk` role is read from the sum as
// it stands after the situation roles and tolerance, before the later sources.
//
// The province is judged against its controller's country: an occupied province is measured by
// the occupier's culture, religion, ideas and capital. A province without a controller is
// judged against the null country.
#include "game/map/province.h"

#include <cstdlib>

#include "engine/foundation/log.h"
#include "game/country/country.h"
#include "game/country/controlledsum.h"
#include "game/country/countrydatabase.h"
#include "game/map/map.h"
#include "game/map/provincetemplate.h"
#include "game/rules/building.h"
#include "game/rules/culture.h"
#include "game/rules/gamelog.h"
#include "game/rules/ideas.h"
#include "game/rules/religion.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/timedmodifier.h"
#include "game/state/gamestate.h"

namespace
{
// The working copies of the scaled roles, in the order the province keeps them.
enum EScaledSlot : int
{
  SLOT_REVOLT_RISK = 0,
  SLOT_PROVINCIAL_TAX = 1,
  SLOT_MANPOWER = 2,
  SLOT_SETTLEMENT = 3,
  SLOT_NATIVES = 4,
  SLOT_TOLERANCE = 5,
  SLOT_NATIONALISM = 6,
};

CStaticModifier const* Role(EStaticModifierRole role)
{
  return CStaticModifierDataBase::AccessInstance()->GetRole(role);
}

bool IsTropical(int id)
{
  return CMap::_pMap != nullptr && CMap::_pMap->IsTropical(id);
}

#ifndef NDEBUG
// A kept scaled copy against a fresh one: a change of the role's set that did not reach the
// copy would move the province's modifier in silence.
void CheckScaledRole(int province, CStaticModifier const& kept, CStaticModifier const& role, CFixedPoint factor)
{
  CStaticModifier fresh;
  fresh.AssignScaled(role, factor);
  bool same = kept.GetKey() == fresh.GetKey();
  for (int type = 0; same && type < CModifier::GetNumberOfDefinitions(); ++type)
    same = fresh.GetValue(static_cast<ModifierType>(type)) == kept.GetValue(static_cast<ModifierType>(type));
  if (!same)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "the kept copy of " << role.GetKey() << " in province " << province
                                       << " differs from a fresh one" << std::endl;
    std::abort();
  }
}
#endif

bool WaivesReligionPenalty(CCountry& country)
{
  for (CIdea const* idea : country.GetIdeas())
    if (idea != nullptr && idea->NoReligionPenalty())
      return true;
  return false;
}
} // namespace

void CProvince::AddRole(EStaticModifierRole role)
{
  if (CStaticModifier const* modifier = Role(role))
    m_Modifier += *modifier;
}

void CProvince::AddScaledRole(int slot, EStaticModifierRole role, CFixedPoint factor)
{
  CStaticModifier const* modifier = Role(role);
  if (modifier == nullptr)
    return;
  CStaticModifier& part = m_ScaledRoles[slot];
  SScaledFrom& from = m_ScaledFrom[slot];
  uint64_t const serial = CStaticModifierDataBase::AccessInstance()->GetSerial();
  if (from.source != modifier || from.serial != serial || from.factor != factor)
  {
    // What assigning the role and scaling it would leave, in one pass.
    part.AssignScaled(*modifier, factor);
    from = SScaledFrom{modifier, serial, factor};
  }
#ifndef NDEBUG
  else
    CheckScaledRole(m_nID, part, *modifier, factor);
#endif
  m_Modifier += part;
}

void CProvince::AddBuildingModifiers()
{
  bool const capital = IsOwnersCapital();
  for (int i = 0; i < m_Buildings.GetSize(); ++i)
  {
    CBuilding* building = m_Buildings[i];
    if (!building->IsValid())
      continue;
    if (building->IsOnlyInCapital() && !capital)
    {
      // A capital-only building outside the owner's capital is pulled down.
      m_Buildings[i] = CNullBuilding::GetNullBuilding();
      AccessHistory().RecordBuilding(building, false, GetToday());
      continue;
    }
    m_Modifier += *building;
  }
}

void CProvince::AddSituationModifiers(CCountry* controller)
{
  if (controller != nullptr)
  {
    CCulture const* primary = controller->GetPrimaryCulture();
    if (m_pCulture != primary && !controller->IsAcceptedCulture(m_pCulture))
      AddRole(m_pCulture->GetGroup() == primary->GetGroup() ? SM_same_culture_group : SM_non_accepted_culture);
    CReligion const* religion = controller->GetReligion();
    if (m_pReligion != religion && !WaivesReligionPenalty(*controller))
      AddRole(m_pReligion->GetGroup() == religion->GetGroup() ? SM_same_religion_group : SM_different_religion);
    if (IsOverseasFrom(controller))
      AddRole(SM_overseas);
  }
  if (IsTropical(m_nID))
  {
    CCountry const* owner = CountryOf(m_Owner);
    CProvince const* capital = owner != nullptr ? owner->GetCapitalLocation() : nullptr;
    if (owner == nullptr || capital == nullptr || !IsTropical(capital->GetID()))
      AddRole(SM_tropical);
  }
  if (IsCore(m_Owner))
    AddRole(SM_core);
  bool const land = IsLand();
  if (land && m_pTemplate != nullptr && m_pTemplate->IsCoastalLand())
    AddRole(SM_coastal);
  else if (land)
    AddRole(SM_non_coastal);
  else if (m_pTemplate != nullptr && m_pTemplate->IsCoastalSea())
    AddRole(SM_coastal_sea);
  // Over any border, impassable ones included.
  if (!m_Controller.IsCountry() || !HasNeighbourControlledBy(m_Controller))
    AddRole(SM_no_adjacent_controlled);
  if (m_bLooted)
    AddRole(SM_looted);
  if (m_bCenterOfTradeLocation)
  {
    AddRole(SM_has_center_of_trade);
    if (!IsCore(m_Owner))
      AddRole(SM_non_culture_cot);
  }
  if (IsUnderSiege())
    AddRole(SM_under_siege);
  if (m_Owner != m_Controller)
    AddRole(SM_occupied);
  m_pCurrentWinter = nullptr;
  if (m_nWinterLevel >= 1 && m_nWinterLevel <= MAX_WINTER_LEVEL)
  {
    EStaticModifierRole const winters[] = {SM_mild_winter, SM_normal_winter, SM_severe_winter};
    m_pCurrentWinter = Role(winters[m_nWinterLevel - 1]);
    AddRole(winters[m_nWinterLevel - 1]);
  }
  if (m_bBlockaded)
    AddRole(SM_blockaded);
  AddRole(land ? SM_land_province : SM_sea_zone);
}

void CProvince::AddScaledModifiers(CCountry* controller)
{
  if (controller != nullptr)
    AddScaledRole(SLOT_TOLERANCE, SM_tolerance,
                  controller->GetTolerance(m_pReligion) + controller->GetGlobalModifier().GetValue(MT_tolerance));
  // The revolt risk of the sum so far, nothing later.
  CFixedPoint const risk = GetRevoltRisk();
  if (risk > CFixedPoint(0))
    AddScaledRole(SLOT_REVOLT_RISK, SM_revolt_risk, risk);
  if (m_BaseTax > CFixedPoint(0))
    AddScaledRole(SLOT_PROVINCIAL_TAX, SM_provincial_tax_income, m_BaseTax);
  if (m_Manpower > CFixedPoint(0))
    AddScaledRole(SLOT_MANPOWER, SM_manpower, m_Manpower);
  if (IsColony())
    AddScaledRole(SLOT_SETTLEMENT, SM_colony_level, CFixedPoint(GetColonyLevel()));
  else if (IsCity())
  {
    AddRole(SM_city);
    AddScaledRole(SLOT_SETTLEMENT, SM_city_population, std::max(CFixedPoint(1), m_CitySize / CFixedPoint(CITY_SIZE)));
  }
  if (HasNatives())
    AddScaledRole(SLOT_NATIVES, SM_native_aggressiveness, CFixedPoint(m_nNativeHostileness));
  if (int const nationalism = GetNationalism(); nationalism != 0)
    AddScaledRole(SLOT_NATIONALISM, SM_nationalism, CFixedPoint(nationalism));
}

void CProvince::ApplyTimedModifiers()
{
  CQRVDate const today = GetToday();
  CList<CTimedModifier*> expired;
  for (CTimedModifier* timed : m_TemporaryModifiers)
  {
    if (!timed->IsInForce(today))
      expired.Append(timed);
    else if (timed->GetModifier() != nullptr)
      m_Modifier += *timed->GetModifier();
  }
  for (CTimedModifier* timed : expired)
  {
    m_TemporaryModifiers.Remove(timed);
    delete timed;
  }
}

void CProvince::CalculateModifier()
{
  CCountry* controller = CCountryDataBase::AccessInstance()->FindCountry(m_Controller.GetIndex());
  m_Modifier.Clear();
  m_Modifier += m_pReligion->GetLocalModifier();
  AddBuildingModifiers();
  AddSituationModifiers(controller);
  AddScaledModifiers(controller);
  ApplyTimedModifiers();
  ControlledSum::ProvinceChanged(*this);
}
