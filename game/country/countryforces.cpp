// A country's capacity to keep armed forces: its force limits, the monthly upkeep of its army
// and navy at the chosen levels, and the totals the upkeep is reckoned from. Forces are
// measured in sub-unit strengths: a full regiment or ship counts 1.
#include "game/country/country.h"

#include "game/country/countrytext.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/defines.h"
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

// The month's share of a yearly upkeep define.
CFixedPoint MonthlyShare(EconomyDefines define)
{
  return CDefines::AccessInstance()->GetValue(define) / CFixedPoint(12);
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

CFixedPoint CCountry::GetBaseForceLimit()
{
  return GetPotentialBaseTax() / CFixedPoint(4);
}

CFixedPoint CCountry::GetLandForceLimit()
{
  return AtLeastOne((GetBaseForceLimit() + m_GlobalModifier.GetValue(MT_land_forcelimit)) *
                    (ONE + m_GlobalModifier.GetValue(MT_land_forcelimit_modifier)));
}

CFixedPoint CCountry::GetNavalForceLimit()
{
  return AtLeastOne((GetBaseForceLimit() + m_GlobalModifier.GetValue(MT_naval_forcelimit)) *
                    (ONE + m_GlobalModifier.GetValue(MT_naval_forcelimit_modifier)));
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
  return m_Units.GetTotal(SUBUNIT_INFANTRY) + m_Units.GetTotal(SUBUNIT_CAVALRY) + m_Units.GetTotal(SUBUNIT_ARTILLERY);
}

CFixedPoint CCountry::GetTotalShips()
{
  return m_Units.GetTotal(SUBUNIT_BIG_SHIP) + m_Units.GetTotal(SUBUNIT_LIGHT_SHIP) + m_Units.GetTotal(SUBUNIT_GALLEY) +
         m_Units.GetTotal(SUBUNIT_TRANSPORT);
}

CFixedPoint CCountry::GetLandMaintenanceCore()
{
  // A mercenary regiment weighs more than one raised at home.
  CFixedPoint const mercenaryWeight = CDefines::AccessInstance()->GetValue(MILITARY_MERCENARY_UPKEEP);
  CFixedPoint sums[SUBUNIT_ARTILLERY + 1];
  for (CUnit const* unit : m_Units)
  {
    if (!unit->IsArmy())
      continue;
    for (CSubUnit const* subUnit : unit->GetSubUnits())
    {
      int const type = subUnit->GetSubUnitType()->GetType();
      if (type < SUBUNIT_INFANTRY || type > SUBUNIT_ARTILLERY)
        continue;
      CFixedPoint const strength = subUnit->GetStrength();
      sums[type] += subUnit->IsMercenary() ? strength * mercenaryWeight : strength;
    }
  }
  CFixedPoint const share = MonthlyShare(ECONOMY_LAND_UPKEEP);
  CFixedPoint core;
  for (int type = SUBUNIT_INFANTRY; type <= SUBUNIT_ARTILLERY; ++type)
    core += sums[type] * GetBuildCost(static_cast<SubUnitType>(type), false) * share;
  return core;
}

CFixedPoint CCountry::GetNavalMaintenanceCore()
{
  CFixedPoint const share = MonthlyShare(ECONOMY_NAVAL_UPKEEP);
  CFixedPoint core;
  for (int type = SUBUNIT_BIG_SHIP; type <= SUBUNIT_TRANSPORT; ++type)
  {
    SubUnitType const kind = static_cast<SubUnitType>(type);
    core += m_Units.GetTotal(kind) * GetBuildCost(kind, false) * share;
  }
  return core;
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
  return AtSlider(GetLandMaintenanceCore(), GetLandMaintenanceExtraFactor(), slider);
}

CFixedPoint CCountry::GetNavalMaintenance(CFixedPoint slider)
{
  return AtSlider(GetNavalMaintenanceCore(), GetNavalMaintenanceExtraFactor(), slider);
}

CString CCountry::GetPredictedLandMaintenanceDesc(CFixedPoint slider) const
{
  return PredictedDescription(SM_land_maintenance, slider);
}

CString CCountry::GetPredictedNavalMaintenanceDesc(CFixedPoint slider) const
{
  return PredictedDescription(SM_naval_maintenance, slider);
}
