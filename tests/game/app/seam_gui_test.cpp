// Land across the map's east-west seam, in the game's program on the generated world (its
// land crosses x = 0 in one band of rows): real clicks on the minimap's first and last columns
// bring the camera over the seam from either side, and the land that lies across it is drawn
// whole, with no channel of water along the seam, for the country that owns it; the tooltip
// over that land names a province that lies across the seam, and over the sea beside it a sea.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"

namespace
{
using namespace gamerun;

// The owner of a province in a generated folder's history; empty when none.
std::string OwnerOf(fs::path const& game, int id)
{
  for (auto const& entry : fs::directory_iterator(game / "history" / "provinces"))
    if (entry.path().filename().string().rfind(std::to_string(id) + " - ", 0) == 0)
    {
      std::string const text = ReadAll(entry.path());
      std::size_t const at = text.find("owner = ");
      return at == std::string::npos ? std::string() : text.substr(at + 8, 3);
    }
  return std::string();
}

// The map's tooltip, at the lower right of the map's view.
ocr::SRegion const kTooltip{640, 540, 1024, 640};

// Water drawn on the map: blue well above red and green.
bool Water(SScreenshot const& shot, int x, int y)
{
  int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
  return p[2] > p[0] + 30 && p[2] > p[1] + 10;
}
} // namespace

TEST(Seam, LandAcrossTheSeamIsDrawnWholeFromEitherSide)
{
  fs::path const world = MakeGeneratedWorld("/tmp/seamworldXXXXXX");
  ASSERT_FALSE(world.empty());
  // Provinces 89, 120, 121, 152, 153, 182 and 207 lie across the seam in the generated world
  // of seed 7.
  std::string const owner = OwnerOf(world / "game", 120);
  std::vector<std::string> seamNames;
  std::string const names = ReadAll(world / "game" / "localisation" / "worldprovinces.csv");
  for (int id : {89, 120, 121, 152, 153, 182, 207})
  {
    std::size_t const at = names.find("\nPROV" + std::to_string(id) + ";");
    ASSERT_NE(at, std::string::npos) << id;
    std::size_t const from = names.find(';', at) + 1;
    seamNames.push_back(names.substr(from, names.find(';', from) - from));
  }
  ASSERT_EQ(owner.size(), 3u);
  CGameRun game([](fs::path const&) {}, world / "game");
  std::error_code error;
  fs::remove_all(world, error);
  game.Start("", {"--new-game", "1500.1.1", owner, "--positions", "--frames", "100000"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  int left = 0, top = 0, width = 0, height = 0;
  std::string const place = LinesAfter(game.Output(), "widget minimap_pic ").front();
  ASSERT_EQ(std::sscanf(place.c_str(), "%d %d %d %d", &left, &top, &width, &height), 4) << place;
  x11::SPoint const window = x11::WindowPlace();
  ASSERT_GE(window.x, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));

  // The minimap's rows of the seam's land (cell rows 6 to 9 of 16), its first and last columns.
  for (int column : {1, width - 2})
  {
    size_t const mark = game.Output().size();
    ASSERT_EQ(x11::Click(left + column, top + height / 2), 0);
    ASSERT_TRUE(game.WaitPast(mark, "ingame: camera ")) << game.Output().substr(mark);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    SScreenshot const shot =
        x11::Window(TakeScreenshot(fs::path(TEST_BINARY_DIR) / ("seam-" + std::to_string(column) + ".xwd")), window);
    ASSERT_GT(shot.width, 0);
    // The camera stands a few map pixels off the seam (some 7 screen pixels a map pixel at the
    // start height): in a band of the window's middle rows about the seam's place on screen
    // (the map there is land on both sides of x = 0), hardly any water.
    float x = 0, y = 0;
    std::string const camera = LinesAfter(game.Output().substr(mark), "ingame: camera ").back();
    ASSERT_EQ(std::sscanf(camera.c_str(), "%f %f", &x, &y), 2) << camera;
    float const seam = x < 768.0f ? -x : 1536.0f - x;
    ASSERT_LT(std::abs(seam), 60.0f) << camera;
    int const at = 512 + static_cast<int>(seam * 7.0f);
    int water = 0, all = 0;
    for (int row = 250; row < 450; ++row)
      for (int column = at - 50; column < at + 50; ++column, ++all)
        water += Water(shot, column, row) ? 1 : 0;
    EXPECT_LT(water, all / 20) << "water along the seam at " << at << ", the camera at " << camera;

    // The tooltip over the land on the seam names one of the provinces that lie across it.
    ASSERT_EQ(x11::OnWindow("xdotool mousemove --window $id " + std::to_string(at) + " 350"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    SScreenshot const hovered =
        x11::Window(TakeScreenshot(fs::path(TEST_BINARY_DIR) / ("seam-tip-" + std::to_string(column) + ".xwd")), window);
    ASSERT_GT(hovered.width, 0);
    std::vector<ocr::SWord> const land = ocr::ReadWords(hovered, kTooltip);
    bool named = false;
    for (std::string const& name : seamNames)
      named = named || ocr::FindPhrase(land, name);
    EXPECT_TRUE(named) << ocr::Text(land);

    // Over the sea nearest it, 20 pixels into the water every way, away from the window's
    // edges, the tooltip names a sea.
    int seaX = -1, seaY = -1, nearest = 1 << 30;
    auto open = [&](int x, int y) {
      for (int dy = -20; dy <= 20; dy += 10)
        for (int dx = -20; dx <= 20; dx += 10)
          if (!Water(hovered, x + dx, y + dy))
            return false;
      return true;
    };
    for (int y = 200; y < 500; y += 5)
      for (int x = 80; x < 944; x += 5)
        if (int const d = std::abs(x - at) + std::abs(y - 350); d < nearest && open(x, y))
          nearest = d, seaX = x, seaY = y;
    ASSERT_GE(seaX, 0) << "no sea in view";
    ASSERT_EQ(x11::OnWindow("xdotool mousemove --window $id " + std::to_string(seaX) + " " + std::to_string(seaY)), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    SScreenshot const overSea =
        x11::Window(TakeScreenshot(fs::path(TEST_BINARY_DIR) / ("seam-sea-" + std::to_string(column) + ".xwd")), window);
    std::vector<ocr::SWord> const seaWords = ocr::ReadWords(overSea, kTooltip);
    EXPECT_TRUE(ocr::FindPhrase(seaWords, "Sea of")) << ocr::Text(seaWords) << " at " << seaX << "," << seaY;
  }
  EXPECT_FALSE(game.Ended()) << ReadAll(game.root / "stderr.txt");
}
