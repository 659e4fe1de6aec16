/*
 * Runs the budget page: one slider per distribution setting divides the estimated monthly income,
 * and the texts show last month's ledger beside it. Show must run SetTexts first, since that sets
 * the slider ranges that Reset needs to turn stored shares into amounts. While the page is open,
 * Update rewrites the texts and Balance moves the free sliders until their sum meets the budget
 * again. The last slider is the treasury, which takes up what maxed categories held. Slider moves
 * stay on the page until AtClose turns the amounts into shares and posts them as one command.
 */
#include "game/screens/economyview.h"

#include <cmath>
#include <cstdio>

#include "engine/foundation/array.h"
#include "engine/foundation/constrainedvalue.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/positiontype.h"
#include "engine/gui/scrollbar.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/distributionsetting.h"
#include "game/country/ledger.h"
#include "game/country/loan.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/rules/advisor.h"
#include "game/rules/modifiertypes.h"
#include "game/state/countryorders.h"
#include "game/state/gamestate.h"

namespace
{
// What a boost costs; the boost button follows the treasury.
constexpr float BOOST_PRICE = static_cast<float>(CBoostCommand::COST);
// The balance is done once the sliders add up to the budget total this closely.
constexpr float BALANCED = 0.005f;
// The smallest move of a slider the balance makes a frame.
constexpr float MIN_STEP = 0.1f;

// Null when the player's tag is not a country, so callers test the result before use.
CCountry* PlayerCountry()
{
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  return player.IsCountry() ? player.GetCountry() : nullptr;
}

// A missing window or text box is passed over, so an interface without one of the boxes still
// works.
void Write(CFixedWindow* window, char const* name, CString const& text)
{
  if (CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox(CString(name)) : nullptr)
    box->ChangeString(text);
}

CString Label(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

// A result longer than the buffer is cut, not written past its end.
CString Printed(char const* format, float value)
{
  char text[48];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  return CString(text);
}

// Answers (0, 0) when the interface has no position of that name.
CVector2<short> Point(CGui& gui, char const* name)
{
  auto* type = dynamic_cast<CPositionType*>(gui.GetGuiType(CString(name)));
  return type != nullptr ? CVector2<short>(static_cast<short>(type->GetPosition().x), static_cast<short>(type->GetPosition().y))
                         : CVector2<short>(0, 0);
}

// A float as the thousandths the budget works in.
CFixedPoint Thousandths(float value)
{
  // Adding half a thousandth before the floor rounds to the nearest: 12.3 becomes 12300.5 and then
  // 12300 raw.
  return CFixedPoint::FromRaw(static_cast<int32_t>(std::floor((static_cast<double>(value) + 0.0005) * 1000.0)));
}
} // namespace

// ---- a slider

CEconomySlider::CEconomySlider(CInGameIdler& idler, CDistributionSetting& setting)
  : m_ClickGlue(*this, &CEconomySlider::Boost, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_pIdler(&idler), m_pWindow(idler.GetGui().CreateFixedWindow(CString("domesticpanel_slider"), idler.GetSet())),
    m_pSetting(&setting)
{
  // Without a window there is no scrollbar either; the other methods test for this, and the value
  // then lives in m_fValue alone.
  if (m_pWindow == nullptr)
    return;
  m_pWindow->Hide();
  Write(m_pWindow, "title", setting.GetName());
  if (TButton* boost = m_pWindow->GetButton(CString("boost_button")))
    boost->Attach(&m_ClickGlue);
  if (CQRIcon* progress = m_pWindow->GetIcon(CString("domesticpanel_slider_progress")))
    progress->SetScope(setting.GetTag());
  if (CScrollbar* bar = GetScrollbar())
  {
    // The bar and the progress icon carry the setting's tag as scope, which tells the otherwise
    // identical slider windows apart.
    bar->SetScope(setting.GetTag());
    bar->DisallowJumps();
  }
}

CEconomySlider::~CEconomySlider()
{
  if (m_pWindow == nullptr)
    return;
  // The glue is a member of this slider, so it is detached before the window is killed and the
  // slider goes.
  if (TButton* boost = m_pWindow->GetButton(CString("boost_button")))
    boost->Detach(&m_ClickGlue);
  m_pWindow->KillWindow();
}

CScrollbar* CEconomySlider::GetScrollbar() const
{
  return m_pWindow != nullptr ? m_pWindow->GetScrollbar(CString("actual_slider")) : nullptr;
}

// The bar comes first, so a drag by the player is seen at once; the kept value serves only when
// there is no bar.
float CEconomySlider::GetValue() const
{
  CScrollbar* bar = GetScrollbar();
  return bar != nullptr ? bar->GetValue() : m_fValue;
}

void CEconomySlider::SetValue(float value)
{
  if (CScrollbar* bar = GetScrollbar())
    bar->SetValue(value, true);
  m_fValue = value;
}

float CEconomySlider::GetMax() const
{
  CScrollbar* bar = GetScrollbar();
  return bar != nullptr ? CEconomyView::RoundToTenth(bar->GetMax()) : 0.0f;
}

void CEconomySlider::SetMax(float max)
{
  // Only the upper end changes; the minimum and the step are read back from the bar and set again.
  if (CScrollbar* bar = GetScrollbar())
    bar->SetRange(CDiscreteRange(CFixedPoint(bar->GetMin()), CFixedPoint(max), CFixedPoint(bar->GetStep())));
}

bool CEconomySlider::IsLocked() const
{
  CScrollbar* bar = GetScrollbar();
  return bar != nullptr && bar->IsLocked();
}

// Takes the bar's change flag once a frame. Balance calls it before it asks WasChanged, so both of
// its loops see the same answer for a move made this frame.
void CEconomySlider::CheckWasChanged()
{
  CScrollbar* bar = GetScrollbar();
  m_bChanged = bar != nullptr && bar->WasChanged();
}

// A slider also counts as changed while its button is held, even when it has not moved, so Balance
// does not pull it away from under the mouse.
bool CEconomySlider::WasChanged() const
{
  if (m_bChanged)
    return true;
  CScrollbar* bar = GetScrollbar();
  CButtonDrag* slider = bar != nullptr ? bar->GetSliderButton() : nullptr;
  if (slider == nullptr)
    return false;
  EButtonState const state = slider->GetState();
  return state == BUTTON_DOWN || state == BUTTON_DRAGGING || state == BUTTON_BLOCKED;
}

void CEconomySlider::HideBoost()
{
  if (TButton* boost = m_pWindow != nullptr ? m_pWindow->GetButton(CString("boost_button")) : nullptr)
    boost->Hide();
}

// Refreshes the slider's display and also empties a maxed category. Balance calls it each frame,
// so the amount kept in m_fLockedValue survives only until the next call, when the value read is
// already 0.
void CEconomySlider::UpdateProgress()
{
  CCountry* country = PlayerCountry();
  if (m_pWindow == nullptr || country == nullptr)
    return;
  if (TButton* boost = m_pWindow->GetButton(CString("boost_button")))
    country->GetTreasury().Get() >= BOOST_PRICE ? boost->Enable() : boost->Disable();
  float const progress = m_pSetting->GetProgress().Get();
  Write(m_pWindow, "value", CString(GetValue(), 1));
  CQRIcon* icon = m_pWindow->GetIcon(CString("domesticpanel_slider_progress"));
  CQRIcon* circle = m_pWindow->GetIcon(CString("tech_circle"));
  CInstantTextBox* level = m_pWindow->GetInstantTextBox(CString("current_tech_level"));
  // A negative progress marks a setting without levels to show, so the progress icon, circle and
  // level text are all hidden.
  if (progress < 0.0f)
  {
    if (icon != nullptr)
      icon->Hide();
    if (circle != nullptr)
      circle->Hide();
    if (level != nullptr)
      level->Hide();
  }
  else
  {
    if (level != nullptr)
    {
      if (m_pSetting->GetTag() == CString("stability"))
      {
        CFixedPoint const stability = country->GetStability();
        // Positive stability gets an explicit plus sign; zero and negative values are written as
        // they are.
        level->ChangeString(stability > CFixedPoint() ? CString("+") + CString(stability) : CString(stability));
      }
      else
        level->ChangeString(CString(m_pSetting->GetLevel()));
      level->Show();
    }
    if (circle != nullptr)
      circle->Show();
    if (icon != nullptr)
    {
      icon->Show();
      // The fraction picks the frame by whole percent, cut and not rounded: 0.429 shows frame 42.
      icon->SetFrame(static_cast<int>(std::trunc(progress * 100.0f)));
    }
  }
  if (m_pSetting->IsMaxed())
  {
    if (CScrollbar* bar = GetScrollbar())
      bar->PermaLock();
    // The amount must be kept before the slider is set to 0; Show adds it to the treasury.
    m_fLockedValue = GetValue();
    SetValue(0.0f);
  }
}

void CEconomySlider::Reset()
{
  // The stored share becomes an amount in tenths: a share of 0.25 with a maximum of 48.3 gives
  // 12.075, set as 12.1. The maximum must therefore be current before this runs.
  SetValue(CEconomyView::RoundToTenth(m_pSetting->GetValue().Get() * GetMax()));
  UpdateProgress();
  // A category that is no longer maxed gets its bar back, and no old amount is left for Show to
  // count.
  if (!m_pSetting->IsMaxed())
  {
    if (CScrollbar* bar = GetScrollbar())
      bar->PeramUnlock();
    m_fLockedValue = 0.0f;
  }
}

void CEconomySlider::Boost()
{
  CSession* session = m_pIdler->GetSession();
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  if (session != nullptr && player.IsCountry())
    session->Post(new CBoostCommand(player, m_pSetting->GetTag()), false);
}

// ---- the page

float CEconomyView::RoundToTenth(float value)
{
  // Works on the absolute value so that both signs round alike: 2.36 gives 2.4 and -2.36 gives
  // -2.4.
  float const tenths = std::trunc(std::fabs(value) * 10.0f + 0.5f) / 10.0f;
  return value < 0.0f ? -tenths : tenths;
}

CEconomyView::CEconomyView(CString const& name, CInGameIdler& idler)
  : CCountryView(idler),
    m_LoanGlue(*this, &CEconomyView::TakeLoan, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_TaxesGlue(*this, &CEconomyView::RaiseTaxes, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr)
{
  CFixedWindow* window = MakeWindow(name);
  if (window != nullptr)
  {
    if (TButton* loan = window->GetButton(CString("button_take_loan")))
      loan->Attach(&m_LoanGlue);
    if (TButton* taxes = window->GetButton(CString("button_raise_war_taxes")))
      taxes->Attach(&m_TaxesGlue);
  }
  // The sliders are windows of their own, placed against the page window and shown and hidden
  // with it.
  if (CCountry* country = PlayerCountry())
    for (CDistributionSetting* setting : country->GetDistribution())
      if (setting != nullptr)
        m_Sliders.Insert(new CEconomySlider(idler, *setting));
}

CEconomyView::~CEconomyView()
{
  // The glues are members of the page, so the window's buttons must let go of them before the page
  // is destroyed.
  if (CFixedWindow* window = GetFixedWindow())
  {
    if (TButton* loan = window->GetButton(CString("button_take_loan")))
      loan->Detach(&m_LoanGlue);
    if (TButton* taxes = window->GetButton(CString("button_raise_war_taxes")))
      taxes->Detach(&m_TaxesGlue);
  }
  for (CEconomySlider* slider : m_Sliders)
    delete slider;
}

void CEconomyView::TakeLoan()
{
  if (CCountry* country = PlayerCountry())
    country->TakeBankLoan();
}

void CEconomyView::RaiseTaxes()
{
  if (CCountry* country = PlayerCountry())
    country->TakeWartaxes();
}

void CEconomyView::Show()
{
  CFixedWindow* window = GetFixedWindow();
  if (window != nullptr)
    window->MoveToFront();
  CCountryView::Show();
  // Must come before the sliders are reset, as it gives them their maximum from the estimated
  // income.
  SetTexts();
  CGui& gui = GetIdler().GetGui();
  CVector2<short> const page = window != nullptr ? window->GetPosition() : CVector2<short>(0, 0);
  CVector2<short> at = Point(gui, "domestic_eco_slider_start");
  // The start position is relative to the page, while the sliders are placed on their own, so the
  // page's position is added.
  at = CVector2<short>(static_cast<short>(at.x + page.x), static_cast<short>(at.y + page.y));
  CVector2<short> const step = Point(gui, "domestic_eco_slider_offset");
  float locked = 0.0f;
  for (CEconomySlider* slider : m_Sliders)
  {
    if (CFixedWindow* own = slider->GetWindow())
    {
      own->MoveTo(at);
      own->Show();
      own->MoveToFront();
    }
    slider->Reset();
    // Read directly after Reset, while the amount is still there. With a maximum of 50, a maxed
    // category with a share of 0.2 hands over 10.
    locked += slider->GetLockedValue();
    at = CVector2<short>(static_cast<short>(at.x + step.x), static_cast<short>(at.y + step.y));
  }
  if (!m_Sliders.IsEmpty())
  {
    // The treasury takes over what the maxed categories held, and is never boosted.
    CEconomySlider* treasury = m_Sliders.GetTailData();
    // The added amount keeps the sum at the budget: a treasury at 5 with 10 handed over starts at
    // 15.
    treasury->SetValue(treasury->GetValue() + locked);
    treasury->HideBoost();
  }
}

void CEconomyView::Hide()
{
  CCountryView::Hide();
  // The sliders are not hidden with the page window, so each is hidden here.
  for (CEconomySlider* slider : m_Sliders)
    if (slider->GetWindow() != nullptr)
      slider->GetWindow()->Hide();
}

void CEconomyView::AtClose()
{
  CCountry* country = PlayerCountry();
  CSession* session = GetIdler().GetSession();
  // Nothing to divide, or sliders never set from the country: the split stays as it is.
  if (country == nullptr || session == nullptr || !WasShownSinceBuilt() || !(m_fBudgetTotal > 0.0f))
    return;
  CFixedPoint const total = Thousandths(m_fBudgetTotal);
  CFixedPoint const one(1);
  CFixedPoint sum;
  CArray<CFixedPoint> shares;
  for (CEconomySlider* slider : m_Sliders)
  {
    // The share is the amount over the budget: 12.5 of 50 gives 0.25. Both sides are in
    // thousandths, so the result does not hang on float rounding.
    CFixedPoint share = Thousandths(slider->GetValue()) / total;
    // Rounded amounts may add up to more than the whole, so a later share is cut to what is left:
    // after 0.6, a share of 0.5 becomes 0.4 and those behind it 0.
    if (share + sum > one)
      share = one - sum;
    sum = sum + share;
    if (sum > one)
      sum = one;
    shares.Insert(share);
  }
  // The shares go in the order of the sliders, one for each, so the order of the list matters to
  // the command.
  session->Post(new CChangeInvestmentCommand(country->GetTag(), shares), false);
}

void CEconomyView::Update()
{
  CCountry* country = PlayerCountry();
  CFixedWindow* window = GetFixedWindow();
  if (country == nullptr || window == nullptr)
    return;
  if (TButton* loan = window->GetButton(CString("button_take_loan")))
  {
    // Enabled first and then disabled if the country may not borrow, so the state follows the game
    // each frame.
    loan->Enable();
    if (!country->CanTakeBankLoan())
      loan->Disable();
  }
  if (TButton* taxes = window->GetButton(CString("button_raise_war_taxes")))
  {
    taxes->Enable();
    if (!country->CanTakeWartaxes())
      taxes->Disable();
  }
  SetTexts();
  Balance();
}

void CEconomyView::Balance()
{
  if (m_Sliders.IsEmpty())
    return;
  // All sliders share the same maximum, the budget total, so the first one's serves as the sum to
  // reach. What is left after subtracting every value is positive when money is undivided and
  // negative when too much is given out.
  float remaining = m_Sliders.GetHeadData()->GetMax();
  int free = m_Sliders.GetSize();
  for (CEconomySlider* slider : m_Sliders)
  {
    slider->UpdateProgress();
    slider->CheckWasChanged();
    remaining -= slider->GetValue();
    // Locked sliders and those the player is moving keep their value; the others share the
    // difference.
    if (slider->IsLocked() || slider->WasChanged())
      --free;
  }
  // Every slider held or moved this frame: nothing to move (and nothing to divide by).
  if (free <= 0)
    return;
  // With 3 left and three free sliders, each gets 1.0. A slider already at its end still counts as
  // free, so its part may remain for the following frames.
  float step = remaining / static_cast<float>(free);
  // ModifySlider rounds to tenths, so a step such as 0.04 would become 0 and the sum would never
  // be reached. With 0.2 left and four free sliders, the step rises from 0.05 to 0.1, and the
  // first two take it all.
  if (std::fabs(remaining) > BALANCED && std::fabs(step) < MIN_STEP)
    step = step >= 0.0f ? MIN_STEP : -MIN_STEP;
  for (CEconomySlider* slider : m_Sliders)
  {
    if (remaining != 0.0f && !slider->WasChanged())
    {
      // Less than a step left: the slider takes the rest exactly, so the walk does not
      // overshoot by a step and swing back the next frame.
      if (std::fabs(remaining) < MIN_STEP && !slider->IsLocked())
      {
        float const before = slider->GetValue();
        float const wanted = std::fmax(0.0f, std::fmin(slider->GetMax(), before + remaining));
        slider->SetValue(wanted);
        // Subtracts what the slider really gained, read back from it, since the value may have
        // been limited to its range.
        remaining -= slider->GetValue() - before;
      }
      else
        remaining -= ModifySlider(slider, step);
    }
    // Stops as soon as the sum is met, so the raised step is not handed to further sliders. Change
    // marks left behind are overwritten by CheckWasChanged in the next frame.
    if (std::fabs(remaining) < BALANCED)
      return;
    slider->ClearChanged();
  }
}

// Moves a slider by delta rounded to tenths, within 0 and its maximum, and answers the amount
// actually moved, with its sign. Balance subtracts this, so what did not fit stays in the
// remainder.
float CEconomyView::ModifySlider(CEconomySlider* slider, float delta)
{
  float const move = RoundToTenth(delta);
  if (slider == nullptr || slider->IsLocked())
    return 0.0f;
  float const value = slider->GetValue();
  if (move < 0.0f)
  {
    if (value + move > 0.0f)
    {
      slider->SetValue(value + move);
      return move;
    }
    slider->SetValue(0.0f);
    // With a value of 0.3 and a move of -0.5, the slider stops at 0 and the answer is -0.3.
    return -value;
  }
  if (move > 0.0f)
  {
    float const max = slider->GetMax();
    if (max - value - move > 0.0f)
    {
      slider->SetValue(value + move);
      return move;
    }
    slider->SetValue(max);
    // With a value of 49.8, a maximum of 50 and a move of 0.5, the answer is 0.2.
    return max - value;
  }
  return 0.0f;
}

float CEconomyView::GetSliderPosition(int index) const
{
  if (index < 0)
    return 0.0f;
  int n = 0;
  // Counts from the end of the list, so index 0 is the last slider, the treasury. An index past
  // the first slider answers 0.
  for (auto it = m_Sliders.GetTail(); it.IsValid(); --it)
    if (n++ == index)
      return (*it)->GetValue();
  return 0.0f;
}

void CEconomyView::SetTexts()
{
  CCountry* country = PlayerCountry();
  CFixedWindow* window = GetFixedWindow();
  if (country == nullptr || window == nullptr)
    return;
  CLedger const& ledger = country->GetLedger();
  auto income = [&](IncomeType type) { return ledger.GetLastMonthsIncome(type).Get(); };
  float const taxes = income(INCOME_TAX) + income(INCOME_VASSAL) + income(INCOME_HARBOR_FEES) + income(INCOME_EXPORT_DUTIES);
  float const goods = income(INCOME_MANUFACTORY) + income(INCOME_PRODUCTION);
  float const trade = income(INCOME_TRADE);
  float const gold = income(INCOME_GOLD);
  // A net figure, negative when the country pays more than it receives. It enters the balance but
  // not the income total.
  float const subsidies = income(INCOME_SUBSIDIES) - ledger.GetLastMonthsExpense(EXPENSE_SUBSIDIES).Get();
  float const incomeTotal = taxes + income(INCOME_MANUFACTORY) + gold + income(INCOME_PRODUCTION) + trade;
  float advisors = 0.0f;
  for (CAdvisor* advisor : country->GetCourt())
    if (advisor != nullptr)
      advisors += advisor->GetMonthlyCost(country->GetTag()).Get();
  float const maintenance = country->GetLandMaintenance(country->GetLandMaintenanceSlider()).Get() +
                            country->GetNavalMaintenance(country->GetNavalMaintenanceSlider()).Get();
  float interest = 0.0f;
  // The rate is a yearly percentage, and 1200 is 100 times 12 months: a loan of 200 at 6 costs 1.0
  // a month.
  for (CLoan* loan : country->GetLoans())
    if (loan != nullptr)
      interest += static_cast<float>(loan->GetAmount()) * static_cast<float>(loan->GetInterest()) / 1200.0f;

  float const estimated = country->GetEstimatedMonthlyIncome().Get();
  // The ranges are set anew only when the estimate differs from the last one, not each frame.
  if (m_fBudgetTotal != estimated)
  {
    m_fBudgetTotal = estimated;
    for (CEconomySlider* slider : m_Sliders)
      slider->SetMax(m_fBudgetTotal);
  }
  float const fixed = maintenance + advisors + interest;
  // What does not stay in the treasury counts as invested: a budget of 50 with the treasury at 15
  // gives 35.
  float const investments = m_fBudgetTotal - GetSliderPosition(0);
  float const expenseTotal = fixed + investments;
  // Sets last month's income against the current split: income 60, fixed costs 12, investments 35
  // and subsidies of -3 leave 10.
  float const balance = incomeTotal - fixed - investments + subsidies;

  CModifier const& modifier = country->GetGlobalModifier();
  Write(window, "domestictext_income", Label("INCOME_HEADER"));
  Write(window, "domestictext_taxes", Label("TAX"));
  Write(window, "domestictext_taxes_value", Printed("%.1f", taxes));
  Write(window, "domestictext_taxes_modifier",
        Printed("(%.0f%%)", modifier.GetValue(MT_global_tax_modifier).Get() * 100.0f + 100.0f));
  Write(window, "domestictext_goods", Label("PROD_INCOME"));
  Write(window, "domestictext_goods_value", Printed("%.1f", goods));
  Write(window, "domestictext_goods_modifier", Printed("(%.0f%%)", country->GetProductionEfficiency().Get() * 100.0f));
  Write(window, "domestictext_trading", Label("TRADE_INCOME"));
  Write(window, "domestictext_trading_value", Printed("%.1f", trade));
  Write(window, "domestictext_trading_modifier", Printed("(%.0f%%)", country->GetTradeEfficiency().Get() * 100.0f));
  Write(window, "domestictext_mines", Label("GOLD_INCOME"));
  Write(window, "domestictext_mines_value", Printed("%.1f", gold));
  Write(window, "domestictext_subsidies", Label("WARSUBSIDIES_ECOVIEW"));
  Write(window, "domestictext_subsidies_value", Printed("%.1f", subsidies));
  Write(window, "domestictext_incometotal_value", Printed("%.1f", incomeTotal));
  Write(window, "domestictext_fixedexpense", Label("EXPENSE_HEADER"));
  Write(window, "domestictext_advisorcost", Label("MAINTENANCE_COURT"));
  Write(window, "domestictext_advisorcost_value", Printed("%.1f", advisors));
  Write(window, "domestictext_militarymaintenance", Label("MAINTENANCE_EXPENSE"));
  Write(window, "domestictext_militarymaintenance_value", Printed("%.1f", maintenance));
  Write(window, "domestictext_interest", Label("INTERESTS_XPENSE"));
  Write(window, "domestictext_interest_value", Printed("%.1f", interest));
  Write(window, "domestictext_investments", Label("INVESTS_EXPENSE"));
  Write(window, "domestictext_investments_value", Printed("%.1f", investments));
  Write(window, "domestictext_expensetotal_value", Printed("%.1f", expenseTotal));
  Write(window, "domestictext_balance", Label("BALANCE"));
  Write(window, "domestictext_balance_value", Printed("%.1f", balance));
  Write(window, "domestictext_inflation", Label("INFLATION"));
  Write(window, "domestictext_inflation_value", Printed("%.1f", country->GetInflation().Get()));
}
