// The buildings page's tooltips: whether the building of a button can be had in the province
// and, if not, the first reason why.
#include <cstdio>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/icon.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/rules/building.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/screens/buildingsview.h"
#include "game/screens/confirmbuilding.h"
#include "game/state/gamestate.h"

namespace
{
STextFormatCondition Condition()
{
  return CSettings::AccessInstance()->GetTextFormatCondition();
}

// The text behind a localisation key, still unformatted, so that Filled can set a variable in it
// before it becomes a string.
CText TextOf(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key));
}

CString Localised(char const* key)
{
  return TextOf(key).GetString(Condition());
}

// Sets the one variable called name in the key's text, then formats it; the value has to be set
// before GetString, which produces the final string.
CString Filled(char const* key, char const* name, CString const& value)
{
  CText text = TextOf(key);
  text.Set(CString(name), value);
  return text.GetString(Condition());
}

// A tag that names no country gives null, so callers test one pointer instead of the tag.
CCountry* CountryOf(CCountryTag const& tag)
{
  return tag.IsCountry() ? tag.GetCountry() : nullptr;
}

// The first technology level that makes the building available, table by table; a level
// without an id ends the search in its table.
void FirstLevel(CBuilding const* building, int& id, CString& table)
{
  // The results are reset before anything can return, so a failed search leaves -1 and an empty
  // table name.
  id = -1;
  table = CString();
  if (!CTechnologyDataBase::HasInstance())
    return;
  CTechnologyDataBase const& technologies = *CTechnologyDataBase::AccessInstance();
  for (int t = 0; t < technologies.GetNumberOfTechnologies(); ++t)
  {
    CTechnologyTable const* levels = technologies.GetTable(t);
    if (levels == nullptr)
      continue;
    for (int l = 0; l < levels->GetNumberOfLevels(); ++l)
    {
      CTechnology const* level = levels->GetTech(l);
      if (level == nullptr || level->GetId() == -1)
        break;
      if (level->IsBuildingAvailable(building))
      {
        id = level->GetId();
        table = levels->GetName();
        return;
      }
    }
  }
}
} // namespace

// Finds the button or overlay under the mouse, gathers every fact about its building, then takes
// the first branch that applies. The order of the branches is therefore the priority of the
// reasons: a building already standing is reported as such even when its technology is also
// unknown. A widget of no interest, or a missing building, province or player, gives an empty
// tooltip.
CToolTip CBuildBuildingsView::GetToolTip(CGuiObject* widget)
{
  CToolTip tip;
  if (widget == nullptr)
    return tip;
  CString const name = widget->GetName();
  if (name == CString("Back_Button"))
  {
    tip.m_Instant = Localised("BACK_TO_MAIN");
    return tip;
  }
  if (name != CString("build_building_button") && name != CString("building_overlay"))
    return tip;
  // A button and its overlay share one index, which is also the position BuildingAt expects. The
  // overlay list may be shorter than the button list, hence its own bound. With 12 buttons and no
  // match n ends at 12, and the building stays null.
  size_t n = 0;
  while (n < m_Buttons.size() && static_cast<CGuiObject*>(m_Buttons[n]) != widget &&
         (n >= m_Overlays.size() || static_cast<CGuiObject*>(m_Overlays[n]) != widget))
    ++n;
  CBuilding* building = n < m_Buttons.size() ? BuildingAt(n) : nullptr;
  CProvince const* province = m_pProvince;
  // The player decides what is allowed and known; the owner's cost and treasury decide below
  // whether the building counts as affordable.
  CCountry* player = CountryOf(CCurrentGameState::AccessInstance().GetPlayer());
  CCountry* owner = province != nullptr ? CountryOf(province->GetOwner()) : nullptr;
  if (building == nullptr || province == nullptr || player == nullptr)
    return tip;

  CString const heading = building->GetName() + CString("\n");
  CString const description = building->GetFullDescription();
  CString const cost = ConfirmBuildingTexts::CostMonths(*player, building);
  bool const allowed = player->IsBuildingAllowed(building, province);
  // Without an owner both amounts are the same default value, so the strict comparison below fails
  // and the affordable branch is not taken.
  CFixedPoint const ownerCost = owner != nullptr ? owner->GetBuildCost(building) : CFixedPoint();
  CFixedPoint const treasury = owner != nullptr ? owner->GetTreasury() : CFixedPoint();
  CTechnologyStatus const* technology = player->GetTechnologyStatus();
  // The first blocker in the building's list that stands in the province; the null test keeps
  // later ones from replacing it.
  CBuilding const* blocker = nullptr;
  for (CBuilding const* other : building->GetBlockers())
    if (blocker == nullptr && province->HasBuilding(other))
      blocker = other;
  // Likewise the first prerequisite the province lacks, so the tooltip names one building even
  // when several are missing.
  CBuilding const* missing = nullptr;
  for (CBuilding const* needed : building->GetPreRequisites())
    if (missing == nullptr && !province->HasBuilding(needed))
      missing = needed;

  // The comparison is strict: a cost of 50 against a treasury of 50 falls through to the price
  // text, while 50.01 in the treasury shows the normal cost line.
  if (allowed && ownerCost < treasury)
  {
    tip.m_Instant = heading + cost;
    tip.m_Delayed = description;
  }
  else if (allowed)
  {
    char price[64];
    std::snprintf(price, sizeof price, "%.2f", static_cast<double>(player->GetBuildCost(building).Get()));
    tip.m_Instant = heading + Filled("BUILDPRICE", "PRICE", CString(price));
    tip.m_Delayed = description;
  }
  else if (province->HasBuilding(building))
  {
    tip.m_Instant = heading + Localised("ALLREADYTHERE");
    tip.m_Delayed = description;
  }
  else if (province->HasNonMilitaryConstruction())
  {
    tip.m_Instant = heading + Localised("ONGOINGBUILD");
    tip.m_Delayed = description + CString("\n") + cost;
    CQRVDate const today = CCurrentGameState::AccessInstance().GetDate();
    // Adds the finishing date of the first civil construction that ends after today. One that ends
    // today gets no date line, and the break keeps it to a single date.
    for (CConstruction const* construction : province->GetConstructions())
      if (construction != nullptr && !construction->IsMilitary() && today < construction->GetFinishedDate())
      {
        tip.m_Delayed += CString("\n") + Filled("FINISHED_ON", "DATE", construction->GetFinishedDate().GetLongQRVString());
        break;
      }
  }
  else if (technology == nullptr || !technology->IsBuildingAvailable(building))
  {
    // The technology status only says that the building is unknown, so the level and table to name
    // are searched for in the database.
    int id = -1;
    CString table;
    FirstLevel(building, id, table);
    CText text = TextOf("NOTECH");
    text.Set(CString("LVL"), CString(id));
    text.Set(CString("TABLE"), table);
    tip.m_Instant = heading + text.GetString(Condition());
    tip.m_Delayed = description + CString("\n") + cost;
  }
  else if (blocker != nullptr)
  {
    tip.m_Instant = heading + Localised("ISBLOCKED") + CString(" ") + blocker->GetName();
    tip.m_Delayed = description;
  }
  else if (missing != nullptr)
  {
    tip.m_Instant = heading + Localised("REQ") + CString(" ") + missing->GetName();
    tip.m_Delayed = description + CString("\n") + cost;
  }
  else if (building->IsOnlyInCapital() && province->GetID() != player->GetCapital())
    tip.m_Instant = Filled("NOT_IN_CAPITAL", "BUILDING", building->GetName());
  else if (province->HasPort() || !building->IsOnlyInPort())
  {
    // The last resort: the building is not allowed, yet none of the reasons tested above explains
    // it, and the port is not the obstacle either.
    tip.m_Instant = heading + Localised("NOTBUILD");
    tip.m_Delayed = description;
  }
  else
    tip.m_Instant = Filled("NOT_IN_PORT", "BUILDING", building->GetName());
  return tip;
}
