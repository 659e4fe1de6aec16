/*
 * Shows the first matching entry of a province's construction list as a row with a name and a day
 * count. Each constructor finds its work through Find, writes the name and calls ShowDays; later
 * Update finds the work again, lets Refresh adjust the row and rewrites the count if it changed.
 * Tooltips make their own search, so they can describe a newer entry than the text last written.
 * Find relies on the virtual Matches, which compares the token except in the military rows.
 */
#include "game/screens/outlinerconstruction.h"

#include "engine/foundation/keywords.h"
#include "engine/gui/icon.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/rules/building.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
CString LocationName(CConstruction const& work)
{
  return work.GetLocation() != nullptr ? work.GetLocation()->GetName() : CString();
}

// A chance in percent with two decimals.
CString Percent(CFixedPoint chance)
{
  // The chance is a fraction: 0.25 becomes 25.00.
  return CString(chance.Get() * 100.0f, 2);
}
} // namespace

// ---- every construction row

CConstructionRowBase::CConstructionRowBase(CString const& layout, CProvince* province, int token)
  : CProvinceKeyedMember(layout, province), m_nToken(token)
{
}

bool CConstructionRowBase::Matches(CConstruction const& work) const
{
  return work.GetToken() == m_nToken;
}

// The subtraction works on absolute day numbers, so month and year ends need no care. A work
// finishing on day 1010 has 10 days left on day 1000, 0 on day 1010 and -3 on day 1013.
int CConstructionRowBase::DaysLeft(CConstruction const& work)
{
  return work.GetFinishedDate().GetTotalDays() - CCurrentGameState::AccessInstance().GetDate().GetTotalDays();
}

CString CConstructionRowBase::DaysText(int days)
{
  return CString(days) + "d";
}

// List order decides between several works of one kind: when the first leaves the list, the next
// takes over the same row. Null entries are skipped. The search is not made in this class's own
// constructor, where the virtual Matches would not yet reach a derived version.
CConstruction* CConstructionRowBase::Find() const
{
  for (CConstruction* work : m_pProvince->GetConstructions())
    if (work != nullptr && Matches(*work))
      return work;
  return nullptr;
}

// With no work the count keeps its present value, so a new row shows "0d".
void CConstructionRowBase::ShowDays(CConstruction const* work)
{
  if (work != nullptr)
    m_nDays = DaysLeft(*work);
  SetText("info_text", DaysText(m_nDays));
}

void CConstructionRowBase::Update()
{
  CConstruction const* work = Find();
  if (work == nullptr)
    return;
  // Refresh comes before the day comparison because the work may have been replaced by another
  // with the same number of days left; after the early return such a change would be missed.
  Refresh(*work);
  int const days = DaysLeft(*work);
  if (days == m_nDays)
    return;
  m_nDays = days;
  SetText("info_text", DaysText(days));
}

bool CConstructionRowBase::HasGuiObject(CGuiObject* object) const
{
  // The icon counts as part of the row only where the layout has one, so hovering over it also
  // finds the row.
  if (HasUnitIcon())
    return IsOneOf(object, {"entry_text", "outliner_standard", "info_text", "unit_type"});
  return IsOneOf(object, {"entry_text", "outliner_standard", "info_text"});
}

void CConstructionRowBase::OnClick()
{
  if (CQRVIdler* owner = OutlinerOwner())
    owner->CenterToProvince(m_pProvince);
}

// ---- recruitments

CMilitaryRowBase::CMilitaryRowBase(CString const& layout, CProvince* province)
  : CConstructionRowBase(layout, province, KW_military_construction)
{
  // In this constructor's body the virtual call already reaches CMilitaryRowBase::Matches, so the
  // search goes by IsMilitary. The cast passes null on, and ShowDays accepts it.
  auto const* work = dynamic_cast<CMilitaryConstruction const*>(Find());
  ShowDays(work);
  SetText("entry_text", province->GetName());
  if (work != nullptr)
    ShowUnitType(*work);
}

// Replaces the token test, so the token given to the base constructor plays no part in finding a
// military work.
bool CMilitaryRowBase::Matches(CConstruction const& work) const
{
  return work.IsMilitary();
}

void CMilitaryRowBase::ShowUnitType(CMilitaryConstruction const& work) const
{
  // Frames count from 1 and the types from 0, hence the added one. A work without a sub-unit
  // leaves the icon as it is.
  if (CQRIcon* icon = Icon("unit_type"); icon != nullptr && work.GetSubUnit() != nullptr)
    icon->SetFrame(static_cast<int>(work.GetSubUnit()->GetType()) + 1);
}

// The work must have a sub-unit, as it is dereferenced unchecked; both tooltips test for it before
// calling. A missing location merely leaves the place name empty.
CString CMilitaryRowBase::BuildLine(char const* key, CMilitaryConstruction const& work)
{
  return OutlinerText(key, "TYPE", work.GetSubUnit()->GetName(), "PROV", LocationName(work));
}

CArmyConstructionMember::CArmyConstructionMember(CProvince* province)
  : CMilitaryRowBase(CString("outliner_buildarmy_entry"), province)
{
}

void CArmyConstructionMember::Refresh(CConstruction const& work)
{
  // Casting the address rather than the reference gives null for another kind of work, where a
  // reference cast would throw.
  if (auto const* recruitment = dynamic_cast<CMilitaryConstruction const*>(&work))
    ShowUnitType(*recruitment);
}

CToolTip CArmyConstructionMember::GetTooltip(CGuiObject*) const
{
  CToolTip tip;
  auto const* work = dynamic_cast<CMilitaryConstruction const*>(Find());
  if (work == nullptr || work->GetSubUnit() == nullptr)
    return tip;
  CSubUnitDefinition const& type = *work->GetSubUnit();
  // Each row of the table becomes one tooltip line of label, separator and value. The separator is
  // stored per line because maneuver takes a colon and the others just a space.
  struct SLine
  {
    char const* key;
    int value;
    char const* separator;
  } const lines[] = {{"OFFENSIVE_FIRE", type.GetOffensiveFire(), " "},   {"DEFENSIVE_FIRE", type.GetDefensiveFire(), " "},
                     {"OFFENSIVE_SHOCK", type.GetOffensiveShock(), " "}, {"DEFENSIVE_SHOCK", type.GetDefensiveShock(), " "},
                     {"OFFENSIVE_MORALE", type.GetOffensiveMorale(), " "}, {"DEFENSIVE_MORALE", type.GetDefensiveMorale(), " "},
                     {"MANEUVER", type.GetManeuver(), ": "}};
  tip.m_Instant = BuildLine("OL_BUILD_ARMY", *work);
  for (SLine const& line : lines)
    tip.m_Instant += "\n" + OutlinerText(line.key) + line.separator + CString(line.value);
  return tip;
}

CNavyConstructionMember::CNavyConstructionMember(CProvince* province)
  : CMilitaryRowBase(CString("outliner_buildnavy_entry"), province)
{
}

CToolTip CNavyConstructionMember::GetTooltip(CGuiObject*) const
{
  CToolTip tip;
  auto const* work = dynamic_cast<CMilitaryConstruction const*>(Find());
  if (work == nullptr || work->GetSubUnit() == nullptr)
    return tip;
  // Possible in a const method because only the widget changes, not a member of the row.
  ShowUnitType(*work);
  CSubUnitDefinition const& type = *work->GetSubUnit();
  tip.m_Instant = BuildLine("OL_BUILD_NAVY", *work);
  tip.m_Instant += "\n" + OutlinerText("CANNONS") + ": " + CString(type.GetBaseCannons());
  tip.m_Instant += "\n" + OutlinerText("HULLSIZE") + ": " + CString(type.GetHullSize());
  tip.m_Instant += "\n" + OutlinerText("SAILSPEED") + ": " + CString(type.GetSailSpeed());
  return tip;
}

// ---- colonists

CColonyConstructionMember::CColonyConstructionMember(CProvince* province)
  : CConstructionRowBase(CString("outliner_buildcolony_entry"), province, KW_colony_construction)
{
  SetText("entry_text", province->GetName());
  ShowDays(Find());
}


// The figures come from the work's location, and the size and natives each fall back to the "none"
// text when the province has no such thing. Native size is kept in hundreds: a size of 4 is shown
// as 400.
CToolTip CColonyConstructionMember::GetTooltip(CGuiObject*) const
{
  CToolTip tip;
  CConstruction const* work = Find();
  if (work == nullptr || work->GetLocation() == nullptr)
    return tip;
  CProvince const& place = *work->GetLocation();
  // The player may have no country, in which case the chance is a default CFixedPoint instead of a
  // call through null.
  CCountry const* player = OutlinerPlayerCountry();
  CString const none = OutlinerText("OL_NONE");
  tip.m_Instant = OutlinerText(
      "OL_COLONISTS_DESC",
      {{"CHANCE", Percent(player != nullptr ? player->GetColonistChance(&place) : CFixedPoint())},
       {"NUM", place.HasSettlement() ? CString(place.GetCitySize(), 0) : none},
       {"NATIVES", place.HasNatives() ? CString(place.GetNativeSize() * CFixedPoint(100), 0) : none}});
  return tip;
}

// ---- buildings

CBuildingConstructionMember::CBuildingConstructionMember(CProvince* province)
  : CConstructionRowBase(CString("outliner_standard_entry"), province, KW_building_construction)
{
  // Without a known building the name field is not written at all, while ShowDays still fills in
  // the count.
  auto const* work = dynamic_cast<CBuildingConstruction const*>(Find());
  if (work != nullptr && work->GetBuilding() != nullptr)
    SetText("entry_text", work->GetBuilding()->GetName());
  ShowDays(work);
}


// The row itself is named after the building, so the tooltip adds the province, then the finishing
// date with the days in brackets. The days are counted anew here, not taken from m_nDays.
CToolTip CBuildingConstructionMember::GetTooltip(CGuiObject*) const
{
  CToolTip tip;
  CConstruction const* work = Find();
  if (work == nullptr)
    return tip;
  tip.m_Instant = m_pProvince->GetName() + "\n" + work->GetFinishedDate().GetQrvString() + "(" +
                  CString(DaysLeft(*work)) + " " + OutlinerText("DAYS") + ")";
  return tip;
}

// ---- missionaries

CMissionaryConstructionMember::CMissionaryConstructionMember(CProvince* province)
  : CConstructionRowBase(CString("outliner_standard_entry"), province, KW_missionary_construction)
{
  // The province name does not depend on the work, so it is set even if Find gives none.
  SetText("entry_text", province->GetName());
  ShowDays(Find());
}


// Only the work's presence is tested here; the chance is asked of the player's country for the
// work's location when the tooltip is requested, so it follows changes during the mission.
CToolTip CMissionaryConstructionMember::GetTooltip(CGuiObject*) const
{
  CToolTip tip;
  CConstruction const* work = Find();
  if (work == nullptr)
    return tip;
  CCountry const* player = OutlinerPlayerCountry();
  tip.m_Instant = OutlinerText(
      "OL_MISSION_DESC",
      {{"CHANCE", Percent(player != nullptr ? player->GetMissionaryChance(work->GetLocation()) : CFixedPoint())}});
  return tip;
}
