/*
 * Keeps army and navy rows in step with units that may disappear while their row still exists.
 * Each entry point resolves the unit first through GetUnit and does nothing when it is gone. What
 * was last written (name, group, strength or ship count) is stored beside the row, and Update
 * compares against it before touching a text. The base class handles the name, movement icon,
 * tooltip and click selection; the two derived rows add their own figure.
 */
#include "game/screens/outlinerunit.h"

#include <cmath>

#include "engine/gui/button.h"
#include "engine/gui/icon.h"
#include "game/country/leader.h"
#include "game/map/province.h"
#include "game/military/liveunit.h"
#include "game/military/subunit.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
int GroupOf(CUnit const& unit)
{
  CQRVIdler* owner = OutlinerOwner();
  // Without an owner the answer is -1, the same value m_nGroup starts with, so the unit counts as
  // ungrouped.
  return owner != nullptr ? owner->GetGroup(&unit) : -1;
}

CString ProvinceName(CProvince const* province)
{
  return province != nullptr ? province->GetName() : CString();
}
} // namespace

CUnitRowBase::CUnitRowBase(CUnit* unit)
  : COutLinerMember(CString("outliner_unit_entry")), m_Unit(unit),
    m_ClickGlue(*this, &CUnitRowBase::OnClick, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr)
{
  // Records the name without writing it. The derived constructors call SetName for the text;
  // without that call FollowName would find the name of an ungrouped unit unchanged and leave the
  // entry unwritten. The unit must not be null here.
  m_NameShown = unit->GetName();
  if (TButton* button = Button("outliner_standard"))
    button->Attach(&m_ClickGlue);
}

CUnitRowBase::~CUnitRowBase()
{
  // The button was given the address of a member, so the glue is taken off before that member is
  // destroyed.
  if (TButton* button = Button("outliner_standard"))
    button->Detach(&m_ClickGlue);
}

CUnit* CUnitRowBase::GetUnit() const
{
  return ResolveLiveUnit(m_Unit);
}

void CUnitRowBase::SetName()
{
  CUnit* unit = GetUnit();
  if (unit == nullptr)
    return;
  CString text = unit->GetName();
  m_nGroup = GroupOf(*unit);
  // Group 0 is a real group; only negative numbers mean none. "First Army" in group 3 becomes
  // "First Army(3) ", with the 3 in yellow.
  if (m_nGroup >= 0)
    text += "(\xA7Y" + CString(m_nGroup) + "\xA7W) ";
  SetText("entry_text", text);
}

void CUnitRowBase::FollowName(CUnit const& unit)
{
  // The comparison uses the bare name, without the group suffix, so a change of group has to be
  // tested separately.
  if (unit.GetName() == m_NameShown && GroupOf(unit) == m_nGroup)
    return;
  SetName();
  m_NameShown = unit.GetName();
}

void CUnitRowBase::ShowMovement(CUnit const& unit) const
{
  if (CQRIcon* icon = Icon("movment"))
  {
    if (unit.IsMoving())
      icon->Show();
    else
      icon->Hide();
  }
}

CString CUnitRowBase::UnitTooltip(CUnit const& unit, char const* key, char const* moveKey) const
{
  CString const commander = unit.HasLeader() && unit.GetLeader() != nullptr
                                ? OutlinerText("OL_COMMANDER", "COMMANDER", unit.GetLeader()->GetName())
                                : OutlinerText("OL_NOCOMMANDER");
  // The commander sentence is built first and then inserted as a value into the line named by key,
  // which lets both unit kinds share this code.
  CString text = OutlinerText(key, "COMMANDER", commander, "PROV", ProvinceName(unit.GetLocation()));
  if (unit.IsMoving())
    text += "\n" + OutlinerText(moveKey, "DEST", ProvinceName(unit.GetFinalDestination()));
  return text;
}

void CUnitRowBase::SelectAlone(bool hideFirst) const
{
  CUnit* unit = GetUnit();
  CQRVIdler* owner = OutlinerOwner();
  // Nothing is deselected or hidden unless the whole click can be carried out.
  if (unit == nullptr || owner == nullptr || !unit->IsSelectable())
    return;
  if (unit->IsSelected())
    owner->Deselect(unit);
  if (hideFirst)
  {
    owner->HideAll();
    owner->DeselectAll();
  }
  else
  {
    owner->DeselectAll();
    owner->HideAll();
  }
  // Selecting follows both clearing steps in either order; DeselectAll after it would undo the
  // click.
  owner->Select(unit);
  owner->CenterToProvince(unit->GetLocation());
}

CArmyMember::CArmyMember(CUnit* unit) : CUnitRowBase(unit)
{
  SetName();
  // Remembering the strength shown here lets the first Update skip the text unless the army has
  // changed since.
  m_fStrengthShown = unit->GetTotalStrength().Get();
  SetText("info_text", CRegiment::GetVisualStrength(unit->GetTotalStrength()));
}

void CArmyMember::Show()
{
  CUnitRowBase::Show();
  if (CUnit* unit = GetUnit())
    ShowMovement(*unit);
}

void CArmyMember::Update()
{
  CUnit* unit = GetUnit();
  if (unit == nullptr)
    return;
  FollowName(*unit);
  float const strength = unit->GetTotalStrength().Get();
  // A NaN on either side counts as a change.
  if (!(strength == m_fStrengthShown))
  {
    m_fStrengthShown = strength;
    SetText("info_text", VisualStrengthOf(strength));
  }
  ShowMovement(*unit);
}

bool CArmyMember::HasGuiObject(CGuiObject* object) const
{
  return IsOneOf(object, {"entry_text", "outliner_standard", "info_text", "movment"});
}

CToolTip CArmyMember::GetTooltip(CGuiObject* object) const
{
  CToolTip tip;
  CUnit* unit = GetUnit();
  if (unit == nullptr)
    return tip;
  // The icon names the next province on the route, whereas the row's own tooltip names the final
  // destination.
  if (object != nullptr && object->GetName() == CString("movment"))
    tip.m_Instant = OutlinerText("OL_UNIT_MOVING", "TARGET", ProvinceName(unit->GetNextTarget()));
  else
    tip.m_Instant = UnitTooltip(*unit, "OL_ARMY", "OL_ARMY_MOVE");
  return tip;
}

CNavyMember::CNavyMember(CUnit* unit) : CUnitRowBase(unit)
{
  // The count is remembered as it is written, so Update touches the text only after a ship is
  // gained or lost.
  m_nShipsShown = unit->GetNumSubUnits();
  SetText("info_text", CString(m_nShipsShown));
  SetName();
}

void CNavyMember::Show()
{
  CUnitRowBase::Show();
  if (CUnit* unit = GetUnit())
    ShowMovement(*unit);
}

void CNavyMember::Update()
{
  CUnit* unit = GetUnit();
  if (unit == nullptr)
    return;
  FollowName(*unit);
  int const ships = unit->GetNumSubUnits();
  if (ships != m_nShipsShown)
  {
    m_nShipsShown = ships;
    SetText("info_text", CString(ships));
  }
}

bool CNavyMember::HasGuiObject(CGuiObject* object) const
{
  return IsOneOf(object, {"entry_text", "outliner_standard", "info_text"});
}

CToolTip CNavyMember::GetTooltip(CGuiObject*) const
{
  CToolTip tip;
  if (CUnit* unit = GetUnit())
    tip.m_Instant = UnitTooltip(*unit, "OL_NAVY", "OL_NAVY_MOVE");
  return tip;
}
