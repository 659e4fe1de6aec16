// The minimap in the real program: its picture in the lower right, the camera's rectangle in
// it, and a real click one pixel inside its top-left corner moving the camera to the map's
// top-left, the rectangle following on the next frames; on the generated world the picture is
// that world's land and sea.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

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
  // The picture is the sample map in small (worldgen writes it from the map's bitmaps): the
  // sea at its top-left corner, the western island's plains in its second row of map pixels.
  std::array<int, 3> const corner = PixelOf(first, wx + minimap.x + 4, wy + minimap.y + 4);
  EXPECT_NEAR(corner[0], 20, 12);
  EXPECT_NEAR(corner[1], 50, 12);
  EXPECT_NEAR(corner[2], 120, 12);
  std::array<int, 3> const land = PixelOf(first, wx + minimap.x + 10, wy + minimap.y + 24);
  EXPECT_GT(land[1], land[2] + 40) << land[0] << " " << land[1] << " " << land[2];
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

namespace
{
// Whether each map pixel is water (ocean or lake), from an 8-bit terrain bitmap as worldgen
// writes it (bottom-up, palette indices 253 and 254 for water); empty when unreadable.
std::vector<bool> WaterOfTerrain(fs::path const& file, int& width, int& height)
{
  std::string const data = ReadAll(file);
  std::vector<bool> water;
  if (data.size() < 54)
    return water;
  auto u32 = [&](std::size_t at) {
    return uint32_t(uint8_t(data[at])) | uint32_t(uint8_t(data[at + 1])) << 8 | uint32_t(uint8_t(data[at + 2])) << 16 |
           uint32_t(uint8_t(data[at + 3])) << 24;
  };
  uint32_t const offset = u32(10);
  width = int(u32(18));
  height = int(u32(22));
  std::size_t const row = (std::size_t(width) + 3) & ~std::size_t(3);
  if (data.size() < offset + row * height)
    return water;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
    {
      uint8_t const index = uint8_t(data[offset + row * (height - 1 - y) + x]);
      water.push_back(index == 253 || index == 254);
    }
  return water;
}
}  // namespace

// On the generated world the minimap is the world in small: where the map's bitmap is sea (or
// land) under a texel, the picture on screen is sea blue (or not), and the camera's rectangle
// stands in it.
TEST(Minimap, OnTheGeneratedWorldItShowsTheMapsLandAndSea)
{
  fs::path const world = MakeGeneratedWorld("/tmp/minimapworldXXXXXX");
  ASSERT_FALSE(world.empty());
  int mapWidth = 0, mapHeight = 0;
  std::vector<bool> const water = WaterOfTerrain(world / "game" / "map" / "terrain.bmp", mapWidth, mapHeight);
  ASSERT_EQ(water.size(), std::size_t(mapWidth) * mapHeight);
  CGameRun game([](fs::path const&) {}, world / "game");
  std::error_code error;
  fs::remove_all(world, error);
  game.Start("", {"--positions"});
  ASSERT_TRUE(game.WaitFor("widget minimap_pic ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  SRect const minimap = WidgetPlace(game.Output(), "minimap_pic");
  ASSERT_EQ(minimap.w, 128) << game.Output();
  ASSERT_EQ(minimap.h, 64);
  int wx = 0, wy = 0;
  ASSERT_NO_FATAL_FAILURE(WindowPlace(wx, wy));
  std::this_thread::sleep_for(std::chrono::seconds(2));
  SScreenshot const shot = TakeScreenshot(game.root / "world.xwd");

  int compared = 0, agreeing = 0;
  for (int ty = 0; ty < 64; ++ty)
    for (int tx = 0; tx < 128; ++tx)
    {
      int wet = 0, all = 0;
      for (int y = ty * mapHeight / 64; y < (ty + 1) * mapHeight / 64; ++y)
        for (int x = tx * mapWidth / 128; x < (tx + 1) * mapWidth / 128; ++x, ++all)
          wet += water[std::size_t(y) * mapWidth + x] ? 1 : 0;
      if (wet * 10 > all && wet * 10 < all * 9)
        continue; // a coast: either will do
      std::array<int, 3> const p = PixelOf(shot, wx + minimap.x + tx, wy + minimap.y + ty);
      if (p[0] > 200 && p[1] > 200 && p[2] > 200)
        continue; // the camera's rectangle
      bool const blue = p[2] > p[0] + 40 && p[2] > p[1] + 20;
      ++compared;
      agreeing += blue == (wet * 2 > all) ? 1 : 0;
    }
  EXPECT_GT(compared, 6000);
  EXPECT_GT(agreeing, compared * 97 / 100) << agreeing << " of " << compared;
  EXPECT_GT(shot.CountWhite(wx + minimap.x, wy + minimap.y, wx + minimap.x + 128, wy + minimap.y + 64), 10)
      << "the camera's rectangle";
}
