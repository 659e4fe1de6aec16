/*
 * Builds four table pages on the player's own forces and passes each one on to be shown. Two
 * shared builders do the work: one makes a row per army or fleet, the other a row per regiment or
 * ship, and a bool picks land or sea. A builder only describes the page; the rows are read from
 * the country when the page's fill function runs. The setup methods at the end look up the
 * player's country afresh on each call, and without a country the fill adds no rows.
 */
#include "game/screens/ledgermilitary.h"

#include <array>
#include <string>
#include <vector>

#include "game/country/country.h"
#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitlist.h"
#include "game/rules/continent.h"
#include "game/rules/subunitdefinition.h"
#include "game/screens/statisticsledger.h"
#include "game/state/gamestate.h"

namespace
{
// A row per unit of the kind: name, province, continent (each word capitalised; empty without),
// then the counts of the sub-unit types in that order.
SLedgerTableDefinition UnitsPage(CCountry* player, bool navies, std::vector<std::pair<char const*, std::pair<int, int>>> columns,
                                 std::vector<SubUnitType> types)
{
  SLedgerTableDefinition page;
  page.titleKey = navies ? "LEDGER_NATION_NAVIES" : "LEDGER_NATION_ARMIES";
  page.scope = CString(navies ? "National_navies" : "National_armies");
  // The three shared columns go in front, so the caller's columns start at index 3. They pair with
  // types by position alone: both lists need the same length and order, or counts land under the
  // wrong heading.
  columns.insert(columns.begin(),
                 {{"LEDGER_NAME", {0, 150}}, {"LEDGER_PROVINCE", {150, 300}}, {"LEDGER_REGION/CONTINENT", {300, 450}}});
  page.columns = ExtentColumns(columns);
  // The lambda holds types by value because the parameter is gone once UnitsPage returns. The
  // player is held as a bare pointer, so the country has to outlive the page definition.
  page.fill = [player, navies, types](CTableLedgerData& table) {
    if (player == nullptr)
      return;
    auto text = [](CString const& value) { return CTableLedgerItem::TextAndPicture(value, CString()); };
    for (CUnit const* unit : *player->GetUnits())
    {
      if (unit == nullptr || (navies ? unit->IsArmy() : unit->IsNavy()))
        continue;
      // Sub-units are tallied for the whole range of types, though only those in types are shown.
      // The range check keeps a type number outside the array from being used as an index. An army
      // of four infantry and two cavalry gives 4, 0, 2 in the army page's column order.
      std::array<int, SUBUNIT_TYPE_COUNT> counts{};
      for (CSubUnit const* sub : unit->GetSubUnits())
        if (sub != nullptr && sub->GetSubUnitType() != nullptr)
          if (int const type = sub->GetSubUnitType()->GetType(); type >= 0 && type < SUBUNIT_TYPE_COUNT)
            ++counts[static_cast<size_t>(type)];
      CProvince const* location = unit->GetLocation();
      CContinent const* continent = location != nullptr ? location->GetContinent() : nullptr;
      // A unit without a province or continent still gets an empty cell, so the counts after it
      // stay under their own columns.
      CString region = continent != nullptr ? continent->GetName() : CString();
      region.FirstToUpperInAllWords();
      CTableLedgerData::Row cells;
      cells.Add(text(unit->GetName()));
      cells.Add(text(location != nullptr ? location->GetName() : CString()));
      cells.Add(text(region));
      for (SubUnitType type : types)
        cells.Add(CTableLedgerItem::Integer(counts[static_cast<size_t>(type)]));
      // The id as key keeps two units of the same name on separate rows.
      table.AddDataByKey(CString(std::to_string(unit->GetID().GetNumber())), cells, true);
    }
  };
  return page;
}

// A row per regiment (page 16) or ship (page 17) of the player's units of the kind, keyed by its
// own id: name, the holding unit's name, home, type, then the type's values.
SLedgerTableDefinition SubUnitsPage(CCountry* player, bool ships)
{
  SLedgerTableDefinition page;
  page.titleKey = ships ? "LEDGER_SHIPS" : "LEDGER_ARMY_REGIMENTS";
  page.scope = CString(ships ? "ships" : "army_regiments");
  if (ships)
    page.columns = ExtentColumns({{"LEDGER_NAME", {0, 150}},
                                  {"LEDGER_UNIT", {150, 250}},
                                  {"LEDGER_HOME", {250, 350}},
                                  {"LEDGER_TYPE", {350, 450}},
                                  {"LEDGER_GUNS", {450, 515}},
                                  {"LEDGER_SPEED", {515, 580}},
                                  {"LEDGER_HULLSIZE", {580, 645}}});
  else
  {
    // The name column ends 5 short of the unit's; the seven values are icons 25 wide. The name
    // and home columns are wider than 145 and 70, which cut "1st Vardholm Regiment" and
    // "Vardholm".
    page.columns = ExtentColumns({{"LEDGER_NAME", {0, 205}},
                                  {"LEDGER_UNIT", {210, 290}},
                                  {"LEDGER_HOME", {290, 380}},
                                  {"LEDGER_TYPE", {380, 480}},
                                  {"ledger_o-shock", {480, 505}},
                                  {"ledger_d-shock", {505, 530}},
                                  {"ledger_o-fire", {530, 555}},
                                  {"ledger_d-fire", {555, 580}},
                                  {"ledger_o-morale", {580, 605}},
                                  {"ledger_d-morale", {605, 630}},
                                  {"ledger_manuever", {630, 655}}});
    // The first four columns carry text; from index 4 on, the key names an icon. A new text column
    // in front of them has to move this start.
    for (size_t i = 4; i < page.columns.size(); ++i)
      page.columns[i].picture = true;
  }
  page.fill = [player, ships](CTableLedgerData& table) {
    if (player == nullptr)
      return;
    auto text = [](CString const& value) { return CTableLedgerItem::TextAndPicture(value, CString()); };
    for (CUnit const* unit : *player->GetUnits())
    {
      if (unit == nullptr || (ships ? unit->IsArmy() : unit->IsNavy()))
        continue;
      for (CSubUnit const* sub : unit->GetSubUnits())
      {
        // One test covers a missing sub-unit and one without a definition; either is skipped, as
        // the type's name and values could not be read.
        CSubUnitDefinition const* type = sub != nullptr ? sub->GetSubUnitType() : nullptr;
        if (type == nullptr)
          continue;
        CTableLedgerData::Row cells;
        cells.Add(text(sub->GetName()));
        cells.Add(text(unit->GetName()));
        cells.Add(text(sub->GetHome() != nullptr ? sub->GetHome()->GetName() : CString()));
        cells.Add(text(type->GetName()));
        // The order here has to follow the columns set above: three values for a ship, seven for a
        // regiment, with the offensive value of each pair first.
        std::vector<int> const values =
            ships ? std::vector<int>{type->GetBaseCannons(), type->GetSailSpeed(), type->GetHullSize()}
                  : std::vector<int>{type->GetOffensiveShock(), type->GetDefensiveShock(), type->GetOffensiveFire(),
                                     type->GetDefensiveFire(),  type->GetOffensiveMorale(), type->GetDefensiveMorale(),
                                     type->GetManeuver()};
        for (int value : values)
          cells.Add(CTableLedgerItem::Integer(value));
        table.AddDataByKey(CString(std::to_string(sub->GetID().GetNumber())), cells, true);
      }
    }
  };
  return page;
}

// Null when the player's tag stands for no country; the pages then keep their title and columns
// but get no rows.
CCountry* Player()
{
  CCountryTag const& tag = CCurrentGameState::AccessInstance().GetPlayer();
  return tag.IsCountry() ? tag.GetCountry() : nullptr;
}
}  // namespace

SLedgerTableDefinition PlayerArmiesPage(CCountry* player)
{
  // Infantry, artillery, cavalry: the artillery before the cavalry.
  return UnitsPage(player, false, {{"LEDGER_INF", {450, 500}}, {"LEDGER_ART", {500, 550}}, {"LEDGER_CAV", {550, 650}}},
                   {SUBUNIT_INFANTRY, SUBUNIT_ARTILLERY, SUBUNIT_CAVALRY});
}

// The four counts follow the column order: big ships, light ships, galleys, transports. The last
// column ends at 650, as on the army page.
SLedgerTableDefinition PlayerNaviesPage(CCountry* player)
{
  return UnitsPage(player, true,
                   {{"LEDGER_BIG", {450, 500}}, {"LEDGER_LIGHT", {500, 550}}, {"LEDGER_CAL", {550, 600}}, {"LEDGER_TRA", {600, 650}}},
                   {SUBUNIT_BIG_SHIP, SUBUNIT_LIGHT_SHIP, SUBUNIT_GALLEY, SUBUNIT_TRANSPORT});
}

SLedgerTableDefinition PlayerRegimentsPage(CCountry* player) { return SubUnitsPage(player, false); }
SLedgerTableDefinition PlayerShipsPage(CCountry* player) { return SubUnitsPage(player, true); }

void CStatisticsLedger::SetupArmyRegiments() { BuildTablePage(PlayerRegimentsPage(Player())); }
void CStatisticsLedger::SetupShips() { BuildTablePage(PlayerShipsPage(Player())); }
void CStatisticsLedger::SetupArmies() { BuildTablePage(PlayerArmiesPage(Player())); }
void CStatisticsLedger::SetupNavies() { BuildTablePage(PlayerNaviesPage(Player())); }
