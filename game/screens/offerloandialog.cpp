/*
 * Lets the player set the terms of a loan offer and sends it as a command. The dialog edits its
 * own clone of the offer: the buttons change interest and duration and raise a flag, while the
 * amount is read from the slider. Update notices either kind of change and runs Estimate, which
 * copies the terms into the offer, asks it for the borrower's acceptance and switches the agree
 * button. OnAccept copies the terms once more, posts the command and has the panel's action list
 * refreshed.
 */
#include "game/screens/offerloandialog.h"

#include "engine/foundation/id.h"
#include "engine/foundation/wellknownids.h"
#include "engine/foundation/text.h"
#include "engine/gui/button.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/scrollbar.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/country/loan.h"
#include "game/diplomacy/moneyactions.h"
#include "game/screens/diplomacyview.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
// The four buttons' names, in the order of the glue members.
char const* const kButtons[] = {"increase_intrest_button", "decrease_intrest_button", "increase_duration_button",
                                "decrease_duration_button"};

// One step within low to high, turning round at either end.
int Step(int value, int step, int low, int high)
{
  // With the interest limits, 20 plus 1 gives 21, above the high end, so 1 comes back; 1 minus 1
  // gives 0 and comes back as 20. The excess is not carried over, which is exact only for steps of
  // one.
  value += step;
  return value > high ? low : (value < low ? high : value);
}
} // namespace

CRequestLoanDialog::CRequestLoanDialog(CQRVIdler* idler, COfferLoan const& offer, CDiplomacyPanelLink* panel)
  : CQRVDialog(idler, CString("OfferLoanDialog")), m_pOffer(static_cast<COfferLoan*>(offer.Clone())),
    m_IncreaseInterestGlue(*this, &CRequestLoanDialog::IncreaseInterest, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr),
    m_DecreaseInterestGlue(*this, &CRequestLoanDialog::DecreaseInterest, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr),
    m_IncreaseDurationGlue(*this, &CRequestLoanDialog::IncreaseDuration, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr),
    m_DecreaseDurationGlue(*this, &CRequestLoanDialog::DecreaseDuration, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr),
    m_Panel(panel)
{
  CButtonObserverGlue<CRequestLoanDialog>* glues[] = {&m_IncreaseInterestGlue, &m_DecreaseInterestGlue,
                                                      &m_IncreaseDurationGlue, &m_DecreaseDurationGlue};
  // Names and glues are paired by index, so both arrays must keep the same order, here and in the
  // destructor. A button the layout lacks is passed over.
  for (int i = 0; i < 4; ++i)
    if (TButton* button = Button(kButtons[i]))
      button->Attach(glues[i]);
  SetLeftCountry(m_pOffer->GetActor());
  SetRightCountry(m_pOffer->GetRecipient());
  // The amount has to be read before the terms are shown and estimated, since both use the member.
  m_nAmount = SliderAmount();
  ShowTerms();
  Estimate();
}

CRequestLoanDialog::~CRequestLoanDialog()
{
  CButtonObserverGlue<CRequestLoanDialog>* glues[] = {&m_IncreaseInterestGlue, &m_DecreaseInterestGlue,
                                                      &m_IncreaseDurationGlue, &m_DecreaseDurationGlue};
  // The glues are members and end with the dialog, so the buttons must let go of them first.
  for (int i = 0; i < 4; ++i)
    if (TButton* button = Button(kButtons[i]))
      button->Detach(glues[i]);
}

TButton* CRequestLoanDialog::Button(char const* name) const
{
  return GetWindow() != nullptr ? GetWindow()->GetButton(CString(name)) : nullptr;
}

CScrollbar* CRequestLoanDialog::GetSlider() const
{
  return GetWindow() != nullptr ? GetWindow()->GetScrollbar(CString("money_slider")) : nullptr;
}

void CRequestLoanDialog::SetText(char const* box, CString const& text) const
{
  if (CInstantTextBox* widget = GetWindow() != nullptr ? GetWindow()->GetInstantTextBox(CString(box)) : nullptr)
    widget->ChangeString(text);
}

int CRequestLoanDialog::SliderAmount() const
{
  // Treasury and slider are read afresh on every call, so the amount can change while the slider
  // rests. Without a player country or a slider it is 0, which keeps the agree button disabled.
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  CCountry const* country = player.IsCountry() ? player.GetCountry() : nullptr;
  CScrollbar* slider = GetSlider();
  if (country == nullptr || slider == nullptr)
    return 0;
  return SliderShare(slider->GetValue(), country->GetTreasury().Get());
}

void CRequestLoanDialog::ShowTerms() const
{
  SetText("money_value", CString(m_nAmount));
  SetText("intrest_value", CString(m_nInterest) + CString(" %"));
  SetText("duration_value", CString(m_nDuration) + CString(" ") + GetLocalisedText(CString("MONTHS")));
}

void CRequestLoanDialog::WriteTerms()
{
  m_pOffer->SetAmount(m_nAmount);
  m_pOffer->SetDuration(m_nDuration);
  m_pOffer->SetIntrest(m_nInterest);
}

void CRequestLoanDialog::Estimate()
{
  // The acceptance is asked of the offer itself, so it must carry the current terms before the
  // question.
  WriteTerms();
  // The borrower weighs the loan it would hold: made for the estimate only, never registered.
  CLoan loan(m_pOffer->GetActor(), NOID, m_nInterest, m_nAmount, m_nDuration, false);
  m_nAcceptance = m_pOffer->GetTempAIAcceptance(&loan);
  SetText("chance_string", GetLocalisedText(CString(DiplomaticChanceKey(m_nAcceptance))));
  // Nothing to lend, or a debt to pass on: refused on every machine, so not sent.
  if (TButton* agree = GetAgreeButton())
  {
    if (m_nAmount > 0)
      agree->Enable();
    else
      agree->Disable();
  }
}

void CRequestLoanDialog::IncreaseInterest()
{
  // Only the member and its text change here; the estimate waits for the next Update, so several
  // clicks within one frame cost a single estimate.
  m_nInterest = Step(m_nInterest, 1, MIN_INTEREST, MAX_INTEREST);
  m_bChanged = true;
  ShowTerms();
}

void CRequestLoanDialog::DecreaseInterest()
{
  m_nInterest = Step(m_nInterest, -1, MIN_INTEREST, MAX_INTEREST);
  m_bChanged = true;
  ShowTerms();
}

void CRequestLoanDialog::IncreaseDuration()
{
  m_nDuration = Step(m_nDuration, 1, MIN_DURATION, MAX_DURATION);
  m_bChanged = true;
  ShowTerms();
}

void CRequestLoanDialog::DecreaseDuration()
{
  m_nDuration = Step(m_nDuration, -1, MIN_DURATION, MAX_DURATION);
  m_bChanged = true;
  ShowTerms();
}

bool CRequestLoanDialog::Update()
{
  bool const result = CQRVDialog::Update();
  int const amount = SliderAmount();
  // An unchanged frame skips the estimate. Interest and duration are covered by the flag, the
  // amount by comparison with the last one used.
  if (m_bChanged || amount != m_nAmount)
  {
    m_nAmount = amount;
    SetText("money_value", CString(m_nAmount));
    Estimate();
  }
  m_bChanged = false;
  return result;
}

void CRequestLoanDialog::OnAccept()
{
  // With nothing to lend no command is posted, yet the base class still handles the accept.
  if (m_nAmount > 0)
  {
    m_pOffer->SetDate(DiplomacyToday());
    // A button pressed since the last Update has changed a term that the offer does not hold yet,
    // so the terms are copied again before the command is made.
    WriteTerms();
    if (CSession* session = GetIdler() != nullptr ? GetIdler()->GetSession() : nullptr)
      session->Post(m_pOffer->CreateCommand(), false);
    m_Panel.RefreshActionList();
  }
  CQRVDialog::OnAccept();
}

bool CRequestLoanDialog::IsValid()
{
  return m_Panel.IsShown();
}
