// The minimap in the real program: its picture in the lower right, the camera's rectangle in
// it, and a real click one pixel inside its top-left corner moving the camera to the map's
// top-left, the rectangle following on the next frames.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/game/app/gamerun.h"

using namespace gamerun;

namespace
{
struct SRect
{
  int x = -1, y = -1, w = 0, h = 0;
};

SRect WidgetPlace(std::string const& output, std::string const& name)
{
  SRect rect;
  for (std::string const& line : LinesAfter(output, "widget " + name + " "))
    if (std::sscanf(line.c_str(), "%d %d %d %d", &rect.x, &rect.y, &rect.w, &rect.h) == 4)
      break;
  return rect;
}

void WindowPlace(int& x, int& y)
{
  FILE* pipe = popen("xdotool search --sync --name '^QRV$' getwindowgeometry --shell 2>/dev/null", "r");
  ASSERT_NE(pipe, nullptr);
  char line[128];
  while (std::fgets(line, sizeof line, pipe) != nullptr)
  {
    std::sscanf(line, "X=%d", &x);
    std::sscanf(line, "Y=%d", &y);
  }
  pclose(pipe);
}

// A pixel of the display's screenshot.
std::array<int, 3> PixelOf(SScreenshot const& shot, int x, int y)
{
  int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
  return {p[0], p[1], p[2]};
}
}  // namespace

TEST(Minimap, AClickInsideItsTopLeftMovesTheCameraToTheMapsTopLeft)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions"});
  ASSERT_TRUE(game.WaitFor("widget minimap_pic ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  SRect const minimap = WidgetPlace(game.Output(), "minimap_pic");
  ASSERT_EQ(minimap.w, 128) << game.Output();
  ASSERT_EQ(minimap.h, 64);
  int wx = 0, wy = 0;
  ASSERT_NO_FATAL_FAILURE(WindowPlace(wx, wy));
  std::this_thread::sleep_for(std::chrono::seconds(2));

  SScreenshot const first = TakeScreenshot(game.root / "before.xwd");
  // The picture's own colour near its corner: (40 + x, 60 + 2y, 150).
  std::array<int, 3> const corner = PixelOf(first, wx + minimap.x + 4, wy + minimap.y + 4);
  EXPECT_NEAR(corner[0], 44, 12);
  EXPECT_NEAR(corner[1], 68, 12);
  EXPECT_NEAR(corner[2], 150, 12);
  // At the start the camera looks at the capital, away from the map's top-left corner.
  int const cornerBefore = first.CountWhite(wx + minimap.x, wy + minimap.y, wx + minimap.x + 30, wy + minimap.y + 20);

  size_t const mark = game.Output().size();
  std::string const click = "xdotool mousemove " + std::to_string(wx + minimap.x + 1) + " " +
                            std::to_string(wy + minimap.y + 1) + " sleep 0.3 click 1";
  ASSERT_EQ(std::system(click.c_str()), 0);
  bool moved = false;
  for (int i = 0; i < 600 && !moved; ++i)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    moved = game.Output().find("ingame: camera 0.0 32.0 ", mark) != std::string::npos;
  }
  EXPECT_TRUE(moved) << "the sample map is 64 x 32: its top-left is (0, 32)\n" << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  // The rectangle now stands around the minimap's top-left corner, the camera's new focus.
  SScreenshot const shot = TakeScreenshot(game.root / "after.xwd");
  int const cornerAfter = shot.CountWhite(wx + minimap.x, wy + minimap.y, wx + minimap.x + 30, wy + minimap.y + 20);
  EXPECT_EQ(cornerBefore, 0);
  EXPECT_GT(cornerAfter, 10);
}
