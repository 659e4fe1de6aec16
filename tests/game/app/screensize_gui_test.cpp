// The game's program on screens of several sizes, full screen and in a window, driven by real
// input: the window fills the screen (or keeps its size), the front end is centred on it, a
// click on the drawn "Single player" opens the setup page, and in the running game the bars
// reach across and a click on the player's army selects it. A window the player resizes, larger
// or smaller than the picture, and a resolution chosen on the settings screen lay the interface
// out again for the new size, and clicks land where things are drawn now; a window asked larger
// than the screen is shrunk to it. Each screen size is a display server of its own, started
// here.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <regex>

#include "tests/game/app/gamewindow.h"
#include "tests/game/app/ocr.h"
#include "tests/game/app/xdisplay.h"

namespace
{
using namespace gamerun;

// The sample textures' flat colours of the running game's top bar and menu bar.
// The bars' grounds; the rows checked lie inside their frames.
SColour const kTopBar = PanelColour("ingame_topbar.tga"), kMenuBar = PanelColour("ingame_menubar.tga");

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
// The player's units' screen places in the "unit ID X Y" lines written after the mark.
std::map<int, SPlace> UnitPlaces(std::string const& output, size_t mark = 0)
{
  std::map<int, SPlace> units;
  for (std::string const& line : LinesAfter(output.substr(mark), "unit "))
  {
    int id = 0;
    SPlace at{-1, -1};
    if (std::sscanf(line.c_str(), "%d %d %d", &id, &at.x, &at.y) == 3)
      units[id] = at;
  }
  return units;
}

// The phrase read in the region of the screen once it shows there, centred at the x given
// (within 12 pixels) when one is; false after the seconds.
bool PhraseWhen(CGameRun& game, ocr::SRegion const& region, std::string const& phrase, ocr::SWord* found,
                int seconds = 30, int centreX = -1)
{
  std::vector<ocr::SWord> words;
  auto placed = [&](ocr::SWord* word) {
    ocr::SWord at;
    if (!ocr::FindPhrase(words, phrase, &at) || (centreX >= 0 && std::abs(at.CentreX() - centreX) > 12))
      return false;
    if (word != nullptr)
      *word = at;
    return true;
  };
  ScreenshotWhen(game.root / "phrase.xwd", [&](SScreenshot const& shot) {
    words = ocr::ReadWords(shot, region, ocr::Scaled(2));
    return placed(nullptr);
  }, seconds);
  return placed(found);
}

// The window once it has the size (false after five seconds).
bool WindowOfSize(int width, int height, SRect& window)
{
  for (int i = 0; i < 50; ++i)
  {
    window = WindowRectOnce();
    if (window.width == width && window.height == height)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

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
      words = ocr::ReadWords(taken, whole, ocr::Scaled(2));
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
                                                    window.y + window.height / 2}, ocr::Scaled(2)),
                             "New game");
    }, 20);
    std::vector<ocr::SWord> const title =
        ocr::ReadWords(setup, {window.x, window.y, window.x + window.width, window.y + window.height / 2},
                       ocr::Scaled(2));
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
    std::map<int, SPlace> const units = UnitPlaces(game.Output());
    ASSERT_TRUE(units.count(24)) << game.Output();
    SPlace const army = units.at(24);
    EXPECT_LT(army.x, window.width);
    EXPECT_LT(army.y, window.height);
    // The top bar and the menu bar reach across the window.
    int const right = window.x + window.width;
    SScreenshot const shot = ScreenshotWhen(game.root / "game.xwd", [&](SScreenshot const& taken) {
      return Share(taken, window.x, window.y + 4, window.x + 60, window.y + 8, kTopBar) > 0.5;
    }, 30);
    EXPECT_GT(Share(shot, window.x, window.y + 4, window.x + 60, window.y + 8, kTopBar), 0.5);
    EXPECT_GT(Share(shot, right - 40, window.y + 4, right - 6, window.y + 8, kTopBar), 0.5) << "the top bar's right end";
    EXPECT_GT(Share(shot, right - 40, window.y + window.height - 8, right - 6, window.y + window.height - 5, kMenuBar),
              0.5)
        << "the menu bar's right end";
    ASSERT_TRUE(ClickDisplayUntil(game, window.x + army.x, window.y + army.y, "\nselect unit ")) << game.Output();
    std::smatch selected;
    std::string const output = game.Output();
    EXPECT_TRUE(std::regex_search(output, selected, std::regex("\nselect unit (24|920100)\n"))) << output;
  }
}

// The player resizes the window, larger and then smaller than the picture it was opened with:
// each time the device takes the window's size and the interface is laid out again for it, not
// stretched. The window keeps its place, the bars span it, the menu bar's buttons stand on its
// new bottom edge where OCR finds them, and a click on the army (at the place the map now draws
// it) or on a button (where OCR read it) reaches it.
TEST(ScreenSizes, AResizedWindowIsLaidOutAgainAndClicksLandWhereThingsAreDrawn)
{
  CDisplay display(1920, 1080);
  ASSERT_TRUE(display.Ready());
  CGameRun game(Settings(false));
  game.Start("", {"--load", "save games/mapinput.qrv", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(UnitPlaces(game.Output()).count(24)) << game.Output();
  ASSERT_TRUE(RunXdotool("xdotool windowmove $id 0 0"));

  struct SSize
  {
    int width, height;
  };
  for (SSize const size : {SSize{1600, 1000}, SSize{800, 600}})
  {
    std::string const name = std::to_string(size.width) + "x" + std::to_string(size.height);
    SCOPED_TRACE(name);
    size_t const mark = game.Output().size();
    ASSERT_TRUE(RunXdotool("xdotool windowsize $id " + std::to_string(size.width) + " " + std::to_string(size.height)));
    ASSERT_TRUE(game.WaitPast(mark, "ingame: laid out for " + name, 30)) << game.Output().substr(mark);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    SRect window;
    ASSERT_TRUE(WindowOfSize(size.width, size.height, window)) << window.width << "x" << window.height;
    EXPECT_EQ(window.x, 0) << "the window kept its place";
    EXPECT_EQ(window.y, 0);
    int const right = window.width, bottom = window.height;
    SScreenshot const shot = ScreenshotWhen(game.root / "resized.xwd", [&](SScreenshot const& taken) {
      return Share(taken, right - 30, bottom - 8, right - 6, bottom - 5, kMenuBar) > 0.5;
    }, 30);
    EXPECT_GT(Share(shot, 0, 4, 40, 8, kTopBar), 0.5);
    EXPECT_GT(Share(shot, right - 30, 4, right - 6, 8, kTopBar), 0.5) << "the top bar's right end";
    EXPECT_GT(Share(shot, right - 30, bottom - 8, right - 6, bottom - 5, kMenuBar), 0.5) << "the menu bar's right end";
    std::string const system = game.Log("system.log");
    EXPECT_NE(system.find("to " + name + ": laying the interface out again."), std::string::npos) << system;

    // The menu bar's "Ledger" stands on the new bottom edge, at its own size.
    ocr::SWord ledger;
    ASSERT_TRUE(PhraseWhen(game, {0, bottom - 140, std::min(right, 800), bottom}, "Ledger", &ledger));
    EXPECT_GT(ledger.CentreY(), bottom - 140);
    EXPECT_LT(ledger.height, 24) << "drawn at its own size, not stretched";

    // The army where the map draws it now.
    std::map<int, SPlace> const units = UnitPlaces(game.Output(), mark);
    ASSERT_TRUE(units.count(24)) << game.Output().substr(mark);
    size_t const before = game.Output().size();
    ASSERT_TRUE(ClickDisplayUntil(game, units.at(24).x, units.at(24).y, "\nselect unit ")) << game.Output().substr(mark);
    std::smatch selected;
    std::string const picked = game.Output().substr(before);
    EXPECT_TRUE(std::regex_search(picked, selected, std::regex("\nselect unit (24|920100)\n"))) << picked;
    // The army's panel (upper left at every size) closes by its button, uncovering the bar.
    ASSERT_TRUE(ClickDisplayUntil(game, 293, 75, "\ndeselect unit ")) << game.Output().substr(before);
  }

  // In the small window the map still moves (the wheel zooms the camera and the picture
  // changes), and the button read by OCR opens the ledger.
  SScreenshot const before = TakeScreenshot(game.root / "before.xwd");
  std::system("xdotool mousemove 400 200 && sleep 0.3 && xdotool click 4 && sleep 0.3 && xdotool click 4 && "
              "sleep 0.3 && xdotool click 4");
  SScreenshot const after = ScreenshotWhen(game.root / "after.xwd", [&](SScreenshot const& shot) {
    return shot.Differing(before) > 10000;
  }, 20);
  EXPECT_GT(after.Differing(before), 10000);
  ocr::SWord ledger;
  ASSERT_TRUE(PhraseWhen(game, {0, 600 - 140, 800, 600}, "Ledger", &ledger));
  ASSERT_TRUE(ClickDisplayUntil(game, ledger.CentreX(), ledger.CentreY(), "ledger open page 0")) << game.Output();
}

// The front end follows a resize, and a resolution chosen on the settings screen is taken at
// once: the window takes it, the interface is laid out for it, and the menu's buttons, found by
// OCR where they are drawn now, answer a click.
TEST(ScreenSizes, TheMenuFollowsAResizeAndTheResolutionChosenInTheSettings)
{
  CDisplay display(1920, 1080);
  ASSERT_TRUE(display.Ready());
  CGameRun game(Settings(false));
  game.Start("");
  ASSERT_TRUE(game.WaitFor("frontend: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(RunXdotool("xdotool windowmove $id 0 0"));
  size_t mark = game.Output().size();
  ASSERT_TRUE(RunXdotool("xdotool windowsize $id 1400 900"));
  ASSERT_TRUE(game.WaitPast(mark, "frontend: laid out for 1400x900", 30)) << game.Output().substr(mark);
  SRect window;
  ASSERT_TRUE(WindowOfSize(1400, 900, window));

  // The menu is centred on the new window; its "Settings" opens the settings screen, itself
  // centred.
  ocr::SWord settings;
  ASSERT_TRUE(PhraseWhen(game, {400, 150, 1000, 750}, "Settings", &settings, 30, 700)) << "centred anew";
  ASSERT_TRUE(ClickDisplayUntil(game, settings.CentreX(), settings.CentreY(), "frontend: page 2")) << game.Output();
  int const left = 700 - 250, top = 450 - 200, pane = top + 64;
  ASSERT_EQ(std::system(("xdotool mousemove " + std::to_string(left + 84 + 32) + " " + std::to_string(top + 32 + 12) +
                         " && sleep 0.5 && xdotool click 1 && sleep 1")
                            .c_str()),
            0);
  // A step of the resolution, then Apply: the game is laid out for the size the window got.
  ASSERT_EQ(std::system(("xdotool mousemove " + std::to_string(left + 350 + 32) + " " + std::to_string(pane + 8 + 12) +
                         " && sleep 0.5 && xdotool click 1 && sleep 1")
                            .c_str()),
            0);
  std::vector<ocr::SWord> value;
  ScreenshotWhen(game.root / "value.xwd", [&](SScreenshot const& shot) {
    value = ocr::ReadWords(shot, {left + 210, pane, left + 350, pane + 36}, ocr::Scaled(2));
    return std::regex_search(ocr::Text(value), std::regex("[0-9]+x[0-9]+"));
  }, 10);
  std::smatch chosen;
  std::string const text = ocr::Text(value);
  ASSERT_TRUE(std::regex_search(text, chosen, std::regex("([0-9]+)x([0-9]+)"))) << text;
  int const wide = std::min(std::stoi(chosen[1]), 1920), high = std::min(std::stoi(chosen[2]), 1080);
  mark = game.Output().size();
  ASSERT_EQ(std::system(("xdotool mousemove " + std::to_string(left + 426 + 32) + " " + std::to_string(top + 368 + 12) +
                         " && sleep 0.5 && xdotool mousedown 1 && sleep 0.3 && xdotool mouseup 1")
                            .c_str()),
            0);
  std::string const size = std::to_string(wide) + "x" + std::to_string(high);
  ASSERT_TRUE(game.WaitPast(mark, "frontend: laid out for " + size, 30)) << text << game.Output().substr(mark);
  ASSERT_TRUE(WindowOfSize(wide, high, window)) << window.width << "x" << window.height;
  std::string const log = game.Log("system.log") + game.Log("error.log");
  EXPECT_EQ(log.find("Restart required"), std::string::npos);

  ocr::SWord single;
  ocr::SRegion const whole{window.x, window.y, window.x + window.width, window.y + window.height};
  ASSERT_TRUE(PhraseWhen(game, whole, "Single player", &single, 30, window.x + wide / 2)) << "centred anew";
  ASSERT_TRUE(ClickDisplayUntil(game, single.CentreX(), single.CentreY(), "frontend: page 3")) << game.Output();
  ocr::SWord title;
  EXPECT_TRUE(PhraseWhen(game, {window.x, window.y, window.x + wide, window.y + high / 2}, "New game", &title));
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
    return Share(taken, 0, 4, 60, 8, kTopBar) > 0.5;
  }, 30);
  EXPECT_GT(Share(shot, 1240, 4, 1274, 8, kTopBar), 0.5) << "the top bar's right end";
  EXPECT_GT(Share(shot, 1240, 1016, 1274, 1019, kMenuBar), 0.5) << "the menu bar's right end";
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
  std::vector<ocr::SWord> const words = ocr::ReadWords(menu, {448, 156, 1472, 924}, ocr::Scaled(2));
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
    return ocr::FindPhrase(ocr::ReadWords(shot, {left, top + 64, left + 500, top + 140}, ocr::Scaled(2)),
                           "1920x1080");
  }, 20);
  std::vector<ocr::SWord> const pane = ocr::ReadWords(video, {left, top + 64, left + 500, top + 140}, ocr::Scaled(2));
  EXPECT_TRUE(ocr::FindPhrase(pane, "1920x1080")) << ocr::Text(pane);
}
