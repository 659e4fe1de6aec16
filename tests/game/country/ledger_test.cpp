/*
 * Follows money from a booking on a country into its monthly income or treasury and into its
 * ledger, then drives a bare ledger through month and year roll-overs, types out of range and a
 * round trip through text. The ledger keeps separate figures for this month, last month, this year
 * and last year, and the order of the roll-overs decides which period an amount counts for. The
 * last test covers envoy stocks, which are clamped after a change. No database is needed, so
 * countries are built on the stack.
 */
#include "countryfixture.h"

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/ledger.h"

namespace
{
CFixedPoint Fixed(char const* text)
{
  CFixedPoint value;
  CFixedPoint::FromText(text, value);
  return value;
}

// Expects the members of a ledger block followed by its closing brace, without an opening one. The
// blob is declared before the reader and so outlives it.
void ReadInto(CLedger& ledger, std::string const& text)
{
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  reader.Read(ledger);
}
} // namespace

TEST(Booking, IncomeOfTheSharedTypesGathersInTheMonthAndTheRestReachesTheTreasury)
{
  struct Case
  {
    IncomeType type;
    bool shared;
  };
  Case const cases[] = {{INCOME_TAX, true},        {INCOME_TRADE, true},       {INCOME_MANUFACTORY, true},
                        {INCOME_GOLD, true},       {INCOME_PRODUCTION, true},  {INCOME_VASSAL, true},
                        {INCOME_LOAN, false},      {INCOME_GIFT, false},       {INCOME_EVENT, false},
                        {INCOME_SUBSIDIES, false}, {INCOME_SPOILS, false},     {INCOME_EXPORT_DUTIES, true},
                        {INCOME_HARBOR_FEES, true}, {INCOME_DIRECT_TAX, false}};
  for (Case const& c : cases)
  {
    // A new country for each row starts with empty balances; with a shared one the 50s would add
    // up.
    CCountry country(CCountryTag("ABC", 1));
    country.AddIncome(c.type, CFixedPoint(50));
    // An amount lands in the month's income or in the treasury, not in both, while the ledger
    // books it the same way in either case.
    EXPECT_EQ(country.GetCurrentIncome(), CFixedPoint(c.shared ? 50 : 0)) << c.type;
    EXPECT_EQ(country.GetTreasury(), CFixedPoint(c.shared ? 0 : 50)) << c.type;
    EXPECT_EQ(country.GetLedger().GetIncome(c.type), CFixedPoint(50)) << c.type;
    EXPECT_EQ(country.GetLedger().GetThisMonthsIncome(c.type), CFixedPoint(50)) << c.type;
  }
}

TEST(Booking, ExpensesLeaveTheTreasuryAtOnceAndARefundIsANegativeExpense)
{
  CCountry country(CCountryTag("ABC", 1));
  country.AddExpense(EXPENSE_BUILDINGS, CFixedPoint(30));
  EXPECT_EQ(country.GetTreasury(), CFixedPoint(-30)) << "nothing checks that the treasury can pay";
  // Subtracting -10 lifts the treasury from -30 to -20. The ledger keeps the negative amount under
  // the expense type and does not turn it into income.
  country.AddExpense(EXPENSE_UNIT_CONSTRUCTION, CFixedPoint(-10));
  EXPECT_EQ(country.GetTreasury(), CFixedPoint(-20));
  EXPECT_EQ(country.GetLedger().GetExpense(EXPENSE_UNIT_CONSTRUCTION), CFixedPoint(-10));
  EXPECT_EQ(country.GetLedger().GetThisMonthsExpense(EXPENSE_UNIT_CONSTRUCTION), CFixedPoint(-10));
}

TEST(Ledger, MonthRollOverKeepsTheYearAndYearRollOverEmptiesTheMonth)
{
  CLedger ledger;
  ledger.AddIncome(INCOME_TAX, CFixedPoint(10));
  ledger.AddIncome(INCOME_TRADE, CFixedPoint(5));
  ledger.AddExpense(EXPENSE_INTEREST, CFixedPoint(2));
  ledger.UpdateMonth();
  EXPECT_EQ(ledger.GetLastMonthsIncome(INCOME_TAX), CFixedPoint(10));
  EXPECT_EQ(ledger.GetLastMonthsTotalIncome(), CFixedPoint(15));
  EXPECT_EQ(ledger.GetLastMonthsTotalExpense(), CFixedPoint(2));
  EXPECT_EQ(ledger.GetThisMonthsIncome(INCOME_TAX), CFixedPoint(0));
  EXPECT_EQ(ledger.GetIncome(INCOME_TAX), CFixedPoint(10)) << "the year still counts January";
  EXPECT_EQ(ledger.GetTotalIncome(), CFixedPoint(15));

  // 1 January: the month rolls over first, then the direct taxes are booked, then the year.
  ledger.UpdateMonth();
  ledger.AddIncome(INCOME_DIRECT_TAX, CFixedPoint(7));
  ledger.UpdateYear();
  EXPECT_EQ(ledger.GetLastYearsIncome(INCOME_DIRECT_TAX), CFixedPoint(7)) << "the taxes count for the year that ends";
  // 10 tax and 5 trade from the first month, plus the 7 booked after the second month roll-over.
  EXPECT_EQ(ledger.GetLastYearsTotalIncome(), CFixedPoint(22));
  EXPECT_EQ(ledger.GetLastYearsExpense(EXPENSE_INTEREST), CFixedPoint(2));
  // The 7 was booked after the month had rolled over, so it sat in the new month's table.
  // UpdateYear has to empty that table too, or the amount would count again as income of the new
  // year's first month.
  for (int type = 0; type < INCOME_TYPE_COUNT; ++type)
  {
    EXPECT_EQ(ledger.GetThisMonthsIncome(static_cast<IncomeType>(type)), CFixedPoint(0)) << type;
    EXPECT_EQ(ledger.GetIncome(static_cast<IncomeType>(type)), CFixedPoint(0)) << type;
  }
}

TEST(Ledger, TypesOutsideTheTablesBookNothingAndAreNamedNone)
{
  CLedger ledger;
  // 14 is one past the last income type and -1 lies before the first expense type, so both edges
  // of the tables are tried.
  ledger.AddIncome(static_cast<IncomeType>(14), CFixedPoint(5));
  ledger.AddExpense(static_cast<ExpenseType>(-1), CFixedPoint(5));
  EXPECT_EQ(ledger.GetTotalIncome(), CFixedPoint(0));
  EXPECT_EQ(ledger.GetTotalExpense(), CFixedPoint(0));
  EXPECT_EQ(ledger.GetIncome(static_cast<IncomeType>(99)), CFixedPoint(0));
  struct Case
  {
    int type;
    bool income;
    char const* key;
  };
  // Valid income types run from 0 to 13 and expense types from 0 to 24. Expenses 17 and 18 share a
  // key, so a key cannot be mapped back to one type.
  Case const cases[] = {{0, true, "INCOMETAX"},     {13, true, "INCOMEDTAX"},     {14, true, "NONE"},
                        {-1, true, "NONE"},         {0, false, "EXPENSEAM"},      {17, false, "EXPENSECOURT"},
                        {18, false, "EXPENSECOURT"}, {24, false, "EXPENSEVASSAL"}, {25, false, "NONE"}};
  for (Case const& c : cases)
    EXPECT_STREQ(c.income ? CLedger::GetIncomeKey(c.type) : CLedger::GetExpenseKey(c.type), c.key) << c.type;
  EXPECT_EQ(CLedger::GetIncomeName(static_cast<IncomeType>(14)), CString("NONE"));
}

TEST(Ledger, ReadingFillsAsManyEntriesAsTheTableHoldsAndRecomputesLastYearsTotals)
{
  CLedger ledger;
  // Direct tax has index 13. The list read below holds ten values for indices 0 to 9 and does not
  // reach it.
  ledger.AddIncome(INCOME_DIRECT_TAX, CFixedPoint(3));
  ReadInto(ledger,
           "income = { 1 2 3 4 5 6 7 8 9 10 }\n"
           "expense = { 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 9 9 9 9 9 }\n"
           "lastyearincome = { 1.5 2.5 }\n"
           "lastmonthincome = 4.250\n"
           "unknown = 3\n"
           "}\n");
  EXPECT_EQ(ledger.GetIncome(INCOME_TAX), CFixedPoint(1));
  EXPECT_EQ(ledger.GetIncome(static_cast<IncomeType>(9)), CFixedPoint(10));
  EXPECT_EQ(ledger.GetIncome(INCOME_DIRECT_TAX), CFixedPoint(3)) << "entries beyond the list keep their value";
  EXPECT_EQ(ledger.GetTotalExpense(), CFixedPoint(25)) << "values beyond the 25 entries are dropped";
  EXPECT_EQ(ledger.GetLastYearsTotalIncome(), CFixedPoint(4));
  EXPECT_EQ(ledger.GetLastMonthsTotalIncome(), Fixed("4.25"));
}

TEST(Ledger, WrittenAndReadBackGivesTheSameText)
{
  CLedger ledger;
  ledger.AddIncome(INCOME_TRADE, Fixed("12.345"));
  ledger.AddExpense(EXPENSE_PEACE, CFixedPoint(7));
  // Rolling over between the bookings fills last month with trade and peace and this month with
  // the gift, so the text carries figures for both.
  ledger.UpdateMonth();
  ledger.AddIncome(INCOME_GIFT, CFixedPoint(2));
  auto text = [](CLedger& book) {
    CBlob blob;
    {
      CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
      book.WriteMembers(writer);
    }
    return std::string(blob.GetData(), blob.GetSize());
  };
  std::string const written = text(ledger);
  EXPECT_NE(written.find("lastmonthincome"), std::string::npos);
  CLedger copy;
  ReadInto(copy, written + "}\n");
  EXPECT_EQ(text(copy), written);
  // Equal texts would not reveal a figure that the writer leaves out, so one value is also checked
  // in the object itself.
  EXPECT_EQ(copy.GetLastMonthsIncome(INCOME_TRADE), Fixed("12.345"));
}

TEST(Envoys, StocksStayWithinZeroAndFive)
{
  CCountry country(CCountryTag("ABC", 1));
  struct Case
  {
    char const* start;
    char const* change;
    char const* result;
    char const* rule;
  };
  // Start plus change is brought back into the range: 4.9 + 0.25 = 5.15 becomes 5, and 0.6 - 1 =
  // -0.4 becomes 0. Rows with a change of 0 show that a start outside the range does not survive
  // either.
  Case const cases[] = {
      {"4.9", "0.25", "5", "a month's allowance is clamped"},
      {"0.6", "-1", "0", "spending from less than one leaves 0"},
      {"7", "0", "5", "a saved 7 reads as 5"},
      {"-1", "0", "0", "a saved -1 reads as 0"},
      {"2", "0.083", "2.083", "one twelfth of a yearly 1, truncated"},
  };
  for (Case const& c : cases)
  {
    CEnvoy envoy(ENVOY_SPY, CEnvoy::GetKeyword(ENVOY_SPY));
    envoy.SetAmount(Fixed(c.start));
    envoy.AddAmount(Fixed(c.change));
    EXPECT_EQ(envoy.GetAmount(), Fixed(c.result)) << c.rule;
  }
  // One twelfth is cut to three decimals, so twelve such additions give 0.996 and not a full
  // envoy.
  country.AddEnvoy(ENVOY_MERCHANT, CFixedPoint(1) / CFixedPoint(12));
  EXPECT_EQ(country.GetAmountOfEnvoys(ENVOY_MERCHANT), Fixed("0.083"));
  // 0.083 - 1 would be -0.917; the stock stops at 0 and carries no debt into later months.
  country.UseEnvoy(ENVOY_MERCHANT);
  EXPECT_EQ(country.GetAmountOfEnvoys(ENVOY_MERCHANT), CFixedPoint(0));
  EXPECT_EQ(country.GetAmountOfEnvoys(ENVOY_COLONIST), CFixedPoint(0));
  EXPECT_EQ(country.GetAmountOfEnvoys(static_cast<EnvoyType>(5)), CFixedPoint(0)) << "no sixth kind";
}
