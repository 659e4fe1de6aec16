#include "game/screens/ledgereconomy.h"

#include <map>
#include <string>

#include "game/country/country.h"
#include "game/country/ledger.h"
#include "game/screens/statisticsledger.h"
#include "game/state/gamestate.h"

namespace
{
struct SAmounts
{
  CString text;
  int64_t lastYear = 0, thisYear = 0;  // raw thousandths
};

float Ducats(int64_t raw) { return static_cast<float>(static_cast<double>(raw) / 1000.0); }

// One row per key, in the order the types first name it.
template <class Figures>
void FillBudget(CTableLedgerData& table, int types, char const* (*key)(int), CFixedPoint total, Figures figures)
{
  std::map<std::string, SAmounts> rows;
  for (int type = 0; type < types; ++type)
  {
    SAmounts& row = rows[key(type)];
    row.text = LedgerText(key(type));
    auto const [last, current] = figures(type);
    row.lastYear += last.GetRaw();
    row.thisYear += current.GetRaw();
  }
  for (auto const& [name, row] : rows)
  {
    // No share of a total that is not above 0.
    double const share = total > CFixedPoint(0) ? static_cast<double>(row.thisYear) / total.GetRaw() : 0.0;
    CTableLedgerData::Row cells;
    cells.Add(CTableLedgerItem::TextAndPicture(row.text, CString()));
    cells.Add(CTableLedgerItem::Float(Ducats(row.lastYear), false, true));
    cells.Add(CTableLedgerItem::Float(Ducats(row.thisYear), false, true));
    cells.Add(CTableLedgerItem::Float(static_cast<float>(share), true, false));
    table.AddDataByKey(CString(name.c_str()), cells, true);
  }
}

std::vector<SLedgerColumn> BudgetColumns()
{
  auto column = [](char const* key, int left, int right) {
    SLedgerColumn c;
    c.header = CString(key);
    c.headerRect = CVector4<int>(left, 0, right, 30);
    c.cellRect = left == 0 ? CVector4<int>(left, 30, right, 60) : CVector4<int>(left, 60, right, 90);
    return c;
  };
  return {column("LEDGER_CATEGORY", 0, 150), column("LEDGER_LAST_YEAR", 150, 250),
          column("LEDGER_THIS_YEAR", 250, 350), column("LEDGER_PRECENT_OF_TOTAL", 350, 450)};
}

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
  page.fill = [book](CTableLedgerData& table) {
    if (book == nullptr)
      return;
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
    FillBudget(table, EXPENSE_TYPE_COUNT, &CLedger::GetExpenseKey, book->GetTotalExpense(), [book](int type) {
      ExpenseType const t = static_cast<ExpenseType>(type);
      return std::pair{book->GetLastYearsExpense(t), book->GetExpense(t)};
    });
  };
  return page;
}

void CStatisticsLedger::SetupIncomeOverView() { BuildTablePage(IncomeOverviewPage(PlayerBook())); }

void CStatisticsLedger::SetupCostOverView() { BuildTablePage(CostOverviewPage(PlayerBook())); }
