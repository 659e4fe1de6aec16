// The modifier sum of a province, rebuilt from scratch in a fixed order: religion, buildings,
// the roles that describe the province's situation, the scaled roles, and its timed modifiers.
// The order matters: the revolt risk that scales the `revolt_risk` role is read from the sum as
// it stands after the situation roles and tolerance, before the later sources.
//
// The province is judged against its controller's country: an occupied province is measured by
// the occupier's culture, religion, ideas and capital. A province without a controller is
// judged against the null country.
#include "game/map/province.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <unordered_map>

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

// The roles a province's situation adds, as one bit each from the first of them. Each is added
// at one place of AddSituationModifiers, so the bits give the order they are added in too.
constexpr EStaticModifierRole FIRST_SITUATION_ROLE = SM_same_culture_group;
static_assert(SM_sea_zone - FIRST_SITUATION_ROLE < 32 && SM_non_accepted_culture > FIRST_SITUATION_ROLE &&
              SM_blockaded > FIRST_SITUATION_ROLE);

class SituationRoles
{
public:
  void Add(EStaticModifierRole role)
  {
    assert(role >= FIRST_SITUATION_ROLE && role - FIRST_SITUATION_ROLE < 32 && !Holds(role));
    m_nBits |= 1u << (role - FIRST_SITUATION_ROLE);
    m_Order[m_nCount++] = role;
  }
  bool Holds(EStaticModifierRole role) const { return (m_nBits >> (role - FIRST_SITUATION_ROLE) & 1u) != 0; }
  uint32_t GetBits() const { return m_nBits; }
  std::span<EStaticModifierRole const> GetOrder() const { return {m_Order, static_cast<size_t>(m_nCount)}; }

private:
  uint32_t m_nBits = 0;
  int m_nCount = 0;
  EStaticModifierRole m_Order[32] = {};
};

// The roles' sets summed in their order, as adding them one by one would sum them.
void SumRoles(CModifier& sum, SituationRoles const& roles)
{
  for (EStaticModifierRole role : roles.GetOrder())
    if (CStaticModifier const* modifier = Role(role))
      sum += *modifier;
}

// Some hundred combinations of roles cover every province: each combination's sum is kept, by
// its bits, for the rules' serial it was made under (the roles' sets change only with it). The
// rules are all it holds, never a game's state.
struct SRoleSums
{
  uint64_t serial = 0;
  std::unordered_map<uint32_t, CModifier> sums;
};

#ifndef NDEBUG
// A kept sum against a fresh one: a role's set changed under the same serial would move every
// province's modifier in silence.
void CheckRoleSum(CModifier const& kept, SituationRoles const& roles)
{
  CModifier fresh;
  SumRoles(fresh, roles);
  bool same = kept.GetSources() == fresh.GetSources();
  for (int type = 0; same && type < CModifier::GetNumberOfDefinitions(); ++type)
    same = fresh.GetValue(static_cast<ModifierType>(type)) == kept.GetValue(static_cast<ModifierType>(type));
  if (!same)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "the kept sum of the situation roles " << roles.GetBits()
                                       << " differs from a fresh one" << std::endl;
    std::abort();
  }
}
#endif

// Adds the roles' sets to the province's sum: their values at once and each set listed as a
// source in its order, as adding them one by one would (the values wrap, so they come out the
// same).
void AddSituationRoles(CModifier& modifier, SituationRoles const& roles)
{
  static SRoleSums s_Kept;
  uint64_t const serial = CStaticModifierDataBase::AccessInstance()->GetSerial();
  if (s_Kept.serial != serial)
  {
    s_Kept.sums.clear();
    s_Kept.serial = serial;
  }
  auto [found, made] = s_Kept.sums.try_emplace(roles.GetBits());
  if (made)
    SumRoles(found->second, roles);
#ifndef NDEBUG
  else
    CheckRoleSum(found->second, roles);
#endif
  modifier.AddSourcesOf(found->second);
}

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
  // Most slots hold the null building, which is never valid: it is passed over unasked. The
  // capital is looked up for the first capital-only building.
  CBuilding const* const none = CNullBuilding::GetNullBuilding();
  int capital = -1;
  for (int i = 0; i < m_Buildings.GetSize(); ++i)
  {
    CBuilding* building = m_Buildings[i];
    if (building == none || !building->IsValid())
      continue;
    if (building->IsOnlyInCapital() && capital < 0)
      capital = IsOwnersCapital() ? 1 : 0;
    if (building->IsOnlyInCapital() && capital == 0)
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
  // The roles are gathered first and added at the end: nothing here reads the sum.
  SituationRoles roles;
  if (controller != nullptr)
  {
    CCulture const* primary = controller->GetPrimaryCulture();
    if (m_pCulture != primary && !controller->IsAcceptedCulture(m_pCulture))
      roles.Add(m_pCulture->GetGroup() == primary->GetGroup() ? SM_same_culture_group : SM_non_accepted_culture);
    CReligion const* religion = controller->GetReligion();
    if (m_pReligion != religion && !WaivesReligionPenalty(*controller))
      roles.Add(m_pReligion->GetGroup() == religion->GetGroup() ? SM_same_religion_group : SM_different_religion);
    if (IsOverseasFrom(controller))
      roles.Add(SM_overseas);
  }
  if (IsTropical(m_nID))
  {
    CCountry const* owner = CountryOf(m_Owner);
    CProvince const* capital = owner != nullptr ? owner->GetCapitalLocation() : nullptr;
    if (owner == nullptr || capital == nullptr || !IsTropical(capital->GetID()))
      roles.Add(SM_tropical);
  }
  if (IsCore(m_Owner))
    roles.Add(SM_core);
  bool const land = IsLand();
  if (land && m_pTemplate != nullptr && m_pTemplate->IsCoastalLand())
    roles.Add(SM_coastal);
  else if (land)
    roles.Add(SM_non_coastal);
  else if (m_pTemplate != nullptr && m_pTemplate->IsCoastalSea())
    roles.Add(SM_coastal_sea);
  // Over any border, impassable ones included.
  if (!m_Controller.IsCountry() || !HasNeighbourControlledBy(m_Controller))
    roles.Add(SM_no_adjacent_controlled);
  if (m_bLooted)
    roles.Add(SM_looted);
  if (m_bCenterOfTradeLocation)
  {
    roles.Add(SM_has_center_of_trade);
    if (!IsCore(m_Owner))
      roles.Add(SM_non_culture_cot);
  }
  if (IsUnderSiege())
    roles.Add(SM_under_siege);
  if (m_Owner != m_Controller)
    roles.Add(SM_occupied);
  m_pCurrentWinter = nullptr;
  if (m_nWinterLevel >= 1 && m_nWinterLevel <= MAX_WINTER_LEVEL)
  {
    EStaticModifierRole const winters[] = {SM_mild_winter, SM_normal_winter, SM_severe_winter};
    m_pCurrentWinter = Role(winters[m_nWinterLevel - 1]);
    roles.Add(winters[m_nWinterLevel - 1]);
  }
  if (m_bBlockaded)
    roles.Add(SM_blockaded);
  roles.Add(land ? SM_land_province : SM_sea_zone);
  AddSituationRoles(m_Modifier, roles);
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
