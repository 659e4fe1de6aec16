/*
 * Describes the ledger pages that set countries side by side: general figures, technology levels,
 * leaders, armies and navies. Each function returns a table definition whose fill function walks
 * the countries when it runs, and the Setup methods at the end pass these to BuildTablePage. The
 * general and technology pages list just the countries whose capital the player has discovered,
 * while the leaders and forces pages take any country that owns a province. Cells are matched to
 * columns by order alone, so columns and fill must be changed together.
 */
#include "game/screens/ledgercomparison.h"

#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/map/province.h"
#include "game/military/unitlist.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/screens/statisticsledger.h"
#include "game/state/gamestate.h"

// Lists the countries in state order. One without provinces, without a name or without a capital
// is left out, and so is one whose capital the player has not discovered. The pages that use this
// list key their rows by the country's name, so an empty name would make an empty key.
std::vector<CCountry*> LedgerKnownCountries(CCountryTag const& player)
{
  std::vector<CCountry*> known;
  CGameState& state = CCurrentGameState::AccessInstance();
  for (int i = 0; i < state.GetMaxNumberOfCountries(); ++i)
  {
    CCountry* country = state.GetCountryAt(i);
    if (country == nullptr || country->GetOwnedProvinces().IsEmpty() || country->GetName().IsEmpty())
      continue;
    // Knowing some other province of the country is not enough: the capital itself decides.
    CProvince const* capital = country->GetCapitalLocation();
    if (capital != nullptr && capital->IsDiscovered(player))
      known.push_back(country);
  }
  return known;
}

namespace
{
// The country cell carries the tag's index for the flag next to the name.
CTableLedgerItem Shield(CCountry const& country)
{
  return CTableLedgerItem::FlagWithText(country.GetTag().GetIndex(), country.GetName());
}
}  // namespace

SLedgerTableDefinition CountryComparisonPage(CCountryTag const& player)
{
  SLedgerTableDefinition page;
  page.titleKey = "Nation Statistics";
  page.scope = CString("Nation_Statistics");
  // The extents join without gaps from 0 to 600, and the fill below adds its seven cells in this
  // same order.
  page.columns = ExtentColumns({{"LEDGER_COUNTRY", {0, 150}},
                                {"LEDGER_PRESTIGE", {150, 225}},
                                {"LEDGER_STABILITY", {225, 300}},
                                {"LEDGER_INFLATION", {300, 375}},
                                {"LEDGER_INCOME", {375, 450}},
                                {"LEDGER_TE", {450, 525}},
                                {"LEDGER_PE", {525, 600}}});
  // The tag comes in by reference, but the function keeps its own copy, so it can run after the
  // caller's tag is gone. The list of known countries is made anew on each run and follows later
  // discoveries.
  page.fill = [player](CTableLedgerData& table) {
    for (CCountry* country : LedgerKnownCountries(player))
    {
      CTableLedgerData::Row cells;
      cells.Add(Shield(*country));
      cells.Add(CTableLedgerItem::Float(country->GetPrestige().Get(), true, false));
      cells.Add(CTableLedgerItem::Float(country->GetStability().Get(), false, false));
      // Inflation is held in percent, unlike prestige and the two efficiencies, which go in as
      // they are. An inflation of 5 becomes 0.05.
      cells.Add(CTableLedgerItem::Float(country->GetInflation().Get() / 100.0f, true, false));
      cells.Add(CTableLedgerItem::Float(country->GetEstimatedMonthlyIncome().Get(), false, true));
      cells.Add(CTableLedgerItem::Float(country->GetTradeEfficiency().Get(), true, false));
      cells.Add(CTableLedgerItem::Float(country->GetProductionEfficiency().Get(), true, false));
      table.AddDataByKey(country->GetName(), cells, true);
    }
  };
  return page;
}

SLedgerTableDefinition TechnologyComparisonPage(CCountryTag const& player)
{
  SLedgerTableDefinition page;
  page.titleKey = "LEDGER_NATION_TECHNOLOGY";
  page.scope = CString("national_technologies");
  // The columns are made by hand here because their number depends on the technology tables in the
  // database. Without a database or tables, the country column is the only one.
  SLedgerColumn name;
  name.header = CString("LEDGER_COUNTRY");
  name.headerRect = CVector4<int>(0, 0, 150, 30);
  name.cellRect = CVector4<int>(0, 30, 150, 60);
  page.columns.push_back(name);
  CTechnologyDataBase const* technologies = CTechnologyDataBase::AccessInstance();
  std::vector<CTechnologyTable*> tables;
  if (technologies != nullptr)
    for (CTechnologyTable* table : technologies->GetTables())
      tables.push_back(table);
  // The tables share the 450 pixels right of the country column, and the test for none avoids a
  // division by zero. Five tables get 90 pixels each and end at 600; four get 112, since the
  // division rounds down, and end at 598.
  int const width = tables.empty() ? 0 : 450 / static_cast<int>(tables.size());
  for (size_t k = 0; k < tables.size(); ++k)
  {
    // With five tables, the column for k = 2 runs from 150 + 2 * 90 = 330 to 420.
    int const left = 150 + static_cast<int>(k) * width, right = left + width;
    SLedgerColumn column;
    // The table's short name stands as written: it is no localisation key.
    column.header = tables[k]->GetShortName();
    column.literal = true;
    column.headerRect = CVector4<int>(left, 0, right, 30);
    column.cellRect = CVector4<int>(left, 30, right, 60);
    page.columns.push_back(column);
  }
  // The same table list that made the columns is copied in, so the levels fall under the right
  // headers.
  page.fill = [player, tables](CTableLedgerData& table) {
    for (CCountry* country : LedgerKnownCountries(player))
    {
      CTableLedgerData::Row cells;
      cells.Add(Shield(*country));
      CTechnologyStatus const* status = country->GetTechnologyStatus();
      // A country without a technology status shows level 0 in each column instead of losing its
      // row.
      for (CTechnologyTable const* technology : tables)
        cells.Add(CTableLedgerItem::Integer(status != nullptr ? status->GetLevel(technology) : 0));
      table.AddDataByKey(country->GetName(), cells, true);
    }
  };
  return page;
}

SLedgerTableDefinition LeadersPage()
{
  SLedgerTableDefinition page;
  page.titleKey = "LEDGER_LEADER_TITLE";
  // The flag column starts 10 pixels after the type's.
  page.columns = ExtentColumns({{"LEDGER_NAME", {0, 150}},
                                {"LEDGER_CATEGORY", {150, 225}},
                                {"LEDGER_COUNTRY", {235, 335}},
                                {"LEDGER_FIRE", {335, 385}},
                                {"LEDGER_SHOCK", {385, 435}},
                                {"LEDGER_MANEUVER", {435, 505}},
                                {"LEDGER_SEIGE", {505, 555}},
                                {"LEDGER_OVERALL", {555, 605}}});
  page.fill = [](CTableLedgerData& table) {
    CGameState& state = CCurrentGameState::AccessInstance();
    auto text = [](CString const& value) { return CTableLedgerItem::TextAndPicture(value, CString()); };
    // Landed countries are taken whether or not the player has discovered them, unlike on the two
    // comparison pages above.
    for (int i = 0; i < state.GetMaxNumberOfCountries(); ++i)
    {
      CCountry* country = state.GetCountryAt(i);
      if (country == nullptr || country->GetOwnedProvinces().IsEmpty())
        continue;
      // One row per active leader, so a country can fill several rows or none. The rows are keyed
      // by the leader's name, not the country's.
      for (CLeader const* leader : country->GetActiveLeaders())
      {
        if (leader == nullptr)
          continue;
        CTableLedgerData::Row cells;
        cells.Add(text(leader->GetName()));
        cells.Add(text(leader->GetTypeName()));
        // The flag alone: it compares by the country's index.
        cells.Add(CTableLedgerItem::FlagWithText(country->GetTag().GetIndex(), CString()));
        // The skills as texts, which sort as texts.
        for (int skill : {leader->GetFire(), leader->GetShock(), leader->GetManuever(), leader->GetSiege()})
          cells.Add(text(CString(skill)));
        // The overall figure is the plain sum of the four skills: fire 3, shock 4, maneuver 2 and
        // siege 1 give 10. It goes in as a number, unlike the skills themselves.
        cells.Add(CTableLedgerItem::Integer(leader->GetSiege() + leader->GetManuever() + leader->GetShock() +
                                            leader->GetFire()));
        table.AddDataByKey(leader->GetName(), cells, true);
      }
    }
  };
  return page;
}

namespace
{
// A row per landed country in list order, keyed by its name, its name with its shield first.
SLedgerTableDefinition LandedForcesPage(char const* title, std::vector<std::pair<char const*, std::pair<int, int>>> columns,
                                        std::function<void(CTableLedgerData::Row&, CCountry&)> figures)
{
  SLedgerTableDefinition page;
  page.titleKey = title;
  // The country column is put in front here, so callers list just their own figures, starting at
  // 150. The vector was taken by value, so the caller's list is not touched.
  columns.insert(columns.begin(), {"LEDGER_COUNTRY", {0, 150}});
  page.columns = ExtentColumns(columns);
  // The callback is copied into the fill function and outlives this call. It must not refer to a
  // caller's locals.
  page.fill = [figures](CTableLedgerData& table) {
    CGameState& state = CCurrentGameState::AccessInstance();
    for (int i = 0; i < state.GetMaxNumberOfCountries(); ++i)
    {
      CCountry* country = state.GetCountryAt(i);
      if (country == nullptr || country->GetOwnedProvinces().IsEmpty())
        continue;
      CTableLedgerData::Row cells;
      cells.Add(Shield(*country));
      // The callback has to add one cell per column the caller listed, in the same order, after
      // the shield that is already in the row.
      figures(cells, *country);
      table.AddDataByKey(country->GetName(), cells, true);
    }
  };
  return page;
}
}  // namespace

SLedgerTableDefinition AllArmiesPage()
{
  return LandedForcesPage("LEDGER_ALLARMIES_TITLE",
                          {{"LEDGER_INFANTRY", {150, 250}},
                           {"LEDGER_CAVALRY", {250, 350}},
                           {"LEDGER_ARTILLERY", {350, 450}},
                           {"manpower", {450, 550}},
                           {"TOTAL", {550, 650}}},
                          [](CTableLedgerData::Row& cells, CCountry& country) {
                            CUnitList const& units = *country.GetUnits();
                            // Unit strength and manpower are counted in thousands, so a total of
                            // 2.5 is shown as 2500 men.
                            float const infantry = units.GetTotal(SUBUNIT_INFANTRY).Get() * 1000.0f;
                            float const cavalry = units.GetTotal(SUBUNIT_CAVALRY).Get() * 1000.0f;
                            float const artillery = units.GetTotal(SUBUNIT_ARTILLERY).Get() * 1000.0f;
                            // The order follows the headers: infantry, cavalry, artillery, then
                            // the country's maximum manpower.
                            for (float figure : {infantry, cavalry, artillery, country.GetMaxManpower().Get() * 1000.0f})
                              cells.Add(CTableLedgerItem::Float(figure, false, false));
                            // The manpower is no part of the forces' total.
                            float const total = (infantry + cavalry) + artillery;
                            cells.Add(CTableLedgerItem::Float(total, false, false));
                          });
}

SLedgerTableDefinition AllNaviesPage()
{
  return LandedForcesPage("LEDGER_ALLNAVIES_TITLE",
                          {{"LEDGER_BIG_SHIP", {150, 250}},
                           {"LEDGER_LIGHT_SHIP", {250, 350}},
                           {"LEDGER_GALLEY", {350, 450}},
                           {"LEDGER_TRANSPORT", {450, 550}},
                           {"TOTAL", {550, 650}}},
                          [](CTableLedgerData::Row& cells, CCountry& country) {
                            CUnitList const& units = *country.GetUnits();
                            int total = 0;
                            // The types stand in the order of the column headers. A type added
                            // here needs a column too, or the total moves out of its place.
                            for (SubUnitType type : {SUBUNIT_BIG_SHIP, SUBUNIT_LIGHT_SHIP, SUBUNIT_GALLEY, SUBUNIT_TRANSPORT})
                            {
                              // Ships are counted one by one, so there is no scaling by 1000 as
                              // for the armies. Counts of 3, 5, 0 and 2 give a total of 10.
                              int const count = units.GetCount(type);
                              cells.Add(CTableLedgerItem::Integer(count));
                              total += count;
                            }
                            cells.Add(CTableLedgerItem::Integer(total));
                          });
}

// The forces and leaders pages need no player, since they do not filter by discovery.
void CStatisticsLedger::SetupAllArmies() { BuildTablePage(AllArmiesPage()); }
void CStatisticsLedger::SetupAllNavies() { BuildTablePage(AllNaviesPage()); }

void CStatisticsLedger::SetupLeaders() { BuildTablePage(LeadersPage()); }

void CStatisticsLedger::SetupCountry()
{
  // The player's tag is read on each setup, so the page follows a change of the country played.
  BuildTablePage(CountryComparisonPage(CCurrentGameState::AccessInstance().GetPlayer()));
}

void CStatisticsLedger::SetupCountryTechLevel()
{
  BuildTablePage(TechnologyComparisonPage(CCurrentGameState::AccessInstance().GetPlayer()));
}
