// A country's capacity to keep armed forces: its force limits, the monthly upkeep of its army
// and navy at the chosen levels, and the totals the upkeep is reckoned from. Forces are
// measured in sub-unit strengths: a full regiment or ship counts 1.
#include "game/country/country.h"

#include <cstdlib>

#include "engine/foundation/log.h"
#include "game/country/countryforces.h"

#include "game/country/countrytext.h"
#include "game/military/forcesserial.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/defines.h"
#include "game/rules/gamelog.h"
#include "game/rules/staticmodifier.h"

namespace
{
CFixedPoint const ONE(1);

CFixedPoint AtLeastOne(CFixedPoint value)
{
  return value < ONE ? ONE : value;
}

// Forces above the limit, as a share of the forces; 0 within it.
CFixedPoint ExtraFactor(CFixedPoint forces, CFixedPoint limit)
{
  CFixedPoint extra = forces - limit;
  if (forces > CFixedPoint())
    extra = extra / forces;
  return extra < CFixedPoint() ? CFixedPoint() : extra;
}

// The upkeep at a slider: half at 0, in full at 1.
CFixedPoint AtSlider(CFixedPoint core, CFixedPoint extra, CFixedPoint slider)
{
  CFixedPoint const level = slider / CFixedPoint(2) + CFixedPoint::FromRaw(500);
  return (core + core * extra) * level;
}

// A force limit from the base limit and the modifier's plain and proportional terms.
CFixedPoint ForceLimit(CFixedPoint base, CModifier const& modifier, ModifierType plain, ModifierType share)
{
  return AtLeastOne((base + modifier.GetValue(plain)) * (ONE + modifier.GetValue(share)));
}

// The month's share of a yearly upkeep define.
CFixedPoint MonthlyShare(EconomyDefines define)
{
  return CDefines::AccessInstance()->GetValue(define) / CFixedPoint(12);
}

// The monthly upkeep at full slider of the kinds `first` to `last`, each weighed as given
// (indexed by kind), within the limits.
CFixedPoint UpkeepCore(CCountry& country, CFixedPoint const* weights, int first, int last, EconomyDefines define)
{
  CFixedPoint const share = MonthlyShare(define);
  CFixedPoint core;
  // A kind the country has none of adds 0 whatever it costs: its cost is not looked up.
  for (int type = first; type <= last; ++type)
    if (weights[type] != CFixedPoint())
      core += weights[type] * country.GetBuildCost(static_cast<SubUnitType>(type), false) * share;
  return core;
}

CFixedPoint LandCore(CCountry& country, SCountryForces const& forces)
{
  return UpkeepCore(country, forces.landUpkeep, SUBUNIT_INFANTRY, SUBUNIT_ARTILLERY, ECONOMY_LAND_UPKEEP);
}

CFixedPoint NavalCore(CCountry& country, SCountryForces const& forces)
{
  return UpkeepCore(country, forces.byType, SUBUNIT_BIG_SHIP, SUBUNIT_TRANSPORT, ECONOMY_NAVAL_UPKEEP);
}

CString PredictedDescription(EStaticModifierRole role, CFixedPoint slider)
{
  CStaticModifier const* modifier = CStaticModifierDataBase::AccessInstance()->GetRole(role);
  if (modifier == nullptr)
    return CString();
  CModifier scaled;
  scaled = *modifier;
  scaled *= slider;
  return scaled.GetFullDescription();
}
} // namespace

bool SCountryForces::operator==(SCountryForces const& other) const
{
  for (int type = 0; type < SUBUNIT_TYPE_COUNT; ++type)
    if (byType[type] != other.byType[type] || count[type] != other.count[type])
      return false;
  for (int type = 0; type <= SUBUNIT_ARTILLERY; ++type)
    if (landUpkeep[type] != other.landUpkeep[type])
      return false;
  return true;
}

SCountryForces& SCountryForces::operator+=(SCountryForces const& other)
{
  for (int type = 0; type < SUBUNIT_TYPE_COUNT; ++type)
  {
    byType[type] += other.byType[type];
    count[type] += other.count[type];
  }
  for (int type = 0; type <= SUBUNIT_ARTILLERY; ++type)
    landUpkeep[type] += other.landUpkeep[type];
  return *this;
}

SCountryForces SCountryForces::OfUnit(CUnit const& unit, CFixedPoint mercenaryWeight)
{
  SCountryForces forces;
  bool const army = unit.IsArmy();
  for (CSubUnit const* subUnit : unit.GetSubUnits())
  {
    int const type = subUnit->GetSubUnitType()->GetType();
    if (type < 0 || type >= SUBUNIT_TYPE_COUNT)
      continue;
    CFixedPoint const strength = subUnit->GetStrength();
    forces.byType[type] += strength;
    ++forces.count[type];
    // A mercenary regiment weighs more than one raised at home.
    if (army && type <= SUBUNIT_ARTILLERY)
      forces.landUpkeep[type] += subUnit->IsMercenary() ? strength * mercenaryWeight : strength;
  }
  return forces;
}

SCountryForces SCountryForces::Sum(CUnitList const& units, CFixedPoint mercenaryWeight)
{
  // Wrapping sums: unit by unit, the totals are the same bits as one running sum.
  SCountryForces forces;
  for (CUnit const* unit : units)
    forces += OfUnit(*unit, mercenaryWeight);
  return forces;
}

SCountryForces SCountryForces::SumKept(std::vector<CUnit*> const& units, CFixedPoint mercenaryWeight,
                                       uint64_t serial)
{
  SCountryForces forces;
  for (CUnit* unit : units)
  {
    forces += unit->GetForces(mercenaryWeight);
    // Met again under the same serial, the unit is listed twice (or summed twice under one
    // serial, which only loses the moves' shortcut).
    unit->SetForcesCounted(unit->GetForcesCounted() == serial ? CUnit::FORCES_COUNTED_TWICE : serial);
  }
  return forces;
}

SCountryForces const& CCountry::GetForces()
{
  // The kings weigh every neighbour's forces each day: the sum holds until a sub-unit or a
  // unit of ours changes, and is then added up from what each unit keeps of its own. Moves
  // between our units and empty units joining or leaving keep it (see CUnit::MovedFrom).
  CFixedPoint const mercenaryWeight = CDefines::AccessInstance()->GetValue(MILITARY_MERCENARY_UPKEEP);
  int const index = m_Tag.GetIndex();
  uint64_t const serial = CForcesSerial::Get(index);
  if (m_ForcesMemo.serial != serial || m_ForcesMemo.countryIndex != index ||
      m_ForcesMemo.mercenaryWeight != mercenaryWeight)
  {
    m_ForcesMemo.forces = SCountryForces::SumKept(UnitsInOrder(), mercenaryWeight, serial);
    m_ForcesMemo.serial = serial;
    m_ForcesMemo.countryIndex = index;
    m_ForcesMemo.mercenaryWeight = mercenaryWeight;
  }
#ifndef NDEBUG
  if (!(SCountryForces::Sum(m_Units, mercenaryWeight) == m_ForcesMemo.forces))
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "the kept forces of " << m_Tag.GetTag() << " differ from fresh ones"
                                       << std::endl;
    std::abort();
  }
#endif
  return m_ForcesMemo.forces;
}

CFixedPoint CCountry::GetBaseForceLimit()
{
  return GetPotentialBaseTax() / CFixedPoint(4);
}

CFixedPoint CCountry::GetLandForceLimit()
{
  return ForceLimit(GetBaseForceLimit(), m_GlobalModifier, MT_land_forcelimit, MT_land_forcelimit_modifier);
}

CFixedPoint CCountry::GetNavalForceLimit()
{
  return ForceLimit(GetBaseForceLimit(), m_GlobalModifier, MT_naval_forcelimit, MT_naval_forcelimit_modifier);
}

CString CCountry::ForceLimitDescription(ModifierType plain, ModifierType share)
{
  CString text = GetLocalisedText("BASE") + " " + CString(GetBaseForceLimit());
  for (ModifierType type : {plain, share})
  {
    CString const part = m_GlobalModifier.GetDescriptionFor(type, ONE);
    if (!part.IsEmpty())
      text += "\n" + part;
  }
  return text;
}

CString CCountry::GetLandForceLimitDescr()
{
  return ForceLimitDescription(MT_land_forcelimit, MT_land_forcelimit_modifier);
}

CString CCountry::GetNavalForceLimitDescr()
{
  return ForceLimitDescription(MT_naval_forcelimit, MT_naval_forcelimit_modifier);
}

CFixedPoint CCountry::GetTotalMen()
{
  return GetForces().Men();
}

CFixedPoint CCountry::GetTotalShips()
{
  return GetForces().Ships();
}

CFixedPoint CCountry::GetLandMaintenanceCore()
{
  return LandCore(*this, GetForces());
}

CFixedPoint CCountry::GetNavalMaintenanceCore()
{
  return NavalCore(*this, GetForces());
}

CFixedPoint CCountry::GetLandMaintenanceExtraFactor()
{
  return ExtraFactor(GetTotalMen(), GetLandForceLimit());
}

CFixedPoint CCountry::GetNavalMaintenanceExtraFactor()
{
  return ExtraFactor(GetTotalShips(), GetNavalForceLimit());
}

CFixedPoint CCountry::GetLandMaintenance(CFixedPoint slider)
{
  SCountryForces const forces = GetForces();
  return AtSlider(LandCore(*this, forces), ExtraFactor(forces.Men(), GetLandForceLimit()), slider);
}

CFixedPoint CCountry::GetNavalMaintenance(CFixedPoint slider)
{
  SCountryForces const forces = GetForces();
  return AtSlider(NavalCore(*this, forces), ExtraFactor(forces.Ships(), GetNavalForceLimit()), slider);
}

void CCountry::PayMaintenance()
{
  // Both upkeeps from one walk of the units and one of the provinces.
  SCountryForces const forces = GetForces();
  CFixedPoint const base = GetBaseForceLimit();
  CFixedPoint const landLimit = ForceLimit(base, m_GlobalModifier, MT_land_forcelimit, MT_land_forcelimit_modifier);
  AddExpense(EXPENSE_ARMY_MAINTENANCE,
             AtSlider(LandCore(*this, forces), ExtraFactor(forces.Men(), landLimit), m_LandMaintenance));
  CFixedPoint const navalLimit = ForceLimit(base, m_GlobalModifier, MT_naval_forcelimit, MT_naval_forcelimit_modifier);
  AddExpense(EXPENSE_FLEET_MAINTENANCE,
             AtSlider(NavalCore(*this, forces), ExtraFactor(forces.Ships(), navalLimit), m_NavalMaintenance));
}

CString CCountry::GetPredictedLandMaintenanceDesc(CFixedPoint slider) const
{
  return PredictedDescription(SM_land_maintenance, slider);
}

CString CCountry::GetPredictedNavalMaintenanceDesc(CFixedPoint slider) const
{
  return PredictedDescription(SM_naval_maintenance, slider);
}
