#include "game/screens/ledgercomparison.h"

#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/map/province.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/screens/statisticsledger.h"
#include "game/state/gamestate.h"

std::vector<CCountry*> LedgerKnownCountries(CCountryTag const& player)
{
  std::vector<CCountry*> known;
  CGameState& state = CCurrentGameState::AccessInstance();
  for (int i = 0; i < state.GetMaxNumberOfCountries(); ++i)
  {
    CCountry* country = state.GetCountryAt(i);
    if (country == nullptr || country->GetOwnedProvinces().IsEmpty() || country->GetName().IsEmpty())
      continue;
    CProvince const* capital = country->GetCapitalLocation();
    if (capital != nullptr && capital->IsDiscovered(player))
      known.push_back(country);
  }
  return known;
}

namespace
{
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
  page.columns = ExtentColumns({{"LEDGER_COUNTRY", {0, 150}},
                                {"LEDGER_PRESTIGE", {150, 225}},
                                {"LEDGER_STABILITY", {225, 300}},
                                {"LEDGER_INFLATION", {300, 375}},
                                {"LEDGER_INCOME", {375, 450}},
                                {"LEDGER_TE", {450, 525}},
                                {"LEDGER_PE", {525, 600}}});
  page.fill = [player](CTableLedgerData& table) {
    for (CCountry* country : LedgerKnownCountries(player))
    {
      CTableLedgerData::Row cells;
      cells.Add(Shield(*country));
      cells.Add(CTableLedgerItem::Float(country->GetPrestige().Get(), true, false));
      cells.Add(CTableLedgerItem::Float(country->GetStability().Get(), false, false));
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
  int const width = tables.empty() ? 0 : 450 / static_cast<int>(tables.size());
  for (size_t k = 0; k < tables.size(); ++k)
  {
    int const left = 150 + static_cast<int>(k) * width, right = left + width;
    SLedgerColumn column;
    // The table's short name stands as written: it is no localisation key.
    column.header = tables[k]->GetShortName();
    column.literal = true;
    column.headerRect = CVector4<int>(left, 0, right, 30);
    column.cellRect = CVector4<int>(left, 30, right, 60);
    page.columns.push_back(column);
  }
  page.fill = [player, tables](CTableLedgerData& table) {
    for (CCountry* country : LedgerKnownCountries(player))
    {
      CTableLedgerData::Row cells;
      cells.Add(Shield(*country));
      CTechnologyStatus const* status = country->GetTechnologyStatus();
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
    for (int i = 0; i < state.GetMaxNumberOfCountries(); ++i)
    {
      CCountry* country = state.GetCountryAt(i);
      if (country == nullptr || country->GetOwnedProvinces().IsEmpty())
        continue;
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
        cells.Add(CTableLedgerItem::Integer(leader->GetSiege() + leader->GetManuever() + leader->GetShock() +
                                            leader->GetFire()));
        table.AddDataByKey(leader->GetName(), cells, true);
      }
    }
  };
  return page;
}

void CStatisticsLedger::SetupLeaders() { BuildTablePage(LeadersPage()); }

void CStatisticsLedger::SetupCountry()
{
  BuildTablePage(CountryComparisonPage(CCurrentGameState::AccessInstance().GetPlayer()));
}

void CStatisticsLedger::SetupCountryTechLevel()
{
  BuildTablePage(TechnologyComparisonPage(CCurrentGameState::AccessInstance().GetPlayer()));
}
