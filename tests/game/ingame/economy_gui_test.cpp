// The economy page in the running game (grandstrategy --new-game 1500.1.1 VAR, a month played at
// full speed so that last month's budget is filled, paused on 1500.2.2), read from the screen by
// OCR: the budget lines and the seven sliders adding up, a dragged slider moving the others, a
// boost, a bank loan, the split posted when the screen closes, and the loan in the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/game/app/ocr.h"
#include "tests/game/ingame/requestrun.h"

namespace
{
using namespace requestrun;

// The numbers of a line of words: "12.3", "-0.4"; "(125%)" gives nothing.
std::vector<double> Numbers(std::string const& text)
{
  std::vector<double> numbers;
  std::regex const number("(^|[^0-9(%.])(-?[0-9]+\\.[0-9])(?![0-9%])");
  for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it)
    numbers.push_back(std::stod((*it)[2]));
  return numbers;
}

// The words of a region of the screenshot, as text.
std::string Read(SScreenshot const& shot, int left, int top, int width, int height)
{
  return ocr::Text(ocr::ReadWords(shot, {left, top, left + width, top + height}));
}

// The first number a region reads, or -1000 when it reads none.
double NumberIn(SScreenshot const& shot, int left, int top, int width, int height)
{
  std::vector<double> const numbers = Numbers(Read(shot, left, top, width, height));
  return numbers.empty() ? -1000.0 : numbers.front();
}

// The numbers with three decimals of a trace line.
std::vector<double> Numbers3(std::string const& text)
{
  std::vector<double> numbers;
  std::regex const number("-?[0-9]+\\.[0-9]{3}");
  for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it)
    numbers.push_back(std::stod(it->str()));
  return numbers;
}

// The places of every widget of that name printed, top first.
std::vector<SPlace> PlacesOf(std::string const& output, std::string const& name)
{
  std::vector<SPlace> places;
  for (std::string const& line : LinesAfter(output, "widget " + name + " "))
  {
    SPlace place;
    if (std::sscanf(line.c_str(), "%d %d %d %d", &place.x, &place.y, &place.w, &place.h) == 4)
      places.push_back(place);
  }
  std::stable_sort(places.begin(), places.end(), [](SPlace const& a, SPlace const& b) { return a.y < b.y; });
  return places;
}

// The first whole number of a text (the top bar's money), or -1.
double Whole(std::string const& text)
{
  std::smatch match;
  return std::regex_search(text, match, std::regex("[0-9]+")) ? std::stod(match.str()) : -1.0;
}

// The treasury the report prints for VAR.
double Treasury(std::string const& report)
{
  std::smatch match;
  return std::regex_search(report, match, std::regex("country VAR treasury ([0-9.]+)")) ? std::stod(match[1]) : -1.0;
}

// The slider windows' layout: from (290, 12) of the page, 54 apart; a value at x 122.
constexpr int kSliderLeft = 290, kSliderTop = 12, kSliderStep = 54, kSliders = 7;

TEST(Economy, TheBudgetAddsUpAndTheSlidersBoostLoanAndSplitPostTheirOrders)
{
  CGameRun game([](fs::path const&) {});
  fs::path const save = game.root / "end.qrv";
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--console", "cash", "--speed", "4", "--until", "1500.2.2",
                  "--positions", "--trace", "--save", save.string(), "--frames", "7000"});
  ASSERT_TRUE(game.WaitFor("widget player_shield ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("ingame: paused on 1500.2.2", 120)) << game.Output();
  auto const [wx, wy] = GameWindowAt();
  ASSERT_GE(wx, 0);
  auto widget = [&](std::string const& name) { return WidgetPlaces(game.Output())[name]; };
  auto shot = [&](char const* file) {
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    return TakeScreenshot(fs::path(TEST_BINARY_DIR) / file);
  };

  // 1. The page: the labels, the values, the modifiers and the seven sliders.
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("player_shield"), 1));
  ASSERT_TRUE(game.WaitFor("countryview tab 0", 30)) << game.Output();
  size_t mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("tab_economy"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "countryview tab 2", 30)) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "widget domesticpanel_economy_bg ", 30)) << game.Output().substr(mark);
  SPlace const page = widget("domesticpanel_economy_bg");
  ASSERT_EQ(page.w, 600) << game.Output().substr(mark);
  int const px = wx + page.x, py = wy + page.y;
  SScreenshot const first = shot("economy-page.xwd");
  std::vector<ocr::SWord> const words = ocr::ReadWords(first, {px, py, px + 600, py + 440});
  std::string const text = ocr::Text(words);
  for (char const* label : {"Income last month", "Taxes", "Production", "Trade", "Gold", "War subsidies", "Expenses",
                            "Court", "Maintenance", "Interest", "Investments", "Balance", "Inflation",
                            "Take a bank loan", "Raise war taxes", "Treasury", "Stability"})
    EXPECT_TRUE(ocr::FindPhrase(words, label)) << label << " in: " << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '%'), 3) << text;
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << text;
  // The left column's values by line: 22 pixels a line from 36, the totals below their lists.
  auto value = [&](SScreenshot const& at, int top) { return NumberIn(at, px + 146, py + top - 2, 68, 22); };
  double const taxes = value(first, 36), goods = value(first, 58), trade = value(first, 80), gold = value(first, 102);
  double const subsidies = value(first, 124), incomeTotal = value(first, 146);
  double const advisors = value(first, 198), maintenance = value(first, 220), interest = value(first, 242);
  double const investments = value(first, 264), expenseTotal = value(first, 286), balance = value(first, 316);
  EXPECT_NEAR(incomeTotal, taxes + goods + trade + gold, 0.25) << text;
  EXPECT_NEAR(expenseTotal, advisors + maintenance + interest + investments, 0.25) << text;
  EXPECT_NEAR(balance, incomeTotal - (advisors + maintenance + interest) - investments + subsidies, 0.35) << text;
  auto sliders = [&](SScreenshot const& at) {
    std::vector<double> values;
    for (int i = 0; i < kSliders; ++i)
      values.push_back(NumberIn(at, px + kSliderLeft + 118, py + kSliderTop + kSliderStep * i - 2, 56, 22));
    return values;
  };
  std::vector<double> const before = sliders(first);
  double total = 0;
  for (double v : before)
    total += v;
  EXPECT_GT(total, 0.5) << text;
  EXPECT_NEAR(investments, total - before.back(), 0.45) << "the treasury slider is the last";

  // 2. The land slider's handle (the fifth from the top) dragged 40 pixels right: it rises, the
  // others give way, the sum stays. (Vardemark's stability is at its most on this day: that
  // slider stands locked at 0.)
  std::vector<SPlace> const handles = PlacesOf(game.Output(), "ds_SliderButton");
  std::vector<SPlace> const boosts = PlacesOf(game.Output(), "boost_button");
  ASSERT_EQ(handles.size(), size_t(kSliders)) << game.Output().substr(mark);
  ASSERT_GE(boosts.size(), size_t(kSliders - 1)) << game.Output().substr(mark);
  SPlace const handle = handles[4];
  int const hx = handle.x + handle.w / 2, hy = handle.y + handle.h / 2;
  X("xdotool mousemove --window $id " + std::to_string(hx) + " " + std::to_string(hy) +
    " && sleep 0.3 && xdotool mousedown 1 && sleep 0.3 && for dx in 10 20 30 40; do xdotool mousemove --window $id $((" +
    std::to_string(hx) + " + dx)) " + std::to_string(hy) + "; sleep 0.15; done; sleep 0.3; xdotool mouseup 1" +
    " && sleep 0.3 && xdotool mousemove --window $id 900 40");
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  SScreenshot const dragged = shot("economy-dragged.xwd");
  std::vector<double> const after = sliders(dragged);
  double draggedTotal = 0;
  for (double v : after)
    draggedTotal += v;
  EXPECT_GT(after[4], before[4]) << Read(dragged, px + kSliderLeft, py, 300, 400);
  EXPECT_EQ(after[kSliders - 2], 0.0) << "stability locked";
  EXPECT_NEAR(draggedTotal, total, 0.35) << Read(dragged, px + kSliderLeft, py, 300, 400);
  double lowered = 0;
  for (int i = 0; i < kSliders; ++i)
    if (i != 4)
      lowered += before[i] - after[i];
  EXPECT_GT(lowered, 0.05) << "the others gave way";

  // 3. The land table's boost (the fifth slider from the top): 200 less in the treasury.
  SPlace const money = widget("text_gold");
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(boosts[4], 1));
  ASSERT_TRUE(game.WaitPast(mark, "execute boost VAR tag land_tech", 30)) << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post boost VAR tag land_tech"), 1) << game.Output().substr(mark);
  SScreenshot const boosted = shot("economy-boosted.xwd");
  std::string const goldText = Read(boosted, wx + money.x - 4, wy + money.y - 2, 70, 22);
  std::string const goldBefore = Read(dragged, wx + money.x - 4, wy + money.y - 2, 70, 22);
  EXPECT_NEAR(Whole(goldBefore) - Whole(goldText), 200.0, 1.01) << goldBefore << " then " << goldText;

  // 4. A bank loan: its order, and interest to pay.
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("button_take_loan"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "execute take_bank_loan VAR loan ", 30)) << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post take_bank_loan VAR loan "), 1) << game.Output().substr(mark);
  SScreenshot const indebted = shot("economy-loan.xwd");
  EXPECT_GT(value(indebted, 242), 0.0) << Read(indebted, px, py + 230, 300, 30);
  std::vector<double> const split = sliders(indebted);
  std::string const topBar = Read(indebted, wx + money.x - 4, wy + money.y - 2, 70, 22);

  // 5. Closing the screen posts the split once: the values shown over the total, treasury first.
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("player_shield"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "execute change_investment VAR shares", 30)) << game.Output().substr(mark);
  std::vector<std::string> const posted = LinesAfter(game.Output().substr(mark), "post change_investment VAR shares");
  ASSERT_EQ(posted.size(), 1u) << game.Output().substr(mark);
  std::vector<double> const shares = Numbers3(posted[0]);
  ASSERT_EQ(shares.size(), size_t(kSliders)) << posted[0];
  double splitTotal = 0, shareSum = 0;
  for (double v : split)
    splitTotal += v;
  for (int i = 0; i < kSliders; ++i)
  {
    shareSum += shares[i];
    // The shares go treasury first; the screen lists the treasury last.
    EXPECT_NEAR(shares[i] * splitTotal, split[kSliders - 1 - i], 0.06) << posted[0];
  }
  EXPECT_LE(shareSum, 1.0005) << posted[0];
  // Reopened, the sliders stand at those shares of the total again.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("player_shield"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "countryview tab ", 30)) << game.Output().substr(mark);
  if (!game.WaitPast(mark, "countryview tab 2", 2))
  {
    ASSERT_NO_FATAL_FAILURE(ClickAt(widget("tab_economy"), 1));
    ASSERT_TRUE(game.WaitPast(mark, "countryview tab 2", 30)) << game.Output().substr(mark);
  }
  std::vector<double> const reopened = sliders(shot("economy-reopened.xwd"));
  for (int i = 0; i < kSliders; ++i)
    EXPECT_NEAR(reopened[i], split[i], 0.11) << "slider " << i << " of " << posted[0];
  ASSERT_EQ(game.Wait(300), 0) << ReadAll(game.root / "stderr.txt");

  // 6. The save holds VAR's one loan, and the headless game loads it with the treasury shown last.
  std::string const saved = ReadAll(save);
  size_t const var = saved.find("\nVAR={");
  ASSERT_NE(var, std::string::npos);
  size_t const next = saved.find("\n}", var);
  EXPECT_EQ(Count(saved.substr(var, next - var), "loan={"), 1);
  std::string const report =
      HeadlessOutput("--load '" + save.string() + "' --player VAR --days 0 --report '" + game.data.string() + "'");
  EXPECT_NEAR(Treasury(report), Whole(topBar), 1.0) << topBar << " / " << report;
}
} // namespace
