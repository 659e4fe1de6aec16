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

namespace
{
using namespace gamerun;
using namespace gamewindow;

// The window's background colour and its place at 1024 x 768.
constexpr int kBackground[3] = {28, 32, 40};
constexpr int kLeft = 132, kTop = 49, kWidth = 760, kHeight = 590;

struct SText
{
  int x, y, w, h;
  std::string text;
};

struct SRow
{
  int x, y, w, h;
  std::string key;
};

// The "ledger: text" and "ledger: row" lines of the last print in the output.
struct SPrint
{
  std::vector<SText> texts;
  std::vector<SRow> rows;
};

SPrint LastPrint(std::string const& output)
{
  SPrint print;
  size_t const start = output.rfind("ledger: header 0 ");
  if (start == std::string::npos)
    return print;
  std::istringstream in(output.substr(start));
  for (std::string line; std::getline(in, line);)
  {
    std::istringstream words(line);
    std::string ledger, kind;
    words >> ledger >> kind;
    if (ledger != "ledger:")
      continue;
    if (kind == "header" && !print.texts.empty())
      break;  // the next print
    int x = 0, y = 0, w = 0, h = 0;
    words >> x >> y >> w >> h;
    std::string rest;
    std::getline(words, rest);
    if (!rest.empty() && rest[0] == ' ')
      rest.erase(0, 1);
    if (kind == "text")
      print.texts.push_back({x, y, w, h, rest});
    else if (kind == "row")
      print.rows.push_back({x, y, w, h, rest});
  }
  return print;
}

// The ledger's rule for comparing a word read with the word printed: letters, digits, ".", "-"
// and "%" kept, case and the currency sign ignored; one wrong character in six of a word, but
// numbers whole.
std::string Kept(std::string const& text)
{
  std::string kept;
  for (char c : text)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '%')
      kept += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return kept;
}

int Distance(std::string const& a, std::string const& b)
{
  std::vector<int> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j)
    row[j] = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i)
  {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= b.size(); ++j)
    {
      int const up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

bool Reads(std::string const& read, std::string const& printed)
{
  std::string const a = Kept(read), b = Kept(printed);
  bool const number = std::any_of(b.begin(), b.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  if (number)
    return a == b;
  return Distance(a, b) <= static_cast<int>(b.size()) / 6;
}

// The words read inside the box, joined.
std::string WordsIn(std::vector<ocr::SWord> const& words, SPoint window, int x, int y, int w, int h)
{
  std::string text;
  for (ocr::SWord const& word : words)
  {
    int const cx = word.CentreX() - window.x, cy = word.CentreY() - window.y;
    if (cx >= x && cx < x + w && cy >= y && cy < y + h)
      text += (text.empty() ? "" : " ") + word.text;
  }
  return text;
}

std::vector<ocr::SWord> ReadWindow(CGameRun& game, SPoint window, char const* name)
{
  SScreenshot const shot = TakeScreenshot(game.root / name);
  return ocr::ReadWords(shot, {window.x + kLeft, window.y + kTop, window.x + kLeft + kWidth, window.y + kTop + kHeight});
}

// Every printed text read back at its box, a column at a time: a column of short numbers
// reads far better on its own than beside the names.
void ExpectPrintRead(CGameRun& game, SPrint const& print, SPoint window, char const* name)
{
  SScreenshot const shot = TakeScreenshot(game.root / name);
  std::map<int, std::vector<SText>> columns;
  for (SText const& text : print.texts)
    columns[text.x].push_back(text);
  for (auto const& [x, texts] : columns)
  {
    int top = texts.front().y, bottom = texts.front().y + texts.front().h, width = 0;
    for (SText const& text : texts)
    {
      top = std::min(top, text.y);
      bottom = std::max(bottom, text.y + text.h);
      width = std::max(width, text.w);
    }
    ocr::SRegion const region{window.x + x - 2, window.y + top, window.x + x + width + 2, window.y + bottom};
    // Tesseract reads a bitmap font's digit differently at different sizes: a text that fails
    // at the usual enlargement is read again at two others.
    std::vector<std::vector<ocr::SWord>> reads{ocr::ReadWords(shot, region)};
    EXPECT_TRUE(ocr::RawKeys(reads.front()).empty()) << ocr::Text(reads.front());
    for (SText const& text : texts)
    {
      std::string read;
      int const scales[] = {3, 2, 4};
      for (size_t n = 0; n < 3; ++n)
      {
        while (reads.size() <= n)
          reads.push_back(ocr::ReadWords(shot, region, {scales[reads.size()]}));
        read = WordsIn(reads[n], window, text.x - 2, text.y, text.w + 4, text.h);
        if (Reads(read, text.text))
          break;
      }
      EXPECT_TRUE(Reads(read, text.text)) << "\"" << text.text << "\" at " << text.x << " " << text.y << " read as \""
                                          << read << "\"";
    }
  }
}

// The printed text of the column whose header is the i-th text box, on the row at y.
std::string Cell(SPrint const& print, int column, int y)
{
  if (column >= static_cast<int>(print.texts.size()))
    return "";
  int const x = print.texts[size_t(column)].x;
  for (SText const& text : print.texts)
    if (text.y == y && text.x == x)
      return text.text;
  return "";
}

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

// The pointer's rest between clicks: the window's plain background, where no tooltip shows.
std::string const kRest = std::to_string(kLeft + 720) + " " + std::to_string(kTop + 540);

class CLedgerRun
{
public:
  explicit CLedgerRun(CGameRun& game) : m_Game(game) {}
  // A click at the middle of the widget the game printed.
  void Click(std::string const& widget)
  {
    std::map<std::string, SWidgetPlace> const places = WidgetPlaces(m_Game.Output());
    ASSERT_TRUE(places.count(widget)) << widget;
    SWidgetPlace const place = places.at(widget);
    ClickAt(place.x + place.w / 2, place.y + place.h / 2);
  }
  void ClickAt(int x, int y)
  {
    X("xdotool mousemove --window $id " + std::to_string(x) + " " + std::to_string(y) +
      " && sleep 0.3 && xdotool click 1 && sleep 0.2 && xdotool mousemove --window $id " + kRest);
  }
  // The mark, then the action, then the wait for the line.
  bool Expect(std::string const& line, std::function<void()> const& act)
  {
    size_t const mark = m_Game.Output().size();
    act();
    return WaitPast(m_Game, mark, line, 60);
  }

private:
  CGameRun& m_Game;
};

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
    return background(Pixel(shot, window, kLeft + 3, kTop + 3));
  });
  for (SPoint corner : {SPoint{kLeft + 3, kTop + 3}, SPoint{kLeft + kWidth - 4, kTop + 3},
                        SPoint{kLeft + 3, kTop + kHeight - 4}, SPoint{kLeft + kWidth - 4, kTop + kHeight - 4}})
    EXPECT_TRUE(background(Pixel(open, window, corner.x, corner.y))) << corner.x << " " << corner.y;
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
