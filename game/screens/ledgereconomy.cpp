/*
 * Turns the player's budget book, loans, centres of trade and the goods database into table
 * definitions: a title key, a column layout and a filler lambda. The ledger's setup members look
 * up the current player where a page needs one, make the definition and hand it to BuildTablePage.
 * Figures are read inside the fillers, not when the definition is made, so a filler tests for
 * itself whether its book, player or database exists and otherwise leaves the table without rows.
 * Income and cost share one filling routine and differ in the key function, the total and the
 * getters passed in.
 */
#include "game/screens/ledgereconomy.h"

#include <map>
#include <string>

#include "game/country/country.h"
#include "game/country/centeroftrade.h"
#include "game/country/ledger.h"
#include "game/country/loan.h"
#include "game/country/trademanagement.h"
#include "game/map/province.h"
#include "game/rules/defines.h"
#include "game/rules/tradegoods.h"
#include "game/screens/statisticsledger.h"
#include "game/state/gamestate.h"

namespace
{
// The running sums of one row. Types that share a key add into the same entry, and the sums stay
// whole thousandths until the cells are made, so adding up loses nothing to rounding.
struct SAmounts
{
  CString text;
  int64_t lastYear = 0, thisYear = 0;  // raw thousandths
};

// Raw 12500 gives 12.5. The division is done in double and narrowed last, as a float holds every
// whole number only up to 16777216, which would be 16777.216 ducats.
float Ducats(int64_t raw) { return static_cast<float>(static_cast<double>(raw) / 1000.0); }

// One row per key, in the order the types first name it.
template <class Figures>
void FillBudget(CTableLedgerData& table, int types, char const* (*key)(int), CFixedPoint total, Figures figures)
{
  // The map gathers types of equal key and is walked in ascending order of the key text, so that
  // is the order in which the rows reach the table.
  std::map<std::string, SAmounts> rows;
  for (int type = 0; type < types; ++type)
  {
    // The first use of a key makes an entry of zeros; later types find it and add on. Two types on
    // one key with 3000 and 1500 raw this year end at 4500, written as 4.5. The key must not be
    // null, as a std::string is built from it.
    SAmounts& row = rows[key(type)];
    row.text = LedgerText(key(type));
    auto const [last, current] = figures(type);
    row.lastYear += last.GetRaw();
    row.thisYear += current.GetRaw();
  }
  // The share sets raw against raw, so the scale cancels out: 2500 of a total of 10000 gives 0.25.
  // The total has to be this year's, since only thisYear is divided by it.
  for (auto const& [name, row] : rows)
  {
    // No share of a total that is not above 0.
    double const share = total > CFixedPoint(0) ? static_cast<double>(row.thisYear) / total.GetRaw() : 0.0;
    CTableLedgerData::Row cells;
    cells.Add(CTableLedgerItem::TextAndPicture(row.text, CString()));
    cells.Add(CTableLedgerItem::Float(Ducats(row.lastYear), false, true));
    cells.Add(CTableLedgerItem::Float(Ducats(row.thisYear), false, true));
    cells.Add(CTableLedgerItem::Float(static_cast<float>(share), true, false));
    // Keyed by the localisation key and not by the text shown, so two categories whose texts
    // happen to be alike still have different keys.
    table.AddDataByKey(CString(name.c_str()), cells, true);
  }
}

// Four columns side by side, 450 wide in all, each beginning where the one before ends. Their
// order has to match the order in which FillBudget adds its cells.
std::vector<SLedgerColumn> BudgetColumns()
{
  auto column = [](char const* key, int left, int right) {
    SLedgerColumn c;
    c.header = CString(key);
    c.headerRect = CVector4<int>(left, 0, right, 30);
    // The first column is told by its left edge of 0 and has its cell from 30 to 60; the others
    // have theirs from 60 to 90.
    c.cellRect = left == 0 ? CVector4<int>(left, 30, right, 60) : CVector4<int>(left, 60, right, 90);
    return c;
  };
  return {column("LEDGER_CATEGORY", 0, 150), column("LEDGER_LAST_YEAR", 150, 250),
          column("LEDGER_THIS_YEAR", 250, 350), column("LEDGER_PRECENT_OF_TOTAL", 350, 450)};
}

// Null when the player's tag stands for no country. The overview pages accept that: they keep
// title and columns and get no rows.
CLedger const* PlayerBook()
{
  CCountryTag const& player = CCurrentGameState::AccessInstance().GetPlayer();
  CCountry* country = player.IsCountry() ? player.GetCountry() : nullptr;
  return country != nullptr ? &country->GetLedger() : nullptr;
}
}  // namespace

SLedgerTableDefinition IncomeOverviewPage(CLedger const* book)
{
  SLedgerTableDefinition page;
  page.titleKey = "LEDGER_INCOME_OVERVIEW";
  page.columns = BudgetColumns();
  // The lambda keeps the bare pointer, so the book has to live until the table has run the filler.
  page.fill = [book](CTableLedgerData& table) {
    if (book == nullptr)
      return;
    // The key function and the getters are called for each number from 0 to INCOME_TYPE_COUNT - 1,
    // so the values of IncomeType have to run from 0 without gaps.
    FillBudget(table, INCOME_TYPE_COUNT, &CLedger::GetIncomeKey, book->GetTotalIncome(), [book](int type) {
      IncomeType const t = static_cast<IncomeType>(type);
      return std::pair{book->GetLastYearsIncome(t), book->GetIncome(t)};
    });
  };
  return page;
}

SLedgerTableDefinition CostOverviewPage(CLedger const* book)
{
  SLedgerTableDefinition page;
  page.titleKey = "LEDGER_COST_OVERVIEW";
  page.columns = BudgetColumns();
  page.fill = [book](CTableLedgerData& table) {
    if (book == nullptr)
      return;
    // Measured against the expense total, so a share here is a part of this year's spending and
    // not of the income.
    FillBudget(table, EXPENSE_TYPE_COUNT, &CLedger::GetExpenseKey, book->GetTotalExpense(), [book](int type) {
      ExpenseType const t = static_cast<ExpenseType>(type);
      return std::pair{book->GetLastYearsExpense(t), book->GetExpense(t)};
    });
  };
  return page;
}

void CStatisticsLedger::SetupIncomeOverView() { BuildTablePage(IncomeOverviewPage(PlayerBook())); }

void CStatisticsLedger::SetupCostOverView() { BuildTablePage(CostOverviewPage(PlayerBook())); }

// A loan is found with its borrower. The player's own loans are therefore read directly, while
// those he granted have to be searched for country by country; both runs build their cells with
// the same lambda.
SLedgerTableDefinition LoansPage(CCountryTag const& playerTag)
{
  SLedgerTableDefinition page;
  page.titleKey = "LEDGER_LOANS";
  page.columns = ExtentColumns({{"LEDGER_LENDER", {0, 150}},
                                {"LEDGER_BORROWER", {150, 300}},
                                {"LEDGER_EXPIRY_DATE", {300, 400}},
                                {"LEDGER_AMOUNT", {400, 470}},
                                {"LEDGER_INTREST", {470, 520}},
                                {"LEDGER_YEARLY_COST", {520, 600}}});
  // The tag is captured by value, as the filler may run after the reference handed in has gone.
  // The country is looked up anew on each run.
  page.fill = [playerTag](CTableLedgerData& table) {
    CCountry* player = playerTag.IsCountry() ? playerTag.GetCountry() : nullptr;
    if (player == nullptr)
      return;
    auto text = [](CString const& value) { return CTableLedgerItem::TextAndPicture(value, CString()); };
    auto row = [&](CString const& lender, CString const& borrower, CString const& due, CLoan const& loan) {
      CTableLedgerData::Row cells;
      cells.Add(text(lender));
      cells.Add(text(borrower));
      cells.Add(text(due));
      // A sum of 200 at an interest of 5 gives the cells 200, 0.05 and 200 * 5 / 100 = 10. The
      // interest is a percentage, and its own cell holds it as a fraction.
      cells.Add(CTableLedgerItem::Float(static_cast<float>(loan.GetAmount()), false, true));
      cells.Add(CTableLedgerItem::Float(static_cast<float>(loan.GetInterest()) / 100.0f, true, false));
      cells.Add(CTableLedgerItem::Float(static_cast<float>(loan.GetAmount()) * static_cast<float>(loan.GetInterest()) /
                                            100.0f,
                                        false, true));
      return cells;
    };
    // Owed: keyed by the loan's id; the date in its long form.
    for (CLoan const* loan : player->GetLoans())
      if (loan != nullptr)
        table.AddDataByKey(CString(std::to_string(loan->GetID().GetNumber())),
                           row(loan->GetLender().GetName(), player->GetName(), loan->GetExpiryDate().GetLongQRVString(),
                               *loan),
                           true);
    // Granted: every country's loans from the player, keyed by a counter and the lender's name.
    CGameState& state = CCurrentGameState::AccessInstance();
    // Goes up with each granted loan. For a player named France the keys are 0France, 1France and
    // so on; the name behind the number keeps them apart from the owed loans, whose keys are bare
    // numbers.
    int counter = 0;
    for (int i = 0; i < state.GetMaxNumberOfCountries(); ++i)
      if (CCountry* borrower = state.GetCountryAt(i))
        for (CLoan const* loan : borrower->GetLoans())
          if (loan != nullptr && loan->GetLender().GetIndex() == playerTag.GetIndex())
            table.AddDataByKey(CString(std::to_string(counter++) + player->GetName().GetStdString()),
                               row(player->GetName(), borrower->GetName(), loan->GetExpiryDate().GetQrvString(), *loan),
                               true);
  };
  return page;
}

SLedgerTableDefinition TradeGoodsPage()
{
  SLedgerTableDefinition page;
  page.titleKey = "LEDGER_TRADE_GOODS";
  page.columns = ExtentColumns({{"LEDGER_NAME", {0, 150}},
                                {"LEDGER_BASE_PRICE", {150, 300}},
                                {"LEDGER_SUPPLY", {300, 400}},
                                {"LEDGER_DEMAND", {400, 500}},
                                {"LEDGER_CURRENT_PRICE", {500, 600}}});
  page.fill = [](CTableLedgerData& table) {
    CTradeGoodsDataBase const* goods = CTradeGoodsDataBase::AccessInstance();
    if (goods == nullptr)
      return;
    // Index 0 is the null good.
    for (int i = 1; i < goods->GetSize(); ++i)
      if (CTradeGoods const* good = goods->GetTradeGoodsChecked(i))
      {
        CTableLedgerData::Row cells;
        cells.Add(CTableLedgerItem::TextAndPicture(good->GetName(), CString()));
        cells.Add(CTableLedgerItem::Float(good->GetBasePrice().Get(), false, true));
        // Supply and demand carry the same flags as the interest and chance cells on the other
        // pages, so they are fractions too; the two prices carry those of money.
        cells.Add(CTableLedgerItem::Float(good->GetSupply().Get(), true, false));
        cells.Add(CTableLedgerItem::Float(good->GetDemand().Get(), true, false));
        cells.Add(CTableLedgerItem::Float(good->GetCurrentPrice().Get(), false, true));
        table.AddDataByKey(good->GetName(), cells, true);
      }
  };
  return page;
}

// Gives a row to each centre the player may see. What concerns his own trade there comes from the
// merchant entry under his tag; without one, income, merchants and merchants on the way are 0,
// while cost and chance are still asked of the country.
SLedgerTableDefinition CentresOfTradePage(CCountryTag const& playerTag)
{
  SLedgerTableDefinition page;
  page.titleKey = "LEDGER_COT";
  page.scope = CString("CoT");
  // The two shield columns hold a map shield (64 pixels) and the money and chance columns their
  // widest figures ("¤12.5", "45%"), so the columns after the location are wider than 50 and 30.
  page.columns = ExtentColumns({{"LEDGER_LOCATION", {0, 150}},
                                {"LEDGER_OWNER", {150, 220}},
                                {"LEDGER_VALUE", {220, 290}},
                                {"LEDGER_OUR_INCOME", {290, 365}},
                                {"ledger_COT_autosend", {365, 400}},
                                {"ledger_COT_monopoly", {400, 470}},
                                {"ledger_COT_free_slot", {470, 505}},
                                {"ledger_COT_number_merchants", {505, 550}},
                                {"ledger_COT_placement_cost", {550, 610}},
                                {"ledger_COT_chance", {610, 655}},
                                {"ledger_COT_merchant_enroute", {655, 690}}});
  // Marks the columns from ledger_COT_autosend on, index 4 to 10, as pictures. A column put in
  // before them would shift this start.
  for (size_t i = 4; i < page.columns.size(); ++i)
    page.columns[i].picture = true;
  page.fill = [playerTag](CTableLedgerData& table) {
    CCountry* player = playerTag.IsCountry() ? playerTag.GetCountry() : nullptr;
    if (player == nullptr)
      return;
    CGameState& state = CCurrentGameState::AccessInstance();
    CDefines const* defines = CDefines::AccessInstance();
    int const places = defines != nullptr ? defines->GetValue(ECONOMY_MERCHANT_PLACES).GetTruncated() : 0;
    char const* const priorities[] = {"ledger_autosend_priorities_small_none", "ledger_autosend_priorities_small_low",
                                      "ledger_autosend_priorities_small_medium", "ledger_autosend_priorities_small_high"};
    for (CCenterOfTrade* centre : state.GetTradeManagement().GetCenters())
    {
      // The province is tested for null first because the tests for discovery and for a named
      // owner both read it.
      CProvince* location = centre != nullptr ? centre->GetLocation() : nullptr;
      if (location == nullptr || !location->IsDiscovered(playerTag) || location->GetOwner().GetName().IsEmpty())
        continue;
      // The first country of the list holding the monopoly.
      int holder = -1;
      // The search stops at the first hit through holder < 0. Without a holder, -1 goes on to the
      // flag cell in place of a country index.
      if (centre->HasAMonopoly())
        for (int i = 0; i < state.GetMaxNumberOfCountries() && holder < 0; ++i)
          if (CCountry* country = state.GetCountryAt(i); country != nullptr && centre->HasMonopoly(country->GetTag()))
            holder = country->GetTag().GetIndex();
      CCoTMerchant const* stake = centre->GetMerchant(playerTag);
      // Without a stake the priority counts as 0, so the row shows the first picture of the four.
      // The number indexes that array, hence the range test before it is used.
      int const priority = stake != nullptr ? stake->GetPriority() : 0;
      CTableLedgerData::Row cells;
      cells.Add(CTableLedgerItem::TextAndPicture(location->GetName(), CString()));
      cells.Add(CTableLedgerItem::FlagWithText(location->GetOwner().GetIndex(), CString()));
      cells.Add(CTableLedgerItem::Float(centre->GetTotalValue().Get(), false, true));
      cells.Add(CTableLedgerItem::Float(stake != nullptr ? stake->GetValue().Get() : 0.0f, false, true));
      // A picture only for the priorities the order sets.
      cells.Add(CTableLedgerItem::TextAndPicture(
          CString(), priority >= 0 && priority < 4 ? CString(priorities[priority]) : CString()));
      cells.Add(CTableLedgerItem::FlagWithText(holder, CString()));
      // With 20 places and a total level of 17, 3 places are free.
      cells.Add(CTableLedgerItem::Integer(places - centre->GetTotalLevel()));
      cells.Add(CTableLedgerItem::Integer(stake != nullptr ? stake->GetLevel() : 0));
      cells.Add(CTableLedgerItem::Float(player->GetMerchantCost(centre).Get(), false, true));
      // The chance comes as a percentage: 45 is stored as 0.45.
      cells.Add(CTableLedgerItem::Float(static_cast<float>(player->GetPlacementChance(centre)) / 100.0f, true, false));
      cells.Add(CTableLedgerItem::Integer(stake != nullptr ? stake->GetEnroutes().GetSize() : 0));
      table.AddDataByKey(CString(std::to_string(location->GetID())), cells, true);
    }
  };
  return page;
}

void CStatisticsLedger::SetupCOTOverView()
{
  BuildTablePage(CentresOfTradePage(CCurrentGameState::AccessInstance().GetPlayer()));
}

void CStatisticsLedger::SetupLoans() { BuildTablePage(LoansPage(CCurrentGameState::AccessInstance().GetPlayer())); }

void CStatisticsLedger::SetupTradeGoods() { BuildTablePage(TradeGoodsPage()); }
