// A country's debts: the bank's terms, the count of bank loans, and the execution of the four
// loan orders. An order names its loan by id; it acts only on a loan in the named country's own
// list, so no order can pay, extend or cancel another country's debt.
#include "game/country/country.h"
#include "game/country/loan.h"

int CCountry::GetBankLoanInterest()
{
  CFixedPoint interest = CFixedPoint(10) + CFixedPoint(100) * m_GlobalModifier.GetValue(MT_interest);
  CFixedPoint const minimum = GetMinimumBankInterest();
  if (interest < minimum)
    interest = minimum;
  return interest.GetTruncated();
}

int CCountry::GetLoanSize()
{
  CFixedPoint size = m_EstimatedMonthlyIncome * CFixedPoint(m_nLoanSize);
  if (size < CFixedPoint(1))
    size = CFixedPoint(1);
  return size.GetTruncated();
}

int CCountry::GetCurrentNumberOfBankLoans()
{
  int count = 0;
  for (CLoan* loan : m_Loans)
    if (loan->IsBankLoan())
      ++count;
  return count;
}

bool CCountry::CanTakeBankLoan()
{
  return GetCurrentNumberOfBankLoans() < GetMaximumBankLoans();
}

bool CCountry::OwnsLoan(CLoan const* loan) const
{
  for (CLoan* listed : m_Loans)
    if (listed == loan)
      return true;
  return false;
}

void CCountry::CancelAllLoansFrom(CCountryTag lender)
{
  CList<CLoan*> kept;
  for (CLoan* loan : m_Loans)
  {
    if (loan->GetLender() == lender)
      delete loan;
    else
      kept.Append(loan);
  }
  m_Loans = kept;
}

void CCountry::DeleteLoans()
{
  for (CLoan* loan : m_Loans)
    delete loan;
  m_Loans.RemoveAll();
}

bool CCountry::ExecuteTakeBankLoan(CID const& id)
{
  if (!m_Tag.IsCountry() || !CanTakeBankLoan())
    return false;
  CLoan* loan = new CLoan(CCountryTag(), id, GetBankLoanInterest(), GetLoanSize(), CLoan::BANK_LOAN_MONTHS, true);
  m_Loans.Append(loan);
  AddIncome(INCOME_LOAN, CFixedPoint(loan->GetAmount()));
  return true;
}

bool CCountry::ExecuteExtendLoan(CLoan* loan)
{
  if (!OwnsLoan(loan))
    return false;
  CQRVDate expiry = loan->GetExpiryDate();
  expiry += static_cast<long long>(CLoan::EXTENSION_DAYS) * CGregorianDate::nMySecondsInDay;
  loan->SetExpiryDate(expiry);
  loan->SetInterest(loan->GetInterest() + CLoan::EXTENSION_INTEREST);
  return true;
}

bool CCountry::ExecutePayLoan(CLoan* loan)
{
  if (!OwnsLoan(loan))
    return false;
  m_Loans.Remove(loan);
  AddExpense(EXPENSE_LOANS, CFixedPoint(loan->GetAmount()));
  if (!loan->IsBankLoan())
    loan->GetLender().GetCountry()->AddIncome(INCOME_LOAN, CFixedPoint(loan->GetAmount()));
  delete loan;
  return true;
}

bool CCountry::ExecuteCancelLoan(CLoan* loan)
{
  if (!OwnsLoan(loan))
    return false;
  // Refusing the bank gives no one a grievance; a lending country gains a casus belli.
  if (!loan->IsBankLoan())
    loan->GetLender().GetCountry()->AddCasusBelli(m_Tag);
  m_Loans.Remove(loan);
  AddCancelledLoans();
  delete loan;
  return true;
}
