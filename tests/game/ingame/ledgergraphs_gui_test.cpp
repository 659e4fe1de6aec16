// The ledger's graph pages in the game's program, over a game the test makes: the headless
// game's save of 1461.2.1 with the three yearly series of fixtures/ledgerseries.txt. The income
// graph of the friends' key set draws the player's rising curve in white and its two friends'
// flat lines in red and yellow at their places in the printed band; the axis labels, the key
// set's label and the legend's names read on the screen; a legend box hides and shows its
// curve; the enemies leave the player alone; inflation and size lie where their values put them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"
#include "tests/game/ingame/gamewindow.h"

namespace
{
using namespace gamerun;
using namespace gamewindow;

struct SBand
{
  int x = -1, y = -1, w = 0, h = 0;
};

struct SLegend
{
  int x, y, w, h;
  std::string name;
};

// The last "ledger: graph" line past the mark, and the legend lines after it.
void LastGraph(std::string const& output, SBand& band, std::vector<SLegend>& legend)
{
  legend.clear();
  size_t const at = output.rfind("ledger: graph ");
  if (at == std::string::npos)
    return;
  std::istringstream in(output.substr(at));
  std::string line;
  std::getline(in, line);
  std::sscanf(line.c_str(), "ledger: graph %d %d %d %d", &band.x, &band.y, &band.w, &band.h);
  while (std::getline(in, line))
  {
    SLegend entry{};
    char name[64] = {};
    if (std::sscanf(line.c_str(), "ledger: legend %d %d %d %d %63[^\n]", &entry.x, &entry.y, &entry.w, &entry.h, name) == 5)
    {
      entry.name = name;
      legend.push_back(entry);
    }
  }
}

// Pixels within two of the point that pass the test.
template <class F>
bool Near(SScreenshot const& shot, SPoint window, int x, int y, F const& holds)
{
  return CountAround(shot, window, SPoint{x, y}, 2, [&](std::array<int, 3> p) { return holds(p); }) > 0;
}

bool White(std::array<int, 3> p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
bool Red(std::array<int, 3> p) { return p[0] > 180 && p[1] < 90 && p[2] < 90; }
bool Yellow(std::array<int, 3> p) { return p[0] > 180 && p[1] > 180 && p[2] < 90; }

// The four value labels right of the band (the frame at (142, 121) in the window, the labels at
// (656, 100 k) in it), each read alone.
std::vector<std::string> ValueLabels(SScreenshot const& shot, SPoint window)
{
  std::vector<std::string> labels;
  for (int k = 0; k < 4; ++k)
  {
    int const left = window.x + 142 + 652, top = window.y + 121 + 100 * k - 2;
    labels.push_back(ocr::ReadLine(shot, {left, top, left + 84, top + 24}, "0123456789."));
  }
  return labels;
}

// The save's three series replaced by the fixture's.
bool SpliceSeries(fs::path const& save)
{
  std::string text = ReadAll(save);
  size_t const start = text.find("income_statistics=");
  size_t const inflation = text.find("inflation_statistics=", start);
  if (start == std::string::npos || inflation == std::string::npos)
    return false;
  size_t open = text.find('{', inflation), end = open;
  for (int depth = 0; end < text.size(); ++end)
  {
    depth += text[end] == '{' ? 1 : text[end] == '}' ? -1 : 0;
    if (depth == 0)
      break;
  }
  std::string series;
  std::istringstream fixture(ReadAll(fs::path(PROJECT_SOURCE_DIR) / "tests/game/ingame/fixtures/ledgerseries.txt"));
  for (std::string line; std::getline(fixture, line);)
    if (line.rfind('#', 0) != 0)
      series += line + "\n";
  text.replace(start, end + 1 - start, series);
  WriteAll(save, text);
  return true;
}

TEST(LedgerGraphs, TheIncomeGraphDrawsThePlayerAndItsFriendsAndTheLegendHidesACurve)
{
  CGameRun game([](fs::path const&) {});
  fs::path const save = game.data / "save games" / "ledgergraphs.qrv";
  std::string const made = HeadlessOutput("--player VAR --start 1461.2.1 --days 0 --save '" + save.string() + "' '" +
                                          game.data.string() + "'");
  ASSERT_TRUE(fs::exists(save)) << made;
  ASSERT_TRUE(SpliceSeries(save));
  game.Start("", {"--load", "save games/ledgergraphs.qrv", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame", 180)) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("widget ledger_button ", 60));
  SPoint const window = WindowPlace();
  ASSERT_GE(window.x, 0);
  std::string const rest = "132 620";
  auto click = [&](std::string const& widget) {
    SWidgetPlace const place = WidgetPlaces(game.Output()).at(widget);
    X("xdotool mousemove --window $id " + std::to_string(place.x + place.w / 2) + " " +
      std::to_string(place.y + place.h / 2) + " && sleep 0.3 && xdotool click 1 && sleep 0.2 && xdotool mousemove --window $id " + rest);
  };
  auto expect = [&](std::string const& line, std::function<void()> const& act) {
    size_t const mark = game.Output().size();
    act();
    return WaitPast(game, mark, line, 60);
  };
  ASSERT_TRUE(expect("ledger open page 0", [&] { click("ledger_button"); }));
  ASSERT_TRUE(expect("ledger page 18", [&] { click("ledger_economics"); }));
  for (int page = 19; page <= 22; ++page)
    ASSERT_TRUE(expect("ledger page " + std::to_string(page), [&] { click("next_button"); }));
  ASSERT_TRUE(expect("ledger key set 1", [&] { click("prev_graph_button"); }));
  size_t mark = game.Output().size();
  click("prev_graph_button");
  ASSERT_TRUE(WaitPast(game, mark, "ledger key set 2", 60));
  ASSERT_TRUE(WaitPast(game, mark, "ledger: legend", 30)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  SBand band;
  std::vector<SLegend> legend;
  LastGraph(game.Output().substr(mark), band, legend);
  ASSERT_EQ(band.w, 640);
  ASSERT_EQ(band.h, 400);
  ASSERT_EQ(legend.size(), 3u) << game.Output().substr(mark);
  EXPECT_EQ(legend[0].name, "Vardemark");

  // VAR's eight points in white, Ossmeria's line in red at sy 355, Kelmark's in yellow at 133.
  int const points[8][2] = {{0, 388}, {80, 333}, {160, 277}, {240, 222}, {320, 166}, {400, 111}, {480, 55}, {560, 11}};
  auto curves = [&](SScreenshot const& shot, bool red) {
    for (auto const& p : points)
      if (!Near(shot, window, band.x + p[0], band.y + p[1], White))
        return false;
    for (int x = 0; x <= 560; x += 40)
      if (Near(shot, window, band.x + x, band.y + 355, Red) != red || !Near(shot, window, band.x + x, band.y + 133, Yellow))
        return false;
    return true;
  };
  SScreenshot shot = ScreenshotWhen(game.root / "friends.xwd", [&](SScreenshot const& s) { return curves(s, true); }, 20);
  EXPECT_TRUE(curves(shot, true)) << "white, red and yellow at their places";
  // The graph's background between the curves.
  std::array<int, 3> const between = Pixel(shot, window, band.x + 300, band.y + 250);
  EXPECT_FALSE(White(between) || Red(between) || Yellow(between));
  // Each legend sample in its curve's colour beside its name.
  bool (*const colours[3])(std::array<int, 3>) = {White, Red, Yellow};
  for (size_t i = 0; i < legend.size(); ++i)
    EXPECT_TRUE(Near(shot, window, legend[i].x + 45, legend[i].y + 12, colours[i])) << legend[i].name;

  // The labels and the legend on the screen.
  std::vector<ocr::SWord> const words = ocr::ReadWords(shot, {window.x + 132, window.y + 49, window.x + 892, window.y + 639});
  for (char const* text : {"Friends", "1455", "1457", "1459", "1461", "40", "30", "20", "10", "Income"})
    EXPECT_TRUE(ocr::FindPhrase(words, text)) << text << " in: " << ocr::Text(words);
  for (SLegend const& entry : legend)
    EXPECT_TRUE(ocr::FindPhrase(words, entry.name)) << entry.name << " in: " << ocr::Text(words);
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);

  // Ossmeria's box: its curve goes, the others stay; a second click brings it back.
  SLegend const ossmeria = legend[1];
  std::string const box = std::to_string(ossmeria.x + ossmeria.w / 2) + " " + std::to_string(ossmeria.y + ossmeria.h / 2);
  mark = game.Output().size();
  X("xdotool mousemove --window $id " + box + " && sleep 0.3 && xdotool click 1 && sleep 0.2 && xdotool mousemove --window $id " + rest);
  EXPECT_TRUE(WaitPast(game, mark, "ledger legend 0 Ossmeria", 30)) << game.Output().substr(mark);
  shot = ScreenshotWhen(game.root / "hidden.xwd", [&](SScreenshot const& s) { return curves(s, false); }, 20);
  EXPECT_TRUE(curves(shot, false)) << "red gone, white and yellow kept";
  mark = game.Output().size();
  X("xdotool mousemove --window $id " + box + " && sleep 0.3 && xdotool click 1 && sleep 0.2 && xdotool mousemove --window $id " + rest);
  EXPECT_TRUE(WaitPast(game, mark, "ledger legend 1 Ossmeria", 30));
  shot = ScreenshotWhen(game.root / "shown.xwd", [&](SScreenshot const& s) { return curves(s, true); }, 20);
  EXPECT_TRUE(curves(shot, true));

  // The enemies: no war, the player alone.
  mark = game.Output().size();
  click("prev_graph_button");
  ASSERT_TRUE(WaitPast(game, mark, "ledger key set 3", 60));
  ASSERT_TRUE(WaitPast(game, mark, "ledger: legend", 30));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  LastGraph(game.Output().substr(mark), band, legend);
  EXPECT_EQ(legend.size(), 1u);

  // Inflation: a white line along the band's bottom; value labels from a top of 4.
  ASSERT_TRUE(expect("ledger page 23", [&] { click("next_button"); }));
  auto bottom = [&](SScreenshot const& s) {
    for (int x = 0; x <= 560; x += 80)
      if (!Near(s, window, band.x + x, band.y + 399, White))
        return false;
    return true;
  };
  shot = ScreenshotWhen(game.root / "inflation.xwd", bottom, 20);
  EXPECT_TRUE(bottom(shot));
  // The value labels from a top of 4, each read alone as a line of digits.
  EXPECT_EQ(ValueLabels(shot, window), (std::vector<std::string>{"4", "3", "2", "1"}));
  std::vector<ocr::SWord> const inflation = ocr::ReadWords(shot, {window.x + 132, window.y + 49, window.x + 892, window.y + 639});
  EXPECT_TRUE(ocr::RawKeys(inflation).empty()) << ocr::Text(inflation);

  // Size, through the chapter and back: VAR's 2 of a grid of 4 at sy 200.
  ASSERT_TRUE(expect("ledger page 7", [&] { click("ledger_national_stastistics"); }));
  ASSERT_TRUE(expect("ledger page 6", [&] { click("previous_button"); }));
  auto middle = [&](SScreenshot const& s) { return Near(s, window, band.x + 280, band.y + 200, White); };
  shot = ScreenshotWhen(game.root / "size.xwd", middle, 20);
  EXPECT_TRUE(middle(shot));
  EXPECT_EQ(ValueLabels(shot, window), (std::vector<std::string>{"4", "3", "2", "1"}));
  std::vector<ocr::SWord> const sizeWords = ocr::ReadWords(shot, {window.x + 132, window.y + 49, window.x + 892, window.y + 639});
  EXPECT_TRUE(ocr::RawKeys(sizeWords).empty()) << ocr::Text(sizeWords);
}

TEST(LedgerGraphs, BeforeTheFirstTurnOfTheYearTheNoticeStandsInTheGraphsPlace)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame", 180)) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("widget ledger_button ", 60));
  SPoint const window = WindowPlace();
  ASSERT_GE(window.x, 0);
  auto click = [&](std::string const& widget) {
    SWidgetPlace const place = WidgetPlaces(game.Output()).at(widget);
    X("xdotool mousemove --window $id " + std::to_string(place.x + place.w / 2) + " " +
      std::to_string(place.y + place.h / 2) + " && sleep 0.3 && xdotool click 1 && sleep 0.2 && xdotool mousemove --window $id 132 620");
  };
  auto expect = [&](std::string const& line, std::function<void()> const& act) {
    size_t const mark = game.Output().size();
    act();
    return WaitPast(game, mark, line, 60);
  };
  ASSERT_TRUE(expect("ledger open page 0", [&] { click("ledger_button"); }));
  ASSERT_TRUE(expect("ledger page 18", [&] { click("ledger_economics"); }));
  for (int page = 19; page <= 22; ++page)
    ASSERT_TRUE(expect("ledger page " + std::to_string(page), [&] { click("next_button"); }));
  // The notice's words where the graph would stand; no curve, label or key-set button with it.
  ocr::SRegion const frame{window.x + 142, window.y + 121, window.x + 892, window.y + 639};
  auto notice = [&](SScreenshot const& s) {
    return ocr::FindPhrase(ocr::ReadWords(s, {frame.left, frame.top, frame.right, frame.top + 240}), "No figures to draw yet.");
  };
  SScreenshot const shot = ScreenshotWhen(game.root / "nodata.xwd", notice, 20);
  std::vector<ocr::SWord> const words = ocr::ReadWords(shot, {frame.left, frame.top, frame.right, frame.bottom});
  EXPECT_TRUE(ocr::FindPhrase(words, "No figures to draw yet.")) << ocr::Text(words);
  for (char const* hidden : {"Neighbours", "1501", "4"})
    EXPECT_FALSE(ocr::FindPhrase(words, hidden)) << hidden << " in: " << ocr::Text(words);
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
  int curve = 0;
  for (int y = 0; y < 400; y += 2)
    for (int x = 0; x < 640; x += 2)
    {
      std::array<int, 3> const p = Pixel(shot, window, 142 + x, 121 + y);
      curve += Red(p) || Yellow(p) ? 1 : 0;
    }
  EXPECT_EQ(curve, 0) << "no curve drawn";
  EXPECT_EQ(game.Output().find("ledger: graph "), std::string::npos) << "no graph laid out";
}
}  // namespace
