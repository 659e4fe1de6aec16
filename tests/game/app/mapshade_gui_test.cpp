// The running game's map shades what its country has not discovered, in the game's program on
// the virtual display. The generated world's first country starts knowing nothing; here its
// history gives it its capital, under the camera at the start: the frame shows the capital in
// its own colours amid the dark unknown ground, and the river crossing it only where it is
// known.
#include <gtest/gtest.h>

#include "tests/game/app/gamerun.h"

namespace
{
using namespace gamerun;

TEST(MapShade, TheFirstCountrysUndiscoveredLandIsDarkAtTheStart)
{
  fs::path const world = MakeGeneratedWorld("/tmp/mapshadeXXXXXX");
  ASSERT_FALSE(world.empty());
  CGameRun game(
      [](fs::path const& data) {
        for (auto const& entry : fs::directory_iterator(data / "history" / "provinces"))
          if (entry.path().filename().string().rfind("50 - ", 0) == 0)
            WriteAll(entry.path(), ReadAll(entry.path()) + "discovered_by = AAA\n");
      },
      world / "game");
  std::error_code error;
  fs::remove_all(world, error);
  game.Start("", {"--frames", "100000"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  SScreenshot const shot = TakeScreenshot(fs::path(TEST_BINARY_DIR) / "mapshade-start.xwd");
  ASSERT_GT(shot.width, 0);
  // The unknown ground's one colour (the shader's) over much of the 1024 x 768 window, the
  // interface bars and the capital province (about 40 map pixels across, some 7 screen pixels
  // a map pixel at the start height) not.
  int const unknown = shot.Count(61, 56, 48);
  EXPECT_GT(unknown, 100000) << "the undiscovered land";
  EXPECT_LT(unknown, 1024 * 768 - 200000 - 30000) << "the bars and the known capital";
  // A river runs north to south through the capital: on the known land its blue shows, on the
  // unknown north of it nothing of it.
  SScreenshot::SBox const capital = shot.BoxOf(195, 175, 78), river = shot.BoxOf(38, 96, 201);
  ASSERT_LE(capital.left, capital.right) << "the capital's plains";
  ASSERT_LE(river.left, river.right) << "the river";
  EXPECT_GT(river.bottom - river.top, 100);
  EXPECT_GE(river.top, capital.top) << "no river on the unknown land";
  EXPECT_FALSE(game.Ended()) << ReadAll(game.root / "stderr.txt");
}
}  // namespace
