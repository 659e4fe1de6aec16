// The running game's map input in the real program: X mouse and key events by xdotool at the
// positions the program prints, checked by its trace lines and by screenshots.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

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

// The sample save with Eastmarch (6, a port) a core of Vardemark's, and Vardemark with money,
// men and unit types to recruit: the province menu then offers land units, ships and mercenaries.
void GiveVardemarkAPortToRecruitIn(fs::path const& data)
{
  fs::path const file = data / "save games" / "mapinput.qrv";
  std::string text = ReadAll(file);
  // The whole line that begins so, first after the anchor, becomes the new lines.
  auto replaceLine = [&text](std::string const& anchor, std::string const& begin, std::string const& lines) {
    size_t const start = text.find(anchor);
    size_t const at = start == std::string::npos ? start : text.find(begin, start);
    ASSERT_NE(at, std::string::npos) << anchor << " " << begin;
    text.replace(at, text.find('\n', at) + 1 - at, lines);
  };
  replaceLine("\n6={\n", "    core=", "    core=\"SOL\"\n    core=\"VAR\"\n");
  replaceLine("\nVAR={\n", "    treasury=", "    treasury=500.000\n");
  replaceLine("\nVAR={\n", "    manpower=",
              "    manpower=20.000\n    infantry=\"western_levy\"\n    cavalry=\"knights\"\n    galley=\"galley\"\n"
              "    transport=\"cog\"\n");
  WriteAll(file, text);
}

TEST(MapInput, ClicksSelectAndOrderKeysSetSpeedAndModesAndABoxTakesBothArmies)
{
  CGameRun game(&GiveVardemarkAPortToRecruitIn);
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
  ASSERT_TRUE(game.WaitPast(clickFrom, "\nselect unit", 30)) << game.Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::smatch selected;
  std::string const afterClick = game.Output().substr(clickFrom);
  ASSERT_TRUE(std::regex_search(afterClick, selected, std::regex("(?:^|\n)select unit (24|920100)\n"))) << afterClick;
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
  // Deselected first: the selected army's ring lies on Vardholm's centre.
  size_t const deselectFrom = game.Output().size();
  X("xdotool key Escape");
  ASSERT_TRUE(game.WaitPast(deselectFrom, "deselect unit " + unit + "\n", 30)) << game.Output().substr(deselectFrom);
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

  // The Pause key lets the days go by, and again stops them.
  mark = game.Output().size();
  X("xdotool key Pause");
  ASSERT_TRUE(WaitPast(game, mark, "paused 0", 30)) << game.Output().substr(mark);
  EXPECT_TRUE(game.WaitFor("ingame: date 1453.6.3", 60)) << game.Output();
  mark = game.Output().size();
  X("xdotool key Pause");
  ASSERT_TRUE(WaitPast(game, mark, "paused 1", 30)) << game.Output().substr(mark);

  // With nothing selected a right click on Eastmarch opens its menu at the mouse: the blank
  // row, the land units, the ships, the mercenaries the pool offers after two days, the close
  // row.
  mark = game.Output().size();
  X("xdotool key Escape");
  ASSERT_TRUE(WaitPast(game, mark, "deselect unit", 30)) << game.Output().substr(mark);
  SPoint const eastmarch = provinces.at(6);
  // The mouse on the top bar first: the map's province tooltip, which keeps the last province
  // the mouse was over, stands in the lower right where the menu is to open.
  X("xdotool mousemove --window $id 300 30");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  SScreenshot const noMenu = TakeScreenshot(game.root / "nomenu.xwd");
  mark = game.Output().size();
  X("xdotool mousemove --window $id " + At(eastmarch) + " && sleep 0.3 && xdotool click 3");
  ASSERT_TRUE(WaitPast(game, mark, "menu at ", 30)) << game.Output().substr(mark);
  std::string const opened = game.Output().substr(mark);
  std::smatch menu, place;
  ASSERT_TRUE(std::regex_search(opened, menu,
                                std::regex(R"(menu province 6 rows (\d+) size (\d+) (\d+): blank land land ship ship)"
                                           R"(( mercenary)+ close\n)")))
      << opened;
  ASSERT_TRUE(std::regex_search(opened, place, std::regex(R"(menu at (\d+) (\d+)\n)"))) << opened;
  int const rows = std::stoi(menu[1]), width = std::stoi(menu[2]);
  SPoint const corner{std::stoi(place[1]), std::stoi(place[2])};
  // Eastmarch lies near the right edge (the screen is 1024 wide): the menu opens to the left of
  // the mouse, its rows' width and 10 pixels away.
  EXPECT_EQ(corner.x, eastmarch.x + width - 20 > 1024 ? eastmarch.x - (width - 20) - 10 : eastmarch.x) << eastmarch.x;
  EXPECT_EQ(corner.y, eastmarch.y);
  EXPECT_EQ(std::stoi(menu[3]), 20 * (rows + 1) + 7);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  SScreenshot const withMenu = TakeScreenshot(game.root / "menu.xwd");
  // Each row's caption is white text in its 20-pixel band; the blank top row has none.
  for (int row = 0; row < rows; ++row)
  {
    int const left = window.x + corner.x, top = window.y + corner.y + 20 * row;
    int const white = withMenu.CountWhite(left, top, left + width - 1, top + 20);
    // What stood there before may be white too (the selected army's ring on the ground): the
    // menu's opaque rows cover it, and each caption row reads otherwise than before.
    int const before = noMenu.CountWhite(left, top, left + width - 1, top + 20);
    if (row == 0)
      EXPECT_EQ(white, 0) << "the blank row";
    else
    {
      EXPECT_GT(white, 20) << "row " << row;
      EXPECT_NE(white, before) << "row " << row;
    }
  }

  // A click on the first land row posts its recruit in Eastmarch, which executes, and the menu
  // closes. The land rows come weakest first.
  mark = game.Output().size();
  X("xdotool mousemove --window $id " + At(SPoint{corner.x + 60, corner.y + 30}) + " && sleep 0.3 && xdotool click 1");
  ASSERT_TRUE(WaitPast(game, mark, "execute buildunit", 30)) << game.Output().substr(mark);
  std::string const recruited = game.Output().substr(mark);
  EXPECT_TRUE(std::regex_search(recruited, std::regex("post buildunit (knights|western_levy) province 6 mercenary -1\n")))
      << recruited;
  EXPECT_EQ(Count(recruited, "post buildunit"), 1u) << recruited;
  EXPECT_TRUE(WaitPast(game, mark, "menu closed", 30)) << game.Output().substr(mark);

  // The sea offers nothing: no menu.
  if (provinces.count(8) != 0)
  {
    mark = game.Output().size();
    X("xdotool mousemove --window $id " + At(provinces.at(8)) + " && sleep 0.3 && xdotool click 3");
    EXPECT_TRUE(WaitPast(game, mark, "menu province 8 none", 30)) << game.Output().substr(mark);
  }

  // Both armies boxed again: the multi-unit panel's buttons reorganise them, then merge them.
  std::map<std::string, SPoint> widgets;
  for (std::string const& line : LinesAfter(game.Output(), "widget "))
  {
    char name[64];
    SPoint at;
    if (std::sscanf(line.c_str(), "%63s %d %d", name, &at.x, &at.y) == 3)
      widgets[name] = at;
  }
  ASSERT_TRUE(widgets.count("mergebutton") && widgets.count("reorganizebutton")) << game.Output();
  mark = game.Output().size();
  X("xdotool mousemove --window $id " + At(from) + " && sleep 1 && xdotool mousedown 1 && sleep 1 && "
    "xdotool mousemove --window $id " + At(to) + " && sleep 1 && xdotool mouseup 1");
  ASSERT_TRUE(game.WaitPast(mark, "select unit 920100", 30)) << game.Output().substr(mark);
  mark = game.Output().size();
  SPoint const reorganise = widgets.at("reorganizebutton"), merge = widgets.at("mergebutton");
  X("xdotool mousemove --window $id " + At(SPoint{reorganise.x + 8, reorganise.y + 8}) + " && sleep 0.3 && xdotool click 1");
  EXPECT_TRUE(WaitPast(game, mark, "reorganise unit ", 30)) << game.Output().substr(mark);
  mark = game.Output().size();
  X("xdotool mousemove --window $id " + At(SPoint{merge.x + 8, merge.y + 8}) + " && sleep 0.3 && xdotool click 1");
  EXPECT_TRUE(WaitPast(game, mark, "execute merge_units", 30)) << game.Output().substr(mark);
  TakeScreenshot(game.root / "merged.xwd");
}

// The sample save with a third army of Vardemark's in Vardholm beside armies 24 and 920100.
void StandThreeArmiesInVardholm(fs::path const& data)
{
  fs::path const file = data / "save games" / "mapinput.qrv";
  std::string text = ReadAll(file);
  size_t const start = text.find("    army={\n        id={\n            id=920100\n");
  ASSERT_NE(start, std::string::npos);
  size_t const end = text.find("\n    }\n", start) + 7;
  std::string army = text.substr(start, end - start);
  auto replace = [&army](std::string const& from, std::string const& to) {
    size_t const at = army.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    army.replace(at, from.size(), to);
  };
  replace("id=920100\n            idtype=4713", "id=74\n            idtype=43");
  replace("id=13\n                idtype=43", "id=75\n                idtype=43");
  replace("name=\"1st Army\"", "name=\"2nd Army\"");
  text.insert(end, army);
  size_t const counter = text.find("\nunit=74\n");
  ASSERT_NE(counter, std::string::npos);
  text.replace(counter, 9, "\nunit=76\n");
  WriteAll(file, text);
}

// With one of three own armies standing together selected, each click on them selects the
// next, and the fourth click is back at the first.
TEST(MapInput, ClicksOnThreeArmiesStandingTogetherCycleThroughThem)
{
  CGameRun game(&StandThreeArmiesInVardholm);
  game.Start("", {"--load", "save games/mapinput.qrv", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<int, SPoint> const units = Positions(game.Output(), "unit");
  ASSERT_TRUE(units.count(24) && units.count(74) && units.count(920100)) << game.Output();
  SPoint const army = units.at(24);
  X("xdotool mousemove --window $id " + At(army) + " && sleep 0.5");
  std::vector<std::string> selected;
  for (int click = 0; click < 4; ++click)
  {
    size_t const mark = game.Output().size();
    X("xdotool click 1");
    // "\nselect", so that a "deselect" line does not count.
    ASSERT_TRUE(game.WaitPast(mark, "\nselect unit ", 30)) << game.Output().substr(mark);
    std::smatch match;
    std::string const after = game.Output().substr(mark);
    ASSERT_TRUE(std::regex_search(after, match, std::regex("\nselect unit (\\d+)\n"))) << after;
    selected.push_back(match[1]);
    // Past the double-click time, so that the next press is a click of its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
  }
  std::set<std::string> const distinct(selected.begin(), selected.begin() + 3);
  EXPECT_EQ(distinct, (std::set<std::string>{"24", "74", "920100"})) << game.Output();
  EXPECT_EQ(selected[3], selected[0]) << "the fourth click wraps to the first";
}
