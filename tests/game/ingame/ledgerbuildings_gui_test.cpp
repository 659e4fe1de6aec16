// The structure building page in the game's program on a new game of 1500.1.1 as Vardemark: the
// header names the selected building, the table's headers read back from the screen, no raw
// key shows, and the next page builds over it. Its building buttons: their marks by pixels,
// their tooltips by OCR, a click choosing the type and its table, a row click ordering it, and
// none of them left over the next page.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"
#include "tests/game/ingame/gamewindow.h"
#include "tests/game/ingame/ledgerrun.h"

namespace
{
using namespace gamerun;
using namespace gamewindow;
using namespace ledgerrun;

TEST(LedgerBuildings, TheStructureBuildingPageNamesTheSelectedBuilding)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame", 180)) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("widget ledger_button ", 60)) << game.Output();
  SPoint const window = WindowPlace();
  ASSERT_GE(window.x, 0);
  CLedgerRun ledger(game);
  ASSERT_TRUE(ledger.Expect("ledger open page 0", [&] { ledger.Click("ledger_button"); })) << game.Output();
  ASSERT_TRUE(ledger.Expect("ledger page 7", [&] { ledger.Click("ledger_national_stastistics"); }));
  ASSERT_TRUE(ledger.Expect("ledger page 8", [&] { ledger.Click("next_button"); }));
  size_t const mark = game.Output().size();
  ledger.Click("next_button");
  ASSERT_TRUE(WaitPast(game, mark, "ledger page 9", 60)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30)) << game.Output().substr(mark);
  SPrint const page = LastPrint(game.Output().substr(mark));
  // The first building of the rules is selected: the other buildings' layout.
  ASSERT_GE(page.texts.size(), 5u) << game.Output().substr(mark);
  std::vector<std::string> headers;
  for (size_t i = 0; i < 5; ++i)
    headers.push_back(page.texts[i].text);
  EXPECT_EQ(headers, (std::vector<std::string>{"Province", "Tax", "Men", "Culture", "Religion"}));
  ExpectPrintRead(game, page, window, "structures.xwd");
  std::vector<ocr::SWord> const words = ReadWindow(game, window, "structurewords.xwd");
  EXPECT_TRUE(ocr::FindPhrase(words, "Temple")) << "the selected building in the header: " << ocr::Text(words);
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
  EXPECT_TRUE(ledger.Expect("ledger page 10", [&] { ledger.Click("next_button"); }));
}
}  // namespace

namespace
{
using namespace gamerun;
using namespace gamewindow;
using namespace ledgerrun;

// The sample's building types with a button, in the database's order, with the colour of
// their button and the category of their table (0 other, 1 economic, 2 military).
struct SButtonBuilding
{
  char const* key;
  char const* name;
  std::array<int, 3> colour;
  int index, category;
};
constexpr SButtonBuilding kButtons[] = {{"temple", "Temple", {240, 240, 240}, 1, 1},
                                        {"marketplace", "Marketplace", {200, 90, 40}, 2, 1},
                                        {"fortress", "Fortress", {120, 120, 150}, 3, 2},
                                        {"citadel", "Citadel", {80, 80, 110}, 4, 2},
                                        {"dockyard", "Dockyard", {40, 90, 160}, 5, 0},
                                        {"admiralty", "Admiralty", {20, 50, 120}, 6, 2}};

// The icon's rims: no technology, nowhere to build, selected, buildable.
enum ERim
{
  RIM_NO_TECHNOLOGY = 1,
  RIM_NOWHERE = 2,
  RIM_SELECTED = 3,
  RIM_BUILDABLE = 4,
  RIM_NONE = 0
};

bool Near(std::array<int, 3> const& a, std::array<int, 3> const& b)
{
  return std::abs(a[0] - b[0]) <= 14 && std::abs(a[1] - b[1]) <= 14 && std::abs(a[2] - b[2]) <= 14;
}

ERim RimOf(std::array<int, 3> const& p)
{
  std::pair<std::array<int, 3>, ERim> const rims[] = {{{210, 40, 40}, RIM_NO_TECHNOLOGY},
                                                      {{240, 150, 30}, RIM_NOWHERE},
                                                      {{40, 230, 60}, RIM_SELECTED},
                                                      {{150, 150, 150}, RIM_BUILDABLE}};
  for (auto const& [colour, rim] : rims)
    if (Near(p, colour))
      return rim;
  return RIM_NONE;
}

// The six buttons' places the game printed past the mark, left to right.
std::vector<SWidgetPlace> ButtonPlaces(std::string const& output)
{
  std::vector<SWidgetPlace> places;
  for (std::string const& line : LinesAfter(output, "widget ledger_build_building_button "))
  {
    std::istringstream in(line);
    SWidgetPlace place;
    in >> place.x >> place.y >> place.w >> place.h;
    bool const seen = std::any_of(places.begin(), places.end(), [&](SWidgetPlace const& p) { return p.x == place.x; });
    if (!seen)
      places.push_back(place);
  }
  std::sort(places.begin(), places.end(), [](SWidgetPlace const& a, SWidgetPlace const& b) { return a.x < b.x; });
  return places;
}

TEST(LedgerBuildings, TheBuildingButtonsChooseTheTypeItsTableAndOrderIt)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--console", "cash", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame", 180)) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("widget ledger_button ", 60)) << game.Output();
  SPoint const window = WindowPlace();
  ASSERT_GE(window.x, 0);
  CLedgerRun ledger(game);
  ASSERT_TRUE(ledger.Expect("ledger open page 0", [&] { ledger.Click("ledger_button"); })) << game.Output();
  ASSERT_TRUE(ledger.Expect("ledger page 7", [&] { ledger.Click("ledger_national_stastistics"); }));
  ASSERT_TRUE(ledger.Expect("ledger page 8", [&] { ledger.Click("next_button"); }));
  size_t mark = game.Output().size();
  ledger.Click("next_button");
  ASSERT_TRUE(WaitPast(game, mark, "ledger page 9", 60)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "widget ledger_build_building_button", 30)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));

  // Six buttons in a row, 44 pixels apart, each in its building's colour under its icon.
  std::vector<SWidgetPlace> places = ButtonPlaces(game.Output().substr(mark));
  ASSERT_EQ(places.size(), 6u) << game.Output().substr(mark);
  for (size_t n = 1; n < places.size(); ++n)
  {
    EXPECT_EQ(places[n].x - places[n - 1].x, 44);
    EXPECT_EQ(places[n].y, places[0].y);
  }
  auto rims = [&](char const* name) {
    SScreenshot const shot = TakeScreenshot(game.root / name);
    std::vector<ERim> out;
    for (size_t n = 0; n < places.size(); ++n)
    {
      SWidgetPlace const& p = places[n];
      out.push_back(RimOf(Pixel(shot, window, p.x + 2, p.y + p.h / 2)));
      // A disabled button is drawn grey.
      if (out.back() == RIM_SELECTED || out.back() == RIM_BUILDABLE)
      {
        EXPECT_TRUE(Near(Pixel(shot, window, p.x + p.w / 2, p.y + p.h / 2), kButtons[n].colour)) << kButtons[n].key;
      }
    }
    return out;
  };
  std::vector<ERim> const first = rims("buttons.xwd");
  // The temple is selected at first, unless it may not be built.
  EXPECT_TRUE(first[0] == RIM_SELECTED || first[0] == RIM_NO_TECHNOLOGY || first[0] == RIM_NOWHERE) << first[0];
  for (size_t n = 1; n < first.size(); ++n)
    EXPECT_NE(first[n], RIM_NONE) << kButtons[n].key;

  // Tooltips: the cost and months of a buildable one, the reason of one that is not.
  int chosen = -1;
  for (size_t n = 0; n < first.size(); ++n)
  {
    SWidgetPlace const& p = places[n];
    std::vector<ocr::SWord> const words = RestOn(game, window, p.x + p.w / 2, p.y + p.h / 2, "tooltip.xwd");
    std::string const text = ocr::Text(words);
    if (first[n] == RIM_NO_TECHNOLOGY)
      EXPECT_TRUE(ocr::FindPhrase(words, "technology")) << kButtons[n].key << ": " << text;
    else if (first[n] == RIM_NOWHERE)
      EXPECT_TRUE(ocr::FindPhrase(words, "provinces")) << kButtons[n].key << ": " << text;
    else
    {
      EXPECT_TRUE(ocr::FindPhrase(words, kButtons[n].name)) << text;
      EXPECT_TRUE(ocr::FindPhrase(words, "months")) << text;
      EXPECT_TRUE(std::regex_search(text, std::regex("[0-9]+\\.[0-9][0-9]"))) << "a cost of two decimals: " << text;
      if (chosen < 0 && kButtons[n].category != kButtons[0].category)
        chosen = static_cast<int>(n);
    }
    EXPECT_TRUE(ocr::RawKeys(words).empty()) << text;
  }
  ASSERT_GE(chosen, 0) << "a buildable type of another category than the temple's";

  // Two real clicks one after the other: each selects its building and its table.
  auto choose = [&](int n, std::vector<std::string> const& headers) {
    SButtonBuilding const& building = kButtons[n];
    size_t const from = game.Output().size();
    SWidgetPlace const& p = places[size_t(n)];
    ledger.ClickAt(p.x + p.w / 2, p.y + p.h / 2);
    std::string const line = "ledger building " + std::to_string(building.index) + " category " + std::to_string(building.category);
    EXPECT_TRUE(WaitPast(game, from, line, 30)) << game.Output().substr(from);
    EXPECT_TRUE(WaitPast(game, from, "ledger page 9", 30));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    SPrint const page = LastPrint(game.Output().substr(from));
    std::vector<std::string> printed;
    for (size_t i = 0; i < page.texts.size() && i < headers.size(); ++i)
      printed.push_back(page.texts[i].text);
    EXPECT_EQ(printed, headers) << building.key;
    std::vector<ocr::SWord> const words = ReadWindow(game, window, "chosen.xwd");
    EXPECT_TRUE(ocr::FindPhrase(words, building.name)) << "the header names it: " << ocr::Text(words);
    EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
    places = ButtonPlaces(game.Output().substr(from));
    EXPECT_EQ(places.size(), 6u);
    std::vector<ERim> const now = rims("rechosen.xwd");
    EXPECT_EQ(now[size_t(n)], RIM_SELECTED) << building.key;
    return page;
  };
  std::vector<std::string> const layouts[] = {{"Province", "Tax", "Men", "Culture", "Religion"},
                                              {"Province", "Tax", "Output", "Risk", "Culture", "Religion"},
                                              {"Province", "Tax", "Men", "Culture", "Religion", "Ft."}};
  SPrint const other = choose(chosen, layouts[kButtons[chosen].category]);
  if (first[0] != RIM_NO_TECHNOLOGY && first[0] != RIM_NOWHERE)
    choose(0, layouts[1]);
  SPrint const page = first[0] == RIM_SELECTED ? choose(chosen, layouts[kButtons[chosen].category]) : other;
  // A disabled button takes no click: the choice stays.
  for (size_t n = 0; n < first.size(); ++n)
    if (first[n] == RIM_NO_TECHNOLOGY || first[n] == RIM_NOWHERE)
    {
      size_t const from = game.Output().size();
      ledger.ClickAt(places[n].x + places[n].w / 2, places[n].y + places[n].h / 2);
      EXPECT_FALSE(WaitPast(game, from, "ledger building ", 2)) << kButtons[n].key;
      EXPECT_EQ(rims("disabled.xwd")[size_t(chosen)], RIM_SELECTED);
      break;
    }

  // A row click asks for the chosen building there; Agree orders it.
  ASSERT_FALSE(page.rows.empty()) << "a province where the chosen type may go";
  SRow const& row = page.rows.front();
  mark = game.Output().size();
  ledger.ClickAt(row.x + 40, row.y + row.h / 2);
  ASSERT_TRUE(WaitPast(game, mark, "widget AgreeButton", 20)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  SScreenshot const asked = TakeScreenshot(game.root / "asked.xwd");
  std::vector<ocr::SWord> const dialog = ocr::ReadWords(asked, {window.x + 212, window.y + 184, window.x + 812, window.y + 584});
  EXPECT_TRUE(ocr::FindPhrase(dialog, kButtons[chosen].name)) << ocr::Text(dialog);
  EXPECT_TRUE(ocr::RawKeys(dialog).empty()) << ocr::Text(dialog);
  ledger.Click("AgreeButton");
  std::string const ordered = "constructbuilding province " + row.key + " " + kButtons[chosen].key;
  ASSERT_TRUE(WaitPast(game, mark, "post " + ordered, 30)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, mark, "execute " + ordered, 30)) << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post constructbuilding"), 1u);

  // Another page: no button and no icon left over it.
  ASSERT_TRUE(ledger.Expect("ledger page 10", [&] { ledger.Click("next_button"); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const after = TakeScreenshot(game.root / "page10.xwd");
  for (size_t n = 0; n < places.size(); ++n)
  {
    SWidgetPlace const& p = places[n];
    EXPECT_FALSE(Near(Pixel(after, window, p.x + p.w / 2, p.y + p.h / 2), kButtons[n].colour)) << kButtons[n].key;
    EXPECT_EQ(RimOf(Pixel(after, window, p.x + 2, p.y + p.h / 2)), RIM_NONE) << kButtons[n].key;
  }
}
}  // namespace
