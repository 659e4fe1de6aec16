/*
 * Shows the dialogs about loans and carries out the player's answer. The offer dialog holds its
 * own copy of the diplomatic offer, marks it accepted or declined and posts it as a command, while
 * the repayment dialogs call an order on the borrowing country through Settle. The two repayment
 * kinds share one base and differ in their texts, their shields and what declining does. Two
 * factory functions pick the dialog, and IsValid tells on each check whether there is still
 * something to ask.
 */
#include "game/screens/loandialogs.h"

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomaticaction.h"
#include "game/diplomacy/moneyactions.h"
#include "game/state/gamestate.h"

namespace
{
// A loan falling due may be answered for this many months.
constexpr int REPAYMENT_MONTHS = 2;

CQRVDate Today()
{
  return CCurrentGameState::AccessInstance().GetDate();
}
} // namespace

// ---- the offer

COfferLoanDialog::COfferLoanDialog(CQRVIdler* idler, CLoan* loan, CCountryTag recipient, COfferLoan* offer)
  : CDiplomacyDialog(idler), m_Loan(loan), m_Recipient(recipient), m_pOffer(offer)
{
  SetTitle(Localised("OFFERLOAN_TITLE"));
  // The loan may be gone by the time the dialog is built. The dialog then gets a title and buttons
  // but no description, and IsValid turns it down.
  if (loan != nullptr)
  {
    CText description = CCreateText(__FILE__, __LINE__)(CString("OFFERLOAN_DESC"));
    description.Set(CString("AMOUNT"), CString(loan->GetAmount()));
    description.Set(CString("INTEREST"), CString(loan->GetInterest()));
    description.Set(CString("DURATION"), loan->GetExpiryDate().GetString(CString("dw  d , mw y"),
                                                                          CSettings::AccessInstance()->GetTextFormatCondition()));
    description.Set(CString("COUNTRY"), loan->GetLender().GetName());
    SetDescription(Formatted(description));
    SetLeftCountry(loan->GetLender());
    SetRightCountry(loan->GetLender());
  }
  SetButtonTexts(Localised("ACCEPTLOAN"), Localised("DECLINELOAN"));
}

COfferLoanDialog::~COfferLoanDialog()
{
  // This is the clone made in CreateLoanOfferDialog, so the request it was copied from is
  // untouched.
  delete m_pOffer;
}

void COfferLoanDialog::Answer(int type)
{
  if (m_pOffer == nullptr)
    return;
  // The answer keeps the offer's loan id: only a new offer draws one.
  m_pOffer->SetType(type);
  // The command is created after the type is set, so it is built from the answered offer.
  PostOrder(m_pOffer->CreateCommand());
}

void COfferLoanDialog::OnAccept()
{
  Answer(CDiplomaticAction::ACCEPTED);
  CDiplomacyDialog::OnAccept();
}

void COfferLoanDialog::OnDecline()
{
  Answer(CDiplomaticAction::DECLINED);
  CDiplomacyDialog::OnDecline();
}

bool COfferLoanDialog::IsValid()
{
  return !IsAnswered() && m_Loan.GetPtr() != nullptr;
}

CDiplomacyDialog* CreateLoanOfferDialog(CQRVIdler* idler, CDiplomaticAction const& request)
{
  auto const* offer = dynamic_cast<COfferLoan const*>(&request);
  if (offer == nullptr)
    return nullptr;
  // The request names its loan by id only. The lookup may find nothing, and the constructor
  // accepts the null.
  CLoan* loan = CRef<CLoan>(offer->GetLoanID(), CString()).GetPtr();
  return new COfferLoanDialog(idler, loan, offer->GetRecipient(), static_cast<COfferLoan*>(offer->Clone()));
}

// ---- repayment

CRepaymentDialog::CRepaymentDialog(CQRVIdler* idler, CLoan* loan, CCountryTag borrower, CQRVDate const& today,
                                   SRepaymentTexts const& texts)
  : CDiplomacyDialog(idler), m_Loan(loan), m_Borrower(borrower), m_Deadline(today)
{
  // A loan falling due on 10 March can be answered up to and including 10 May; the first check on
  // a later day declines it.
  m_Deadline.AddMonths(REPAYMENT_MONTHS);
  SetTitle(Localised(texts.title));
  if (loan != nullptr)
  {
    CText description = CCreateText(__FILE__, __LINE__)(CString(texts.description));
    description.Set(CString("AMOUNT"), CString(loan->GetAmount()));
    description.Set(CString("COUNTRY"), loan->GetLender().GetName());
    SetDescription(Formatted(description));
    CCountryTag const shields = texts.lenderShields ? loan->GetLender() : m_Borrower;
    SetLeftCountry(shields);
    SetRightCountry(shields);
  }
  SetButtonTexts(Localised("REPAYLOAN"), Localised(texts.decline));
}

CCountry* CRepaymentDialog::GetBorrower() const
{
  return m_Borrower.IsCountry() ? m_Borrower.GetCountry() : nullptr;
}

// Runs one of the borrower's loan orders, passed as a member function: PayLoan, CancelLoan or
// ExtendLoan. It does nothing once the dialog is answered, so callers run it before the base
// class's OnAccept or OnDecline.
void CRepaymentDialog::Settle(void (CCountry::*order)(CLoan*))
{
  CLoan* loan = GetLoan();
  CCountry* borrower = GetBorrower();
  if (!IsAnswered() && loan != nullptr && borrower != nullptr)
    (borrower->*order)(loan);
}

void CRepaymentDialog::OnAccept()
{
  Settle(&CCountry::PayLoan);
  CDiplomacyDialog::OnAccept();
}

bool CRepaymentDialog::IsValid()
{
  // The answer is on its way: nothing more to check or to post.
  if (IsAnswered())
    return false;
  CLoan* loan = GetLoan();
  CCountry* borrower = GetBorrower();
  if (TButton* agree = GetAgreeButton())
  {
    // Repaying needs the whole amount in the treasury, cut to whole units.
    bool const covered = loan == nullptr || (borrower != nullptr && borrower->GetTreasury().GetTruncated() >= loan->GetAmount());
    // For a loan of 200, a treasury of 200.9 is cut to 200 and suffices, while 199.9 is cut to 199
    // and does not. Enable is called only on a disabled button, which leaves a button in another
    // state alone on repeated checks.
    if (covered && agree->GetState() == BUTTON_DISABLED)
      agree->Enable();
    else if (!covered)
      agree->Disable();
  }
  // The virtual call reaches the derived class, so a country's loan is refused and the bank's is
  // extended without a click.
  if (loan != nullptr && Today() > m_Deadline)
    OnDecline();
  return loan != nullptr;
}

namespace
{
SRepaymentTexts const COUNTRY_LOAN{"REPAYCOUNTRY_TITLE", "REPAYCOUNTRY_DESC", "REFUSEPAY", true};
SRepaymentTexts const BANK_LOAN{"REPAYBANKLOAN_TITLE", "REPAYBANKLOAN_DESC", "EXTENDLOAN", false};
} // namespace

CRepayCountryDialog::CRepayCountryDialog(CQRVIdler* idler, CLoan* loan, CCountryTag borrower, CQRVDate const& today)
  : CRepaymentDialog(idler, loan, borrower, today, COUNTRY_LOAN)
{
}

void CRepayCountryDialog::OnDecline()
{
  Settle(&CCountry::CancelLoan);
  CDiplomacyDialog::OnDecline();
}

CRepayBankLoanDialog::CRepayBankLoanDialog(CQRVIdler* idler, CLoan* loan, CCountryTag borrower, CQRVDate const& today)
  : CRepaymentDialog(idler, loan, borrower, today, BANK_LOAN)
{
}

void CRepayBankLoanDialog::OnDecline()
{
  Settle(&CCountry::ExtendLoan);
  CDiplomacyDialog::OnDecline();
}

CUpdateable* CreateRepaymentDialog(CQRVIdler* idler, CLoan* loan, CCountryTag const& borrower, CQRVDate const& today)
{
  if (loan == nullptr)
    return nullptr;
  if (loan->IsBankLoan())
    return new CRepayBankLoanDialog(idler, loan, borrower, today);
  return new CRepayCountryDialog(idler, loan, borrower, today);
}
