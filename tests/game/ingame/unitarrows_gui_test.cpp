// A selected army's route and ring in the game's program, driven by real X clicks: the move order
// draws the arrow along the way to the goal and the ring lies under the army; deselected, both
// are gone; selected again from its unit group, both are back where they were.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <regex>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/ingame/gamewindow.h"

using namespace gamerun;
using namespace gamewindow;

namespace
{
// The map's move arrow ahead of the army is orange (250, 130, 20), blended over the ground.
bool IsArrow(std::array<int, 3> const& p)
{
  return p[0] >= 170 && p[0] - p[1] >= 60 && p[1] >= 60 && p[2] <= 90;
}

int ArrowPixelsAround(SScreenshot const& shot, SPoint window, SPoint at, int radius)
{
  return CountAround(shot, window, at, radius, IsArrow);
}

// The ring under a selected unit is yellow (255, 220, 0), pulsing in brightness: a hollow circle
// some 30 pixels across at this height.
bool IsRing(std::array<int, 3> const& p)
{
  return p[0] >= 150 && p[1] >= 140 && p[2] <= 90 && p[0] - p[1] >= -10 && p[0] - p[1] <= 60;
}

int RingPixelsAround(SScreenshot const& shot, SPoint window, SPoint at)
{
  return CountAround(shot, window, at, 45, IsRing);
}

// The "KIND ID X Y" lines past the mark, each in order.
std::vector<SPoint> PointsPast(std::string const& output, size_t mark, std::string const& kind, std::string const& id)
{
  std::vector<SPoint> points;
  for (std::string const& line : LinesAfter(output.substr(mark), kind + " " + id + " "))
  {
    SPoint at;
    if (std::sscanf(line.c_str(), "%d %d", &at.x, &at.y) == 2)
      points.push_back(at);
  }
  return points;
}
} // namespace

TEST(UnitArrows, AMoveOrderDrawsTheArrowAndTheRingWhichGoWithTheSelection)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--load", "save games/mapinput.qrv", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<int, SPoint> const units = Positions(game.Output(), "unit");
  std::map<int, SPoint> const provinces = Positions(game.Output(), "province");
  ASSERT_TRUE(units.count(24) && provinces.count(6)) << game.Output();
  SPoint const window = WindowPlace();
  ASSERT_GE(window.x, 0);

  // Select the army and send it to Eastmarch (the game stays paused: the arrow does not fill).
  size_t const clickFrom = game.Output().size();
  X("xdotool mousemove --window $id " + At(units.at(24)) + " && sleep 0.3 && xdotool click 1");
  ASSERT_TRUE(game.WaitPast(clickFrom, "\nselect unit", 30)) << game.Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::smatch selected;
  std::string const afterClick = game.Output().substr(clickFrom);
  ASSERT_TRUE(std::regex_search(afterClick, selected, std::regex("\nselect unit (24|920100)\n"))) << afterClick;
  std::string const unit = selected[1];
  X("xdotool mousemove --window $id " + At(provinces.at(6)) + " && sleep 0.3 && xdotool click 3");
  ASSERT_TRUE(game.WaitFor("execute move_order unit " + unit + " province 6", 30)) << game.Output();
  size_t mark = game.Output().size();
  X("xdotool keydown ctrl && sleep 0.5 && xdotool key 1 && sleep 0.5 && xdotool keyup ctrl");
  ASSERT_TRUE(game.WaitPast(mark, "group 1 stored 1", 30)) << game.Output().substr(mark);

  // Closer to the ground; the program then tells where the arrow's leg and the ring lie.
  X("xdotool mousemove --window $id 512 340");
  size_t const zoomFrom = game.Output().size();
  ASSERT_TRUE(ZoomDownTo(game, 60.0f)) << game.Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  std::vector<SPoint> legs = PointsPast(game.Output(), zoomFrom, "arrow", unit);
  std::vector<SPoint> const rings = PointsPast(game.Output(), zoomFrom, "marker", unit);
  ASSERT_FALSE(legs.empty()) << game.Output().substr(zoomFrom);
  ASSERT_FALSE(rings.empty()) << game.Output().substr(zoomFrom);
  SPoint const leg = legs.back(), ring = rings.back();
  SScreenshot const ordered = ScreenshotWhen(
      game.root / "ordered.xwd", [&](SScreenshot const& shot) {
        return ArrowPixelsAround(shot, window, leg, 12) > 20 && RingPixelsAround(shot, window, ring) > 300;
      });
  EXPECT_GT(ArrowPixelsAround(ordered, window, leg, 12), 20) << "the arrow along the way";
  EXPECT_GT(RingPixelsAround(ordered, window, ring), 300) << "the ring under the army";

  // Deselected: arrow and ring are gone.
  mark = game.Output().size();
  X("xdotool key Escape");
  ASSERT_TRUE(game.WaitPast(mark, "deselect unit " + unit + "\n", 30)) << game.Output().substr(mark);
  SScreenshot const plain = ScreenshotWhen(
      game.root / "deselected.xwd", [&](SScreenshot const& shot) {
        return ArrowPixelsAround(shot, window, leg, 12) < 5 && RingPixelsAround(shot, window, ring) < 30;
      });
  EXPECT_LT(ArrowPixelsAround(plain, window, leg, 12), 5) << "no arrow without the selection";
  EXPECT_LT(RingPixelsAround(plain, window, ring), 30) << "no ring without the selection";

  // Selected again from its unit group: the arrow and the ring come back.
  mark = game.Output().size();
  X("xdotool key 1");
  ASSERT_TRUE(game.WaitPast(mark, "group 1 recalled 1", 30)) << game.Output().substr(mark);
  SScreenshot const again = ScreenshotWhen(game.root / "again.xwd", [&](SScreenshot const& shot) {
    return ArrowPixelsAround(shot, window, leg, 12) > 20 && RingPixelsAround(shot, window, ring) > 300;
  });
  EXPECT_GT(ArrowPixelsAround(again, window, leg, 12), 20) << "the arrow once more";
  EXPECT_GT(RingPixelsAround(again, window, ring), 300) << "the ring once more";
  EXPECT_FALSE(game.Ended()) << ReadAll(game.root / "stderr.txt");
}
