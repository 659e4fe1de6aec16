// The unit panels: the read-outs of one unit's panel, and the buttons of the unit, multi-unit
// and reorganisation panels.
#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/ingame/tooltips.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitlist.h"
#include "game/rules/subunitdefinition.h"

namespace tooltips
{
namespace
{
CString Triple(CString const& a, CString const& b, CString const& c)
{
  return a + CString(" / ") + b + CString(" / ") + c;
}
}  // namespace

// A fleet lists its four ship classes and the regiments it carries; an army lists men on one line
// and regiment counts on the next. The fleet branch returns early, so everything after it deals
// with land units.
CToolTip UnitStrength(CUnit* unit)
{
  CToolTip tooltip;
  if (unit == nullptr)
    return tooltip;
  if (unit->IsNavy())
  {
    CUnitList const& aboard = static_cast<CNavy*>(unit)->GetUnitsOnBoard();
    // The closing bracket carries the cargo: an empty fleet ends in ")", one with 4 regiments
    // aboard in ") - #4".
    CString const closing =
        aboard.IsEmpty() ? CString(")") : CString(") - #") + CString(aboard.GetTotalNumOfRegiments());
    tooltip.m_Instant = CString(" (") + Say("UV_SHIPS") + CString(" ") + CString(unit->GetCount(SUBUNIT_BIG_SHIP)) +
                        CString(" / ") + CString(unit->GetCount(SUBUNIT_LIGHT_SHIP)) + CString(" / ") +
                        CString(unit->GetCount(SUBUNIT_GALLEY)) + CString(" / ") +
                        CString(unit->GetCount(SUBUNIT_TRANSPORT)) + closing + CString("\n");
    return tooltip;
  }
  // Cavalry first, then infantry and artillery, in both lines.
  auto men = [unit](SubUnitType type) { return CRegiment::GetVisualStrength(unit->GetTotal(type)); };
  // Counts are shown as plain numbers, while men go through GetVisualStrength. Both lambdas take
  // the type, so the two lines can name the types in the same order.
  auto count = [unit](SubUnitType type) { return CString(unit->GetCount(type)); };
  tooltip.m_Instant = CString(" (") + Say("UV_MANPOWER") + CString(" ") +
                      Triple(men(SUBUNIT_CAVALRY), men(SUBUNIT_INFANTRY), men(SUBUNIT_ARTILLERY)) + CString(")\n") +
                      CString(" (") + Say("UV_REGIMENTS") + CString(" ") +
                      Triple(count(SUBUNIT_CAVALRY), count(SUBUNIT_INFANTRY), count(SUBUNIT_ARTILLERY)) + CString(")\n");
  return tooltip;
}

CToolTip UnitAttrition(CUnit* unit)
{
  CToolTip tooltip;
  if (unit != nullptr)
    tooltip.m_Instant = unit->GetAttritionDescription();
  return tooltip;
}

// The flag and the pointer are both tested because the pointer is dereferenced right after. A unit
// without a leader gives an empty tooltip.
CToolTip UnitLeader(CUnit* unit)
{
  if (unit == nullptr || !unit->HasLeader() || unit->GetLeader() == nullptr)
    return CToolTip();
  return unit->GetLeader()->GetTooltip();
}

// Shows the average morale over the owner's maximum, for example 2.50/3.00. A null unit and a unit
// without an owner both end up as a null owner, so one test stops both before the unit is used.
CToolTip UnitMorale(CUnit* unit)
{
  CToolTip tooltip;
  CCountry* owner = unit != nullptr ? unit->GetCountry().GetCountry() : nullptr;
  if (owner == nullptr)
    return tooltip;
  // The maximum belongs to the country rather than the unit, and anything that is not an army is
  // measured against naval morale.
  CFixedPoint const maximum = unit->IsArmy() ? owner->GetLandMorale() : owner->GetNavalMorale();
  tooltip.m_Instant = Format("%.2f", unit->GetAverageMorale().Get()) + CString("/") + Format("%.2f", maximum.Get());
  return tooltip;
}

// Three or more selected units give the refusal text, two or fewer the normal one. The delayed
// text is the same in both cases.
CToolTip Reorganise(int selected)
{
  return Keys(selected > 2 ? "NO_REORGANISE_UNITS" : "REORGANISE_UNITS", "REORGANISE_UNITS_DRO");
}
}  // namespace tooltips
