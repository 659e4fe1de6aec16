#pragma once
// The terms of a loan the player's country offers to the diplomacy panel's country: the
// amount as a share of the treasury (the money slider), the yearly interest (1 to 20 percent)
// and the months until it falls due (1 to 25), each stepped by its buttons and turning round
// at its ends; the borrower's likely answer follows the terms. Agree sends the offer, and only
// while there is something to lend. The dialog lives while the panel is shown.

#include <memory>

#include "engine/gui/buttonobserver.h"
#include "game/screens/diplomacypanellink.h"
#include "game/screens/qrvdialog.h"

class COfferLoan;
class CScrollbar;

class CRequestLoanDialog : public CQRVDialog
{
public:
  static constexpr int MIN_INTEREST = 1, MAX_INTEREST = 20, START_INTEREST = 10;
  static constexpr int MIN_DURATION = 1, MAX_DURATION = 25, START_DURATION = 6;

  // Keeps a copy of the offer; the panel must outlive the dialog or expire its token.
  CRequestLoanDialog(CQRVIdler* idler, COfferLoan const& offer, CDiplomacyPanelLink* panel);
  ~CRequestLoanDialog() override;

  // The amount follows the slider and the treasury, the chance the terms.
  bool Update() override;
  void OnAccept() override;
  bool IsValid() override;

  void IncreaseInterest();
  void DecreaseInterest();
  void IncreaseDuration();
  void DecreaseDuration();

  int GetAmount() const { return m_nAmount; }
  int GetInterest() const { return m_nInterest; }
  int GetDuration() const { return m_nDuration; }
  int GetAcceptance() const { return m_nAcceptance; }
  COfferLoan const& GetOffer() const { return *m_pOffer; }
  CScrollbar* GetSlider() const;

private:
  int SliderAmount() const;
  void WriteTerms();
  void ShowTerms() const;
  void Estimate();
  void SetText(char const* box, CString const& text) const;
  TButton* Button(char const* name) const;

  std::unique_ptr<COfferLoan> m_pOffer;
  CButtonObserverGlue<CRequestLoanDialog> m_IncreaseInterestGlue;
  CButtonObserverGlue<CRequestLoanDialog> m_DecreaseInterestGlue;
  CButtonObserverGlue<CRequestLoanDialog> m_IncreaseDurationGlue;
  CButtonObserverGlue<CRequestLoanDialog> m_DecreaseDurationGlue;
  int m_nAmount = 0;
  int m_nInterest = START_INTEREST;
  int m_nDuration = START_DURATION;
  int m_nAcceptance = 0;
  bool m_bChanged = true;
  CDiplomacyPanelHold m_Panel;
};
