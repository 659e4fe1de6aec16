// The country screen's military page in the running game (grandstrategy --new-game 1500.1.1
// VAR), read from the screen by OCR: both columns with the force limits the headless game
// reports, the preferred types on their buttons, the cavalry and infantry lists, a new preferred
// type chosen and shown once its order has run, and a moved land slider posted when the screen
// closes and kept by the save. A second start from a saved game at land technology 2 shows that
// a type of another technology group is never listed.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "tests/game/app/ocr.h"
#include "tests/game/ingame/requestrun.h"

namespace
{
using namespace requestrun;

// The whole part of "forcelimits L/N" of VAR's report line.
std::pair<int, int> ForceLimits(std::string const& report)
{
  std::smatch match;
  if (!std::regex_search(report, match, std::regex("country VAR .*forcelimits ([0-9]+)\\.[0-9]+/([0-9]+)\\.[0-9]+")))
    return {-1, -1};
  return {std::stoi(match[1]), std::stoi(match[2])};
}

struct SPage
{
  CGameRun& game;
  int wx, wy;

  SPlace Widget(std::string const& name) const { return WidgetPlaces(game.Output())[name]; }
  std::string Read(char const* file, SPlace const& area) const
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    SScreenshot const shot = TakeScreenshot(fs::path(TEST_BINARY_DIR) / file);
    std::vector<ocr::SWord> const words =
        ocr::ReadWords(shot, {wx + area.x, wy + area.y, wx + area.x + area.w, wy + area.y + area.h});
    std::vector<std::string> const raw = ocr::RawKeys(words);
    EXPECT_TRUE(raw.empty()) << raw.front() << " in " << file;
    return ocr::Text(words);
  }
  // The country screen on its military page.
  void Open() const
  {
    size_t mark = game.Output().size();
    ASSERT_NO_FATAL_FAILURE(ClickAt(Widget("player_shield"), 1));
    ASSERT_TRUE(game.WaitPast(mark, "countryview tab 0", 30)) << game.Output().substr(mark);
    mark = game.Output().size();
    ASSERT_NO_FATAL_FAILURE(ClickAt(Widget("tab_military"), 1));
    ASSERT_TRUE(game.WaitPast(mark, "countryview tab 4", 30)) << game.Output().substr(mark);
    ASSERT_TRUE(game.WaitPast(mark, "widget domesticpanel_military_bg ", 30)) << game.Output().substr(mark);
  }
  // A land category's list, as the screen reads it in the page's place.
  std::string List(char const* button, char const* file) const
  {
    size_t const mark = game.Output().size();
    ClickAt(Widget(button), 1);
    EXPECT_TRUE(game.WaitPast(mark, "widget domesticpanel_unit_selection_entry ", 30)) << game.Output().substr(mark);
    return Read(file, Widget("domesticpanel_military_bg"));
  }
  void Back() const { ClickAt(Widget("back_button"), 1); }
  // A value box of the page's right column, by its line's top in the layout.
  std::string Value(char const* file, int top) const
  {
    SPlace const bg = Widget("domesticpanel_military_bg");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    SScreenshot const shot = TakeScreenshot(fs::path(TEST_BINARY_DIR) / file);
    int const left = wx + bg.x + 466, up = wy + bg.y + top - 2;
    return ocr::ReadLine(shot, {left, up, left + 100, up + 22}, "0123456789.");
  }
};

TEST(MilitaryPage, ShowsTheForcesListsTheTypesAndPostsTheTypeAndTheSliders)
{
  std::string const report = HeadlessOutput("--player VAR --start 1500.1.1 --days 0 --report");
  auto const [landLimit, navalLimit] = ForceLimits(report);
  ASSERT_GT(landLimit, 0) << report;

  CGameRun game([](fs::path const&) {});
  fs::path const save = game.root / "end.qrv";
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace", "--save", save.string(), "--frames",
                  "3000"});
  ASSERT_TRUE(game.WaitFor("widget player_shield ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  auto const [wx, wy] = GameWindowAt();
  ASSERT_GE(wx, 0);
  SPage const page{game, wx, wy};

  // 1. The page: both columns, the force limits, Vardemark's preferred types.
  ASSERT_NO_FATAL_FAILURE(page.Open());
  SPlace const bg = page.Widget("domesticpanel_military_bg");
  ASSERT_EQ(bg.w, 600) << game.Output();
  std::string const left = page.Read("military-left.xwd", {bg.x, bg.y, 300, 440});
  std::string const right = page.Read("military-right.xwd", {bg.x + 300, bg.y, 300, 440});
  for (char const* type : {"Pikemen", "Knights", "Bombard", "Carrack", "Caravel", "Galley", "Cog"})
    EXPECT_NE(left.find(type), std::string::npos) << type << " in: " << left;
  for (char const* label : {"Land maintenance", "Naval maintenance", "Morale", "Total", "Force limit", "Maintenance"})
    EXPECT_NE(right.find(label), std::string::npos) << label << " in: " << right;
  // The value boxes stand at x 470 of the page, from y 66 (land) and 256 (naval), 24 apart:
  // morale, total, force limit, maintenance.
  EXPECT_EQ(page.Value("military-land-limit.xwd", 114), std::to_string(landLimit));
  EXPECT_EQ(page.Value("military-naval-limit.xwd", 304), std::to_string(navalLimit));
  std::string const upkeep = page.Value("military-land-upkeep.xwd", 138);
  EXPECT_TRUE(std::regex_match(upkeep, std::regex("[0-9]+\\.[0-9]"))) << upkeep;

  // 2. The cavalry list, then back.
  std::string const cavalry = page.List("cavalry_type_button", "military-cavalry.xwd");
  EXPECT_NE(cavalry.find("Knights"), std::string::npos) << cavalry;
  EXPECT_EQ(cavalry.find("Militia"), std::string::npos) << cavalry;
  ASSERT_NO_FATAL_FAILURE(page.Back());

  // 3. The infantry list: Militia and Pikemen; choosing Militia posts its order, and once it
  // has run the page is back with Militia on the infantry button.
  size_t mark = game.Output().size();
  std::string const infantry = page.List("infantry_type_button", "military-infantry.xwd");
  EXPECT_NE(infantry.find("Militia"), std::string::npos) << infantry;
  EXPECT_NE(infantry.find("Pikemen"), std::string::npos) << infantry;
  EXPECT_EQ(infantry.find("Knights"), std::string::npos) << infantry;
  std::vector<std::string> const rows = LinesAfter(game.Output().substr(mark), "widget unit_selection_button ");
  ASSERT_GE(rows.size(), 2u) << game.Output().substr(mark);
  std::vector<SPlace> buttons;
  for (std::string const& row : rows)
  {
    SPlace place;
    if (std::sscanf(row.c_str(), "%d %d %d %d", &place.x, &place.y, &place.w, &place.h) == 4)
      buttons.push_back(place);
  }
  std::stable_sort(buttons.begin(), buttons.end(), [](SPlace const& a, SPlace const& b) { return a.y < b.y; });
  ASSERT_GE(buttons.size(), 2u);
  SPlace militia{-1, -1, 0, 0};
  for (SPlace const& button : buttons)
    if (page.Read("military-row.xwd", {button.x, button.y, 300, button.h}).find("Militia") != std::string::npos)
      militia = button;
  ASSERT_GE(militia.x, 0) << infantry;
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(militia, 1));
  ASSERT_TRUE(game.WaitPast(mark, "execute change_prefered_unit VAR militia", 30)) << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post change_prefered_unit VAR militia\n"), 1) << game.Output().substr(mark);
  std::string const chosen = page.Read("military-chosen.xwd", {bg.x, bg.y, 300, 80});
  EXPECT_NE(chosen.find("Militia"), std::string::npos) << chosen;
  EXPECT_EQ(chosen.find("Pikemen"), std::string::npos) << chosen;

  // 4. A click on the land slider's track, then the screen closed: one order with the land
  // position the click left and the naval one untouched, which the save keeps.
  SPlace const track = page.Widget("landslider_TrackButton");
  ASSERT_GT(track.w, 20) << game.Output();
  X("xdotool mousemove --window $id " + std::to_string(track.x + track.w / 3) + " " +
    std::to_string(track.y + track.h / 2) + " && sleep 0.3 && xdotool click 1 && sleep 0.3 && xdotool mousemove --window $id 900 40");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(page.Widget("player_shield"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "execute change_maintenance VAR", 30)) << game.Output().substr(mark);
  std::vector<std::string> const posted = LinesAfter(game.Output().substr(mark), "post change_maintenance VAR land ");
  ASSERT_EQ(posted.size(), 1u) << game.Output().substr(mark);
  double land = -1;
  ASSERT_EQ(std::sscanf(posted[0].c_str(), "%lf naval 1.000", &land), 1) << posted[0];
  EXPECT_NE(posted[0].find(" naval 1.000"), std::string::npos) << posted[0];
  EXPECT_LT(land, 1.0) << posted[0];
  EXPECT_GE(land, 0.0) << posted[0];
  ASSERT_EQ(game.Wait(300), 0) << ReadAll(game.root / "stderr.txt");
  std::string const saved = ReadAll(save);
  char expected[64];
  std::snprintf(expected, sizeof expected, "land_maintenance=%.3f", land);
  EXPECT_NE(saved.find(expected), std::string::npos) << expected;
}

// The sample save keeps no preferred types: Vardemark's copy gets its infantry and cavalry.
void WithPreferredTypes(fs::path const& data)
{
  fs::path const file = data / "save games" / "mapinput.qrv";
  std::string text = ReadAll(file);
  size_t const record = text.find("\nVAR={");
  size_t const at = record == std::string::npos ? record : text.find("\n    technology={", record);
  ASSERT_NE(at, std::string::npos);
  text.insert(at + 1, "    infantry=pikemen\n    cavalry=knights\n");
  WriteAll(file, text);
}

TEST(MilitaryPage, ATypeOfAnotherTechnologyGroupIsNeverListed)
{
  CGameRun game(WithPreferredTypes);
  game.Start("", {"--load", "save games/mapinput.qrv", "VAR", "--positions", "--trace",
                  "--frames", "2000"});
  ASSERT_TRUE(game.WaitFor("widget player_shield ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  auto const [wx, wy] = GameWindowAt();
  ASSERT_GE(wx, 0);
  SPage const page{game, wx, wy};
  ASSERT_NO_FATAL_FAILURE(page.Open());
  std::string const cavalry = page.List("cavalry_type_button", "military-group-cavalry.xwd");
  EXPECT_NE(cavalry.find("Knights"), std::string::npos) << cavalry;
  EXPECT_EQ(cavalry.find("Horse"), std::string::npos) << cavalry;
  ASSERT_NO_FATAL_FAILURE(page.Back());
  std::string const infantry = page.List("infantry_type_button", "military-group-infantry.xwd");
  EXPECT_NE(infantry.find("Musketeers"), std::string::npos) << infantry;
}
} // namespace
