// The running game's frame rules as the player meets them in the real program, by X mouse and
// key events at the printed places: a box over two armies of one province offers merge and
// reorganise, captioned and enabled; the open in-game menu takes the click that would select an
// army; the console's line shows what is typed; its "fullscreen" line, twice, loses and resets
// the device each time and the map takes clicks again afterwards.
#include <gtest/gtest.h>

#include <map>

#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"
#include "tests/game/ingame/gamewindow.h"

using namespace gamerun;
using namespace gamewindow;

namespace
{
// The dialog button's up frame (enabled, the mouse elsewhere).
constexpr std::array<int, 3> kUp{40, 80, 160};

bool Near(std::array<int, 3> const& a, std::array<int, 3> const& b)
{
  return std::abs(a[0] - b[0]) <= 12 && std::abs(a[1] - b[1]) <= 12 && std::abs(a[2] - b[2]) <= 12;
}

// A click on the army, then the output past the mark after a moment.
std::string ClickArmy(CGameRun& game, SPoint army)
{
  size_t const mark = game.Output().size();
  X("xdotool mousemove --window $id " + At(army) + " && sleep 0.3 && xdotool click 1");
  WaitPast(game, mark, "\nselect unit", 5);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return game.Output().substr(mark);
}
} // namespace

TEST(IdlerRules, MergeOnABoxOfArmiesTheMenuTakesTheClickAndTheScreenResetKeepsTheMapTakingClicks)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--load", "save games/mapinput.qrv", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<int, SPoint> const units = Positions(game.Output(), "unit");
  ASSERT_TRUE(units.count(24) && units.count(920100)) << game.Output();
  SPoint const window = WindowPlace();
  ASSERT_GE(window.x, 0);
  SPoint const army = units.at(24);

  // A box over Vardholm takes both armies: merge and reorganise enabled, their captions read.
  SPoint const from{army.x - 6, army.y - 6}, to{army.x + 70, army.y + 50};
  X("xdotool mousemove --window $id " + At(from) + " && sleep 1 && xdotool mousedown 1 && sleep 1 && "
    "xdotool mousemove --window $id " + At(army) + " && sleep 0.5 && xdotool mousemove --window $id " + At(to) +
    " && sleep 1 && xdotool mouseup 1");
  ASSERT_TRUE(game.WaitFor("select unit 920100", 30)) << game.Output();
  ASSERT_TRUE(game.WaitFor("widget reorganizebutton ", 30)) << game.Output();
  X("xdotool mousemove --window $id 900 60");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  std::map<std::string, SWidgetPlace> const widgets = WidgetPlaces(game.Output());
  SScreenshot const shot = TakeScreenshot(game.root / "merge.xwd");
  for (auto const& [name, caption] : {std::pair{"mergebutton", "Merge"}, {"reorganizebutton", "Reorganise"}})
  {
    SWidgetPlace const& button = widgets.at(name);
    EXPECT_TRUE(Near(Pixel(shot, window, button.x + 3, button.y + 3), kUp)) << name << " enabled";
    std::vector<ocr::SWord> const words =
        ocr::ReadWords(shot, {window.x + button.x, window.y + button.y, window.x + button.x + button.w, window.y + button.y + button.h});
    EXPECT_EQ(ocr::Text(words), caption) << name;
    EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
  }

  // The in-game menu open: a click on the army selects nothing; closed, the same click does.
  X("xdotool key --window $id Escape");
  SWidgetPlace const menu = widgets.at("menu_button");
  size_t const menuFrom = game.Output().size();
  X("xdotool mousemove --window $id " + At(SPoint{menu.x + menu.w / 2, menu.y + menu.h / 2}) + " && sleep 0.3 && xdotool click 1");
  ASSERT_TRUE(WaitPast(game, menuFrom, "menu open", 30)) << game.Output().substr(menuFrom);
  std::string const underMenu = ClickArmy(game, army);
  EXPECT_EQ(underMenu.find("select unit"), std::string::npos) << game.Output().substr(menuFrom);
  ASSERT_TRUE(game.WaitFor("widget menu_close_button ", 30)) << game.Output();
  SWidgetPlace const close = WidgetPlaces(game.Output()).at("menu_close_button");
  size_t const closeFrom = game.Output().size();
  X("xdotool mousemove --window $id " + At(SPoint{close.x + close.w / 2, close.y + close.h / 2}) + " && sleep 0.3 && xdotool click 1");
  ASSERT_TRUE(WaitPast(game, closeFrom, "menu close", 30)) << game.Output().substr(closeFrom);
  std::string const afterMenu = ClickArmy(game, army);
  EXPECT_NE(afterMenu.find("select unit"), std::string::npos) << afterMenu;

  // "fullscreen" typed twice into the console (which stays open after Return): the device lost
  // and reset each time; back in the window the map takes clicks again once the frames without
  // input have passed.
  size_t const screenFrom = game.Output().size();
  // The console's line (600 x 28, 10 from the left and 40 above the bottom) shows what is typed.
  // A click off the map first: nothing selected, no widget holding the keys. A key pressed while
  // a frame is slow may be lost: the console key again until it opens.
  X("xdotool mousemove --window $id 200 560 && sleep 0.3 && xdotool click 1");
  bool opened = false;
  for (int attempt = 0; attempt < 3 && !opened; ++attempt)
  {
    size_t const mark = game.Output().size();
    X("xdotool key --window $id sterling");
    opened = WaitPast(game, mark, "console 1\n", 10);
  }
  ASSERT_TRUE(opened) << game.Output().substr(screenFrom);
  X("xdotool type --window $id --delay 80 fullscreen");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const typed = TakeScreenshot(game.root / "typed.xwd");
  std::vector<ocr::SWord> const line = ocr::ReadWords(typed, {window.x + 10, window.y + 728, window.x + 610, window.y + 756});
  EXPECT_TRUE(ocr::FindPhrase(line, "fullscreen")) << ocr::Text(line);
  X(kSwitchingReturn);
  // The frames after a reset take no input (on a loaded machine they last seconds): the keys
  // wait for the game's word that it takes them again.
  ASSERT_TRUE(WaitPast(game, screenFrom, "input resumed", 60)) << game.Output().substr(screenFrom);
  size_t const backFrom = game.Output().size();
  X("xdotool type --window $id --delay 80 fullscreen && " + kSwitchingReturn);
  ASSERT_TRUE(WaitPast(game, backFrom, "device lost", 30)) << game.Output().substr(backFrom);
  ASSERT_TRUE(WaitPast(game, backFrom, "input resumed", 60)) << game.Output().substr(screenFrom);
  std::string const resets = game.Output().substr(screenFrom);
  EXPECT_EQ(Count(resets, "device lost"), 2u) << resets;
  EXPECT_EQ(Count(resets, "device reset"), 2u) << resets;
  EXPECT_LT(resets.find("device lost"), resets.find("device reset"));
  EXPECT_LT(resets.find("device reset"), resets.find("input resumed"));
  X("xdotool key --window $id sterling");
  ASSERT_TRUE(WaitPast(game, backFrom, "console 0\n", 30)) << game.Output().substr(backFrom);
  std::string clicked;
  for (int attempt = 0; attempt < 3 && clicked.find("select unit") == std::string::npos; ++attempt)
    clicked = ClickArmy(game, army);
  EXPECT_NE(clicked.find("select unit"), std::string::npos) << clicked;
}

// A click that selects an army opens its unit window (with the name's edit box); the console
// key pressed right after it is answered all the same, once: the window keeps no key for itself.
TEST(IdlerRules, TheConsoleKeyRightAfterAClickSelectedAnArmyOpensTheConsole)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--load", "save games/mapinput.qrv", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<int, SPoint> const units = Positions(game.Output(), "unit");
  ASSERT_TRUE(units.count(24)) << game.Output();
  std::string const selected = ClickArmy(game, units.at(24));
  ASSERT_NE(selected.find("select unit 24"), std::string::npos) << selected;
  size_t const mark = game.Output().size();
  X("xdotool key --window $id sterling");
  EXPECT_TRUE(WaitPast(game, mark, "console 1\n", 20)) << game.Output().substr(mark);
}
