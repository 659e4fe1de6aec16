#pragma once
// The dialogs about the loans of the player's country: another country's offer of a loan
// (behind an icon of the request row, like a request), and a loan falling due today, which is
// shown at once: a country's loan is repaid or refused, the bank's repaid or extended.
//
// Each names its loan by reference and looks it up every time, so a loan repaid, refused or
// dropped elsewhere simply ends the dialog. Once answered a dialog posts nothing more.

#include "engine/foundation/ref.h"
#include "game/country/countrytag.h"
#include "game/country/loan.h"
#include "game/screens/diplomacydialogs.h"
#include "game/state/qrvdate.h"

class CCountry;
class COfferLoan;
class CUpdateable;

// Accept takes the loan, Decline refuses it: the offer's copy with the answer is posted. Both
// shields show the lender. No deadline of its own: the offer ends with its loan.
class COfferLoanDialog : public CDiplomacyDialog
{
public:
  // The loan the offer made on every machine, the player's country, the offer's copy (owned).
  COfferLoanDialog(CQRVIdler* idler, CLoan* loan, CCountryTag recipient, COfferLoan* offer);
  ~COfferLoanDialog() override;

  void OnAccept() override;
  void OnDecline() override;
  bool IsValid() override;

private:
  void Answer(int type);

  CRef<CLoan> m_Loan;
  CCountryTag m_Recipient;
  COfferLoan* m_pOffer;
};

// What a repayment dialog of one kind of lender shows.
struct SRepaymentTexts
{
  char const* title;
  char const* description;
  char const* decline;
  bool lenderShields;  // else the borrower's
};

// A loan of the player's country falls due: Agree repays it (only while the treasury holds the
// amount), Decline is the kind's own answer, given by the dialog itself once two months have
// passed.
class CRepaymentDialog : public CDiplomacyDialog
{
public:
  void OnAccept() override;
  bool IsValid() override;
  // The last day on which the player may still choose.
  CQRVDate GetDeadline() const { return m_Deadline; }

protected:
  CRepaymentDialog(CQRVIdler* idler, CLoan* loan, CCountryTag borrower, CQRVDate const& today,
                   SRepaymentTexts const& texts);
  // The loan and the borrower, while the loan exists.
  CLoan* GetLoan() const { return m_Loan.GetPtr(); }
  CCountry* GetBorrower() const;
  // The borrower's order on the loan, unless answered already or the loan is gone.
  void Settle(void (CCountry::*order)(CLoan*));

private:
  CRef<CLoan> m_Loan;
  CCountryTag m_Borrower;
  CQRVDate m_Deadline;
};

// A country's loan: Decline refuses to pay, which gives the lender a casus belli.
class CRepayCountryDialog : public CRepaymentDialog
{
public:
  CRepayCountryDialog(CQRVIdler* idler, CLoan* loan, CCountryTag borrower, CQRVDate const& today);
  void OnDecline() override;
};

// The bank's loan: Decline extends it (five years more, at three more percent).
class CRepayBankLoanDialog : public CRepaymentDialog
{
public:
  CRepayBankLoanDialog(CQRVIdler* idler, CLoan* loan, CCountryTag borrower, CQRVDate const& today);
  void OnDecline() override;
};

// The repayment dialog of a loan falling due today: the bank's or a country's kind.
CUpdateable* CreateRepaymentDialog(CQRVIdler* idler, CLoan* loan, CCountryTag const& borrower, CQRVDate const& today);

// The dialog of a loan offer waiting for the player's answer; null for another request.
CDiplomacyDialog* CreateLoanOfferDialog(CQRVIdler* idler, CDiplomaticAction const& request);
