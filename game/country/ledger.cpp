/*
 * Books a country's income and expenses by type and rolls them over by month and year. Each
 * booking goes into the running year and the running month at once, so the two roll-overs work on
 * separate copies. UpdateYear also empties the running month, so when both are due UpdateMonth has
 * to come first, or last month would be filled with zeros. Saves hold all eight tables and last
 * month's totals; last year's totals are rebuilt by InitPostRead once the tables are read.
 */
#include "game/country/ledger.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/countrytext.h"

namespace
{
// Indexed by IncomeType, so the keys must follow the order of the enum: INCOMESOW stands at 10 for
// INCOME_SPOILS. A type added without a key would leave a null pointer at the end, which
// GetIncomeKey would then return.
char const* const s_IncomeKeys[INCOME_TYPE_COUNT] = {
    "INCOMETAX",  "INCOMETRADE", "INCOMEMANUFAC", "INCOMEGOLD", "INCOMEPROD",         "INCOMEVASSAL",     "INCOMELOAN",
    "INCOMEGIFT", "INCOMEEVENT", "INCOMESUBS",    "INCOMESOW",  "INCOMEEXPORTDUTIES", "INCOMEHARBORFEES", "INCOMEDTAX"};

// Advisors' upkeep and hiring share one name.
char const* const s_ExpenseKeys[EXPENSE_TYPE_COUNT] = {
    "EXPENSEAM",      "EXPENSEFM",       "EXPENSEARMY",    "EXPENSEFLEET",   "EXPENSEFORT",  "EXPENSECOL",
    "EXPENSETRA",     "EXPENSEMIS",      "EXPENSEMER",     "EXPENSESPIES",   "EXPENSERSR",   "EXPENSESTAB",
    "EXPENSEPE",      "EXPENSEMAN",      "EXPENSELOAN",    "EXPENSEINTEREST", "EXPENSEGIFT", "EXPENSECOURT",
    "EXPENSECOURT",   "EXPENSELEADERS",  "EXPENSEEVENTS",  "EXPENSEBRIBES",  "EXPENSEPEACE", "EXPENSESUBS",
    "EXPENSEVASSAL"};

bool IsIncomeType(int type) { return type >= 0 && type < INCOME_TYPE_COUNT; }
bool IsExpenseType(int type) { return type >= 0 && type < EXPENSE_TYPE_COUNT; }
} // namespace

CLedger::CLedger()
{
  // Sized here once, because booking and both roll-overs index the tables by type without looking
  // at their size.
  for (CArray<CFixedPoint>* table : {&m_LastMonthIncomeTable, &m_ThisMonthIncome, &m_LastYearIncome, &m_Income})
    table->SetSize(INCOME_TYPE_COUNT, CFixedPoint());
  for (CArray<CFixedPoint>* table : {&m_LastMonthExpenseTable, &m_ThisMonthExpense, &m_LastYearExpense, &m_Expense})
    table->SetSize(EXPENSE_TYPE_COUNT, CFixedPoint());
}

void CLedger::Clear()
{
  for (CArray<CFixedPoint>* table : {&m_LastMonthIncomeTable, &m_LastMonthExpenseTable, &m_ThisMonthIncome,
                                     &m_ThisMonthExpense, &m_LastYearIncome, &m_LastYearExpense, &m_Income, &m_Expense})
    for (int i = 0; i < table->GetSize(); ++i)
      (*table)[i] = CFixedPoint();
  m_LastYearTotalIncome = m_LastYearTotalExpense = CFixedPoint();
  m_LastMonthTotalIncome = m_LastMonthTotalExpense = CFixedPoint();
}

void CLedger::AddIncome(IncomeType type, CFixedPoint amount)
{
  if (!IsIncomeType(type))
    return;
  // After 10 in one month, a roll-over and 5 in the next, the year's entry is 15 and the month's
  // is 5.
  m_Income[type] += amount;
  m_ThisMonthIncome[type] += amount;
}

void CLedger::AddExpense(ExpenseType type, CFixedPoint amount)
{
  if (!IsExpenseType(type))
    return;
  m_Expense[type] += amount;
  m_ThisMonthExpense[type] += amount;
}

void CLedger::UpdateMonth()
{
  // The totals are built up with += below, so they must start from zero or the month before would
  // be counted again. The year's tables are not touched.
  m_LastMonthTotalIncome = m_LastMonthTotalExpense = CFixedPoint();
  for (int type = 0; type < EXPENSE_TYPE_COUNT; ++type)
  {
    m_LastMonthExpenseTable[type] = m_ThisMonthExpense[type];
    m_LastMonthTotalExpense += m_ThisMonthExpense[type];
    m_ThisMonthExpense[type] = CFixedPoint();
  }
  for (int type = 0; type < INCOME_TYPE_COUNT; ++type)
  {
    m_LastMonthIncomeTable[type] = m_ThisMonthIncome[type];
    m_LastMonthTotalIncome += m_ThisMonthIncome[type];
    m_ThisMonthIncome[type] = CFixedPoint();
  }
}

void CLedger::UpdateYear()
{
  m_LastYearTotalIncome = m_LastYearTotalExpense = CFixedPoint();
  for (int type = 0; type < INCOME_TYPE_COUNT; ++type)
  {
    m_LastYearIncome[type] = m_Income[type];
    m_LastYearTotalIncome += m_Income[type];
  }
  for (int type = 0; type < EXPENSE_TYPE_COUNT; ++type)
  {
    m_LastYearExpense[type] = m_Expense[type];
    m_LastYearTotalExpense += m_Expense[type];
  }
  // Emptied only after the copies above are made. Amounts booked since the last UpdateMonth are
  // already part of the year's figures, so they count in last year's totals but never reach last
  // month's tables.
  for (int type = 0; type < EXPENSE_TYPE_COUNT; ++type)
    m_Expense[type] = m_ThisMonthExpense[type] = CFixedPoint();
  for (int type = 0; type < INCOME_TYPE_COUNT; ++type)
    m_Income[type] = m_ThisMonthIncome[type] = CFixedPoint();
}

CFixedPoint CLedger::Sum(CArray<CFixedPoint> const& table)
{
  CFixedPoint sum;
  for (int i = 0; i < table.GetSize(); ++i)
    sum += table[i];
  return sum;
}

// Added up on each call rather than stored, so a booking shows in the total at once.
CFixedPoint CLedger::GetTotalIncome() const { return Sum(m_Income); }
CFixedPoint CLedger::GetTotalExpense() const { return Sum(m_Expense); }

char const* CLedger::GetIncomeKey(int type)
{
  return IsIncomeType(type) ? s_IncomeKeys[type] : "NONE";
}

char const* CLedger::GetExpenseKey(int type)
{
  // Types 17 and 18 both give EXPENSECOURT, so a key cannot be turned back into a single type.
  return IsExpenseType(type) ? s_ExpenseKeys[type] : "NONE";
}

CString CLedger::GetIncomeName(IncomeType type) { return GetLocalisedText(GetIncomeKey(type)); }
CString CLedger::GetExpenseName(ExpenseType type) { return GetLocalisedText(GetExpenseKey(type)); }

void CLedger::WriteMembers(CWriter& writer)
{
  writer.WriteUniformWithSpace(KW_income, m_Income);
  writer.WriteUniformWithSpace(KW_expense, m_Expense);
  writer.WriteUniformWithSpace(KW_thismonthincome, m_ThisMonthIncome);
  writer.WriteUniformWithSpace(KW_thismonthexpense, m_ThisMonthExpense);
  writer.WriteUniformWithSpace(KW_lastmonthincometable, m_LastMonthIncomeTable);
  writer.WriteUniformWithSpace(KW_lastmonthexpensetable, m_LastMonthExpenseTable);
  writer.WriteUniformWithSpace(KW_lastyearincome, m_LastYearIncome);
  writer.WriteUniformWithSpace(KW_lastyearexpense, m_LastYearExpense);
  // Mind the key names: lastmonthincome holds the total and lastmonthincometable the entries,
  // whereas lastyearincome holds the entries and last year's total has no key.
  writer.Write(KW_lastmonthincome, m_LastMonthTotalIncome);
  writer.Write(KW_lastmonthexpense, m_LastMonthTotalExpense);
}

void CLedger::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_income: reader.ReadUniformIntoArray(m_Income); break;
  case KW_expense: reader.ReadUniformIntoArray(m_Expense); break;
  case KW_thismonthincome: reader.ReadUniformIntoArray(m_ThisMonthIncome); break;
  case KW_thismonthexpense: reader.ReadUniformIntoArray(m_ThisMonthExpense); break;
  case KW_lastmonthincometable: reader.ReadUniformIntoArray(m_LastMonthIncomeTable); break;
  case KW_lastmonthexpensetable: reader.ReadUniformIntoArray(m_LastMonthExpenseTable); break;
  case KW_lastyearincome: reader.ReadUniformIntoArray(m_LastYearIncome); break;
  case KW_lastyearexpense: reader.ReadUniformIntoArray(m_LastYearExpense); break;
  // Last month's total is taken from the save as it stands, not summed from its table.
  case KW_lastmonthincome: reader.Read(m_LastMonthTotalIncome); break;
  case KW_lastmonthexpense: reader.Read(m_LastMonthTotalExpense); break;
  default: reader.SkipToken(); break; // other keys are ignored
  }
}

void CLedger::InitPostRead()
{
  // Needs last year's tables to be read already; run earlier, it would sum what they held before.
  m_LastYearTotalIncome = Sum(m_LastYearIncome);
  m_LastYearTotalExpense = Sum(m_LastYearExpense);
}
