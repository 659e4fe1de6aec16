#include "game/screens/ledgernational.h"

#include <cstdlib>
#include <sstream>

#include "game/country/country.h"
#include "game/country/countryhistory.h"
#include "game/country/monarch.h"
#include "game/map/province.h"
#include "game/rules/culture.h"
#include "game/rules/religion.h"
#include "game/rules/tradegoods.h"
#include "game/screens/statisticsledger.h"
#include "game/state/gamestate.h"
#include "game/state/qrvdate.h"

namespace
{
CTableLedgerItem Text(CString const& text) { return CTableLedgerItem::TextAndPicture(text, CString()); }

CCountry* PlayerCountry()
{
  CCountryTag const& player = CCurrentGameState::AccessInstance().GetPlayer();
  return player.IsCountry() ? player.GetCountry() : nullptr;
}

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
      cells.Add(CTableLedgerItem::Float(province->GetProductionIncome().Get() + province->GetManufactoryIncome().Get(),
                                        false, true));
      cells.Add(CTableLedgerItem::Integer(LedgerMen(province->GetCurrentManpowerIncome().Get())));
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
