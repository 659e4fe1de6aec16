/*
 * Runs the war subsidy window from a private copy of the proposed action. The slider is polled
 * rather than observed: each Update recomputes the sum and the agree button's state, while the two
 * duration buttons call back through the glues and change the months at once. Accepting writes
 * date, sum and months into the copy and posts a command made from it.
 */
#include "game/screens/warsubsidydialog.h"

#include "engine/foundation/keywords.h"
#include "engine/gui/button.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/scrollbar.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/diplomacy/moneyactions.h"
#include "game/screens/diplomacyview.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
CCountry* PlayerCountry()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetCountry(state->GetPlayer()) : nullptr;
}

TButton* Button(CQRVDialogGui* window, char const* name)
{
  return window != nullptr ? window->GetButton(CString(name)) : nullptr;
}

void Write(CQRVDialogGui* window, char const* name, CString const& text)
{
  if (CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox(CString(name)) : nullptr)
    box->ChangeString(text);
}
} // namespace

// Owns the clone, so the caller's action is left untouched by what the player sets here. The view
// is only borrowed, and its weak pointer tells later whether it still exists.
CWarSubsidyDialog::CWarSubsidyDialog(CQRVIdler* idler, CWarSubsidy const& subsidy, CDiplomacyView* view)
  : CQRVDialog(idler, CString("WarSubsidyDialog")),
    m_pSubsidy(static_cast<CWarSubsidy*>(subsidy.Clone())),
    m_IncreaseGlue(*this, &CWarSubsidyDialog::IncreaseDuration, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, nullptr),
    m_DecreaseGlue(*this, &CWarSubsidyDialog::DecreaseDuration, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, nullptr),
    m_pView(view), m_ViewAlive(view != nullptr ? view->GetAlive() : std::weak_ptr<bool>())
{
  SetLeftCountry(m_pSubsidy->GetActor());
  SetRightCountry(m_pSubsidy->GetRecipient());
  CCountry* player = PlayerCountry();
  ShowAmount(SumOf(SliderValue(), player != nullptr ? player->GetTreasury().Get() : 0.0f));
  if (TButton* less = Button(GetWindow(), "decrease_duration_button"))
    less->Attach(&m_DecreaseGlue);
  if (TButton* more = Button(GetWindow(), "increase_duration_button"))
    more->Attach(&m_IncreaseGlue);
  // Update rewrites the sum but not the months, so the starting duration has to be written here.
  ShowDuration();
}

CWarSubsidyDialog::~CWarSubsidyDialog()
{
  // The glues are members and are destroyed before the base class, so they leave the buttons while
  // both sides still exist.
  if (TButton* less = Button(GetWindow(), "decrease_duration_button"))
    less->Detach(&m_DecreaseGlue);
  if (TButton* more = Button(GetWindow(), "increase_duration_button"))
    more->Detach(&m_IncreaseGlue);
}

int CWarSubsidyDialog::NextDuration(int months)
{
  // 54 gives 60, which is below 61 and stands; 60 would give 66 and restarts at 6.
  return months + DURATION_STEP < MAX_DURATION + 1 ? months + DURATION_STEP : DURATION_STEP;
}

int CWarSubsidyDialog::PreviousDuration(int months)
{
  // 12 gives 6, which is above 5 and stands; 6 would give 0 and jumps to 60.
  return months - DURATION_STEP > DURATION_STEP - 1 ? months - DURATION_STEP : MAX_DURATION;
}

int CWarSubsidyDialog::SumOf(float slider, float income)
{
  // A negative income gives a negative sum (50 of -7.9 is -3), which ShowAmount treats like zero.
  return static_cast<int>(slider / 100.0f * income);
}

bool CWarSubsidyDialog::Grants(CDiplomaticAction const& action)
{
  return action.GetToken() == KW_warsubsidy && action.GetValue();
}

float CWarSubsidyDialog::SliderValue() const
{
  CScrollbar* slider = GetWindow() != nullptr ? GetWindow()->GetScrollbar(CString("money_slider")) : nullptr;
  return slider != nullptr ? slider->GetValue() : 0.0f;
}

void CWarSubsidyDialog::ShowAmount(int amount)
{
  m_nAmount = amount;
  Write(GetWindow(), "money_value", CString(amount));
  // A grant of nothing would be refused when it executes: it cannot be agreed to.
  if (TButton* agree = GetAgreeButton())
  {
    // The state is set only when it has to change, because this runs every frame and would
    // otherwise overwrite the button's other states.
    bool const enabled = agree->GetState() != BUTTON_DISABLED;
    if (amount <= 0 && enabled)
      agree->SetState(BUTTON_DISABLED);
    else if (amount > 0 && !enabled)
      agree->SetState(BUTTON_UP);
  }
}

void CWarSubsidyDialog::ShowDuration()
{
  Write(GetWindow(), "duration_value", CString(m_nDuration) + CString(" ") + GetLocalisedText(CString("MONTHS")));
}

bool CWarSubsidyDialog::Update()
{
  bool const result = CQRVDialog::Update();
  CCountry* player = PlayerCountry();
  ShowAmount(SumOf(SliderValue(), player != nullptr ? player->GetEstimatedMonthlyIncome().Get() : 0.0f));
  if (!result)
    m_pSubsidy.reset();
  return result;
}

bool CWarSubsidyDialog::IsValid()
{
  // The order matters: m_pView may dangle once the weak pointer has expired. A null view leaves
  // that pointer empty, which also counts as expired.
  return !m_ViewAlive.expired() && m_pView->IsShown();
}

void CWarSubsidyDialog::IncreaseDuration()
{
  m_nDuration = NextDuration(m_nDuration);
  ShowDuration();
}

void CWarSubsidyDialog::DecreaseDuration()
{
  m_nDuration = PreviousDuration(m_nDuration);
  ShowDuration();
}

void CWarSubsidyDialog::OnAccept()
{
  // The copy is gone once Update has returned false. A refusal here skips the base's OnAccept too.
  if (m_pSubsidy == nullptr || m_nAmount <= 0 || !IsValid())
    return;
  m_pSubsidy->SetDate(DiplomacyToday());
  m_pSubsidy->SetAmount(m_nAmount);
  m_pSubsidy->SetDuration(m_nDuration);
  if (CSession* session = GetIdler() != nullptr ? GetIdler()->GetSession() : nullptr)
    session->Post(m_pSubsidy->CreateCommand(), false);
  // IsValid has just vouched for the view, so it can be used without another test.
  m_pView->RefreshActionList();
  CQRVDialog::OnAccept();
}

void CWarSubsidyDialog::OnDecline()
{
  CQRVDialog::OnDecline();
}
