// The unit panel's regiment and ship entries: the values of the sub-unit's type and what the
// sub-unit costs a month.
#include "game/country/country.h"
#include "game/ingame/tooltips.h"
#include "game/military/subunit.h"
#include "game/rules/defines.h"
#include "game/rules/subunitdefinition.h"

namespace tooltips
{
namespace
{
// "\n", the key's text, the separator and the number.
CString Line(char const* key, char const* separator, int value)
{
  return CString("\n") + Say(key) + CString(separator) + CString(value);
}

// The monthly upkeep as the entry shows it: two decimals, then the currency's text.
CString MaintenanceLine(CFixedPoint maintenance)
{
  // The amount is written by the two-argument CString with 2 decimals. The currency text follows
  // directly with no separator, so any space between them has to come from the MAINTENANCE_DUC
  // text itself.
  return CString("\n") + Say("MAINTENANCE") + CString(": ") + CString(maintenance, 2) + Say("MAINTENANCE_DUC");
}

// Only the first value is written without Line, because Line begins with a line break and would
// leave an empty first row. A value added at the top has to follow the same pattern.
CString DescribeRegiment(CSubUnitDefinition const& type, CFixedPoint maintenance)
{
  return Say("OFFENSIVE_FIRE") + CString(type.GetOffensiveFire()) + Line("DEFENSIVE_FIRE", " ", type.GetDefensiveFire()) +
         Line("OFFENSIVE_SHOCK", " ", type.GetOffensiveShock()) + Line("DEFENSIVE_SHOCK", " ", type.GetDefensiveShock()) +
         Line("OFFENSIVE_MORALE", " ", type.GetOffensiveMorale()) +
         Line("DEFENSIVE_MORALE", " ", type.GetDefensiveMorale()) + Line("MANEUVER", ": ", type.GetManeuver()) +
         MaintenanceLine(maintenance);
}

// Unlike the regiment's text, this one starts with the type's name. The cannons are joined by hand
// and the later rows through Line, which supplies the line breaks.
CString DescribeShip(CSubUnitDefinition const& type, CFixedPoint maintenance)
{
  return type.GetTypeName() + CString("\n") + Say("CANNONS") + CString(": ") + CString(type.GetBaseCannons()) +
         Line("HULLSIZE", ": ", type.GetHullSize()) + Line("SAILSPEED", ": ", type.GetSailSpeed()) +
         MaintenanceLine(maintenance);
}
}  // namespace

// One month's share of the yearly upkeep, scaled by strength and build cost. With a yearly upkeep
// of 1.2, strength 0.5 and cost 10 this gives 0.1, then 0.05, then 0.5; a mercenary factor of 2
// makes it 1.0. An unset factor skips the last step, which is not the same as a factor of zero:
// that would make the upkeep zero.
CFixedPoint SubUnitMaintenance(CFixedPoint yearlyUpkeep, CFixedPoint strength, CFixedPoint buildCost,
                               std::optional<CFixedPoint> mercenaryFactor)
{
  CFixedPoint maintenance = yearlyUpkeep / CFixedPoint(12);
  maintenance = maintenance * strength;
  maintenance = maintenance * buildCost;
  if (mercenaryFactor)
    maintenance = maintenance * *mercenaryFactor;
  return maintenance;
}

CToolTip SubUnitEntry(CString const& scope)
{
  CToolTip tooltip;
  // The scope holds two parts joined by an underscore, which together identify the sub-unit for
  // FindSubUnit. With fewer than two parts the tooltip stays empty, and parts after the second are
  // ignored.
  CArray<CString> const pieces = scope.Split('_');
  if (pieces.GetSize() < 2)
    return tooltip;
  CSubUnit const* subUnit = FindSubUnit(pieces[0], pieces[1]);
  // The scope is only text, so the sub-unit it names may not be found. One null test on the type
  // then covers both a missing sub-unit and one without a type.
  CSubUnitDefinition const* type = subUnit != nullptr ? subUnit->GetSubUnitType() : nullptr;
  if (type == nullptr)
    return tooltip;
  CDefines const& defines = *CDefines::AccessInstance();
  // A sub-unit whose owner is gone costs nobody anything.
  CCountry* owner = subUnit->GetCountry().GetCountry();
  // Without an owner the cost is zero, so the product is zero too and the entry still shows its
  // upkeep line.
  CFixedPoint const cost = owner != nullptr ? owner->GetBuildCost(type->GetType(), false) : CFixedPoint();
  if (subUnit->IsRegiment())
  {
    // Only a mercenary regiment fills the factor. Ships pass nullopt below, so they are charged at
    // the plain naval rate.
    std::optional<CFixedPoint> factor;
    if (subUnit->IsMercenary())
      factor = defines.GetValue(MILITARY_MERCENARY_UPKEEP);
    CFixedPoint const maintenance =
        SubUnitMaintenance(defines.GetValue(ECONOMY_LAND_UPKEEP), subUnit->GetStrength(), cost, factor);
    tooltip.m_Instant += DescribeRegiment(*type, maintenance);
  }
  else
  {
    CFixedPoint const maintenance =
        SubUnitMaintenance(defines.GetValue(ECONOMY_NAVAL_UPKEEP), subUnit->GetStrength(), cost, std::nullopt);
    tooltip.m_Instant += DescribeShip(*type, maintenance);
  }
  return tooltip;
}
}  // namespace tooltips
