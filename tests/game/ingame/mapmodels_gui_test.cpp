// The models on the map in the game's program on the sample world, near the ground (reached by
// real wheel turns): the player's capital with the largest city covers more of the screen than
// with the smallest, the player's army stands as a soldier and a fleet at sea shows as a ship
// at its place. Colours come from the textures the models are painted with.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/ingame/gamewindow.h"

using namespace gamerun;
using namespace gamewindow;

namespace
{
using SColour = std::array<int, 3>;

std::vector<SColour> Stripes(fs::path const& file) { return TextureStripes(file); }

// One of the colours as the light shades it (every channel the same share of the colour's).
bool Shaded(std::array<int, 3> const& p, std::vector<SColour> const& colours)
{
  for (SColour const& c : colours)
  {
    double const k = double(p[0] + p[1] + p[2]) / (c[0] + c[1] + c[2]);
    if (k > 0.35 && k < 1.1 && std::abs(p[0] - k * c[0]) <= 9 && std::abs(p[1] - k * c[1]) <= 9 &&
        std::abs(p[2] - k * c[2]) <= 9)
      return true;
  }
  return false;
}

// The pixels of the colours within a rectangle: how many, and their bounds.
struct SShape
{
  int count = 0, left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  long sumY = 0;
  double MeanY() const { return count > 0 ? double(sumY) / count : 0.0; }
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  // The share of the bounding box the pixels fill: near 1 for a box seen from any side.
  double Fill() const { return count > 0 ? double(count) / (double(Width()) * Height()) : 1.0; }
};

SShape ShapeIn(SScreenshot const& shot, SPoint window, SPoint from, SPoint to, std::vector<SColour> const& colours)
{
  SShape shape;
  for (int y = from.y; y <= to.y; ++y)
    for (int x = from.x; x <= to.x; ++x)
      if (x >= 0 && y >= 0 && x < 1024 && y < 768 && Shaded(Pixel(shot, window, x, y), colours))
      {
        ++shape.count;
        shape.sumY += y;
        shape.left = std::min(shape.left, x), shape.right = std::max(shape.right, x);
        shape.top = std::min(shape.top, y), shape.bottom = std::max(shape.bottom, y);
      }
  return shape;
}

// Starts Vardemark's game on a changed copy of the data, near the ground over its capital.
struct SNearCapital
{
  SNearCapital(std::function<void(fs::path const&)> const& change, std::vector<std::string> start)
      : game(change), arguments(std::move(start))
  {
  }
  bool Start()
  {
    arguments.insert(arguments.end(), {"VAR", "--positions", "--frames", "100000"});
    game.Start("", arguments);
    if (!game.WaitFor("ingame: first frame"))
      return false;
    window = WindowPlace();
    X("xdotool windowfocus --sync $id && xdotool mousemove --window $id 512 340");
    if (!ZoomDownTo(game, 40.0f))
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return window.x >= 0;
  }
  CGameRun game;
  std::vector<std::string> arguments;
  SPoint window;
};

// A file of the copied data with one text replaced.
void Change(fs::path const& file, std::string const& from, std::string const& to)
{
  WriteAll(file, Replaced(ReadAll(file), from, to));
}

std::vector<SColour> CityColours()
{
  // Vardemark's look; the fortifications' stripe is left out (dark timber, like shaded ground).
  std::vector<SColour> colours = Stripes(fs::path(PROJECT_SOURCE_DIR) / "data/gfx/models/city_northgfx.dds");
  if (!colours.empty())
    colours.pop_back();
  return colours;
}
} // namespace

TEST(MapModels, TheLargestCityCoversMorePixelsThanTheSmallest)
{
  std::vector<SColour> const colours = CityColours();
  ASSERT_EQ(colours.size(), 3u);
  std::map<std::string, int> covered;
  for (std::string const size : {"1000", "30000"})
  {
    SCOPED_TRACE(size);
    // Vardholm, the capital, of the smallest size class and of the largest.
    SNearCapital run([&](fs::path const& data) {
      Change(data / "history" / "provinces" / "1 - Vardholm.txt", "citysize = 5000", "citysize = " + size);
    }, {"--new-game", "1500.1.1"});
    ASSERT_TRUE(run.Start()) << run.game.Output() << ReadAll(run.game.root / "stderr.txt");
    std::map<int, SPoint> const provinces = Positions(run.game.Output(), "province");
    ASSERT_TRUE(provinces.count(1)) << run.game.Output();
    SScreenshot const shot = TakeScreenshot(run.game.root / ("city-" + size + ".xwd"));
    covered[size] = ShapeIn(shot, run.window, {provinces.at(1).x - 160, provinces.at(1).y - 160}, {provinces.at(1).x + 160, provinces.at(1).y + 160}, colours).count;
    EXPECT_FALSE(run.game.Ended()) << ReadAll(run.game.root / "stderr.txt");
  }
  EXPECT_GT(covered["1000"], 30) << "the small city shows";
  EXPECT_GT(covered["30000"], 2 * covered["1000"]) << "the large city covers more";
}

TEST(MapModels, AnArmyStandsAsASoldier)
{
  std::vector<SColour> const soldier = Stripes(fs::path(PROJECT_SOURCE_DIR) / "data/gfx/anims/soldier_northgfx.dds");
  ASSERT_EQ(soldier.size(), 4u);
  SNearCapital run([](fs::path const&) {}, {"--new-game", "1500.1.1"});
  ASSERT_TRUE(run.Start()) << run.game.Output() << ReadAll(run.game.root / "stderr.txt");
  std::map<int, SPoint> const figures = Positions(run.game.Output(), "figure");
  ASSERT_FALSE(figures.empty()) << run.game.Output();
  SScreenshot const shot = TakeScreenshot(run.game.root / "army.xwd");
  // The figure stands on its place: a narrow column above it, clear of the banner over the city.
  SPoint const at = figures.begin()->second;
  SShape const army = ShapeIn(shot, run.window, {at.x - 8, at.y - 32}, {at.x + 8, at.y + 4}, soldier);
  // A soldier in his culture's colours, taller than wide with his weapon: neither the old
  // chequered block nor a box.
  EXPECT_GT(army.count, 15);
  EXPECT_GT(double(army.Height()) / army.Width(), 1.5) << army.Width() << " x " << army.Height();
  EXPECT_LT(army.Fill(), 0.7);
  EXPECT_FALSE(run.game.Ended()) << ReadAll(run.game.root / "stderr.txt");
}

TEST(MapModels, AFleetAtSeaIsDrawnAtItsPlaceAsAShip)
{
  std::vector<SColour> const ship = Stripes(fs::path(PROJECT_SOURCE_DIR) / "data/gfx/anims/ships.dds");
  ASSERT_EQ(ship.size(), 4u);
  // Shaded, the masts pass for the hull; the sails stand apart.
  std::vector<SColour> const hull = {ship[0], ship[2], ship[3]}, sails = {ship[1]};
  // The same view twice, the player's squadron first in Eastmarch's harbour (where the port's
  // model stands for it), then on the sea off Ossgard's coast, which the player is shown.
  std::map<std::string, SScreenshot> shots;
  SPoint at, window;
  for (std::string const where : {"port", "sea"})
  {
    SCOPED_TRACE(where);
    SNearCapital run([&](fs::path const& data) {
      if (where == "sea")
        Change(data / "save games" / "mapinput.qrv", "path={\n        }\n        location=6\n        ship={",
               "path={\n        }\n        location=7\n        ship={");
    }, {"--console", "discover 7", "--load", "save games/mapinput.qrv"});
    ASSERT_TRUE(run.Start()) << run.game.Output() << ReadAll(run.game.root / "stderr.txt");
    shots[where] = TakeScreenshot(run.game.root / (where + ".xwd"));
    window = run.window;
    if (where == "sea")
    {
      std::map<int, SPoint> const figures = Positions(run.game.Output(), "figure");
      ASSERT_TRUE(figures.count(27)) << run.game.Output();
      at = figures.at(27);
    }
    EXPECT_FALSE(run.game.Ended()) << ReadAll(run.game.root / "stderr.txt");
  }
  // What the ship adds to the view around its place (the coast's name and the ground stay).
  SScreenshot added = shots["sea"];
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x)
    {
      std::array<int, 3> const a = Pixel(shots["sea"], window, x, y), b = Pixel(shots["port"], window, x, y);
      if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 24)
        for (int c = 0; c < 3; ++c)
          added.rgb[3 * (size_t(y + window.y) * added.width + size_t(x + window.x)) + c] = 0;
    }
  SPoint const from{at.x - 45, at.y - 70}, to{at.x + 45, at.y + 15};
  SShape const lower = ShapeIn(added, window, from, to, hull), upper = ShapeIn(added, window, from, to, sails),
               whole = ShapeIn(added, window, from, to, ship);
  // The hull's bottom band: as wide as a hull, not a soldier's column.
  SShape const keel = ShapeIn(added, window, {from.x, whole.bottom - whole.Height() / 4}, {to.x, whole.bottom}, hull);
  EXPECT_GT(lower.count, 40) << "a hull at the fleet's place";
  EXPECT_GT(upper.count, 40) << "sails at the fleet's place";
  EXPECT_GT(lower.bottom, upper.bottom + 2) << "the hull under the sails";
  EXPECT_GE(keel.Width(), 20) << whole.Width() << " x " << whole.Height();
  EXPECT_LT(whole.Height(), 100) << "one ship, not the coast";
}
