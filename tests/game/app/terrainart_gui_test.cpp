// The ground and the water of the running game's map, in the game's program on the generated
// world, seen from three heights reached by real wheel turns: inside the capital's province
// the lit ground's pixels vary (the terrain's texture shows its detail; flat art gives one
// shade), and the water along the coasts is lighter than the open sea. The three shots are kept
// in the test's output folder (terrainart-far, -start and -near).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/game/app/gamerun.h"

namespace
{
using namespace gamerun;

// Water drawn on the map: blue well above red and green.
bool Water(SScreenshot const& shot, int x, int y)
{
  int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
  return p[2] > p[0] + 30 && p[2] > p[1] + 10;
}

double Luminance(int const* p) { return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]; }

// The standard deviation of the luminance of the lit ground of the colour (the terrain's
// brightest texel under the map light, as CountLit takes it) in the box, and how many pixels
// it took: the names, borders, trees and models drawn over the ground are left out.
std::pair<double, int> GroundSpread(SScreenshot const& shot, std::array<int, 3> const& c, int left, int top, int right,
                                    int bottom)
{
  std::vector<double> seen;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
    {
      int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
      double const k = (p[0] + p[1] + p[2]) / double(c[0] + c[1] + c[2]);
      if (k >= 0.6 && k <= 1.02 && std::abs(p[0] - k * c[0]) <= 6 && std::abs(p[1] - k * c[1]) <= 6 &&
          std::abs(p[2] - k * c[2]) <= 6)
        seen.push_back(Luminance(p));
    }
  if (seen.empty())
    return {0.0, 0};
  double mean = 0, spread = 0;
  for (double l : seen)
    mean += l;
  mean /= double(seen.size());
  for (double l : seen)
    spread += (l - mean) * (l - mean);
  return {std::sqrt(spread / double(seen.size())), static_cast<int>(seen.size())};
}

// The mean luminance of the water pixels of the map's view a band of rows above a northern
// coast: in every fourth column the coast is the first of ten rows of something other than
// water below the top bar, and the band runs from `from` to `to` rows above it. The count of
// pixels taken in `count`.
double WaterAboveCoast(SScreenshot const& shot, int from, int to, int& count)
{
  double sum = 0;
  count = 0;
  for (int x = 0; x < shot.width; x += 4)
  {
    int coast = -1;
    for (int y = 60, run = 0; y < 620 && coast < 0; ++y)
      if (run = Water(shot, x, y) ? 0 : run + 1; run == 10)
        coast = y - 9;
    if (coast - to < 60)
      continue;
    for (int y = coast - to; y <= coast - from; ++y)
      if (Water(shot, x, y))
        sum += Luminance(&shot.rgb[(size_t(y) * shot.width + x) * 3]), ++count;
  }
  return count > 0 ? sum / count : 0.0;
}
} // namespace

TEST(TerrainArt, TheGroundShowsItsTextureAndTheShallowsAreLighterThanTheSea)
{
  std::unique_ptr<CGameRun> run;
  ASSERT_NO_FATAL_FAILURE(StartOnGeneratedWorld(run, "terrainart", {"--positions", "--frames", "100000"}));
  CGameRun& game = *run;
  x11::SPoint const window = x11::WindowPlace();
  ASSERT_GE(window.x, 0);
  // The pointer rests in the middle of the map's view, over the capital, away from the edges
  // that pan the map.
  ASSERT_EQ(x11::OnWindow("xdotool mousemove --window $id 512 340"), 0);
  auto shoot = [&](char const* name) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    fs::path const file = fs::path(TEST_BINARY_DIR) / (std::string("terrainart-") + name + ".xwd");
    return x11::Window(TakeScreenshot(file), window);
  };
  float const startHeight = LastHeight(game.Output());
  SScreenshot const start = shoot("start");
  ASSERT_TRUE(ZoomDownTo(game, 40.0f)) << game.Output();
  float const nearHeight = LastHeight(game.Output());
  SScreenshot const near = shoot("near");
  ASSERT_TRUE(ZoomTo(game, 150.0f, false)) << game.Output();
  float const farHeight = LastHeight(game.Output());
  // Over the northern coast: the world's top two rows of cells (of sixteen) are sea, so a
  // click on the minimap's row a seventh of the way down brings sea and land into view.
  int left = 0, top = 0, width = 0, height = 0;
  std::string const place = LinesAfter(game.Output(), "widget minimap_pic ").front();
  ASSERT_EQ(std::sscanf(place.c_str(), "%d %d %d %d", &left, &top, &width, &height), 4) << place;
  size_t const mark = game.Output().size();
  ASSERT_EQ(x11::Click(left + width / 2, top + height / 7), 0);
  ASSERT_TRUE(game.WaitPast(mark, "ingame: camera ")) << game.Output().substr(mark);
  SScreenshot const far = shoot("far");
  ASSERT_GT(far.width, 0);
  EXPECT_LT(nearHeight, startHeight);
  EXPECT_GT(farHeight, startHeight);

  // The capital's farmlands fill the middle of the view from the start height and near the
  // ground: the lit ground there is not one shade (flat art spreads it by under 3, from the
  // slopes alone).
  std::array<int, 3> const farmlands = TerrainColour(game.data, "farmlands");
  for (auto const& [shot, name] : {std::pair{&start, "start"}, std::pair{&near, "near"}})
  {
    auto const [spread, pixels] = GroundSpread(*shot, farmlands, 432, 290, 592, 390);
    EXPECT_GT(pixels, 160 * 100 / 3) << name << ": the capital's ground in the middle of the view";
    std::printf("%s: ground spread %.2f over %d pixels\n", name, spread, pixels);
    EXPECT_GT(spread, 4.0) << name << ": the ground's luminance over " << pixels << " pixels";
  }

  // From the greatest height over the coast, the shore and the open sea are in view: the water
  // just off the coast is lighter than the water a hundred rows and more out to sea.
  int shallowCount = 0, deepCount = 0;
  double const shallow = WaterAboveCoast(far, 2, 8, shallowCount), deep = WaterAboveCoast(far, 100, 150, deepCount);
  ASSERT_GT(shallowCount, 200) << "water along the coast";
  ASSERT_GT(deepCount, 200) << "open sea";
  std::printf("water luminance: shallows %.1f, open sea %.1f\n", shallow, deep);
  EXPECT_GT(shallow, deep + 20.0) << "shallows " << shallow << ", open sea " << deep;
  EXPECT_FALSE(game.Ended()) << ReadAll(game.root / "stderr.txt");
}
