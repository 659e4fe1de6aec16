// The economy chapter's budget pages filled from a budget book the test books: a row per
// category key with its English name, last year's and this year's amounts and this year's share;
// the court's two expense types in one row; a year without a total divides by nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/country/ledger.h"
#include "game/screens/ledgereconomy.h"
#include "tests/game/screens/ledgertexts.h"

namespace
{
using LedgerBudget = ledgertexts::CShippedTexts;

struct SRowTexts
{
  std::string name, lastYear, thisYear, share;
};

// The page's rows by key, as the table shows them, after the page's default sort.
std::map<std::string, SRowTexts> Rows(SLedgerTableDefinition const& page, std::vector<std::string>* order = nullptr)
{
  std::unique_ptr<CTableLedgerData> table = MakeLedgerTable(page);
  table->SortByColumns(table->GetColumnHeader(page.defaultSortColumn), true);
  std::map<std::string, SRowTexts> rows;
  for (CTableLedgerData::Row const& row : table->GetSortedRows())
  {
    EXPECT_EQ(row.GetSize(), 4);
    if (row.GetSize() < 4)
      continue;
    std::string const key = row[0].GetKey().GetStdString();
    for (int i = 1; i < 4; ++i)
      EXPECT_EQ(row[i].GetKey().GetStdString(), key) << "every cell carries the row's key";
    rows[key] = {row[0].GetData().GetStdString(), row[1].GetData().GetStdString(), row[2].GetData().GetStdString(),
                 row[3].GetData().GetStdString()};
    if (order != nullptr)
      order->push_back(row[0].GetData().GetStdString());
  }
  return rows;
}

std::string Money(char const* amount) { return std::string("\xA4") + amount; }

TEST_F(LedgerBudget, IncomeRowsHoldLastYearThisYearAndTheShareOfEachCategory)
{
  CLedger book;
  book.AddIncome(INCOME_TAX, CFixedPoint(12.34f));
  book.AddIncome(INCOME_EVENT, CFixedPoint(2));
  book.UpdateYear();
  book.AddIncome(INCOME_TAX, CFixedPoint(53));
  book.AddIncome(INCOME_TRADE, CFixedPoint(52));
  book.AddIncome(INCOME_GIFT, CFixedPoint(-5));
  SLedgerTableDefinition const page = IncomeOverviewPage(&book);
  EXPECT_STREQ(page.titleKey, "LEDGER_INCOME_OVERVIEW");
  std::unique_ptr<CTableLedgerData> table = MakeLedgerTable(page);
  std::vector<std::string> headers;
  for (int i = 0; i < 4; ++i)
    headers.push_back(table->GetColumnHeader(i).GetStdString());
  EXPECT_EQ(headers, (std::vector<std::string>{"Category", "Last year", "This year", "Share"}));

  std::vector<std::string> order;
  std::map<std::string, SRowTexts> const rows = Rows(page, &order);
  ASSERT_EQ(rows.size(), 14u);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "ascending by the category's name";
  struct
  {
    char const* key;
    SRowTexts texts;
  } const cases[] = {
      {"INCOMETAX", {"Taxes", Money("12.3"), Money("53.0"), "53%"}},
      {"INCOMETRADE", {"Trade", Money("0.0"), Money("52.0"), "52%"}},
      // A negative amount against a positive total: a negative share, truncated toward zero.
      {"INCOMEGIFT", {"Gifts", Money("0.0"), Money("-5.0"), "-5%"}},
      {"INCOMEEVENT", {"Events", Money("2.0"), Money("0.0"), "0%"}},
      // Never booked: its row in zeros.
      {"INCOMEGOLD", {"Gold", Money("0.0"), Money("0.0"), "0%"}},
  };
  for (auto const& c : cases)
  {
    ASSERT_TRUE(rows.count(c.key)) << c.key;
    SRowTexts const& row = rows.at(c.key);
    EXPECT_EQ(row.name, c.texts.name) << c.key;
    EXPECT_EQ(row.lastYear, c.texts.lastYear) << c.key;
    EXPECT_EQ(row.thisYear, c.texts.thisYear) << c.key;
    EXPECT_EQ(row.share, c.texts.share) << c.key;
  }
}

TEST_F(LedgerBudget, TheCourtsTwoExpenseTypesAddUpInOneRow)
{
  CLedger book;
  book.AddExpense(EXPENSE_ADVISOR_UPKEEP, CFixedPoint(4.325f));
  book.AddExpense(EXPENSE_ADVISOR_HIRING, CFixedPoint(1.5f));
  book.UpdateYear();
  book.AddExpense(EXPENSE_ADVISOR_UPKEEP, CFixedPoint(10));
  book.AddExpense(EXPENSE_ADVISOR_HIRING, CFixedPoint(19));
  book.AddExpense(EXPENSE_ARMY_MAINTENANCE, CFixedPoint(71));
  std::map<std::string, SRowTexts> const rows = Rows(CostOverviewPage(&book));
  ASSERT_EQ(rows.size(), 24u);
  ASSERT_TRUE(rows.count("EXPENSECOURT"));
  SRowTexts const& court = rows.at("EXPENSECOURT");
  EXPECT_EQ(court.name, "Court");
  EXPECT_EQ(court.lastYear, Money("5.8"));
  EXPECT_EQ(court.thisYear, Money("29.0"));
  // 29 of 100: the shares of the page sum to the whole.
  EXPECT_EQ(court.share, "29%");
  EXPECT_EQ(rows.at("EXPENSEAM").share, "71%");
}

TEST_F(LedgerBudget, AYearWithoutBookingsShowsZerosWithoutDividing)
{
  CLedger book;
  book.AddIncome(INCOME_TAX, CFixedPoint(7));
  book.AddExpense(EXPENSE_SPIES, CFixedPoint(3));
  // The first of January: last year's figures stay, this year's are empty.
  book.UpdateYear();
  for (SLedgerTableDefinition const& page : {IncomeOverviewPage(&book), CostOverviewPage(&book)})
    for (auto const& [key, row] : Rows(page))
    {
      EXPECT_EQ(row.thisYear, Money("0.0")) << key;
      EXPECT_EQ(row.share, "0%") << key;
    }
  EXPECT_EQ(Rows(IncomeOverviewPage(&book)).at("INCOMETAX").lastYear, Money("7.0"));
  EXPECT_EQ(Rows(CostOverviewPage(&book)).at("EXPENSESPIES").lastYear, Money("3.0"));
  // Without a book the pages have no rows.
  EXPECT_TRUE(Rows(IncomeOverviewPage(nullptr)).empty());
}
}  // namespace
