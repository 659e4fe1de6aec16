// A country's debts: the bank's terms, the count of bank loans, and the execution of the four
// loan orders. An order names its loan by id; it acts only on a loan in the named country's own
// list, so no order can pay, extend or cancel another country's debt.
#include "game/country/country.h"
#include "game/country/loan.h"
#include "game/messages/messagehandler.h"
#include "game/state/countryorders.h"
#include "game/state/gamestate.h"
#include "game/state/opponentstats.h"

namespace
{
// The repayment and refusal messages: to the borrower when it is the local player's country,
// else to the lender when that is.
void TellLoanParties(CCountry& borrower, CLoan const& loan, char const* own, char const* other, bool sum)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  // The borrower is tested first. When the player is neither party the key stays null and no
  // message is built.
  CCountryTag const player = state->GetPlayer();
  char const* key = nullptr;
  if (player.IsCountry() && player == borrower.GetTag())
    key = own;
  else if (player.IsCountry() && player == loan.GetLender())
    key = other;
  if (key == nullptr)
    return;
  CList<CMessageValue> values = player.GetCountry()->GetStandardMessageList();
  values.Append(CMessageValue("DEBTOR", borrower.GetName()));
  values.Append(CMessageValue("CREDITOR", loan.GetLender().GetName()));
  values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_CHAN")));
  if (sum)
    values.Append(CMessageValue("SUM", CString(loan.GetAmount())));
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  handler->DoMessage(CMessage(handler->GetMessageType(key), values, borrower.GetTag(), nullptr, loan.GetLender()));
}
} // namespace

// Starts from 10 and adds 100 times the interest modifier, so a modifier of 0.125 gives 22.5,
// returned as 22. The minimum is applied before the fraction is cut off.
int CCountry::GetBankLoanInterest()
{
  CFixedPoint interest = CFixedPoint(10) + CFixedPoint(100) * m_GlobalModifier.GetValue(MT_interest);
  CFixedPoint const minimum = GetMinimumBankInterest();
  if (interest < minimum)
    interest = minimum;
  return interest.GetTruncated();
}

// Scales with the estimated monthly income: 12.5 a month with a loan size of 5 gives 62.5,
// returned as 62. With no income or a negative one the result is 1, so a loan is never for zero.
int CCountry::GetLoanSize()
{
  CFixedPoint size = m_EstimatedMonthlyIncome * CFixedPoint(m_nLoanSize);
  if (size < CFixedPoint(1))
    size = CFixedPoint(1);
  return size.GetTruncated();
}

// Loans from other countries are left out, so they do not use up the bank's limit.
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

// Compares pointers only and never reads through the argument, so the order functions can call it
// before they touch the loan.
bool CCountry::OwnsLoan(CLoan const* loan) const
{
  for (CLoan* listed : m_Loans)
    if (listed == loan)
      return true;
  return false;
}

void CCountry::CancelAllLoansFrom(CCountryTag lender)
{
  // The survivors go into a second list because the loop deletes loans while walking m_Loans. No
  // money moves and no message is sent.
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

// The limit is tested again here, when the order runs, and the interest and amount are those of
// this moment, not of the time the order was posted.
bool CCountry::ExecuteTakeBankLoan(CID const& id)
{
  if (!m_Tag.IsCountry() || !CanTakeBankLoan())
    return false;
  CLoan* loan = new CLoan(CCountryTag(), id, GetBankLoanInterest(), GetLoanSize(), CLoan::BANK_LOAN_MONTHS, true);
  m_Loans.Append(loan);
  AddIncome(INCOME_LOAN, CFixedPoint(loan->GetAmount()));
  if (COpponentStats::IsComputer(m_Tag))
    ++COpponentStats::Access().loans;
  if (IsLocalPlayer())
  {
    CList<CMessageValue> values;
    values.Append(CMessageValue("VALUE", CString(loan->GetAmount())));
    CMessageHandler* handler = CMessageHandler::AccessInstance();
    handler->DoMessage(CMessage(handler->GetMessageType("BANKLOAN"), values, m_Tag, nullptr, CCountryTag()));
  }
  return true;
}

bool CCountry::ExecuteExtendLoan(CLoan* loan)
{
  if (!OwnsLoan(loan))
    return false;
  CQRVDate expiry = loan->GetExpiryDate();
  // Counts from the old expiry date, not from today, so extending early loses no time. The cast
  // makes the multiplication 64-bit.
  expiry += static_cast<long long>(CLoan::EXTENSION_DAYS) * CGregorianDate::nMySecondsInDay;
  loan->SetExpiryDate(expiry);
  // Added on top of the current rate, so repeated extensions keep raising it.
  loan->SetInterest(loan->GetInterest() + CLoan::EXTENSION_INTEREST);
  return true;
}

// The loan leaves the list first but is deleted last, because the booking, the lender's income and
// the message still read it. If the lender's tag yields no country, the borrower pays all the
// same.
bool CCountry::ExecutePayLoan(CLoan* loan)
{
  if (!OwnsLoan(loan))
    return false;
  m_Loans.Remove(loan);
  AddExpense(EXPENSE_LOANS, CFixedPoint(loan->GetAmount()));
  if (!loan->IsBankLoan())
    if (CCountry* lender = loan->GetLender().GetCountry())
      lender->AddIncome(INCOME_LOAN, CFixedPoint(loan->GetAmount()));
  TellLoanParties(*this, *loan, "REPAIDLOAN", "REPAIDLOANOTHER", true);
  delete loan;
  return true;
}

bool CCountry::ExecuteCancelLoan(CLoan* loan)
{
  if (!OwnsLoan(loan))
    return false;
  // Must come before the delete below, since the message takes the lender from the loan.
  TellLoanParties(*this, *loan, "CANCELLOAN", "CANCELLOANOTHER", false);
  // Refusing the bank gives no one a grievance; a lending country gains a casus belli.
  if (!loan->IsBankLoan())
    if (CCountry* lender = loan->GetLender().GetCountry())
      lender->AddCasusBelli(m_Tag);
  m_Loans.Remove(loan);
  AddCancelledLoans();
  delete loan;
  return true;
}

// Changes no debt itself: the loan is made in ExecuteTakeBankLoan. The three functions below
// likewise only post their order.
void CCountry::TakeBankLoan()
{
  PostOrder(new CTakeBankLoanCommand(m_Tag));
}

void CCountry::PayLoan(CLoan* loan)
{
  PostOrder(new CPayLoanCommand(m_Tag, loan));
}

void CCountry::ExtendLoan(CLoan* loan)
{
  PostOrder(new CExtendLoanCommand(m_Tag, loan));
}

void CCountry::CancelLoan(CLoan* loan)
{
  PostOrder(new CCancelLoanCommand(m_Tag, loan));
}
