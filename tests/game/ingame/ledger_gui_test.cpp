// The ledger in the game's program over the sample save of a loan falling due and a war: the
// menu bar's button opens it over the paused game between the top bar and the menu bar; the
// economy chapter shows the player's budget by category as the headless game reports it; a
// header sorts, the wheel scrolls, the ring and the chapters step through the pages, and the
// order chosen stays when the ledger is closed and opened again. Every text the table prints is
// read back from the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/country/ledger.h"
#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"
#include "tests/game/ingame/gamewindow.h"
#include "tests/game/ingame/ledgerrun.h"

namespace
{
using namespace gamerun;
using namespace gamewindow;
using namespace ledgerrun;

// "TYPE:AMOUNT" pairs of the report's income or expense field for the country.
std::map<int, double> ReportField(std::string const& report, std::string const& country, std::string const& field)
{
  std::map<int, double> amounts;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);)
  {
    if (line.rfind("country " + country + " ", 0) != 0)
      continue;
    std::istringstream words(line);
    std::string word;
    while (words >> word && word != field)
      ;
    while (words >> word && word.find(':') != std::string::npos)
      amounts[std::stoi(word)] = std::stod(word.substr(word.find(':') + 1));
  }
  return amounts;
}

std::string Money(double amount)
{
  char text[32];
  std::snprintf(text, sizeof text, "\xA4%.1f", amount);
  return text;
}

double Amount(std::string const& money) { return std::stod(money.substr(money.find_first_of("-0123456789"))); }

TEST(Ledger, OpensOverThePausedGameShowsTheBudgetSortsScrollsAndKeepsItsOrder)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--load", "save games/alerts.qrv", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame", 180)) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("widget ledger_button ", 60)) << game.Output();
  std::string const report = HeadlessOutput("--load '" + (game.data / "save games" / "alerts.qrv").string() +
                                            "' --player VAR --days 0 --report '" + game.data.string() + "'");
  std::map<int, double> const lastIncome = ReportField(report, "VAR", "income");
  std::map<int, double> const lastExpense = ReportField(report, "VAR", "expense");
  ASSERT_FALSE(lastIncome.empty()) << report;
  SPoint const window = WindowPlace();
  ASSERT_GE(window.x, 0);
  CLedgerRun ledger(game);

  // The game runs; the ledger pauses it and opens at its first page.
  ASSERT_TRUE(ledger.Expect("paused 0", [] { X("xdotool key Pause"); })) << game.Output();
  size_t mark = game.Output().size();
  ledger.Click("ledger_button");
  ASSERT_TRUE(WaitPast(game, mark, "ledger open page 0", 60)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, mark, "paused 1", 30)) << game.Output().substr(mark);

  // Its background over its rectangle, between the top bar and the menu bar.
  auto background = [](std::array<int, 3> p) {
    return std::abs(p[0] - kBackground[0]) <= 6 && std::abs(p[1] - kBackground[1]) <= 6 &&
           std::abs(p[2] - kBackground[2]) <= 6;
  };
  SScreenshot const open = ScreenshotWhen(game.root / "open.xwd", [&](SScreenshot const& shot) {
    return background(Pixel(shot, window, kLeft + 6, kTop + 6));
  });
  // The ground inside the frame at the top corners; the frame along the bottom edge (the
  // buttons stand just above it).
  for (SPoint corner : {SPoint{kLeft + 6, kTop + 6}, SPoint{kLeft + kWidth - 7, kTop + 6}})
    EXPECT_TRUE(background(Pixel(open, window, corner.x, corner.y))) << corner.x << " " << corner.y;
  std::array<int, 3> const frame = SpriteTexel("ledger_window.tga", 1, 22);
  for (SPoint corner : {SPoint{kLeft + 6, kTop + kHeight - 2}, SPoint{kLeft + kWidth - 7, kTop + kHeight - 2}})
  {
    std::array<int, 3> const p = Pixel(open, window, corner.x, corner.y);
    EXPECT_TRUE(std::abs(p[0] - frame[0]) <= 6 && std::abs(p[1] - frame[1]) <= 6 && std::abs(p[2] - frame[2]) <= 6)
        << corner.x << " " << corner.y;
  }
  int covered = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = kLeft; x < kLeft + kWidth; ++x)
      if ((y < 40 || y >= 640) && background(Pixel(open, window, x, y)))
        ++covered;
  EXPECT_EQ(covered, 0) << "the top bar and the menu bar stay uncovered";
  std::vector<ocr::SWord> words = ocr::ReadWords(open, {window.x + kLeft, window.y + kTop, window.x + kLeft + kWidth,
                                                        window.y + kTop + kHeight});
  EXPECT_EQ(Kept(WordsIn(words, window, kLeft + 690, kTop + 4, 70, 30)), "1") << ocr::Text(words);
  EXPECT_TRUE(ocr::FindPhrase(words, "Nations")) << ocr::Text(words);
  std::map<std::string, SWidgetPlace> const places = WidgetPlaces(game.Output());
  struct
  {
    char const* button;
    char const* caption;
  } const captions[] = {{"ledger_national_stastistics", "Our nation"}, {"ledger_national_comparison", "Comparison"},
                        {"ledger_economics", "Economy"},               {"ledger_military_statistics", "Military"},
                        {"ledger_relations", "Relations"},             {"previous_button", "Previous"},
                        {"next_button", "Next"},                       {"close_button", "Close"}};
  for (auto const& c : captions)
  {
    ASSERT_TRUE(places.count(c.button)) << c.button;
    SWidgetPlace const at = places.at(c.button);
    std::string const read = WordsIn(words, window, at.x, at.y, at.w, at.h);
    EXPECT_TRUE(Reads(read, c.caption)) << c.button << " reads \"" << read << "\"";
  }
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);

  // The income page: every printed text on the screen, the categories in byte order, last
  // year's amounts as the headless game reports them.
  mark = game.Output().size();
  ledger.Click("ledger_economics");
  ASSERT_TRUE(WaitPast(game, mark, "ledger page 18", 60)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30));
  SPrint income = LastPrint(game.Output().substr(mark));
  ASSERT_EQ(income.rows.size(), 14u) << game.Output().substr(mark);
  ASSERT_EQ(income.texts.size(), 4u + 14u * 4u);
  std::vector<std::string> names;
  for (SRow const& row : income.rows)
    names.push_back(Cell(income, 0, row.y));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (SRow const& row : income.rows)
  {
    int type = 0;
    while (type < INCOME_TYPE_COUNT && row.key != CLedger::GetIncomeKey(type))
      ++type;
    ASSERT_LT(type, INCOME_TYPE_COUNT) << row.key;
    double const expected = lastIncome.count(type) ? lastIncome.at(type) : 0.0;
    EXPECT_EQ(Cell(income, 1, row.y), Money(expected)) << row.key;
  }
  ExpectPrintRead(game, income, window, "income.xwd");

  // A click on the second header: descending by last year's amounts.
  mark = game.Output().size();
  SText const lastYear = income.texts[1];
  ledger.ClickAt(lastYear.x + lastYear.w / 2, lastYear.y + lastYear.h / 2);
  ASSERT_TRUE(WaitPast(game, mark, "ledger sort 18 Last year descending", 60)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30));
  SPrint const sorted = LastPrint(game.Output().substr(mark));
  std::vector<double> amounts;
  for (SRow const& row : sorted.rows)
    amounts.push_back(Amount(Cell(sorted, 1, row.y)));
  EXPECT_TRUE(std::is_sorted(amounts.rbegin(), amounts.rend())) << game.Output().substr(mark);
  ExpectPrintRead(game, sorted, window, "sorted.xwd");

  // The expense page: 24 rows, the court's types together; one notch of the wheel moves the
  // first row three down, more notches stop at the last.
  mark = game.Output().size();
  ledger.Click("next_button");
  ASSERT_TRUE(WaitPast(game, mark, "ledger page 19", 60)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30));
  SPrint const costs = LastPrint(game.Output().substr(mark));
  ASSERT_EQ(costs.rows.size(), 14u);
  bool court = false;
  for (SRow const& row : costs.rows)
    if (row.key == "EXPENSECOURT")
    {
      court = true;
      double const upkeep = lastExpense.count(17) ? lastExpense.at(17) : 0.0;
      double const hiring = lastExpense.count(18) ? lastExpense.at(18) : 0.0;
      EXPECT_EQ(Cell(costs, 1, row.y), Money(upkeep + hiring));
    }
  EXPECT_TRUE(court) << "the court's row is on the first screen";
  ExpectPrintRead(game, costs, window, "costs.xwd");
  SRow const first = costs.rows.front();
  mark = game.Output().size();
  X("xdotool mousemove --window $id " + std::to_string(first.x + 40) + " " + std::to_string(first.y + 15) +
    " && sleep 0.3 && xdotool click 5");
  ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  SPrint const scrolled = LastPrint(game.Output().substr(mark));
  ASSERT_FALSE(scrolled.rows.empty());
  EXPECT_EQ(scrolled.rows.front().key, costs.rows[3].key);
  mark = game.Output().size();
  X("xdotool click 5 click 5 click 5 click 5 && sleep 0.5");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SPrint const end = LastPrint(game.Output().substr(mark));
  // The range ends 24 - 14 rows down: the last print holds the rows from the eleventh on.
  EXPECT_EQ(end.rows.size(), 14u);
  std::vector<std::string> before, after;
  for (SRow const& row : costs.rows)
    before.push_back(row.key);
  for (SRow const& row : end.rows)
    after.push_back(row.key);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.front(), before[10]) << "rows 11 to 24 in the last print";
  EXPECT_EQ(std::find(before.begin(), before.end(), after.back()), before.end());

  // The ring and the chapters.
  EXPECT_TRUE(ledger.Expect("ledger page 0", [&] { ledger.Click("ledger_national_comparison"); }));
  EXPECT_TRUE(ledger.Expect("ledger page 27", [&] { ledger.Click("previous_button"); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  words = ReadWindow(game, window, "page27.xwd");
  EXPECT_EQ(Kept(WordsIn(words, window, kLeft + 690, kTop + 4, 70, 30)), "28") << ocr::Text(words);
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
  EXPECT_TRUE(ledger.Expect("ledger page 0", [&] { ledger.Click("next_button"); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  words = ReadWindow(game, window, "page0.xwd");
  EXPECT_EQ(Kept(WordsIn(words, window, kLeft + 690, kTop + 4, 70, 30)), "1") << ocr::Text(words);
  struct
  {
    char const* button;
    int page;
  } const chapters[] = {{"ledger_national_stastistics", 7}, {"ledger_national_comparison", 0},
                        {"ledger_economics", 18},           {"ledger_military_statistics", 14},
                        {"ledger_relations", 25}};
  for (auto const& chapter : chapters)
  {
    EXPECT_TRUE(ledger.Expect("ledger page " + std::to_string(chapter.page) + "\n", [&] { ledger.Click(chapter.button); }))
        << chapter.button;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    words = ReadWindow(game, window, "chapter.xwd");
    EXPECT_TRUE(ocr::RawKeys(words).empty()) << chapter.button << ": " << ocr::Text(words);
  }

  // Closed on page 19 and opened again there; the income page keeps its order.
  ASSERT_TRUE(ledger.Expect("ledger page 18", [&] { ledger.Click("ledger_economics"); }));
  ASSERT_TRUE(ledger.Expect("ledger page 19", [&] { ledger.Click("next_button"); }));
  mark = game.Output().size();
  ledger.Click("close_button");
  ASSERT_TRUE(WaitPast(game, mark, "ledger closed", 60)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, mark, "paused 0", 30)) << game.Output().substr(mark);
  EXPECT_TRUE(ledger.Expect("ledger open page 19", [&] { ledger.Click("ledger_button"); })) << game.Output();
  mark = game.Output().size();
  ledger.Click("previous_button");
  ASSERT_TRUE(WaitPast(game, mark, "ledger page 18", 60));
  ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30));
  SPrint const again = LastPrint(game.Output().substr(mark));
  std::vector<std::string> order, remembered;
  for (SRow const& row : sorted.rows)
    remembered.push_back(Cell(sorted, 1, row.y));
  for (SRow const& row : again.rows)
    order.push_back(Cell(again, 1, row.y));
  EXPECT_EQ(order, remembered) << "still descending by last year";
  EXPECT_TRUE(ledger.Expect("ledger closed", [&] { ledger.Click("ledger_button"); }));
}
}  // namespace
