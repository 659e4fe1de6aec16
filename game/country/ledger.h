#pragma once
// The budget book of a country: what came in and went out per income and expense type, for the
// current month, the last month, the current year and the last year. CCountry::AddIncome and
// AddExpense are the only bookings; the monthly update rolls the month over and the yearly
// update the year. The tables keep 14 income and 25 expense entries for the book's whole life,
// and each total equals the sum of its table after every roll-over and after reading.

#include "engine/foundation/array.h"
#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

enum IncomeType
{
  INCOME_TAX = 0,
  INCOME_TRADE = 1,
  INCOME_MANUFACTORY = 2,
  INCOME_GOLD = 3,
  INCOME_PRODUCTION = 4,
  INCOME_VASSAL = 5,
  INCOME_LOAN = 6,
  INCOME_GIFT = 7,
  INCOME_EVENT = 8,
  INCOME_SUBSIDIES = 9,
  INCOME_SPOILS = 10,
  INCOME_EXPORT_DUTIES = 11,
  INCOME_HARBOR_FEES = 12,
  INCOME_DIRECT_TAX = 13,
  INCOME_TYPE_COUNT = 14
};

enum ExpenseType
{
  EXPENSE_ARMY_MAINTENANCE = 0,
  EXPENSE_FLEET_MAINTENANCE = 1,
  EXPENSE_UNIT_CONSTRUCTION = 2,
  EXPENSE_SHIP_REFUND = 3,
  EXPENSE_BUILDINGS = 4,
  EXPENSE_COLONISTS = 5,
  EXPENSE_UNUSED_6 = 6,
  EXPENSE_MISSIONARIES = 7,
  EXPENSE_MERCHANTS = 8,
  EXPENSE_SPIES = 9,
  EXPENSE_RESEARCH_BOOST = 10,
  EXPENSE_STABILITY_BOOST = 11,
  EXPENSE_UNUSED_12 = 12,
  EXPENSE_MOVE_CAPITAL = 13,
  EXPENSE_LOANS = 14,
  EXPENSE_INTEREST = 15,
  EXPENSE_GIFTS = 16,
  EXPENSE_ADVISOR_UPKEEP = 17,
  EXPENSE_ADVISOR_HIRING = 18,
  EXPENSE_LEADERS = 19,
  EXPENSE_EVENTS = 20,
  EXPENSE_BRIBES = 21,
  EXPENSE_PEACE = 22,
  EXPENSE_SUBSIDIES = 23,
  EXPENSE_TRIBUTE = 24,
  EXPENSE_TYPE_COUNT = 25
};

class CLedger : public CPersistent
{
public:
  // Every table sized and zero.
  CLedger();
  ~CLedger() override = default;

  // Every entry and total 0; the sizes stay.
  void Clear();

  // This year's and this month's entry of the type grow by the amount (negative included). A
  // type outside the enumeration books nothing.
  void AddIncome(IncomeType type, CFixedPoint amount);
  void AddExpense(ExpenseType type, CFixedPoint amount);

  // This month's tables become last month's; this month starts empty.
  void UpdateMonth();
  // This year's tables become last year's; this year and this month start empty.
  void UpdateYear();

  // This year's amount of the type so far; 0 for a type outside the enumeration.
  CFixedPoint GetIncome(IncomeType type) const { return Entry(m_Income, type); }
  CFixedPoint GetExpense(ExpenseType type) const { return Entry(m_Expense, type); }
  CFixedPoint GetThisMonthsIncome(IncomeType type) const { return Entry(m_ThisMonthIncome, type); }
  CFixedPoint GetThisMonthsExpense(ExpenseType type) const { return Entry(m_ThisMonthExpense, type); }
  CFixedPoint GetLastMonthsIncome(IncomeType type) const { return Entry(m_LastMonthIncomeTable, type); }
  CFixedPoint GetLastMonthsExpense(ExpenseType type) const { return Entry(m_LastMonthExpenseTable, type); }
  CFixedPoint GetLastYearsIncome(IncomeType type) const { return Entry(m_LastYearIncome, type); }
  CFixedPoint GetLastYearsExpense(ExpenseType type) const { return Entry(m_LastYearExpense, type); }
  CFixedPoint GetLastMonthsTotalIncome() const { return m_LastMonthTotalIncome; }
  CFixedPoint GetLastMonthsTotalExpense() const { return m_LastMonthTotalExpense; }
  CFixedPoint GetLastYearsTotalIncome() const { return m_LastYearTotalIncome; }
  CFixedPoint GetLastYearsTotalExpense() const { return m_LastYearTotalExpense; }
  // Sums of this year's tables.
  CFixedPoint GetTotalIncome() const;
  CFixedPoint GetTotalExpense() const;

  // The localised name of the type; any other value gives the text of "NONE".
  static CString GetIncomeName(IncomeType type);
  static CString GetExpenseName(ExpenseType type);
  // The localisation key of the type's name; "NONE" for any other value.
  static char const* GetIncomeKey(int type);
  static char const* GetExpenseKey(int type);

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  // Last year's totals from last year's tables.
  void InitPostRead() override;

private:
  static CFixedPoint Entry(CArray<CFixedPoint> const& table, int type)
  {
    return type >= 0 && type < table.GetSize() ? table[type] : CFixedPoint();
  }
  static CFixedPoint Sum(CArray<CFixedPoint> const& table);

  CArray<CFixedPoint> m_LastMonthIncomeTable;   // 14
  CArray<CFixedPoint> m_LastMonthExpenseTable;  // 25
  CArray<CFixedPoint> m_ThisMonthIncome;        // 14
  CArray<CFixedPoint> m_ThisMonthExpense;       // 25
  CArray<CFixedPoint> m_LastYearIncome;         // 14
  CArray<CFixedPoint> m_LastYearExpense;        // 25
  CArray<CFixedPoint> m_Income;                 // 14, this year
  CArray<CFixedPoint> m_Expense;                // 25, this year
  CFixedPoint m_LastYearTotalIncome;            // not saved: recomputed after reading
  CFixedPoint m_LastYearTotalExpense;
  CFixedPoint m_LastMonthTotalIncome;
  CFixedPoint m_LastMonthTotalExpense;
};
