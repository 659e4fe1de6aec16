// The economy page over a window of its own, on the shipped layouts and a game launched for
// Vardemark on 1500.1.1 whose estimated income and ledger the cases set: the sliders' balance a
// frame at a time (the scroll bars set and marked as a drag marks them, no mouse), the moves at
// the ends, a maxed category, the split posted on leaving, and the budget texts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/scrollbar.h"
#include "engine/session/command.h"
#include "engine/session/sessiontiming.h"
#include "game/app/launchgame.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/distributionsetting.h"
#include "game/country/ledger.h"
#include "game/country/loan.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/ingamepanels.h"
#include "game/ingame/multiplayerconfiguration.h"
#include "game/screens/economyview.h"
#include "game/state/countryorders.h"
#include "game/state/gamestate.h"
#include "tests/engine/gui/testsprites.h"
#include "tests/game/screens/launchedwindow.h"

namespace
{
using namespace launchedwindow;

inline SLaunchedWindow sWin;
inline std::vector<CChangeInvestmentCommand*> gInvestments;
inline std::vector<std::string> gPosted;

void RecordPost(char const* stage, CCommand& command)
{
  if (std::string(stage) != "post")
    return;
  gPosted.push_back(CLexer::GetString(static_cast<int>(command.GetTokenType())).GetStdString());
  if (auto* investment = dynamic_cast<CChangeInvestmentCommand*>(&command))
    gInvestments.push_back(static_cast<CChangeInvestmentCommand*>(investment->Clone(CString("copy"))));
}

CCountry& Vardemark()
{
  return *CCountryDataBase::AccessInstance()->GetTag(CString("VAR")).GetCountry();
}

// A value of Vardemark's record, as a saved game gives it.
void SetSaved(char const* key, char const* value)
{
  fs::path const file = fs::temp_directory_path() / ("economyview-" + std::to_string(getpid()) + ".txt");
  std::ofstream(file) << key << " = " << value << "\n";
  {
    CReader reader(new CTextLexer(CString(file.string().c_str())), "UNNAMED_SESSION");
    reader.ReadMembers(Vardemark());
  }
  fs::remove(file);
}

void SetEstimatedIncome(char const* amount)
{
  SetSaved("estimated_monthly_income", amount);
  ASSERT_NEAR(Vardemark().GetEstimatedMonthlyIncome().Get(), std::stof(amount), 0.0005f);
}

CString Text(CFixedWindow* window, char const* box)
{
  CInstantTextBox* text = window != nullptr ? window->GetInstantTextBox(CString(box)) : nullptr;
  return text != nullptr ? text->GetString() : CString("<none>");
}

std::vector<CEconomySlider*> Sliders(CEconomyView const& page)
{
  std::vector<CEconomySlider*> sliders;
  for (CEconomySlider* slider : page.GetSliders())
    sliders.push_back(slider);
  return sliders;
}

class EconomyPage : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    sWin.Open("economyview", [](fs::path const&) {},
              {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx", "interface/map.gfx",
               "interface/realm.gfx"},
              {"interface/gallery.gui", "interface/dialogs.gui", "interface/ingame.gui", "interface/realm.gui"});
  }
  static void TearDownTestSuite() { sWin.Close(); }

  void SetUp() override
  {
    CString error;
    ASSERT_TRUE(LaunchGame(*sWin.application, CQRVDate(CString("1500.1.1")), 
                           CCountryDataBase::AccessInstance()->GetTag(CString("VAR")), 1, error))
        << error.GetStdString();
    m_pIdler = std::make_unique<CInGameIdler>(*sWin.graphics, *sWin.gui, *sWin.application, false, m_Configuration);
    m_pIdler->InitInput(&m_Mouse, nullptr);
    SetCommandStageTrace(&RecordPost);
    for (int i = 0; i < 5; ++i)
      Frame();
    Clear();
  }
  void TearDown() override
  {
    SetCommandStageTrace(nullptr);
    Clear();
    m_pIdler.reset();
    CList<CInputEvent> none;
    sWin.gui->HandelInput(&m_Mouse, nullptr, none);
    CCurrentGameState::AccessInstance().SetDate(CQRVDate(CString("1400.1.1")));
  }
  static void Clear()
  {
    for (CChangeInvestmentCommand* command : gInvestments)
      delete command;
    gInvestments.clear();
    gPosted.clear();
  }
  void Frame()
  {
    CList<CInputEvent> none;
    guitest::DrawAndPass(*sWin.graphics, *sWin.gui, m_Mouse, none, kWidth, kHeight);
    sWin.application->Update();
  }
  // The page shown on an income of 14 with every slider at 2 (the treasury last), its flags
  // taken over by two balancing frames that find nothing to move.
  std::unique_ptr<CEconomyView> EvenPage()
  {
    SetEstimatedIncome("14");
    auto page = std::make_unique<CEconomyView>(CString("domesticpanel_economy"), *m_pIdler);
    page->Show();
    for (CEconomySlider* slider : page->GetSliders())
    {
      if (CScrollbar* bar = slider->GetScrollbar())
        bar->PeramUnlock();
      slider->SetValue(2.0f);
    }
    page->Update();
    page->Update();
    return page;
  }

  CMultiplayerConfiguration m_Configuration;
  std::unique_ptr<CInGameIdler> m_pIdler;
  CTestMouse m_Mouse;
};

TEST_F(EconomyPage, OneDecimalRoundsHalvesAwayFromZero)
{
  struct SCase
  {
    float value, rounded;
  } const cases[] = {{0.75f, 0.8f}, {-0.75f, -0.8f}, {0.04f, 0.0f}, {0.05f, 0.1f}, {-0.04f, 0.0f}, {3.0f, 3.0f}};
  for (SCase const& c : cases)
    EXPECT_FLOAT_EQ(CEconomyView::RoundToTenth(c.value), c.rounded) << c.value;
}

TEST_F(EconomyPage, ADraggedSliderIsMadeUpByTheFreeOnesAStepAFrame)
{
  std::unique_ptr<CEconomyView> page = EvenPage();
  std::vector<CEconomySlider*> const s = Sliders(*page);
  ASSERT_EQ(s.size(), 7u);
  for (CEconomySlider* slider : s)
    ASSERT_FLOAT_EQ(slider->GetValue(), 2.0f);
  // Two locked, the treasury dragged up by 3.0: the four free ones give 0.8 each, 3.2 in all.
  s[1]->GetScrollbar()->Lock();
  s[3]->GetScrollbar()->Lock();
  s[6]->SetValue(5.0f);
  page->Update();
  for (int i : {0, 2, 4, 5})
    EXPECT_NEAR(s[i]->GetValue(), 1.2f, 0.0011f) << i;
  for (int i : {1, 3})
    EXPECT_FLOAT_EQ(s[i]->GetValue(), 2.0f) << i;
  EXPECT_FLOAT_EQ(s[6]->GetValue(), 5.0f);
  // Still held: the four moved last frame count as changed, the rest is locked or held.
  s[6]->SetValue(5.0f);
  page->Update();
  for (int i : {0, 2, 4, 5})
    EXPECT_NEAR(s[i]->GetValue(), 1.2f, 0.0011f) << "nothing moves";
  // The next frame gives the 0.2 back: 0.05 a slider raised to 0.1, the first two in list order.
  s[6]->SetValue(5.0f);
  page->Update();
  EXPECT_NEAR(s[0]->GetValue(), 1.3f, 0.0011f);
  EXPECT_NEAR(s[2]->GetValue(), 1.3f, 0.0011f);
  EXPECT_NEAR(s[4]->GetValue(), 1.2f, 0.0011f);
  EXPECT_NEAR(s[5]->GetValue(), 1.2f, 0.0011f);
  float sum = 0;
  for (CEconomySlider* slider : s)
    sum += slider->GetValue();
  EXPECT_NEAR(sum, 14.0f, 0.005f);
}

TEST_F(EconomyPage, ASliderAtZeroGivesWhatItHadAndARemainderBelowAStepIsTakenExactly)
{
  std::unique_ptr<CEconomyView> page = EvenPage();
  std::vector<CEconomySlider*> const s = Sliders(*page);
  s[0]->SetValue(0.5f);
  s[6]->SetValue(3.5f);  // the sum stays 14
  page->Update();
  page->Update();
  // Up 3.0 on the treasury with all six others free: 0.5 a slider, the first gives only 0.5.
  s[6]->SetValue(6.5f);
  page->Update();
  EXPECT_FLOAT_EQ(s[0]->GetValue(), 0.0f);
  float sum = 0;
  for (CEconomySlider* slider : s)
    sum += slider->GetValue();
  EXPECT_NEAR(sum, 14.0f, 0.005f);
  // A remainder below a step (the treasury dragged to a value off the tenths): a free slider
  // takes it exactly and the next frames have nothing to move.
  for (int frame = 0; frame < 6; ++frame)
    page->Update();
  s[6]->SetValue(s[6]->GetValue() + 0.03f);
  for (int frame = 0; frame < 4; ++frame)
    page->Update();
  std::vector<float> settled;
  sum = 0;
  for (CEconomySlider* slider : s)
  {
    settled.push_back(slider->GetValue());
    sum += slider->GetValue();
  }
  EXPECT_NEAR(sum, 14.0f, 0.006f);
  for (int frame = 0; frame < 3; ++frame)
    page->Update();
  for (size_t i = 0; i < s.size(); ++i)
    EXPECT_FLOAT_EQ(s[i]->GetValue(), settled[i]) << "no swing back, slider " << i;
}

TEST_F(EconomyPage, ModifySliderStopsAtZeroAndTheMaximumAndNotAtAll)
{
  std::unique_ptr<CEconomyView> page = EvenPage();
  CEconomySlider* slider = Sliders(*page)[0];
  slider->SetValue(0.3f);
  EXPECT_NEAR(page->ModifySlider(slider, -0.8f), -0.3f, 0.0011f);
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.0f);
  slider->SetValue(13.7f);
  EXPECT_NEAR(page->ModifySlider(slider, 0.8f), 0.3f, 0.0011f);
  EXPECT_FLOAT_EQ(slider->GetValue(), 14.0f);
  EXPECT_FLOAT_EQ(page->ModifySlider(slider, 0.04f), 0.0f) << "rounds to nothing";
  slider->GetScrollbar()->Lock();
  EXPECT_FLOAT_EQ(page->ModifySlider(slider, -0.8f), 0.0f);
  EXPECT_FLOAT_EQ(slider->GetValue(), 14.0f);
}

TEST_F(EconomyPage, TheTreasurySliderHasNoBoostNorProgressAndAMaxedCategoryHandsItsShareToIt)
{
  CCountry& country = Vardemark();
  SetEstimatedIncome("10");
  CArray<CDistributionSetting*>& settings = country.GetDistribution();
  ASSERT_EQ(settings.GetSize(), 7);
  for (int i = 0; i < settings.GetSize(); ++i)
    settings[i]->SetValue(CFixedPoint::FromRaw(i == 1 ? 300 : i == 0 ? 100 : 120));
  // Stability at its most: its slider is locked at 0 and the treasury takes its 3.0.
  while (country.GetStability() < CFixedPoint(3))
    country.IncreaseStability(CFixedPoint(1));
  SetSaved("stability_investment", "0");  // progress 0: the level is shown
  country.ChangeTreasury(CFixedPoint(250) - country.GetTreasury());
  CEconomyView page(CString("domesticpanel_economy"), *m_pIdler);
  page.Show();
  std::vector<CEconomySlider*> const s = Sliders(page);
  CEconomySlider* treasury = s[6];
  CEconomySlider* stability = s[5];
  EXPECT_TRUE(stability->IsLocked());
  EXPECT_FLOAT_EQ(stability->GetValue(), 0.0f);
  EXPECT_FLOAT_EQ(stability->GetLockedValue(), 3.0f);
  EXPECT_NEAR(treasury->GetValue(), 4.0f, 0.0011f) << "its 1.0 and stability's 3.0";
  EXPECT_NE(stability->GetWindow()->GetButton(CString("boost_button"))->GetState(), BUTTON_DISABLED) << "250 in hand";
  EXPECT_EQ(Text(stability->GetWindow(), "current_tech_level").GetStdString(), "+3");
  EXPECT_FALSE(treasury->GetWindow()->GetButton(CString("boost_button"))->IsVisible());
  for (char const* part : {"domesticpanel_slider_progress", "tech_circle"})
    EXPECT_FALSE(treasury->GetWindow()->GetIcon(CString(part))->IsVisible()) << part;
  EXPECT_FALSE(treasury->GetWindow()->GetInstantTextBox(CString("current_tech_level"))->IsVisible());
  page.Update();  // balanced already: 4.0 + 5 x 1.2
  EXPECT_NEAR(treasury->GetValue(), 4.0f, 0.0011f);
  EXPECT_EQ(Text(treasury->GetWindow(), "value").GetStdString(), "4.0");
  EXPECT_FLOAT_EQ(page.GetSliderPosition(0), treasury->GetValue());
  EXPECT_FLOAT_EQ(page.GetSliderPosition(2), s[4]->GetValue()) << "the first technology table";
  EXPECT_FLOAT_EQ(page.GetSliderPosition(7), 0.0f);
  // The boost follows the treasury.
  country.ChangeTreasury(CFixedPoint(150) - country.GetTreasury());
  page.Update();
  EXPECT_EQ(s[4]->GetWindow()->GetButton(CString("boost_button"))->GetState(), BUTTON_DISABLED);

  // The stability level's sign, and a technology's progress as the icon's frame.
  struct SLevel
  {
    int stability;
    char const* text;
  } const levels[] = {{2, "+2"}, {0, "0"}, {-1, "-1"}};
  for (SLevel const& level : levels)
  {
    SetSaved("stability", std::to_string(level.stability).c_str());
    ASSERT_EQ(country.GetStability(), CFixedPoint(level.stability));
    stability->UpdateProgress();
    EXPECT_EQ(Text(stability->GetWindow(), "current_tech_level").GetStdString(), level.text);
  }
  CDistributionSetting& land = s[4]->GetSetting();
  ASSERT_GE(land.GetProgress().Get(), 0.0f);
  s[4]->UpdateProgress();
  EXPECT_EQ(s[4]->GetWindow()->GetIcon(CString("domesticpanel_slider_progress"))->GetFrame(),
            static_cast<int>(land.GetProgress().Get() * 100.0f));
  EXPECT_EQ(Text(s[4]->GetWindow(), "current_tech_level").GetStdString(), std::to_string(land.GetLevel()));
}

TEST_F(EconomyPage, LeavingPostsTheSplitOnceWithTheCapAndNothingWithoutABudgetOrAShow)
{
  // Never shown since built: nothing.
  SetEstimatedIncome("14");
  {
    CEconomyView page(CString("domesticpanel_economy"), *m_pIdler);
    page.AtClose();
    EXPECT_TRUE(gPosted.empty());
  }
  // Closed untouched: one order, treasury first, value over the total in thousandths.
  std::unique_ptr<CEconomyView> page = EvenPage();
  std::vector<CEconomySlider*> const s = Sliders(*page);
  s[6]->SetValue(3.5f);
  s[5]->SetValue(0.5f);
  page->AtClose();
  ASSERT_EQ(gInvestments.size(), 1u);
  CArray<CFixedPoint> const& shares = gInvestments[0]->GetShares();
  ASSERT_EQ(shares.GetSize(), 7);
  EXPECT_EQ(shares[0].GetRaw(), 250) << "3.5 / 14, the treasury";
  EXPECT_EQ(shares[1].GetRaw(), 35) << "0.5 / 14";
  for (int i = 2; i < 7; ++i)
    EXPECT_EQ(shares[i].GetRaw(), 142) << i;
  // More than the total: the cap cuts the treasury, then stability; at most the whole.
  Clear();
  for (int i = 0; i < 5; ++i)
    s[i]->SetValue(2.5f);  // 0.178 each
  s[5]->SetValue(3.0f);
  s[6]->SetValue(3.0f);  // 18.5 of 14
  page->AtClose();
  ASSERT_EQ(gInvestments.size(), 1u);
  CArray<CFixedPoint> const& capped = gInvestments[0]->GetShares();
  int sum = 0;
  for (int i = 0; i < capped.GetSize(); ++i)
    sum += capped[i].GetRaw();
  EXPECT_EQ(sum, 1000);
  for (int i = 2; i < 7; ++i)
    EXPECT_EQ(capped[i].GetRaw(), 178) << i;
  EXPECT_EQ(capped[1].GetRaw(), 1000 - 5 * 178) << "stability gets what is left";
  EXPECT_EQ(capped[0].GetRaw(), 0) << "the treasury nothing";
  // The order as it runs: the settings take the shares; a split of the wrong length or above
  // the whole is refused.
  EXPECT_TRUE(gInvestments[0]->IsValid());
  CArray<CFixedPoint> six;
  for (int i = 0; i < 6; ++i)
    six.Add(CFixedPoint::FromRaw(100));
  CArray<CFixedPoint> tooMuch;
  for (int i = 0; i < 7; ++i)
    tooMuch.Add(CFixedPoint::FromRaw(i == 0 ? 300 : 150));  // 1.2
  CArray<CFixedPoint> rounded;
  for (int i = 0; i < 7; ++i)
    rounded.Add(CFixedPoint::FromRaw(i == 0 ? 145 : 143));  // 1.003
  CCountryTag const var = Vardemark().GetTag();
  EXPECT_FALSE(CChangeInvestmentCommand(var, six).IsValid());
  EXPECT_FALSE(CChangeInvestmentCommand(var, tooMuch).IsValid());
  EXPECT_TRUE(CChangeInvestmentCommand(var, rounded).IsValid());
  // No budget: nothing posted.
  Clear();
  SetEstimatedIncome("0");
  page->Update();
  page->AtClose();
  EXPECT_TRUE(gPosted.empty());
}

TEST_F(EconomyPage, TheBudgetTextsAddLastMonthsLinesUp)
{
  CCountry& country = Vardemark();
  CLedger& ledger = country.GetLedger();
  ledger.Clear();
  struct SIncome
  {
    IncomeType type;
    int amount;
  } const incomes[] = {{INCOME_TAX, 10},  {INCOME_VASSAL, 2}, {INCOME_HARBOR_FEES, 1}, {INCOME_EXPORT_DUTIES, 3},
                       {INCOME_MANUFACTORY, 4}, {INCOME_PRODUCTION, 5}, {INCOME_TRADE, 6},  {INCOME_GOLD, 7},
                       {INCOME_SUBSIDIES, 3}};
  for (SIncome const& income : incomes)
    ledger.AddIncome(income.type, CFixedPoint(income.amount));
  ledger.AddExpense(EXPENSE_SUBSIDIES, CFixedPoint(5));
  ledger.UpdateMonth();
  for (CLoan* loan : country.GetLoans())
    delete loan;
  country.GetLoans().RemoveAll();
  country.GetLoans().Append(new CLoan(CCountryTag(), NOID, 5, 100, 12, false));
  SetEstimatedIncome("14");
  CEconomyView page(CString("domesticpanel_economy"), *m_pIdler);
  page.Show();
  page.Update();  // the texts after the sliders were set from the shares
  CFixedWindow* window = dynamic_cast<CFixedWindow*>(page.GetWindow());
  struct SLine
  {
    char const* box;
    char const* text;
  } const lines[] = {{"domestictext_taxes_value", "16.0"},    {"domestictext_goods_value", "9.0"},
                     {"domestictext_trading_value", "6.0"},   {"domestictext_mines_value", "7.0"},
                     {"domestictext_subsidies_value", "-2.0"}, {"domestictext_incometotal_value", "38.0"},
                     {"domestictext_interest_value", "0.4"}};
  for (SLine const& line : lines)
    EXPECT_EQ(Text(window, line.box).GetStdString(), line.text) << line.box;
  auto number = [&](char const* box) { return std::stof(Text(window, box).GetStdString()); };
  float const fixed = number("domestictext_advisorcost_value") + number("domestictext_militarymaintenance_value") +
                      number("domestictext_interest_value");
  // The balance counts the subsidies; the investments are what the treasury slider leaves.
  EXPECT_NEAR(number("domestictext_balance_value"), 38.0f - fixed - number("domestictext_investments_value") - 2.0f, 0.15f);
  EXPECT_NEAR(number("domestictext_investments_value"), 14.0f - page.GetSliderPosition(0), 0.051f);
  Sliders(page)[6]->SetValue(14.0f);
  page.SetTexts();
  EXPECT_EQ(Text(window, "domestictext_investments_value").GetStdString(), "0.0");
  EXPECT_NEAR(number("domestictext_expensetotal_value"), fixed, 0.15f);
  // The labels are the texts, never their keys.
  for (char const* box : {"domestictext_income", "domestictext_taxes", "domestictext_balance", "domestictext_inflation"})
    EXPECT_EQ(Text(window, box).GetStdString().find('_'), std::string::npos) << box;
  EXPECT_EQ(Text(window, "domestictext_taxes_modifier").GetStdString().back(), ')');
  // A new estimated income: every slider gets it as its maximum.
  SetEstimatedIncome("20");
  page.Update();
  for (CEconomySlider* slider : page.GetSliders())
    EXPECT_FLOAT_EQ(slider->GetMax(), 20.0f);
  // Five bank loans running and peace: neither button can be used.
  while (country.CanTakeBankLoan())
    country.GetLoans().Append(new CLoan(CCountryTag(), NOID, 5, 100, 12, false));
  page.Update();
  EXPECT_EQ(window->GetButton(CString("button_take_loan"))->GetState(), BUTTON_DISABLED);
  EXPECT_EQ(window->GetButton(CString("button_raise_war_taxes"))->GetState(), BUTTON_DISABLED);
}

TEST_F(EconomyPage, ABoostPostsItsTableAndPaysTwoHundred)
{
  CCountry& country = Vardemark();
  country.ChangeTreasury(CFixedPoint(250) - country.GetTreasury());
  SetEstimatedIncome("10");
  CEconomyView page(CString("domesticpanel_economy"), *m_pIdler);
  page.Show();
  CEconomySlider* land = Sliders(page)[4];
  ASSERT_EQ(land->GetSetting().GetTag().GetStdString(), "land_tech");
  CFixedPoint const booked = country.GetLedger().GetThisMonthsExpense(EXPENSE_RESEARCH_BOOST);
  land->Boost();
  for (int i = 0; i < 5; ++i)
    Frame();
  EXPECT_EQ(gPosted, std::vector<std::string>{"boost"});
  EXPECT_EQ(country.GetTreasury(), CFixedPoint(50));
  EXPECT_EQ(country.GetLedger().GetThisMonthsExpense(EXPENSE_RESEARCH_BOOST) - booked, CFixedPoint(200));
}
} // namespace
