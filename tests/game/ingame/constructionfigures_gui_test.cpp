// A building under way in the game's program: near the ground its figure stands at the province's
// unit point with its progress bar beside it, done in green and to do in red.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/ingame/gamewindow.h"

using namespace gamerun;
using namespace gamewindow;

namespace
{
// The sample save with a building in Vardholm (1) begun on 1453.1.1, done on 1454.1.1: on the
// save's day, 1453.6.1, some two fifths of it.
void BuildInVardholm(fs::path const& data)
{
  fs::path const file = data / "save games" / "mapinput.qrv";
  std::string text = ReadAll(file);
  size_t const block = text.find("\n1={\n");
  ASSERT_NE(block, std::string::npos);
  size_t const name = text.find("    name=\"Vardholm\"\n", block);
  ASSERT_NE(name, std::string::npos);
  text.insert(text.find('\n', name) + 1, "    building_construction={\n        start_date=\"1453.1.1\"\n"
                                         "        date=\"1454.1.1\"\n        building=1\n    }\n");
  WriteAll(file, text);
}

// The bar's colours, (40, 200, 60) done and (150, 30, 30) to do, lit or shaded.
int BarPixelsAround(SScreenshot const& shot, SPoint window, SPoint at, int radius, bool done)
{
  return CountAround(shot, window, at, radius, [done](std::array<int, 3> const& p) {
    return done ? p[1] >= 120 && p[1] - p[0] >= 90 && p[1] - p[2] >= 70
                : p[0] >= 90 && p[0] <= 180 && p[0] - p[1] >= 60 && p[0] - p[2] >= 60;
  });
}
} // namespace

TEST(ConstructionFigures, ABuildingUnderWayShowsItsFigureAndItsProgressBar)
{
  CGameRun game(&BuildInVardholm);
  game.Start("", {"--load", "save games/mapinput.qrv", "VAR", "--positions"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  SPoint const window = WindowPlace();
  ASSERT_GE(window.x, 0);
  X("xdotool windowfocus --sync $id && xdotool mousemove --window $id 512 340");
  size_t const zoomFrom = game.Output().size();
  ASSERT_TRUE(ZoomDownTo(game, 40.0f)) << game.Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  std::map<int, SPoint> const bars = Positions(game.Output().substr(zoomFrom), "construction");
  ASSERT_TRUE(bars.count(1)) << game.Output().substr(zoomFrom);
  SPoint const bar = bars.at(1);
  SScreenshot const shot = ScreenshotWhen(game.root / "construction.xwd", [&](SScreenshot const& s) {
    return BarPixelsAround(s, window, bar, 14, true) > 15 && BarPixelsAround(s, window, bar, 14, false) > 15;
  });
  EXPECT_GT(BarPixelsAround(shot, window, bar, 14, true), 15) << "the part done";
  EXPECT_GT(BarPixelsAround(shot, window, bar, 14, false), 15) << "the part to do";
  EXPECT_FALSE(game.Ended()) << ReadAll(game.root / "stderr.txt");
}
