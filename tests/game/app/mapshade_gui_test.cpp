// The running game's map shades what its country has not discovered, in the game's program on
// the virtual display. The generated world's first country starts knowing its own provinces and
// those beside them: at the start the camera stands over its capital, drawn in its own colours
// with little or no unknown ground about it; a click on the minimap half a world away brings
// the camera over land and sea the country has never seen, in the shader's one dark colour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "tests/game/app/gamerun.h"

namespace
{
using namespace gamerun;

TEST(MapShade, TheFirstCountryKnowsItsCapitalAndNeighboursTheFarWorldIsDark)
{
  std::unique_ptr<CGameRun> run;
  ASSERT_NO_FATAL_FAILURE(StartOnGeneratedWorld(run, "mapshade", {"--positions", "--frames", "100000"}));
  CGameRun& game = *run;
  SScreenshot const start = TakeScreenshot(fs::path(TEST_BINARY_DIR) / "mapshade-start.xwd");
  ASSERT_GT(start.width, 0);
  // The capital's plains fill much of the frame; the unknown ground's colour at most at its edges.
  int const unknownAtStart = start.Count(61, 56, 48);
  std::array<int, 3> const farmlands = TerrainColour(game.data, "farmlands");
  EXPECT_GT(start.CountLit(farmlands[0], farmlands[1], farmlands[2]), 20000) << "the capital's plains";
  EXPECT_LT(unknownAtStart, 1024 * 768 / 10) << "the land about the capital is known";

  // Half the map's width (1536 pixels, 128 on the minimap) away from the capital.
  float x = 0, y = 0;
  std::string const camera = LinesAfter(game.Output(), "ingame: camera ").back();
  ASSERT_EQ(std::sscanf(camera.c_str(), "%f %f", &x, &y), 2) << camera;
  int left = 0, top = 0, width = 0, height = 0;
  std::string const place = LinesAfter(game.Output(), "widget minimap_pic ").front();
  ASSERT_EQ(std::sscanf(place.c_str(), "%d %d %d %d", &left, &top, &width, &height), 4) << place;
  int const across = static_cast<int>(std::fmod(x + 768.0f, 1536.0f) / 1536.0f * static_cast<float>(width));
  size_t const mark = game.Output().size();
  ASSERT_EQ(x11::Click(left + across, top + height / 2), 0);
  ASSERT_TRUE(game.WaitPast(mark, "ingame: camera ")) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  SScreenshot const far = TakeScreenshot(fs::path(TEST_BINARY_DIR) / "mapshade-far.xwd");
  EXPECT_GT(far.Count(61, 56, 48), 300000) << "the undiscovered world";
  EXPECT_FALSE(game.Ended()) << ReadAll(game.root / "stderr.txt");
}
}  // namespace
