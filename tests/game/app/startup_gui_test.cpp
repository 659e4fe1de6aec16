// The game's program on the virtual display, over a copy of the sample data with a user data
// folder of its own (the settings dialog switched off) and message boxes answered without
// input (printed, their default button taken): the loading screen read back from a
// screenshot, then the running game on the world map, ended by its frame count with status 0
// and the settings saved; a broken world map or no localisation ends the start with status 1.
// On the generated world the map is panned by a held arrow key and zoomed by the wheel (real
// X events).
#include <gtest/gtest.h>

#include "tests/game/app/gamerun.h"

namespace
{
using namespace gamerun;

// Enough frames for the pan and the zoom of the generated world (the game ends after them).
char const* const FRAMES_OF_THE_PAN_TEST = "600";

// The last "ingame: camera X Y height H" line: x, y and height; zeros without one.
struct SCameraLine
{
  float x = 0, y = 0, height = 0;
};
SCameraLine LastCamera(std::string const& output)
{
  SCameraLine camera;
  for (std::string const& line : LinesAfter(output, "ingame: camera "))
    std::sscanf(line.c_str(), "%f %f height %f", &camera.x, &camera.y, &camera.height);
  return camera;
}

// The terrain textures' colours of the sample textures and the shore's; water is told by its
// blue.
struct STerrainColour
{
  char const* name;
  int r, g, b;
};
STerrainColour const kTerrainColours[] = {{"plains", 120, 180, 70},   {"farmlands", 200, 180, 80},
                                          {"forest", 30, 110, 40},    {"hills", 150, 120, 70},
                                          {"mountains", 140, 140, 140}, {"desert", 230, 210, 140},
                                          {"marsh", 80, 120, 110},    {"shore", 220, 200, 150}};

int MapPixels(SScreenshot const& shot)
{
  int count = 0;
  for (STerrainColour const& c : kTerrainColours)
  {
    count += shot.CountLit(c.r, c.g, c.b);
    // The same ground under fog of war: greyed by six tenths, dimmed to six tenths.
    double const grey = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    auto fogged = [grey](int channel) { return static_cast<int>((0.4 * channel + 0.6 * grey) * 0.6 + 0.5); };
    count += shot.CountLit(fogged(c.r), fogged(c.g), fogged(c.b));
  }
  for (size_t at = 0; at + 2 < shot.rgb.size(); at += 3)
    count += shot.rgb[at + 2] > 100 && shot.rgb[at + 2] > shot.rgb[at] + 50 && shot.rgb[at + 2] > shot.rgb[at + 1] + 40;
  return count;
}

TEST(StartupWindow, LoadsBehindTheLoadingScreenAndOpensTheRunningGame)
{
  // The bound that keeps sound on is -0.01.
  CGameRun game([](fs::path const& data) {
    std::string settings = ReadAll(data / "settings.txt");
    WriteAll(data / "settings.txt", Replaced(settings, "master_volume=100.000000", "master_volume=-0.005000"));
  });
  game.Start("LOADING_DATABASES", {"--frames", "150"});

  // A loading step: the first picture's successor (green) behind the databases' text.
  ASSERT_TRUE(game.WaitFor("load text: LOADING_DATABASES")) << game.Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  SScreenshot const loading = TakeScreenshot(game.root / "loading.xwd");
  ASSERT_GT(loading.width, 0);
  EXPECT_GT(loading.Count(40, 150, 50), 400000) << "the second loading picture fills the window";
  // The load text in white in the band 100 pixels high whose top is 108 above the window's
  // bottom, and nowhere above it.
  SScreenshot::SBox const window = loading.BoxOf(40, 150, 50);
  ASSERT_LT(window.left, window.right);
  int const bandTop = window.bottom + 1 - 108, bandBottom = window.bottom + 1 - 8;
  EXPECT_GT(loading.CountWhite(window.left, bandTop, window.right, bandBottom), 100) << "the load text";
  EXPECT_EQ(loading.CountWhite(window.left, window.top, window.right, bandTop), 0);
  EXPECT_EQ(loading.CountWhite(window.left, bandBottom, window.right, window.bottom + 1), 0);

  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  SScreenshot const running = TakeScreenshot(game.root / "running.xwd");
  // The running game shows the world map in place of the last loading picture.
  EXPECT_LT(running.Count(30, 60, 170), 2000) << "the last loading picture";
  EXPECT_EQ(running.Count(40, 150, 50), 0);
  // The sample world is small: two islands in their sea fill a part of the window.
  EXPECT_GT(MapPixels(running), 60000) << "map colours";

  EXPECT_EQ(game.Wait(), 0) << ReadAll(game.root / "stderr.txt");
  std::string const output = game.Output();
  EXPECT_EQ(LinesAfter(output, "load text: "),
            (std::vector<std::string>{"LOADING_MAP_SPRITES picture 1", "LOADING_GUI_DEF picture 1",
                                      "LOADING_DATABASES picture 1", "INIT_MAP_LOGIC picture 1",
                                      "LOADING_HISTORY picture 1", "LOAD_EVENTS picture 1",
                                      "LOADING_SOUNDS picture 1", "CREATING_CHKSUM picture 2"}));
  // Without options the first bookmark and its first country, paused.
  EXPECT_EQ(LinesAfter(output, "ingame: first frame "), std::vector<std::string>{"1500.1.1 VAR paused 1"}) << output;
  EXPECT_EQ(LinesAfter(output, "ingame: 150 frames").size(), 1u);
  EXPECT_EQ(output.find("standin"), std::string::npos);

  // The eleven logs; the setup log lists the databases in the load order, then the checksum.
  for (char const* name : {"game.log", "ai.log", "setup.log", "error.log", "system.log", "memory.log", "time.log",
                           "message.log", "text.log", "random.log", "system_error.log"})
    EXPECT_TRUE(fs::exists(game.LogFolder() / name)) << name;
  std::string const setup = game.Log("setup.log");
  std::string missing;
  EXPECT_TRUE(InOrder(setup,
                      {"TechnologyDatabase Phase #1 Initialized", "Static Modifiers Initialized",
                       "PolicyDatabase Initialized", "CultureDatabase Initialized", "ReligionDatabase Initialized",
                       "BuildingDatabase Initialized", "TradeGoodsDatabase Initialized",
                       "GovernmentDatabase Initialized", "IdeaDatabase Initialized",
                       "TechnologyDatabase Phase #2 Initialized", "AdvisorTypeDatabase Initialized",
                       "CountryDatabase Initialized", "Map Initialized",
                       "Triggered Modifiers Initialized", "Events loaded ", "History Initialized", "Launching 1500.1.1 VAR seed ",
                       "Checksum is QRV v2.2"},
                      missing))
      << missing;
  EXPECT_EQ(setup.find("Sound disabled"), std::string::npos);
  EXPECT_NE(game.Log("system.log").find("Run Application..."), std::string::npos);
  EXPECT_NE(game.Log("game.log").find("Human MrHuman set as primary local"), std::string::npos);

  // Saved at the shut-down: the game's own form, the window mode kept.
  std::string const settings = ReadAll(game.data / "settings.txt");
  EXPECT_EQ(settings.find("# written by hand"), std::string::npos);
  EXPECT_NE(settings.find("fullScreen=no"), std::string::npos);
}

TEST(StartupWindow, TheRunningGameShowsTheGeneratedWorldPannedAndZoomedByRealInput)
{
  fs::path const world = MakeGeneratedWorld("/tmp/runningworldXXXXXX");
  ASSERT_FALSE(world.empty());
  // The first country, played, knows every land province: none is drawn as unknown ground.
  CGameRun game(
      [](fs::path const& data) {
        for (auto const& entry : fs::directory_iterator(data / "history" / "provinces"))
          WriteAll(entry.path(), ReadAll(entry.path()) + "discovered_by = AAA\n");
      },
      world / "game");
  std::error_code error;
  fs::remove_all(world, error);
  game.Start("", {"--frames", FRAMES_OF_THE_PAN_TEST});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const first = TakeScreenshot(game.root / "running-map.xwd");
  ASSERT_GT(first.width, 0);
  // The 1024 x 768 window is the map: terrain colours and water, none of the loading pictures.
  EXPECT_GT(MapPixels(first), 600000) << "map colours";
  EXPECT_LT(first.Count(30, 60, 170) + first.Count(40, 150, 50) + first.Count(160, 40, 30), 2000) << "loading picture";
  SCameraLine const start = LastCamera(game.Output());
  EXPECT_EQ(start.height, 110.0f);

  ASSERT_EQ(std::system("id=$(xdotool search --sync --name '^QRV$' | head -n1) && xdotool windowfocus --sync $id"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The right arrow held pans east; the map moves under the camera.
  ASSERT_EQ(std::system("xdotool keydown Right && sleep 2 && xdotool keyup Right"), 0);
  // A loaded machine's frames come slowly: the release reaches a frame some time later.
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  SCameraLine const panned = LastCamera(game.Output());
  EXPECT_GT(panned.x, start.x + 5.0f) << game.Output();
  EXPECT_EQ(panned.y, start.y);
  SScreenshot const second = TakeScreenshot(game.root / "running-panned.xwd");
  EXPECT_GT(second.Differing(first), 2000) << "the view moved";
  EXPECT_GT(MapPixels(second), 600000);
  // The released key stops the camera.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(LastCamera(game.Output()).x, panned.x);
  // Two wheel turns away from the screen zoom out.
  ASSERT_EQ(std::system("xdotool click 5 && sleep 0.4 && xdotool click 5"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  EXPECT_GT(LastCamera(game.Output()).height, 110.0f) << game.Output();

  EXPECT_EQ(game.Wait(), 0) << ReadAll(game.root / "stderr.txt");
}

struct SFailedStart
{
  char const* name;
  std::function<void(fs::path const&)> change;
  char const* alert;  // the start of the message box's line
};

TEST(StartupWindow, AStartThatCannotLoadEndsWithItsMessageAndStatusOne)
{
  SFailedStart const cases[] = {
      {"broken world map",
       [](fs::path const& data) {
         WriteAll(data / "map" / "default.map", "provinces = \"no such file.bmp\"\nmax_provinces = -3\n");
         std::string settings = ReadAll(data / "settings.txt");
         WriteAll(data / "settings.txt", Replaced(settings, "master_volume=100.000000", "master_volume=-1.000000"));
       },
       "alert: Error! | CException: "},
      {"no localisation",
       [](fs::path const& data) {
         for (auto const& entry : fs::directory_iterator(data / "localisation"))
           fs::remove(entry.path());
       },
       "alert: Error | The game can't find a localisation table in the localisation folder of 'QRV Data Files'."},
  };
  for (SFailedStart const& c : cases)
  {
    CGameRun game(c.change);
    game.Start("");
    EXPECT_EQ(game.Wait(), 1) << c.name << "\n" << game.Output();
    EXPECT_NE(game.Output().find(c.alert), std::string::npos) << c.name << "\n" << game.Output();
    EXPECT_EQ(game.Output().find("ingame:"), std::string::npos) << c.name;
    if (std::string(c.name) == "broken world map")
    {
      EXPECT_NE(game.Log("setup.log").find("Sound disabled"), std::string::npos);
    }
  }
}
} // namespace
