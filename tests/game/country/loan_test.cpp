/*
 * Takes, extends, repays, cancels and loads loans, and checks what this does to the debtor's loan
 * list and to the treasuries and ledgers on both sides. The fixture builds ABC as borrower and LEN
 * as lender, and its helper puts a loan into the borrower's list without moving money, so later
 * balances show the effect of the tested call alone. A loan without a known lender is a bank loan.
 * The orders act on the country that owes the loan and return false for another one.
 */
#include "countryfixture.h"
#include "game/country/loan.h"

namespace
{
class LoanTest : public CountryDataBaseTest
{
protected:
  void SetUp() override
  {
    CountryDataBaseTest::SetUp();
    CReferenceObject::TotalInit(0, 0);
    Build("ABC = { }\nLEN = { }\n");
    m_pBorrower = CCountryDataBase::AccessInstance()->GetTag("ABC").GetCountry();
    m_pLender = CCountryDataBase::AccessInstance()->GetTag("LEN").GetCountry();
  }

  // Appends a loan at 5 percent interest to the borrower's list. A null lender gives a default
  // tag, which makes it a bank loan. Neither treasury changes here, as no payout is booked.
  CLoan* Lend(CCountry* lender, int amount)
  {
    CLoan* loan = new CLoan(lender != nullptr ? lender->GetTag() : CCountryTag(), CReferenceObject::GetUniqueID(), 5, amount, 12, true);
    m_pBorrower->GetLoans().Append(loan);
    return loan;
  }

  CCountry* m_pBorrower = nullptr;
  CCountry* m_pLender = nullptr;
};
} // namespace

TEST_F(LoanTest, BankTermsFollowIncomeAndTheInterestModifier)
{
  struct Case
  {
    char const* income;
    int sizeFactor;
    int size;
  };
  // The size is income times factor, with 1 as the lowest result: 12.5 x 6 = 75, while 0.006 and
  // -24 both become 1.
  for (Case const& c : {Case{"12.5", 6, 75}, Case{"0.001", 6, 1}, Case{"-4", 6, 1}, Case{"3", 2, 6}})
  {
    // The same borrower serves all rows, so what the previous row loaded is cleared first.
    m_pBorrower->Clear();
    CBlob blob;
    std::unique_ptr<CReader> reader(ReaderOver("estimated_monthly_income = " + std::string(c.income) +
                                                   " loan_size = " + std::to_string(c.sizeFactor) + "\n}\n",
                                               blob));
    reader->Read(*m_pBorrower);
    EXPECT_EQ(m_pBorrower->GetLoanSize(), c.size) << c.income;
  }
  EXPECT_EQ(m_pBorrower->GetBankLoanInterest(), 10) << "no interest modifier";
}

TEST_F(LoanTest, LoanSizeFromASaveOutsideOneToAHundredBecomesOne)
{
  struct Case
  {
    int saved;
    int read;
  };
  // A value out of range does not go to the nearest bound: 150 becomes 1, not 100.
  for (Case const& c : {Case{0, 1}, Case{150, 1}, Case{100, 100}, Case{1, 1}, Case{-3, 1}, Case{7, 7}})
  {
    CBlob blob;
    std::unique_ptr<CReader> reader(ReaderOver("loan_size = " + std::to_string(c.saved) + "\n}\n", blob));
    reader->Read(*m_pBorrower);
    EXPECT_EQ(m_pBorrower->GetLoanSizeFactor(), c.read) << c.saved;
  }
}

TEST_F(LoanTest, AtMostFiveBankLoansAndOnlyBankLoansCount)
{
  for (int i = 0; i < 5; ++i)
    EXPECT_TRUE(m_pBorrower->ExecuteTakeBankLoan(CReferenceObject::GetUniqueID())) << i;
  // This loan from a country lengthens the list to six but leaves the bank count at five, so it
  // takes up none of the bank's places.
  Lend(m_pLender, 10);
  EXPECT_EQ(m_pBorrower->GetCurrentNumberOfBankLoans(), 5);
  EXPECT_FALSE(m_pBorrower->CanTakeBankLoan());
  EXPECT_FALSE(m_pBorrower->ExecuteTakeBankLoan(CReferenceObject::GetUniqueID())) << "a sixth is refused";
  EXPECT_EQ(m_pBorrower->GetLoans().GetSize(), 6);
  EXPECT_EQ(m_pBorrower->GetTreasury(), CFixedPoint(5)) << "five loans of 1 went straight to the treasury";
  EXPECT_EQ(m_pBorrower->GetCurrentIncome(), CFixedPoint(0));
}

TEST_F(LoanTest, ExtendingTwiceAddsSixPercentAndTenYears)
{
  CLoan* loan = Lend(nullptr, 100);
  // Copied before the extensions, because they change the date inside the loan.
  CQRVDate const first = loan->GetExpiryDate();
  ASSERT_TRUE(m_pBorrower->ExecuteExtendLoan(loan));
  ASSERT_TRUE(m_pBorrower->ExecuteExtendLoan(loan));
  EXPECT_EQ(loan->GetInterest(), 11);
  // Two extensions of five years, with 365 days to a year and no leap days: 2 x 5 x 365 = 3650.
  EXPECT_EQ(loan->GetExpiryDate().GetJulianDay() - first.GetJulianDay(), 3650);
}

TEST_F(LoanTest, RepayingBooksTheBorrowersExpenseAndALendersIncome)
{
  CLoan* bank = Lend(nullptr, 40);
  CLoan* country = Lend(m_pLender, 30);
  ASSERT_TRUE(m_pBorrower->ExecutePayLoan(bank));
  EXPECT_EQ(m_pBorrower->GetLedger().GetExpense(EXPENSE_LOANS), CFixedPoint(40));
  EXPECT_EQ(m_pLender->GetLedger().GetIncome(INCOME_LOAN), CFixedPoint(0)) << "the bank books nothing";
  ASSERT_TRUE(m_pBorrower->ExecutePayLoan(country));
  EXPECT_EQ(m_pLender->GetLedger().GetIncome(INCOME_LOAN), CFixedPoint(30));
  EXPECT_EQ(m_pLender->GetTreasury(), CFixedPoint(30));
  // 0 - 40 - 30: both repayments go through although the treasury starts empty, so paying does not
  // depend on having the money.
  EXPECT_EQ(m_pBorrower->GetTreasury(), CFixedPoint(-70));
  EXPECT_TRUE(m_pBorrower->GetLoans().IsEmpty());
}

TEST_F(LoanTest, AnOrderNamingAnotherCountrysLoanChangesNothing)
{
  // The loan sits in the borrower's list. Having lent the money does not make LEN its owner;
  // owning a loan here means owing it.
  CLoan* loan = Lend(m_pLender, 30);
  EXPECT_FALSE(m_pLender->OwnsLoan(loan));
  EXPECT_FALSE(m_pLender->ExecutePayLoan(loan)) << "the named country does not owe it";
  EXPECT_FALSE(m_pLender->ExecuteCancelLoan(loan));
  EXPECT_FALSE(m_pLender->ExecuteExtendLoan(loan));
  // An ASSERT, because the lines below dereference the loan and must not run if it has gone.
  ASSERT_EQ(m_pBorrower->GetLoans().GetSize(), 1) << "the loan is still owed and was not deleted";
  EXPECT_EQ(loan->GetAmount(), 30);
  EXPECT_EQ(loan->GetInterest(), 5);
  EXPECT_EQ(m_pLender->GetTreasury(), CFixedPoint(0));
}

TEST_F(LoanTest, RefusingCountsTheCancelledLoanAndPaysNothing)
{
  CLoan* loan = Lend(m_pLender, 30);
  ASSERT_TRUE(m_pBorrower->ExecuteCancelLoan(loan));
  EXPECT_EQ(m_pBorrower->GetCancelledLoans(), 1);
  EXPECT_TRUE(m_pBorrower->GetLoans().IsEmpty());
  EXPECT_EQ(m_pBorrower->GetTreasury(), CFixedPoint(0));
  EXPECT_EQ(m_pLender->GetTreasury(), CFixedPoint(0));
}

TEST_F(LoanTest, CancellingAllLoansOfALenderKeepsTheOthers)
{
  // The bank loan stands between the two from LEN, so removal has to carry on past an entry that
  // stays. The distinct amounts tell which one is left.
  Lend(m_pLender, 1);
  Lend(nullptr, 2);
  Lend(m_pLender, 3);
  m_pBorrower->CancelAllLoansFrom(m_pLender->GetTag());
  ASSERT_EQ(m_pBorrower->GetLoans().GetSize(), 1);
  EXPECT_EQ(m_pBorrower->GetLoans().GetHeadData()->GetAmount(), 2);
}

TEST_F(LoanTest, ASavedLoanWithUnknownLenderLettersIsABankLoanAndRegistersUnderItsId)
{
  CBlob blob;
  // Three blocks, two loans: QQQ matches no country and gives a bank loan, LEN gives a country
  // loan, and the block without an id adds nothing to the list.
  std::unique_ptr<CReader> reader(ReaderOver(
      "loan = { id = { id = 77 idtype = 5000 } lender = \"QQQ\" interest = 8 amount = 120 expiry_date = \"1460.3.1\" }\n"
      "loan = { id = { id = 78 idtype = 5000 } lender = \"LEN\" interest = 4 amount = 20 }\n"
      "loan = { lender = \"LEN\" interest = 4 amount = 20 }\n}\n",
      blob));
  reader->Read(*m_pBorrower);
  ASSERT_EQ(m_pBorrower->GetLoans().GetSize(), 2);
  CLoan* bank = m_pBorrower->GetLoans().GetHeadData();
  EXPECT_TRUE(bank->IsBankLoan());
  EXPECT_EQ(bank->GetAmount(), 120);
  EXPECT_EQ(bank->GetExpiryDate().GetQrvString(), CString("1460.3.1"));
  EXPECT_EQ(CReferenceObject::GetObjectFromID(CID(5000, 77)), bank);
  EXPECT_FALSE(m_pBorrower->GetLoans().GetTailData()->IsBankLoan());
  EXPECT_EQ(m_pBorrower->GetCurrentNumberOfBankLoans(), 1);
  EXPECT_TRUE(reader->IsOk()) << "the loan without an id is refused, the block still reads";
}
