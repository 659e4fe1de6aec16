// The outliner in the real program, its settings saying open with provinces and armies: the
// first screenshot shows both blocks under their titles, a real click on the army's row selects
// the army, a march ordered from the map shows in the row, and ticking colonies in the
// configuration writes them to settings.txt, which the next start reads. Then the sample save
// of the Border War with sieges and battles ticked: the sieges' percentages in green and red,
// and real clicks on the siege's and the battle's rows select the player's units there.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>

#include "tests/game/app/gamerun.h"

using namespace gamerun;

namespace
{
struct SPoint
{
  int x = -1, y = -1;
};

// The places of the "widget NAME X Y W H" lines of a name, in printed order.
std::vector<SPoint> Widgets(std::string const& output, std::string const& name)
{
  std::vector<SPoint> places;
  for (std::string const& line : LinesAfter(output, "widget " + name + " "))
  {
    SPoint at;
    if (std::sscanf(line.c_str(), "%d %d", &at.x, &at.y) == 2)
      places.push_back(at);
  }
  return places;
}

std::map<int, SPoint> Provinces(std::string const& output)
{
  std::map<int, SPoint> places;
  for (std::string const& line : LinesAfter(output, "province "))
  {
    int id = 0;
    SPoint at;
    if (std::sscanf(line.c_str(), "%d %d %d", &id, &at.x, &at.y) == 3)
      places[id] = at;
  }
  return places;
}

void X(std::string const& commands)
{
  ASSERT_TRUE(RunXdotool(commands)) << commands;
}

std::string ClickAt(SPoint at, int button = 1)
{
  return "xdotool mousemove --window $id " + std::to_string(at.x) + " " + std::to_string(at.y) +
         " && sleep 0.4 && xdotool click " + std::to_string(button);
}

SPoint WindowPlace()
{
  std::pair<int, int> const origin = GameWindowOrigin();
  return SPoint{origin.first, origin.second};
}

// Pixels of the colour (within the tolerance) in the window's rectangle.
int CountIn(SScreenshot const& shot, SPoint window, int left, int top, int right, int bottom, std::array<int, 3> rgb,
            int tolerance = 12)
{
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
    {
      int const* p = &shot.rgb[(size_t(y + window.y) * shot.width + x + window.x) * 3];
      count += std::abs(p[0] - rgb[0]) <= tolerance && std::abs(p[1] - rgb[1]) <= tolerance &&
               std::abs(p[2] - rgb[2]) <= tolerance;
    }
  return count;
}

// The numbers of the settings file's outliner list.
std::vector<int> OutlinerKinds(fs::path const& settings)
{
  std::string const text = ReadAll(settings);
  std::vector<int> kinds;
  size_t const at = text.find("outliner=");
  if (at == std::string::npos)
    return kinds;
  size_t const open = text.find('{', at), close = text.find('}', at);
  std::istringstream numbers(text.substr(open + 1, close - open - 1));
  for (int kind; numbers >> kind;)
    kinds.push_back(kind);
  return kinds;
}

// The colours of the layout's sprites: a row's button, a block's title, the list's ground (the
// last two the grounds of their framed panel sprites).
constexpr std::array<int, 3> kRow{40, 80, 160};
std::array<int, 3> const kTitle = PanelGround("ingame_dialog.tga"), kGround = PanelGround("ingame_log.tga");
constexpr int kRowHeight = 24;
} // namespace

TEST(OutlinerInTheGame, ShowsTheBlocksSelectsByClickFollowsAMarchAndKeepsTheTicks)
{
  CGameRun game([](fs::path const& data) {
    WithoutRandomPopUps(data);
    std::ofstream(data / "settings.txt", std::ios::app) << "outliner={ 1 12 15 }\n";
  });
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--speed", "4", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("widget outliner_unit_entry", 60)) << game.Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  SPoint const window = WindowPlace();
  ASSERT_GE(window.x, 0);

  // Provinces and armies under their titles: two titles, the rows, the ground of the list.
  std::vector<SPoint> const lists = Widgets(game.Output(), "outliner_list");
  std::vector<SPoint> const panels = Widgets(game.Output(), "outliner");
  ASSERT_EQ(panels.size(), 1u) << game.Output();
  std::vector<SPoint> const titles = Widgets(game.Output(), "outliner_header_entry");
  std::vector<SPoint> const provinces = Widgets(game.Output(), "outliner_province_entry");
  std::vector<SPoint> const armies = Widgets(game.Output(), "outliner_unit_entry");
  ASSERT_EQ(titles.size(), 2u) << game.Output();
  ASSERT_GE(provinces.size(), 1u);
  ASSERT_GE(armies.size(), 1u);
  int const top = panels[0].y + kRowHeight, rows = int(titles.size() + provinces.size() + armies.size());
  SScreenshot const first = TakeScreenshot(game.root / "first.xwd");
  int const left = panels[0].x, right = panels[0].x + 180, bottom = top + rows * kRowHeight;
  EXPECT_GE(CountIn(first, window, left, top, right, bottom, kTitle), 2 * 40 * 12) << "two titles";
  EXPECT_GE(CountIn(first, window, left, top, right, bottom, kRow), int(provinces.size() + armies.size()) * 40 * 16);
  EXPECT_GE(CountIn(first, window, left, top, right, bottom, kGround), rows * 60 * 12);
  EXPECT_LT(CountIn(first, window, left, bottom + 20, right, bottom + 60, kGround), 100) << "the list ends there";
  // The provinces' title heads the list, the armies' follows the provinces.
  std::vector<int> titleRows;
  for (SPoint const& t : titles)
    titleRows.push_back((t.y - top) / kRowHeight);
  std::sort(titleRows.begin(), titleRows.end());
  EXPECT_EQ(titleRows, (std::vector<int>{0, int(provinces.size()) + 1}));

  // A click on the army's row selects it.
  size_t mark = game.Output().size();
  X(ClickAt(SPoint{armies[0].x + 20, armies[0].y + 12}));
  ASSERT_TRUE(WaitForAfter(game, mark, "select unit ", 30)) << game.Output().substr(mark);
  std::smatch selected;
  std::string const afterClick = game.Output().substr(mark);
  ASSERT_TRUE(std::regex_search(afterClick, selected, std::regex("select unit (\\d+)\n"))) << afterClick;
  std::string const unit = selected[1];

  // A right click on a neighbour of the capital sends it there: the row shows it moving.
  std::map<int, SPoint> const places = Provinces(game.Output());
  ASSERT_TRUE(places.count(1) && places.count(6)) << game.Output();
  mark = game.Output().size();
  X(ClickAt(places.at(6), 3));
  ASSERT_TRUE(WaitForAfter(game, mark, "execute move_order unit " + unit, 30)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitForAfter(game, mark, "widget movment ", 30)) << game.Output().substr(mark);

  // The configuration from a right click on the outliner's button: ticking colonies and
  // closing writes 14 beside the open mark.
  std::vector<SPoint> const button = Widgets(game.Output(), "button_outliner");
  ASSERT_EQ(button.size(), 1u);
  mark = game.Output().size();
  X(ClickAt(SPoint{button[0].x + 20, button[0].y + 12}, 3));
  ASSERT_TRUE(WaitForAfter(game, mark, "widget close_button ", 30)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::vector<SPoint> boxes = Widgets(game.Output().substr(mark), "outliner_checkbox");
  ASSERT_EQ(boxes.size(), 14u) << game.Output().substr(mark);
  std::sort(boxes.begin(), boxes.end(), [](SPoint a, SPoint b) { return a.y < b.y; });
  SPoint const close = Widgets(game.Output().substr(mark), "close_button").back();
  X(ClickAt(SPoint{boxes.back().x + 12, boxes.back().y + 12}));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  X(ClickAt(SPoint{close.x + 20, close.y + 12}));
  fs::path const settings = game.data / "settings.txt";
  auto hasColonies = [&] {
    std::vector<int> const written = OutlinerKinds(settings);
    return std::find(written.begin(), written.end(), 14) != written.end();
  };
  for (int i = 0; i < 100 && !hasColonies(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::vector<int> kinds = OutlinerKinds(settings);
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<int>{1, 12, 14, 15})) << ReadAll(settings);
  kill(game.pid, SIGTERM);
  game.Wait(30);

  // The next start opens the panel at once and ticks the colonies' box: the same colour as the
  // provinces' box, not the sieges' one.
  game.exited = false;
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions"});
  ASSERT_TRUE(game.WaitFor("widget outliner_list", 120)) << game.Output();
  std::vector<SPoint> const again = Widgets(game.Output(), "button_outliner");
  ASSERT_EQ(again.size(), 1u);
  mark = game.Output().size();
  X(ClickAt(SPoint{again[0].x + 20, again[0].y + 12}, 3));
  ASSERT_TRUE(WaitForAfter(game, mark, "widget close_button ", 30)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  boxes = Widgets(game.Output().substr(mark), "outliner_checkbox");
  ASSERT_EQ(boxes.size(), 14u);
  std::sort(boxes.begin(), boxes.end(), [](SPoint a, SPoint b) { return a.y < b.y; });
  SScreenshot const config = TakeScreenshot(game.root / "config.xwd");
  auto pixel = [&](SPoint at) {
    int const* p = &config.rgb[(size_t(at.y + 12 + window.y) * config.width + at.x + 12 + window.x) * 3];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  std::array<int, 3> const provincesBox = pixel(boxes[0]), siegesBox = pixel(boxes[1]), coloniesBox = pixel(boxes[13]);
  EXPECT_EQ(coloniesBox, provincesBox);
  EXPECT_NE(coloniesBox, siegesBox);

  // The button closes the panel, deleting its rows inside the interface's pass, and opens it
  // again: the titles are back where they were.
  std::vector<SPoint> const shown = Widgets(game.Output(), "outliner");
  ASSERT_EQ(shown.size(), 1u);
  int const titleTop = shown[0].y + kRowHeight;
  X(ClickAt(SPoint{again[0].x + 20, again[0].y + 12}));
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  SScreenshot const closed = TakeScreenshot(game.root / "closed.xwd");
  X(ClickAt(SPoint{again[0].x + 20, again[0].y + 12}));
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  SScreenshot const reopened = TakeScreenshot(game.root / "reopened.xwd");
  ASSERT_FALSE(game.Ended()) << ReadAll(game.root / "stderr.txt");
  int const x0 = shown[0].x, x1 = shown[0].x + 60;
  EXPECT_LT(CountIn(closed, window, x0, titleTop, x1, titleTop + kRowHeight, kTitle), 50);
  EXPECT_GT(CountIn(reopened, window, x0, titleTop, x1, titleTop + kRowHeight, kTitle), 40 * 12);
  kill(game.pid, SIGTERM);
  game.Wait(30);
}

// The save's sieges and battles as Vardemark: its army (36) besieges Tirena and Tirenza's
// storms Vardholm; its army (5) attacks in Ossgard, its fleet at sea. Paused while the rows are
// clicked, then running until Tirena falls.
TEST(OutlinerInTheGame, ShowsTheSiegesProgressAndSelectsTheUnitsOfASiegeAndABattle)
{
  CGameRun game([](fs::path const& data) {
    WithoutRandomPopUps(data);
    std::ofstream(data / "settings.txt", std::ios::app) << "outliner={ 2 3 4 15 }\n";
  });
  game.Start("", {"--load", "save games/siege.qrv", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("widget outliner_combat_entry", 60)) << game.Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  SPoint const window = WindowPlace();
  ASSERT_GE(window.x, 0);
  std::vector<SPoint> sieges = Widgets(game.Output(), "outliner_siege_entry");
  std::vector<SPoint> battles = Widgets(game.Output(), "outliner_combat_entry");
  ASSERT_EQ(sieges.size(), 2u) << game.Output();
  ASSERT_EQ(battles.size(), 2u) << "the land battle and, always wanted, the naval one: " << game.Output();
  // The own siege's block comes first, the land battles before the naval ones.
  auto byHeight = [](SPoint a, SPoint b) { return a.y < b.y; };
  std::sort(sieges.begin(), sieges.end(), byHeight);
  std::sort(battles.begin(), battles.end(), byHeight);

  // The percentages: green letters in the own siege's text box, red ones in the enemy's.
  constexpr std::array<int, 3> kGreen{40, 220, 40}, kRed{255, 40, 40};
  auto percent = [&](SScreenshot const& shot, SPoint row, std::array<int, 3> rgb) {
    return CountIn(shot, window, row.x + 116, row.y + 4, row.x + 158, row.y + 20, rgb, 40);
  };
  SScreenshot const shot = ScreenshotWhen(game.root / "sieges.xwd", [&](SScreenshot const& s) {
    return percent(s, sieges[0], kGreen) >= 10 && percent(s, sieges[1], kRed) >= 10;
  });
  EXPECT_GE(percent(shot, sieges[0], kGreen), 10) << "the own siege's percentage";
  EXPECT_LT(percent(shot, sieges[0], kRed), 3);
  EXPECT_GE(percent(shot, sieges[1], kRed), 10) << "the enemy siege's percentage";
  EXPECT_LT(percent(shot, sieges[1], kGreen), 3);
  EXPECT_LT(percent(shot, SPoint{sieges[0].x, sieges[0].y - 2 * kRowHeight}, kGreen), 3) << "no text above the rows";

  // A click on the own siege selects the besieging army; one on the battle the attacking one.
  size_t mark = game.Output().size();
  X(ClickAt(SPoint{sieges[0].x + 20, sieges[0].y + 12}));
  ASSERT_TRUE(WaitForAfter(game, mark, "select unit 36\n", 30)) << game.Output().substr(mark);
  mark = game.Output().size();
  X(ClickAt(SPoint{battles[0].x + 20, battles[0].y + 12}));
  ASSERT_TRUE(WaitForAfter(game, mark, "select unit 5\n", 30)) << game.Output().substr(mark);

  // Running on, Tirena falls: its row goes with its block, and the enemy siege's row, red,
  // stands in its place under the next title.
  mark = game.Output().size();
  X("xdotool key Pause");
  ASSERT_TRUE(WaitForAfter(game, mark, "ingame: date", 60)) << "the game runs: " << game.Output().substr(mark);
  SScreenshot const fallen = ScreenshotWhen(
      game.root / "fallen.xwd",
      [&](SScreenshot const& s) { return percent(s, sieges[0], kRed) >= 10 || game.Ended(); }, 300);
  EXPECT_GE(percent(fallen, sieges[0], kRed), 10) << "the enemy siege's row moved up";
  EXPECT_LT(percent(fallen, sieges[0], kGreen), 3) << "no own siege left";
  ASSERT_FALSE(game.Ended()) << ReadAll(game.root / "stderr.txt");
  kill(game.pid, SIGTERM);
  game.Wait(30);
}
