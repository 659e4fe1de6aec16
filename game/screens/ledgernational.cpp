/*
 * Builds three table pages on one country: its provinces with their yields, its rulers past and
 * present, and its colonies. Each page function returns a definition with columns and a fill
 * function, and the setup methods pass it on for the player's country. The fill functions read the
 * game state when they run, and a null country leaves the table without rows. Cells are added in
 * column order, since nothing else ties a value to its heading.
 */
#include "game/screens/ledgernational.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "game/country/country.h"
#include "game/country/countryhistory.h"
#include "game/country/monarch.h"
#include "game/map/province.h"
#include "game/map/provincemodifier.h"
#include "game/rules/defines.h"
#include "game/rules/culture.h"
#include "game/rules/religion.h"
#include "game/rules/tradegoods.h"
#include "game/screens/statisticsledger.h"
#include "game/state/gamestate.h"
#include "game/state/qrvdate.h"

namespace
{
CTableLedgerItem Text(CString const& text) { return CTableLedgerItem::TextAndPicture(text, CString()); }

// Null when the player's tag is no country, which the fill functions check for first.
CCountry* PlayerCountry()
{
  CCountryTag const& player = CCurrentGameState::AccessInstance().GetPlayer();
  return player.IsCountry() ? player.GetCountry() : nullptr;
}

// One row format serves previous and reigning rulers alike. The dates are written year first
// because the page sorts its start column as text: with years of equal length, 1453 then comes
// before 1492 whatever the day and month.
void AddRuler(CTableLedgerData& table, CMonarch const& ruler, CQRVDate const& from, CString const& until)
{
  CTableLedgerData::Row cells;
  cells.Add(Text(ruler.GetName()));
  cells.Add(CTableLedgerItem::Integer(ruler.GetAdministrativeSkill()));
  cells.Add(CTableLedgerItem::Integer(ruler.GetDiplomaticSkill()));
  cells.Add(CTableLedgerItem::Integer(ruler.GetMilitarySkill()));
  cells.Add(Text(from.GetLongQRVStringYearFirst()));
  cells.Add(Text(until));
  table.AddDataByKey(ruler.GetName(), cells, true);
}
}  // namespace

int LedgerMen(float thousands)
{
  // Going through text rounds where a cast would cut. A product of 1000.9999 is written as 1001
  // and read back as 1001, while a cast would give 1000. A real fraction is still dropped, as atoi
  // stops at the point: 1.2345 gives 1234.5 and so 1234.
  std::ostringstream text;
  text << thousands * 1000.0f;
  return std::atoi(text.str().c_str());
}

SLedgerTableDefinition CountryOverviewPage(CCountry* country)
{
  SLedgerTableDefinition page;
  page.titleKey = "LEDGER_COUNTRY_OVERVIEW";
  page.columns = ExtentColumns({{"LEDGER_PROVINCE", {0, 125}},
                                {"LEDGER_TAX", {125, 175}},
                                {"LEDGER_PRODUCTION", {175, 250}},
                                {"LEDGER_MANPOWER", {250, 325}},
                                {"LEDGER_CULTURE", {325, 425}},
                                {"LEDGER_RELIGION", {425, 525}},
                                {"LEDGER_GOODS", {525, 605}},
                                {"LEDGER_FORT", {605, 635}}});
  // No header reads "Name": the first column, the province's name, orders the rows.
  page.defaultSortColumn = 0;
  page.wider = 30;
  page.fill = [country](CTableLedgerData& table) {
    if (country == nullptr)
      return;
    CGameState& state = CCurrentGameState::AccessInstance();
    for (int id : country->GetOwnedProvinces())
    {
      CProvince* province = state.GetProvince(id);
      if (province == nullptr)
        continue;
      CTableLedgerData::Row cells;
      cells.Add(Text(province->GetName()));
      cells.Add(CTableLedgerItem::Float(province->GetCurrentTaxIncome().Get(), false, true));
      // Two incomes share this column: 1.5 from production and 0.25 from manufactories go in as
      // one value of 1.75.
      cells.Add(CTableLedgerItem::Float(province->GetProductionIncome().Get() + province->GetManufactoryIncome().Get(),
                                        false, true));
      cells.Add(CTableLedgerItem::Integer(LedgerMen(province->GetCurrentManpowerIncome().Get())));
      // Culture, religion and trade good may each be missing; an empty text holds the place so
      // that the fort level stays in the last column.
      cells.Add(Text(province->GetCulture() != nullptr ? province->GetCulture()->GetName() : CString()));
      cells.Add(Text(province->GetReligion() != nullptr ? province->GetReligion()->GetName() : CString()));
      cells.Add(Text(province->GetTradeGoods() != nullptr ? province->GetTradeGoods()->GetName() : CString()));
      cells.Add(CTableLedgerItem::Integer(province->GetFortLevel()));
      table.AddDataByKey(CString(id), cells, true);
    }
  };
  return page;
}

SLedgerTableDefinition PreviousRulersPage(CCountry* country)
{
  SLedgerTableDefinition page;
  page.titleKey = "LEDGER_PREVIOUS_RULERS";
  page.columns = ExtentColumns({{"LEDGER_NAME", {0, 150}},
                                {"LEDGER_ADM", {150, 190}},
                                {"LEDGER_DIP", {190, 230}},
                                {"LEDGER_MIL", {230, 270}},
                                {"LEDGER_FROM", {270, 400}},
                                {"LEDGER_UNTIL", {400, 530}}});
  // Columns count from 0, so 4 is the start of the reign.
  page.defaultSortColumn = 4;
  page.fill = [country](CTableLedgerData& table) {
    if (country == nullptr)
      return;
    CHistoryEntry* history = country->GetHistory();
    CMonarch* reigning = country->GetCurrentMonarch();
    CArray<CMonarch*>& previous = country->GetPreviousMonarchs();
    // Each reign ends on the day the next began; the reigning ruler's has no end.
    for (int i = 0; i < previous.GetSize(); ++i)
    {
      if (previous[i] == nullptr)
        continue;
      // The successor is the next list entry, or the reigning ruler for the last one. With two
      // rulers in the list, the first ends at the second's start and the second at the reigning
      // ruler's. Where the successor is null, as after the last entry in a country without a
      // ruler, the end stays empty.
      CMonarch const* next = i + 1 < previous.GetSize() ? previous[i + 1] : reigning;
      CString const until = next != nullptr ? country->FindInauguration(next, history).GetLongQRVStringYearFirst() : CString();
      AddRuler(table, *previous[i], country->FindInauguration(previous[i], history), until);
    }
    if (reigning != nullptr)
      AddRuler(table, *reigning, country->FindInauguration(reigning, history), CString());
  };
  return page;
}

void CStatisticsLedger::SetupCountryOverView() { BuildTablePage(CountryOverviewPage(PlayerCountry())); }

void CStatisticsLedger::SetupPreviousRulers() { BuildTablePage(PreviousRulersPage(PlayerCountry())); }

SLedgerTableDefinition ColoniesPage(CCountry* country)
{
  SLedgerTableDefinition page;
  page.titleKey = "LEDGER_COLONIES";
  page.scope = CString("Nation_Statistics");
  page.columns = ExtentColumns({{"LEDGER_PROVINCE", {0, 100}},
                                {"LEDGER_POPULATION", {100, 175}},
                                {"LEDGER_POPULATION_INCREMENTS", {175, 250}},
                                {"LEDGER_COST", {250, 350}},
                                {"LEDGER_CHANCE", {350, 425}},
                                {"LEDGER_DAYS", {425, 475}},
                                {"LEDGER_NATIVE_SIZE", {475, 550}},
                                {"LEDGER_FEROCITY", {550, 625}}});
  page.fill = [country](CTableLedgerData& table) {
    if (country == nullptr)
      return;
    CGameState& state = CCurrentGameState::AccessInstance();
    CDefines const* defines = CDefines::AccessInstance();
    // Without the defines the base counts as 0 and the growth column shows the province's modifier
    // alone.
    float const base = defines != nullptr ? defines->GetValue(COUNTRY_CITY_BASE_GROWTH).Get() : 0.0f;
    for (int id : country->GetOwnedProvinces())
    {
      CProvince const* province = state.GetProvince(id);
      // The name is the row's key here, so a colony without one is left out.
      if (province == nullptr || !province->IsColony() || province->GetName().IsEmpty())
        continue;
      float const growth = base + province->GetModifier().GetValue(MT_population_growth).Get();
      // 32 characters hold the growth at ordinary sizes, and snprintf cuts a longer text instead
      // of writing past the array. A base of 1 with a modifier of 0.5 reads 1.50.
      char text[32];
      std::snprintf(text, sizeof text, "%.2f", static_cast<double>(growth));
      CTableLedgerData::Row cells;
      cells.Add(CTableLedgerItem::TextAndPicture(province->GetName(), CString()));
      // Settlers are shown as whole people, so the fraction is dropped: 412.7 becomes 412.
      cells.Add(CTableLedgerItem::Integer(province->GetCitySize().GetTruncated()));
      // The growth as a text: it sorts as one.
      cells.Add(CTableLedgerItem::TextAndPicture(CString(text), CString()));
      cells.Add(CTableLedgerItem::Float(country->GetColonistCost(province).Get(), false, true));
      cells.Add(CTableLedgerItem::Float(country->GetColonistChance(province).Get(), true, false));
      cells.Add(CTableLedgerItem::Float(CFixedPoint(country->GetColonistTime(province)).Get(), false, false));
      cells.Add(CTableLedgerItem::Float(province->GetNativeSize().Get(), false, false));
      cells.Add(CTableLedgerItem::Integer(province->GetNativeFerocity()));
      table.AddDataByKey(province->GetName(), cells, true);
    }
  };
  return page;
}

void CStatisticsLedger::SetupColony() { BuildTablePage(ColoniesPage(PlayerCountry())); }
