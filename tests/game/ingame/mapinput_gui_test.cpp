// The running game's map input in the real program: X mouse and key events by xdotool at the
// positions the program prints, checked by its trace lines and by screenshots.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "tests/game/app/gamerun.h"
#include "tests/game/ingame/gamewindow.h"

using namespace gamerun;
using namespace gamewindow;

namespace
{
// White pixels on the outline of a rectangle of the window (two pixels either side of each edge).
int WhiteOnOutline(SScreenshot const& shot, SPoint window, SPoint a, SPoint b)
{
  int const left = std::min(a.x, b.x) + window.x, right = std::max(a.x, b.x) + window.x;
  int const top = std::min(a.y, b.y) + window.y, bottom = std::max(a.y, b.y) + window.y;
  return shot.CountWhite(left - 2, top - 2, right + 2, top + 3) + shot.CountWhite(left - 2, bottom - 2, right + 2, bottom + 3) +
         shot.CountWhite(left - 2, top + 3, left + 2, bottom - 2) + shot.CountWhite(right - 2, top + 3, right + 2, bottom - 2);
}

// The country's map colour from its file ("color = { R G B }").
std::array<int, 3> CountryColour(fs::path const& file)
{
  std::smatch match;
  std::string const text = ReadAll(file);
  std::array<int, 3> colour{-1, -1, -1};
  if (std::regex_search(text, match, std::regex(R"(\ncolor\s*=\s*\{\s*(\d+)\s+(\d+)\s+(\d+))")))
    colour = {std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3])};
  return colour;
}
} // namespace

TEST(MapInput, ClicksSelectAndOrderKeysSetSpeedAndModesAndABoxTakesBothArmies)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--load", "save games/mapinput.qrv", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  EXPECT_NE(game.Output().find("ingame: first frame 1453.6.1 VAR paused 1"), std::string::npos) << game.Output();
  EXPECT_NE(game.Output().find("execute loadgame\n"), std::string::npos) << "the save came by the load order";
  std::map<int, SPoint> const units = Positions(game.Output(), "unit");
  std::map<int, SPoint> const provinces = Positions(game.Output(), "province");
  ASSERT_TRUE(units.count(24) && units.count(920100) && provinces.count(1) && provinces.count(6)) << game.Output();
  SPoint const window = WindowPlace();
  ASSERT_GE(window.x, 0);

  // A box dragged over Vardholm: its white outline while the button is held, then both armies.
  SPoint const army = units.at(24);
  // The box starts just above and left of the army: the map's seam lies a few units west of
  // Vardholm, and a box across it is not one rectangle.
  SPoint const from{army.x - 6, army.y - 6}, to{army.x + 70, army.y + 50};
  SScreenshot const before = TakeScreenshot(game.root / "before.xwd");
  X("xdotool mousemove --window $id " + At(from) + " && sleep 1 && xdotool mousedown 1 && sleep 1 && "
    "xdotool mousemove --window $id " + At(SPoint{army.x, army.y}) + " && sleep 0.5 && xdotool mousemove --window $id " +
    At(to) + " && sleep 1");
  SScreenshot const dragging = TakeScreenshot(game.root / "box.xwd");
  X("xdotool mouseup 1");
  ASSERT_TRUE(game.WaitFor("select unit 920100", 30)) << game.Output();
  EXPECT_NE(game.Output().find("select unit 24\n"), std::string::npos) << game.Output();
  EXPECT_EQ(game.Output().find("select unit 27\n"), std::string::npos) << "no fleet with the armies";
  int const outlineBefore = WhiteOnOutline(before, window, from, to);
  int const outline = WhiteOnOutline(dragging, window, from, to);
  EXPECT_GT(outline, 150) << "the box's outline is drawn";
  EXPECT_GT(outline, 4 * outlineBefore + 50);

  // A click on the army selects it; a right click on Eastmarch posts and executes its march.
  size_t const clickFrom = game.Output().size();
  X("xdotool mousemove --window $id " + At(army) + " && sleep 0.3 && xdotool click 1");
  ASSERT_TRUE(game.WaitPast(clickFrom, "select unit", 30)) << game.Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::smatch selected;
  std::string const afterClick = game.Output().substr(clickFrom);
  ASSERT_TRUE(std::regex_search(afterClick, selected, std::regex("select unit (24|920100)\n"))) << afterClick;
  std::string const unit = selected[1];
  X("xdotool mousemove --window $id " + At(provinces.at(6)) + " && sleep 0.3 && xdotool click 3");
  ASSERT_TRUE(game.WaitFor("execute move_order unit " + unit + " province 6", 30)) << game.Output();
  EXPECT_EQ(Count(game.Output(), "post move_order unit " + unit + " province 6\n"), 1u) << game.Output();
  SScreenshot const ordered = TakeScreenshot(game.root / "order.xwd");

  // "-" five times holds the speed at 0; "+" twice raises it two steps.
  X("xdotool key minus minus minus minus minus");
  ASSERT_TRUE(game.WaitFor("execute decrease_game_speed speed 0", 30)) << game.Output();
  size_t const speedFrom = game.Output().size();
  X("xdotool key plus plus");
  ASSERT_TRUE(game.WaitFor("execute increase_game_speed speed 2", 30)) << game.Output();
  std::string const speeds = game.Output().substr(speedFrom);
  EXPECT_EQ(Count(speeds, "post increase_game_speed"), 2u) << speeds;
  EXPECT_NE(speeds.find("speed 1\n"), std::string::npos) << speeds;

  // The political map mode: a click on mapmode_2 (menu bar at the bottom, button at 498, 44)
  // colours Vardholm in Vardemark's colour; a second click sets it again without the click sound.
  std::array<int, 3> const var = CountryColour(game.data / "common" / "countries" / "Vardemark.txt");
  ASSERT_GE(var[0], 0);
  SPoint const vardholm = provinces.at(1);
  std::array<int, 3> const terrain = Pixel(ordered, window, vardholm.x + 6, vardholm.y + 6);
  size_t const modeFrom = game.Output().size();
  X("xdotool mousemove --window $id 520 696 && sleep 0.3 && xdotool click 1");
  ASSERT_TRUE(game.WaitFor("mapmode 1 MAPMODE_POL mask 0xffbe mode 2", 30)) << game.Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  SScreenshot const political = TakeScreenshot(game.root / "political.xwd");
  X("xdotool click 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::string const modes = game.Output().substr(modeFrom);
  EXPECT_EQ(Count(modes, "mapmode 1 MAPMODE_POL"), 2u) << modes;
  EXPECT_EQ(Count(modes, "click\n"), 1u) << "only the first click changes the mode: " << modes;
  std::array<int, 3> const shown = Pixel(political, window, vardholm.x + 6, vardholm.y + 6);
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(shown[c], var[c], 8) << "channel " << c << " terrain was " << terrain[c];

  // The box again, then Ctrl+1 keeps both in group 1; after Escape, "1" selects them again and
  // a second "1" centres the map on them.
  size_t mark = game.Output().size();
  X("xdotool key Escape && xdotool mousemove --window $id " + At(from) + " && sleep 1 && xdotool mousedown 1 && sleep 1 && "
    "xdotool mousemove --window $id " + At(to) + " && sleep 1 && xdotool mouseup 1");
  ASSERT_TRUE(game.WaitPast(mark, "select unit 920100", 30)) << game.Output().substr(mark);
  mark = game.Output().size();
  X("xdotool keydown ctrl && sleep 0.5 && xdotool key 1 && sleep 0.5 && xdotool keyup ctrl");
  ASSERT_TRUE(game.WaitPast(mark, "group 1 stored 2", 30)) << game.Output().substr(mark);
  mark = game.Output().size();
  X("xdotool key Escape");
  ASSERT_TRUE(game.WaitPast(mark, "deselect unit 920100", 30)) << game.Output().substr(mark);
  mark = game.Output().size();
  X("xdotool key 1");
  ASSERT_TRUE(game.WaitPast(mark, "group 1 recalled 2", 30)) << game.Output().substr(mark);
  EXPECT_EQ(game.Output().find("centred", mark), std::string::npos) << "one press, one action";
  mark = game.Output().size();
  X("xdotool key 1");
  ASSERT_TRUE(game.WaitPast(mark, "group 1 centred on province 1", 30)) << game.Output().substr(mark);
  TakeScreenshot(game.root / "group.xwd");

  // The Pause key lets the days go by.
  mark = game.Output().size();
  X("xdotool key Pause");
  ASSERT_TRUE(WaitPast(game, mark, "paused 0", 30)) << game.Output().substr(mark);
  EXPECT_TRUE(game.WaitFor("ingame: date 1453.6.3", 60)) << game.Output();
}
