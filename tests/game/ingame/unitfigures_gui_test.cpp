// Units' figures in the game's program on the sample world, zoomed by real wheel turns: an army
// stands as its figure at its place near the ground; from high above its shield shows the
// country's flag colour above that place instead, and near the ground again the figure is back.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/ingame/gamewindow.h"

using namespace gamerun;
using namespace gamewindow;

namespace
{
// Vardemark's flag, one colour all over (the sample flags).
constexpr int FLAG[3] = {200, 30, 40};

// Pixels of the window within `radius` of the point that are the flag's colour, lit or shaded
// (every channel the same share of the flag's).
int FlagPixelsAround(SScreenshot const& shot, SPoint window, SPoint at, int radius)
{
  return CountAround(shot, window, at, radius, [](std::array<int, 3> const& p) {
    double const k = double(p[0] + p[1] + p[2]) / (FLAG[0] + FLAG[1] + FLAG[2]);
    return k > 0.5 && k < 1.1 && std::abs(p[0] - k * FLAG[0]) <= 10 && std::abs(p[1] - k * FLAG[1]) <= 10 &&
           std::abs(p[2] - k * FLAG[2]) <= 10;
  });
}

// Pixels of the window within `radius` of the point in the colours of Vardemark's soldiers, read
// from their texture, as the light shades them.
int FigurePixelsAround(SScreenshot const& shot, SPoint window, SPoint at, int radius)
{
  static std::vector<std::array<int, 3>> const colours =
      TextureStripes(fs::path(PROJECT_SOURCE_DIR) / "data/gfx/anims/soldier_northgfx.dds");
  return CountAround(shot, window, at, radius, [](std::array<int, 3> const& p) {
    for (std::array<int, 3> const& c : colours)
    {
      double const k = double(p[0] + p[1] + p[2]) / (c[0] + c[1] + c[2]);
      if (k > 0.35 && k < 1.1 && std::abs(p[0] - k * c[0]) <= 9 && std::abs(p[1] - k * c[1]) <= 9 &&
          std::abs(p[2] - k * c[2]) <= 9)
        return true;
    }
    return false;
  });
}
} // namespace

TEST(UnitFigures, AnArmyStandsAsItsFigureNearTheGroundAndAsItsShieldFromAfar)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--frames", "100000"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  SPoint const window = WindowPlace();
  ASSERT_GE(window.x, 0);
  X("xdotool windowfocus --sync $id && xdotool mousemove --window $id 512 340");

  // Near the ground: the figure stands at its place.
  ASSERT_TRUE(ZoomDownTo(game, 40.0f)) << game.Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  std::map<int, SPoint> figures = Positions(game.Output(), "figure");
  ASSERT_FALSE(figures.empty()) << game.Output();
  int const army = figures.begin()->first;
  SScreenshot const nearShot = TakeScreenshot(game.root / "figure-near.xwd");
  EXPECT_GT(FigurePixelsAround(nearShot, window, figures.at(army), 25), 40) << "the figure near the ground";

  // High above: the figure has turned into its shield, in the flag's colour, above its place.
  ASSERT_TRUE(ZoomTo(game, 150.0f, false)) << game.Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  std::map<int, SPoint> const shields = Positions(game.Output(), "shield");
  ASSERT_TRUE(shields.count(army)) << game.Output();
  SScreenshot const farShot = TakeScreenshot(game.root / "figure-far.xwd");
  EXPECT_GT(FlagPixelsAround(farShot, window, shields.at(army), 8), 40) << "the shield from afar";

  // Down again, the figure is back.
  ASSERT_TRUE(ZoomDownTo(game, 40.0f)) << game.Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  figures = Positions(game.Output(), "figure");
  ASSERT_TRUE(figures.count(army)) << game.Output();
  SScreenshot const backShot = TakeScreenshot(game.root / "figure-back.xwd");
  EXPECT_GT(FigurePixelsAround(backShot, window, figures.at(army), 25), 40) << "the figure once more";
  EXPECT_FALSE(game.Ended()) << ReadAll(game.root / "stderr.txt");
}
