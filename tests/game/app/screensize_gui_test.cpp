// The game's program on screens of several sizes, full screen and in a window, driven by real
// input: the window fills the screen (or keeps its size), the front end is centred on it, a
// click on the drawn "Single player" opens the setup page, and in the running game the bars
// reach across and a click on the player's army selects it. A window the player resizes, larger
// or smaller than the picture, goes on drawing over its whole new size and clicks still land
// where things are drawn; a window asked
// larger than the screen is shrunk to it. Each screen size is a display server of its own,
// started here.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstring>
#include <regex>

#include "tests/game/app/gamewindow.h"
#include "tests/game/app/ocr.h"
#include "tests/game/app/xdisplay.h"

namespace
{
using namespace gamerun;

// The sample textures' flat colours of the running game's top bar and menu bar.
constexpr SColour kTopBar{150, 30, 120}, kMenuBar{170, 90, 200};

// A click at a point of the display (press and release apart, so that a slow frame sees both),
// again until the output past the mark holds the text; false after three tries.
bool ClickDisplayUntil(CGameRun& game, int x, int y, std::string const& text)
{
  size_t const mark = game.Output().size();
  for (int attempt = 0; attempt < 3; ++attempt)
  {
    std::string const command = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                                " && sleep 0.5 && xdotool mousedown 1 && sleep 0.3 && xdotool mouseup 1";
    if (std::system(command.c_str()) != 0)
      return false;
    if (game.WaitPast(mark, text, 20))
      return true;
  }
  return false;
}

struct SScreen
{
  int width, height;
  bool fullScreen;
};
std::string Describe(SScreen const& screen)
{
  return std::to_string(screen.width) + "x" + std::to_string(screen.height) +
         (screen.fullScreen ? " full screen" : " windowed");
}

// The copied settings: full screen or not, the sample's 1024 x 768 asked for either way.
std::function<void(fs::path const&)> Settings(bool fullScreen)
{
  return [fullScreen](fs::path const& data) {
    if (fullScreen)
      WriteAll(data / "settings.txt", Replaced(ReadAll(data / "settings.txt"), "fullScreen=no", "fullScreen=yes"));
    WithoutRandomPopUps(data);
  };
}

constexpr SScreen kScreens[] = {{1024, 768, true},   {1024, 768, false},  {1280, 1024, true},
                                {1280, 1024, false}, {1920, 1080, true}, {1920, 1080, false},
                                {2560, 1440, true}};
} // namespace

TEST(ScreenSizes, TheMenuFillsTheScreenAndItsDrawnButtonOpensTheSetupPage)
{
  for (SScreen const& screen : kScreens)
  {
    SCOPED_TRACE(Describe(screen));
    CDisplay display(screen.width, screen.height);
    ASSERT_TRUE(display.Ready());
    CGameRun game(Settings(screen.fullScreen));
    game.Start("");
    ASSERT_TRUE(game.WaitFor("frontend: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    SRect const window = WindowRect(game.pid);
    // Full screen covers the display; a window keeps the size asked for, inside the display.
    if (screen.fullScreen)
    {
      EXPECT_EQ(window.x, 0);
      EXPECT_EQ(window.y, 0);
      EXPECT_EQ(window.width, screen.width);
      EXPECT_EQ(window.height, screen.height);
    }
    else
    {
      EXPECT_EQ(window.width, 1024);
      EXPECT_EQ(window.height, 768);
    }
    ASSERT_GT(window.width, 0);
    std::string const log = game.Log("system.log") + game.Log("game.log") + game.Log("error.log");
    EXPECT_EQ(log.find("isn't supported by your screen"), std::string::npos);

    // "Single player" where it is drawn (the screen asked again while a loaded machine has not
    // drawn the menu yet), and the click on it lands there.
    ocr::SRegion const whole{window.x, window.y, window.x + window.width, window.y + window.height};
    std::vector<ocr::SWord> words;
    SScreenshot const shot = ScreenshotWhen(game.root / "menu.xwd", [&](SScreenshot const& taken) {
      words = ocr::ReadWords(taken, whole, ocr::SOptions{2});
      return ocr::FindPhrase(words, "Single player");
    }, 30);
    ASSERT_EQ(shot.width, screen.width);
    ocr::SWord button;
    ASSERT_TRUE(ocr::FindPhrase(words, "Single player", &button)) << ocr::Text(words);
    // The front end is centred on the screen, its menu too.
    EXPECT_NEAR(button.CentreX(), window.x + window.width / 2, 12);
    ASSERT_TRUE(ClickDisplayUntil(game, button.left + button.width / 2, button.CentreY(), "frontend: page 3"))
        << game.Output();
    ASSERT_TRUE(game.WaitFor("setup: date ", 60)) << game.Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    SScreenshot const setup = ScreenshotWhen(game.root / "setup.xwd", [&](SScreenshot const& taken) {
      return ocr::FindPhrase(ocr::ReadWords(taken, {window.x, window.y, window.x + window.width,
                                                    window.y + window.height / 2}, ocr::SOptions{2}),
                             "New game");
    }, 20);
    std::vector<ocr::SWord> const title =
        ocr::ReadWords(setup, {window.x, window.y, window.x + window.width, window.y + window.height / 2},
                       ocr::SOptions{2});
    EXPECT_TRUE(ocr::FindPhrase(title, "New game")) << ocr::Text(title);
  }
}

TEST(ScreenSizes, AClickOnThePlayersArmySelectsItAtEverySize)
{
  for (SScreen const& screen : kScreens)
  {
    SCOPED_TRACE(Describe(screen));
    CDisplay display(screen.width, screen.height);
    ASSERT_TRUE(display.Ready());
    CGameRun game(Settings(screen.fullScreen));
    game.Start("", {"--load", "save games/mapinput.qrv", "VAR", "--positions", "--trace"});
    ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    SRect const window = WindowRect(game.pid);
    ASSERT_GT(window.width, 0) << game.Output() << ReadAll(game.root / "stderr.txt");
    std::map<int, SPlace> units;
    for (std::string const& line : LinesAfter(game.Output(), "unit "))
    {
      int id = 0;
      SPlace at{-1, -1};
      if (std::sscanf(line.c_str(), "%d %d %d", &id, &at.x, &at.y) == 3)
        units[id] = at;
    }
    ASSERT_TRUE(units.count(24)) << game.Output();
    SPlace const army = units.at(24);
    EXPECT_LT(army.x, window.width);
    EXPECT_LT(army.y, window.height);
    // The top bar and the menu bar reach across the window.
    int const right = window.x + window.width;
    SScreenshot const shot = ScreenshotWhen(game.root / "game.xwd", [&](SScreenshot const& taken) {
      return Share(taken, window.x, window.y + 2, window.x + 60, window.y + 6, kTopBar) > 0.5;
    }, 30);
    EXPECT_GT(Share(shot, window.x, window.y + 2, window.x + 60, window.y + 6, kTopBar), 0.5);
    EXPECT_GT(Share(shot, right - 40, window.y + 2, right - 2, window.y + 6, kTopBar), 0.5) << "the top bar's right end";
    EXPECT_GT(Share(shot, right - 40, window.y + window.height - 4, right - 2, window.y + window.height - 1, kMenuBar),
              0.5)
        << "the menu bar's right end";
    ASSERT_TRUE(ClickDisplayUntil(game, window.x + army.x, window.y + army.y, "\nselect unit ")) << game.Output();
    std::smatch selected;
    std::string const output = game.Output();
    EXPECT_TRUE(std::regex_search(output, selected, std::regex("\nselect unit (24|920100)\n"))) << output;
  }
}

TEST(ScreenSizes, AResizedWindowIsDrawnWholeAndClicksStillLand)
{
  CDisplay display(1920, 1080);
  ASSERT_TRUE(display.Ready());
  CGameRun game(Settings(false));
  game.Start("", {"--load", "save games/mapinput.qrv", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<int, SPlace> units;
  for (std::string const& line : LinesAfter(game.Output(), "unit "))
  {
    int id = 0;
    SPlace at{-1, -1};
    if (std::sscanf(line.c_str(), "%d %d %d", &id, &at.x, &at.y) == 3)
      units[id] = at;
  }
  ASSERT_TRUE(units.count(24)) << game.Output();

  // The player moves the window to the display's corner and gives it a new size.
  ASSERT_TRUE(RunXdotool("xdotool windowmove $id 0 0 && xdotool windowsize $id 1600 1000"));
  SRect window;
  for (int i = 0; i < 50 && window.width != 1600; ++i)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    window = WindowRectOnce();
  }
  ASSERT_EQ(window.width, 1600);
  ASSERT_EQ(window.height, 1000);
  // The device is reset for the new size and the game draws on over the whole window: the top
  // bar reaches its right end, the menu bar its bottom right corner.
  int const right = window.x + window.width, bottom = window.y + window.height;
  SScreenshot const resized = ScreenshotWhen(game.root / "resized.xwd", [&](SScreenshot const& shot) {
    return Share(shot, right - 40, window.y + 2, right - 2, window.y + 6, kTopBar) > 0.5;
  }, 30);
  EXPECT_GT(Share(resized, window.x, window.y + 2, window.x + 60, window.y + 6, kTopBar), 0.5);
  EXPECT_GT(Share(resized, right - 40, window.y + 2, right - 2, window.y + 6, kTopBar), 0.5) << "the top bar's right end";
  EXPECT_GT(Share(resized, right - 40, bottom - 4, right - 2, bottom - 1, kMenuBar), 0.5) << "the menu bar's right end";
  EXPECT_NE(game.Log("system.log").find("Reset after a lost device."), std::string::npos);

  // The army where it is drawn now: its place scaled with the window.
  int const x = window.x + units.at(24).x * window.width / 1024, y = window.y + units.at(24).y * window.height / 768;
  ASSERT_TRUE(ClickDisplayUntil(game, x, y, "\nselect unit ")) << game.Output();
  std::smatch selected;
  std::string const output = game.Output();
  EXPECT_TRUE(std::regex_search(output, selected, std::regex("\nselect unit (24|920100)\n"))) << output;

  // Made smaller than the picture, the window keeps the player's size and the whole picture is
  // shrunk into it: both bars reach its right edge, and a click on the army where it is drawn
  // now selects it.
  ASSERT_TRUE(RunXdotool("xdotool windowsize $id 800 600"));
  for (int i = 0; i < 100 && window.width != 800; ++i)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    window = WindowRectOnce();
  }
  ASSERT_EQ(window.width, 800);
  ASSERT_EQ(window.height, 600);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  window = WindowRectOnce();
  EXPECT_EQ(window.width, 800) << "the window kept the player's size";
  EXPECT_EQ(window.height, 600);
  int const smallRight = window.x + window.width, smallBottom = window.y + window.height;
  SScreenshot const shrunk = ScreenshotWhen(game.root / "shrunk.xwd", [&](SScreenshot const& shot) {
    return Share(shot, smallRight - 30, window.y + 1, smallRight - 2, window.y + 4, kTopBar) > 0.5 &&
           Share(shot, smallRight - 30, smallBottom - 3, smallRight - 2, smallBottom - 1, kMenuBar) > 0.5;
  }, 30);
  EXPECT_GT(Share(shrunk, window.x, window.y + 1, window.x + 40, window.y + 4, kTopBar), 0.5);
  EXPECT_GT(Share(shrunk, smallRight - 30, window.y + 1, smallRight - 2, window.y + 4, kTopBar), 0.5)
      << "the top bar's right end";
  EXPECT_GT(Share(shrunk, smallRight - 30, smallBottom - 3, smallRight - 2, smallBottom - 1, kMenuBar), 0.5)
      << "the menu bar's right end";
  int const smallX = window.x + units.at(24).x * window.width / 1024;
  int const smallY = window.y + units.at(24).y * window.height / 768;
  size_t const mark = game.Output().size();
  ASSERT_TRUE(ClickDisplayUntil(game, smallX, smallY, "\nselect unit ")) << game.Output().substr(mark);
  std::string const picked = game.Output().substr(mark);
  EXPECT_TRUE(std::regex_search(picked, selected, std::regex("\nselect unit (24|920100)\n"))) << picked;

  // The map still moves and is drawn: the wheel zooms the camera and the picture changes.
  SScreenshot const before = TakeScreenshot(game.root / "before.xwd");
  std::system(("xdotool mousemove " + std::to_string(window.x + window.width / 2) + " " +
               std::to_string(window.y + window.height / 2) +
               " && sleep 0.3 && xdotool click 4 && sleep 0.3 && xdotool click 4 && sleep 0.3 && xdotool click 4")
                  .c_str());
  SScreenshot const after = ScreenshotWhen(game.root / "after.xwd", [&](SScreenshot const& shot) {
    return shot.Differing(before) > 10000;
  }, 20);
  EXPECT_GT(after.Differing(before), 10000);
}

// A window asked larger than the screen (2560 x 1440 on 1280 x 1024) gets the screen's usable
// area; the game draws at that size, its bars across it.
TEST(ScreenSizes, AWindowLargerThanTheScreenIsShrunkToIt)
{
  CDisplay display(1280, 1024);
  ASSERT_TRUE(display.Ready());
  CGameRun game([](fs::path const& data) {
    std::string settings = ReadAll(data / "settings.txt");
    settings = Replaced(Replaced(settings, "x=1024", "x=2560"), "y=768", "y=1440");
    WriteAll(data / "settings.txt", settings);
    WithoutRandomPopUps(data);
  });
  game.Start("", {"--load", "save games/mapinput.qrv", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SRect const window = WindowRect(game.pid);
  EXPECT_EQ(window.x, 0);
  EXPECT_EQ(window.y, 0);
  EXPECT_EQ(window.width, 1280);
  EXPECT_EQ(window.height, 1024);
  EXPECT_NE(game.Log("system.log").find("Drawing at 1280x1024, the size the window got for 2560x1440."),
            std::string::npos)
      << game.Log("system.log");
  SScreenshot const shot = ScreenshotWhen(game.root / "game.xwd", [&](SScreenshot const& taken) {
    return Share(taken, 0, 2, 60, 6, kTopBar) > 0.5;
  }, 30);
  EXPECT_GT(Share(shot, 1240, 2, 1278, 6, kTopBar), 0.5) << "the top bar's right end";
  EXPECT_GT(Share(shot, 1240, 1020, 1278, 1023, kMenuBar), 0.5) << "the menu bar's right end";
}

// The settings screen's resolution list holds the screen's own size, and at a size the screen
// has no mode for (1024 x 768 full screen on 1920 x 1080) it shows the size the game is drawn
// at.
TEST(ScreenSizes, TheSettingsScreenShowsTheScreensOwnSize)
{
  CDisplay display(1920, 1080);
  ASSERT_TRUE(display.Ready());
  CGameRun game(Settings(true));
  game.Start("");
  ASSERT_TRUE(game.WaitFor("frontend: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const menu = TakeScreenshot(game.root / "menu.xwd");
  std::vector<ocr::SWord> const words = ocr::ReadWords(menu, {448, 156, 1472, 924}, ocr::SOptions{2});
  ocr::SWord settings;
  ASSERT_TRUE(ocr::FindPhrase(words, "Settings", &settings)) << ocr::Text(words);
  ASSERT_TRUE(ClickDisplayUntil(game, settings.CentreX(), settings.CentreY(), "frontend: page 2")) << game.Output();
  // The settings window, 500 x 400, stands in the middle of the screen; its video tab.
  int const left = 1920 / 2 - 250, top = 1080 / 2 - 200;
  ASSERT_EQ(std::system(("xdotool mousemove " + std::to_string(left + 84 + 32) + " " + std::to_string(top + 32 + 12) +
                         " && sleep 0.5 && xdotool click 1 && sleep 1")
                            .c_str()),
            0);
  SScreenshot const video = ScreenshotWhen(game.root / "video.xwd", [&](SScreenshot const& shot) {
    return ocr::FindPhrase(ocr::ReadWords(shot, {left, top + 64, left + 500, top + 140}, ocr::SOptions{2}),
                           "1920x1080");
  }, 20);
  std::vector<ocr::SWord> const pane = ocr::ReadWords(video, {left, top + 64, left + 500, top + 140}, ocr::SOptions{2});
  EXPECT_TRUE(ocr::FindPhrase(pane, "1920x1080")) << ocr::Text(pane);
}
