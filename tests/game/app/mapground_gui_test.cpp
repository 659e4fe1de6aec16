// What stands on the ground of the running game's map, in the game's program on the virtual
// display, zoomed by real wheel turns: near the ground the known provinces' names, the
// forest's trees, the owners' banners and the cities' models show where the same place seen from
// the start height shows no names, trees or cities, and the banners ripple from frame to frame.
#include <gtest/gtest.h>

#include "tests/game/app/gamerun.h"

namespace
{
using namespace gamerun;

struct SColour
{
  int r, g, b;
};
// The sample's lit plains, and the leaf trees' winter colour (the forest's province has winter
// in January).
constexpr SColour kPlains{117, 175, 68}, kWinterLeaves{240, 240, 250};
// The plains under fog of war: greyed by six tenths and dimmed to six tenths.
constexpr SColour kFoggedPlains{81, 95, 69};

bool Near(int const* p, SColour c, int tolerance)
{
  return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance && std::abs(p[2] - c.b) <= tolerance;
}

// The game window's place on the display (no window manager places it).
std::pair<int, int> WindowPlace()
{
  int x = -1, y = -1;
  FILE* pipe = popen("xdotool search --sync --name '^QRV$' getwindowgeometry --shell 2>/dev/null", "r");
  if (pipe == nullptr)
    return {x, y};
  char line[128];
  while (std::fgets(line, sizeof line, pipe) != nullptr)
  {
    std::sscanf(line, "X=%d", &x);
    std::sscanf(line, "Y=%d", &y);
  }
  pclose(pipe);
  return {x, y};
}

// The map part of the window (between the top bar and the menu bar) out of the display's shot.
SScreenshot MapArea(SScreenshot const& display, std::pair<int, int> place)
{
  SScreenshot area;
  area.width = 1024;
  area.height = 640 - 40;
  for (int y = 40; y < 640; ++y)
    for (int x = 0; x < 1024; ++x)
      for (int c = 0; c < 3; ++c)
        area.rgb.push_back(display.rgb[(size_t(y + place.second) * display.width + x + place.first) * 3 + c]);
  return area;
}

int const* At(SScreenshot const& shot, int x, int y) { return &shot.rgb[(size_t(y) * shot.width + x) * 3]; }

// Letters of a name: white pixels with plains on either side a few pixels away (the surf's
// white lies between water and sand, never beside the plains).
int NameLetterPixels(SScreenshot const& shot)
{
  int count = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 4; x + 4 < shot.width; ++x)
      if (Near(At(shot, x, y), SColour{255, 255, 255}, 20) &&
          (Near(At(shot, x - 4, y), kPlains, 16) || Near(At(shot, x + 4, y), kPlains, 16) ||
           Near(At(shot, x - 4, y), kFoggedPlains, 16) || Near(At(shot, x + 4, y), kFoggedPlains, 16)))
        ++count;
  return count;
}

// Pixels of the flag's colour as the banner's cloth shades it (a factor of 0.8 to 1; the lit
// forest is the Kelvar flag's colour at 0.73).
bool IsShaded(int const* p, SColour c, double lowest, double highest)
{
  double const k = double(p[0] + p[1] + p[2]) / (c.r + c.g + c.b);
  return k >= lowest && k <= highest && std::abs(p[0] - k * c.r) <= 8 && std::abs(p[1] - k * c.g) <= 8 &&
         std::abs(p[2] - k * c.b) <= 8;
}

// Pixels of the trees' colour in their shading: whole at a crown's tip, down to three quarters
// at the foot's rim (each channel within 2 of the shade, where greys of the interface are not).
int TreePixels(SScreenshot const& shot)
{
  SColour const c = kWinterLeaves;
  int count = 0;
  for (size_t at = 0; at + 2 < shot.rgb.size(); at += 3)
  {
    int const* p = &shot.rgb[at];
    double const k = double(p[2]) / c.b;
    count += k >= 0.74 && k <= 1.0 && std::abs(p[0] - k * c.r) <= 2 && std::abs(p[1] - k * c.g) <= 2;
  }
  return count;
}

bool IsBanner(int const* p, SColour flag) { return IsShaded(p, flag, 0.8, 1.02); }

// The city models' walls, roofs and landmarks in every graphical culture's colours, read
// from their textures, lit or in shade.
int CityPixels(SScreenshot const& shot)
{
  std::vector<SColour> colours;
  for (char const* culture : {"latingfx", "northgfx", "southgfx"})
  {
    auto const stripes = TextureStripes(fs::path(PROJECT_SOURCE_DIR) / "data/gfx/models" / (std::string("city_") + culture + ".dds"));
    for (size_t i = 0; i < 3 && i < stripes.size(); ++i)
      colours.push_back(SColour{stripes[i][0], stripes[i][1], stripes[i][2]});
  }
  int count = 0;
  for (size_t at = 0; at + 2 < shot.rgb.size(); at += 3)
    for (SColour const& c : colours)
      if (IsShaded(&shot.rgb[at], c, 0.3, 1.05))
      {
        ++count;
        break;
      }
  return count;
}

int BannerPixels(SScreenshot const& shot, SColour flag)
{
  int count = 0;
  for (size_t at = 0; at + 2 < shot.rgb.size(); at += 3)
    count += IsBanner(&shot.rgb[at], flag);
  return count;
}

// Pixels of the flag's banner in the first shot that another colour took in the second.
int BannerPixelsChanged(SScreenshot const& first, SScreenshot const& second, SColour flag)
{
  int count = 0;
  for (size_t at = 0; at + 2 < first.rgb.size() && at + 2 < second.rgb.size(); at += 3)
    count += IsBanner(&first.rgb[at], flag) && (std::abs(first.rgb[at] - second.rgb[at]) > 12 ||
                                                std::abs(first.rgb[at + 1] - second.rgb[at + 1]) > 12 ||
                                                std::abs(first.rgb[at + 2] - second.rgb[at + 2]) > 12);
  return count;
}

TEST(MapGround, NearTheGroundTheNamesTreesAndBannersOfTheKnownProvincesShow)
{
  // Kelvar's capital is the sample's forest, which only Kelvar knows at the start.
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1500.1.1", "KEL", "--frames", "100000"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  std::pair<int, int> const place = WindowPlace();
  ASSERT_GE(place.first, 0);
  SScreenshot const far = MapArea(TakeScreenshot(game.root / "mapground-far.xwd"), place);
  EXPECT_EQ(LastHeight(game.Output()), 110.0f);

  // The pointer rests inside the window, away from the edges that pan the map.
  ASSERT_EQ(std::system("id=$(xdotool search --sync --name '^QRV$' | head -n1) && xdotool windowfocus --sync $id && "
                        "xdotool mousemove --window $id 512 340"),
            0);
  ASSERT_TRUE(ZoomDownTo(game, 60.0f)) << game.Output();
  // The names fade in over 1.5 seconds once built, one a frame.
  std::this_thread::sleep_for(std::chrono::milliseconds(4000));
  SScreenshot const near = MapArea(TakeScreenshot(game.root / "mapground-near.xwd"), place);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  SScreenshot const later = MapArea(TakeScreenshot(game.root / "mapground-later.xwd"), place);

  // From the start height the units' shields stand in for their figures; their white hems
  // beside the plains give a few pixels, the names none.
  EXPECT_LT(NameLetterPixels(far), 60) << "no names from the start height";
  EXPECT_GT(NameLetterPixels(near), 60) << "the names' letters over the plains";
  // A few pixels of the interface drawn over the map (the pause box, the map's tooltip) may
  // share the trees' colour; the forest near the ground gives thousands.
  EXPECT_LT(TreePixels(far), 100) << "no trees from the start height";
  EXPECT_GT(TreePixels(near), 2000) << "the forest's trees";
  // The owners' banners: Kelvar's over its capital, Vardemark's and Tirenza's beside it (the
  // sample flags' colours).
  // (From the start height the units' shields show the flags' colours instead, a fleet's in
  // port large above its harbour: the far shot has them, so only the near one is counted.)
  for (SColour const flag : {SColour{30, 150, 60}, SColour{200, 30, 40}, SColour{150, 40, 160}})
    EXPECT_GT(BannerPixels(near, flag), 150) << flag.r << " " << flag.g << " " << flag.b;
  // Every owned province's city model near the ground; the map from afar draws none (what
  // shares the walls' colours there, the borders' reds, is no more near the ground).
  EXPECT_GT(CityPixels(near), CityPixels(far) + 1000);
  // The cloth ripples: some of a banner's pixels show something else a moment later.
  EXPECT_GT(BannerPixelsChanged(near, later, SColour{200, 30, 40}), 10) << "the banners ripple";
  EXPECT_FALSE(game.Ended()) << ReadAll(game.root / "stderr.txt");
}
} // namespace
