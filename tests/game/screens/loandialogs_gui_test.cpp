// The loan dialogs over a window of their own, on a copy of the sample data with a game launched
// for Vardemark: a loan offer from Tirenza waits behind its icon with the lender on both shields,
// its amount, interest and due date, and Accept takes the very loan offered; an offer of nothing
// never reaches the player; a loan falling due asks to repay (only with the amount in the
// treasury), to extend the bank's or to refuse a country's, and the dialog gives that answer
// itself, once, when the player lets two months pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/textbox.h"
#include "game/country/country.h"
#include "game/country/loan.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/state/reofferedanswers.h"
#include "tests/game/screens/replywindow.h"

namespace
{
using namespace replywindow;

CString Localised(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

class LoanDialogs : public CReplyWindowTest
{
protected:
  static void SetUpTestSuite() { OpenWindow("loandialogs"); }
  static void TearDownTestSuite() { CloseWindow(); }

  static CCountry& Vardemark() { return *Tag("VAR").GetCountry(); }
  // A loan of Vardemark's falling due today, from the lender ("---" the bank).
  static CLoan* DueLoan(char const* lender, int amount, int interest = 10)
  {
    CLoan* loan = new CLoan(Tag(lender), CReferenceObject::GetUniqueID(), interest, amount, 0, true);
    Vardemark().GetLoans().Append(loan);
    return loan;
  }
  static void SetTreasury(CFixedPoint amount) { Vardemark().ChangeTreasury(amount - Vardemark().GetTreasury()); }
  static void SetDate(CQRVDate const& date) { CCurrentGameState::AccessInstance().SetDate(date); }
  // The offer sent as the diplomacy view sends it (its loan id drawn), and executed.
  void Offer(COfferLoan& offer)
  {
    // A lender offers only what it has: Tirenza's treasury holds every offer of these cases.
    CCountry& lender = *Tag("TIR").GetCountry();
    lender.ChangeTreasury(CFixedPoint(1000) - lender.GetTreasury());
    sWin.application->GetSession()->Post(offer.CreateCommand());
    Run();
  }
  static CLoan* Loan(CID const& id) { return CRef<CLoan>(id, CString()).GetPtr(); }
  static CQRVDate DayAfter(CQRVDate date)
  {
    date.AddDay();
    return date;
  }
  static CString Text(CQRVDialog const& dialog, char const* box)
  {
    return dialog.GetWindow()->GetTextBox(CString(box))->GetText();
  }
  static CString Caption(CQRVDialog const& dialog, char const* button)
  {
    return dialog.GetWindow()->GetButton(CString(button))->GetString();
  }
  // The dialog that the loan's falling due shows, as the country's day asks the idler for it.
  CRepaymentDialog* FallsDue(CLoan* loan)
  {
    m_pIdler->OfferLoanRepayment(loan, Tag("VAR"), Today());
    Frame();
    std::vector<CRepaymentDialog*> dialogs = Open<CRepaymentDialog>();
    return dialogs.size() == 1 ? dialogs.front() : nullptr;
  }
};

TEST_F(LoanDialogs, AnAcceptedOfferTakesTheVeryLoanOffered)
{
  COfferLoan offer(Tag("TIR"), Tag("VAR"), 120, 6, 24, Today());
  Offer(offer);
  ASSERT_EQ(Row().GetCount(), 1u);
  CDiploIcon* icon = Row().GetIcons().front();
  EXPECT_EQ(icon->GetIndex(), 10);
  EXPECT_EQ(icon->GetSender(), Tag("TIR"));
  Click(*icon->GetButton());
  std::vector<COfferLoanDialog*> dialogs = Open<COfferLoanDialog>();
  ASSERT_EQ(dialogs.size(), 1u);
  COfferLoanDialog& dialog = *dialogs.front();
  EXPECT_TRUE(dialog.GetWindow()->IsVisible());

  // The loan the offer made on every machine, held by no one yet.
  CLoan* offered = Loan(offer.GetLoanID());
  ASSERT_NE(offered, nullptr);
  EXPECT_FALSE(Vardemark().GetLoans().Contains(offered));
  CText description = CCreateText(__FILE__, __LINE__)(CString("OFFERLOAN_DESC"));
  description.Set(CString("AMOUNT"), CString("120"));
  description.Set(CString("INTEREST"), CString("6"));
  description.Set(CString("DURATION"),
                  offered->GetExpiryDate().GetString(CString("dw  d , mw y"), CSettings::AccessInstance()->GetTextFormatCondition()));
  description.Set(CString("COUNTRY"), Tag("TIR").GetName());
  EXPECT_EQ(Text(dialog, "Description"), description.GetString(CSettings::AccessInstance()->GetTextFormatCondition()));
  EXPECT_EQ(Text(dialog, "Title"), Localised("OFFERLOAN_TITLE"));
  EXPECT_EQ(Caption(dialog, "AgreeButton"), Localised("ACCEPTLOAN"));
  EXPECT_EQ(Caption(dialog, "DeclineButton"), Localised("DECLINELOAN"));
  EXPECT_EQ(Shields(dialog), std::make_pair(Tag("TIR").GetIndex(), Tag("TIR").GetIndex())) << "the lender on both";

  // Shown, it has no deadline of its own: a year on it still waits.
  CQRVDate const today = Today();
  CQRVDate later = today;
  later.AddMonths(12);
  SetDate(later);
  Frame();
  ASSERT_EQ(Open<COfferLoanDialog>().size(), 1u);
  SetDate(today);

  gPosted.clear();
  Click(*dialog.GetAgreeButton());
  Run();
  std::string const answer = "offerloan 2 TIR loan " + std::to_string(offered->GetID().GetNumber());
  EXPECT_EQ(gPosted, std::vector<std::string>{answer});
  EXPECT_TRUE(Vardemark().GetLoans().Contains(offered)) << "Vardemark owes it now";
}

TEST_F(LoanDialogs, AnOfferOfNothingNeverReachesThePlayer)
{
  COfferLoan offer(Tag("TIR"), Tag("VAR"), 0, 6, 24, Today());
  Offer(offer);
  EXPECT_EQ(Row().GetCount(), 0u);
  ASSERT_FALSE(offer.GetLoanID().IsNull());
  EXPECT_EQ(Loan(offer.GetLoanID()), nullptr) << "no loan was made";
}

TEST_F(LoanDialogs, ABankLoanFallingDueIsRepaidOnlyWithTheWholeAmountInTheTreasury)
{
  CLoan* loan = DueLoan("---", 100);
  CRepaymentDialog* dialog = FallsDue(loan);
  ASSERT_NE(dynamic_cast<CRepayBankLoanDialog*>(dialog), nullptr);
  EXPECT_TRUE(dialog->GetWindow()->IsVisible()) << "shown at once";
  EXPECT_EQ(Text(*dialog, "Title"), Localised("REPAYBANKLOAN_TITLE"));
  EXPECT_NE(Text(*dialog, "Description").GetStdString().find("100"), std::string::npos);
  EXPECT_EQ(Caption(*dialog, "AgreeButton"), Localised("REPAYLOAN"));
  EXPECT_EQ(Caption(*dialog, "DeclineButton"), Localised("EXTENDLOAN"));
  EXPECT_EQ(Shields(*dialog), std::make_pair(Tag("VAR").GetIndex(), Tag("VAR").GetIndex())) << "the borrower on both";

  struct SCase
  {
    CFixedPoint treasury;
    bool enabled;
  } const cases[] = {{CFixedPoint(999) / CFixedPoint(10), false}, {CFixedPoint(100), true}, {CFixedPoint(50), false}};
  for (SCase const& c : cases)
  {
    SetTreasury(c.treasury);
    Frame();
    EXPECT_EQ(dialog->GetAgreeButton()->GetState() != BUTTON_DISABLED, c.enabled) << c.treasury.GetRaw();
  }
  SetTreasury(CFixedPoint(100));
  Frame();
  Click(*dialog->GetAgreeButton());
  Run();
  EXPECT_EQ(gPosted, std::vector<std::string>{"pay_loan VAR"});
  EXPECT_TRUE(Open<CRepaymentDialog>().empty());
  EXPECT_TRUE(Vardemark().GetLoans().IsEmpty()) << "repaid";
}

TEST_F(LoanDialogs, ABankLoanLeftOrDeclinedOnItsLastDayIsExtendedOnce)
{
  CQRVDate const dueDay = Today();
  struct SCase
  {
    char const* name;
    bool declined;  // on the last day, the calendar passing it before the next check
  } const cases[] = {{"left two months and a day", false}, {"declined on the last day", true}};
  for (SCase const& c : cases)
  {
    SetDate(dueDay);
    gPosted.clear();
    CLoan* loan = DueLoan("---", 100, 10);
    CQRVDate const expiry = loan->GetExpiryDate();
    CRepaymentDialog* dialog = FallsDue(loan);
    ASSERT_NE(dialog, nullptr) << c.name;
    CQRVDate const deadline = dialog->GetDeadline();
    SetDate(deadline);
    Frame();
    ASSERT_EQ(Open<CRepaymentDialog>().size(), 1u) << c.name << ": the last day still waits";
    EXPECT_TRUE(gPosted.empty()) << c.name;
    if (c.declined)
      dialog->OnDecline();
    SetDate(DayAfter(deadline));
    Run();
    EXPECT_EQ(gPosted, std::vector<std::string>{"extend_loan VAR"}) << c.name;
    EXPECT_TRUE(Open<CRepaymentDialog>().empty()) << c.name;
    CQRVDate later = expiry;
    later += 1825LL * CGregorianDate::nMySecondsInDay;
    EXPECT_EQ(loan->GetExpiryDate(), later) << c.name;
    EXPECT_EQ(loan->GetInterest(), 13) << c.name;
  }
}

TEST_F(LoanDialogs, ACountrysLoanLeftPastItsDeadlineIsRefusedOnce)
{
  CLoan* loan = DueLoan("TIR", 80);
  CRepaymentDialog* dialog = FallsDue(loan);
  ASSERT_NE(dynamic_cast<CRepayCountryDialog*>(dialog), nullptr);
  EXPECT_EQ(Text(*dialog, "Title"), Localised("REPAYCOUNTRY_TITLE"));
  EXPECT_NE(Text(*dialog, "Description").GetStdString().find(Tag("TIR").GetName().GetStdString()), std::string::npos);
  EXPECT_EQ(Caption(*dialog, "DeclineButton"), Localised("REFUSEPAY"));
  EXPECT_EQ(Shields(*dialog), std::make_pair(Tag("TIR").GetIndex(), Tag("TIR").GetIndex())) << "the lender on both";
  ASSERT_FALSE(Tag("TIR").GetCountry()->GetRelation(Tag("VAR"))->HasCasusBelli());
  SetDate(DayAfter(dialog->GetDeadline()));
  Run();
  EXPECT_EQ(gPosted, std::vector<std::string>{"cancel_loan VAR"});
  EXPECT_TRUE(Vardemark().GetLoans().IsEmpty());
  EXPECT_TRUE(Tag("TIR").GetCountry()->GetRelation(Tag("VAR"))->HasCasusBelli()) << "the lender's grievance";
}

TEST_F(LoanDialogs, ALoanSettledElsewhereEndsItsDialogWithoutAnAnswer)
{
  CLoan* loan = DueLoan("TIR", 80);
  ASSERT_NE(FallsDue(loan), nullptr);
  Vardemark().PayLoan(loan);
  Run();
  EXPECT_EQ(gPosted, std::vector<std::string>{"pay_loan VAR"});
  EXPECT_TRUE(Open<CRepaymentDialog>().empty());
}
} // namespace

// A loaded game's loan fallen due and not settled gets its dialog again on the first frame, its
// deadline two months after the due day; one past that deadline answers itself at once.
TEST_F(LoanDialogs, ALoadedGamesLoanFallenDueShowsItsDialogAgainUntilTwoMonthsAfterItsDay)
{
  CQRVDate const dueDay = Today();
  CQRVDate deadline = dueDay;
  deadline.AddMonths(2);
  struct SCase
  {
    char const* name;
    int daysLate;  // the load's day after the due day
    bool shown;
    bool extended;
  } const cases[] = {{"due tomorrow", -1, false, false},
                     {"due on the load's day", 0, true, false},
                     {"ten days late", 10, true, false},
                     {"on its last day", 61, true, false},
                     {"past its last day", 62, false, true}};
  for (SCase const& c : cases)
  {
    SetDate(dueDay);
    gPosted.clear();
    CLoan* loan = DueLoan("---", 100, 10);
    if (c.daysLate < 0)
      loan->SetExpiryDate(DayAfter(dueDay));
    CQRVDate today = dueDay;
    for (int i = 0; i < c.daysLate; ++i)
      today.AddDay();
    SetDate(today);
    CReofferedAnswers::Arm(true);
    Run();
    std::vector<CRepaymentDialog*> const dialogs = Open<CRepaymentDialog>();
    ASSERT_EQ(dialogs.size(), c.shown ? 1u : 0u) << c.name;
    if (c.shown)
    {
      EXPECT_EQ(dialogs.front()->GetDeadline(), deadline) << c.name;
    }
    EXPECT_EQ(gPosted, c.extended ? std::vector<std::string>{"extend_loan VAR"} : std::vector<std::string>{}) << c.name;
    Vardemark().GetLoans().Remove(loan);
    delete loan;
    Run();
  }
  SetDate(dueDay);
}
