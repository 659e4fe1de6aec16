// The settings screen in the game's program on the virtual display, driven by real input
// (xdotool): opened from the main menu, the autosave stepped and applied (the menu back, the file
// changed in that key alone and read back by the next start), a save that cannot be written
// (its dialog, the file byte-identical), and a dragged volume slider with a new multisampling
// level, which saves and tells of the restart. The test's localisation colours the texts it
// looks for: the interval "Monthly" yellow, the restart title green, the failure title red.
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/foundation/system.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/settings.h"
#include "tests/game/app/gamewindow.h"

namespace
{
using namespace gamerun;

SColour const kMenuPanel = PanelColour("frontend_menu.tga");
constexpr SColour kYellow{255, 220, 0}, kGreen{40, 220, 40}, kRed{255, 40, 40};
// The main menu's settings button.
constexpr SPlace kSettingsButton{412 + 20 + 80, 180 + 152 + 16};
// The settings window, 500 x 400 in the middle of the 1024 x 768 window; its panes 64 below its
// top; the dialog 320 x 120 in the middle, its title 10, 6 inside it.
constexpr int kX = 262, kY = 184, kPaneY = kY + 64;
constexpr SPlace kGameTab{kX + 10 + 32, kY + 32 + 12}, kVideoTab{kX + 84 + 32, kY + 32 + 12},
    kAudioTab{kX + 158 + 32, kY + 32 + 12}, kApply{kX + 426 + 32, kY + 368 + 12};
constexpr SPlace kAutosaveLess{kX + 150 + 32, kPaneY + 8 + 12}, kMultisampleMore{kX + 350 + 32, kPaneY + 72 + 12};
// The music slider's own slider at 100, the right end of its travel of 228 pixels.
constexpr SPlace kMusicAtFull{kX + 150 + 24 + 228 + 12, kPaneY + 72 + 12};

std::string const kColouredTexts[][2] = {{"MONTHLY;Monthly", "MONTHLY;\xA7YMonthly"},
                                         {"RESTART_REQ;Restart required", "RESTART_REQ;\xA7GRestart required"},
                                         {"SM_ALERT;Settings not saved", "SM_ALERT;\xA7RSettings not saved"}};

void ColourTexts(fs::path const& data)
{
  fs::path const table = data / "localisation" / "settings.csv";
  std::string text = ReadAll(table);
  for (auto const& [from, to] : kColouredTexts)
    text = Replaced(text, from + ";", to + ";");
  WriteAll(table, text);
}

SScreenshot Shot(CGameRun& game, char const* name)
{
  MouseAway();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  return Window(TakeScreenshot(game.root / name), WindowPlace());
}

// Pixels of the colour in the rectangle, waiting up to the seconds for some to show.
int WaitForColour(CGameRun& game, int left, int top, int right, int bottom, SColour colour, int seconds = 30)
{
  int found = 0;
  for (int i = 0; i < seconds && found == 0; ++i)
  {
    SScreenshot const shot = Shot(game, "wait.xwd");
    found = int(Share(shot, left, top, right, bottom, colour) * (right - left) * (bottom - top));
  }
  return found;
}

int DialogTitle(CGameRun& game, SColour colour)
{
  return WaitForColour(game, 352 + 8, 324 + 4, 352 + 312, 324 + 28, colour);
}

// Apply clicked until the dialog's title shows in its colour (a dropped click is tried again);
// the title's pixels of that colour.
int ApplyUntilDialog(CGameRun& game, SColour title)
{
  int found = 0;
  for (int attempt = 0; attempt < 3 && found == 0; ++attempt)
    if (Click(kApply.x, kApply.y))
      found = DialogTitle(game, title);
  return found;
}

// The autosave value of the game pane shows "Monthly".
int MonthlyShown(CGameRun& game, int seconds = 5)
{
  return WaitForColour(game, kX + 222, kPaneY + 10, kX + 350, kPaneY + 32, kYellow, seconds);
}

bool OpenSettings(CGameRun& game)
{
  return game.WaitFor("frontend: first frame") && ClickUntil(game, kSettingsButton.x, kSettingsButton.y, "frontend: page 2");
}

// What the game's file must hold: the copy as the game reads it, with one change, written back.
std::string Expected(std::string const& copy, std::function<void(CSettings&)> const& change)
{
  char pattern[] = "/tmp/settingsexpectedXXXXXX";
  fs::path const folder = mkdtemp(pattern);
  fs::path const previous = fs::current_path();
  fs::current_path(folder);
  WriteAll("settings.txt", copy);
  // The file services the settings read through.
  CSystem::Destroy();
  CSystem::SetInstance(new CMSWIN_DX_System);
  std::string text;
  {
    CSettings settings;
    settings.LoadSettings(true);
    change(settings);
    if (settings.SaveSettings())
      text = ReadAll("settings.txt");
  }
  fs::current_path(previous);
  fs::remove_all(folder);
  return text;
}

// Waits until the file differs from the text.
std::string WaitForChange(fs::path const& file, std::string const& before, int seconds = 30)
{
  std::string now = ReadAll(file);
  for (int i = 0; i < seconds * 10 && now == before; ++i)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    now = ReadAll(file);
  }
  return now;
}

// Clicks until the output holds the line the number of times (a dropped click is tried again).
bool ClickUntilCount(CGameRun& game, SPlace at, std::string const& line, int count)
{
  for (int attempt = 0; attempt < 3; ++attempt)
  {
    Click(at.x, at.y);
    for (int i = 0; i < 300; ++i)
    {
      if (Count(game.Output(), line) >= count)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  return false;
}

// The exit button, and the program's end.
int Exit(CGameRun& game)
{
  for (int attempt = 0; attempt < 3 && game.Wait(0) < 0; ++attempt)
  {
    Click(412 + 20 + 80, 180 + 284 + 16);
    game.Wait(30);
  }
  return game.Wait();
}

TEST(SettingsProgram, TheAutosaveIsSteppedAppliedSavedAndReadByTheNextStart)
{
  CGameRun game(ColourTexts);
  std::string const copy = ReadAll(game.data / "settings.txt");
  game.Start("");
  ASSERT_TRUE(OpenSettings(game)) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(Click(kGameTab.x, kGameTab.y));
  // Yearly, half year, monthly: stepped until "Monthly" shows (a dropped click steps once more).
  for (int step = 0; step < 6 && MonthlyShown(game, 1) == 0; ++step)
    ASSERT_TRUE(Click(kAutosaveLess.x, kAutosaveLess.y));
  ASSERT_GT(MonthlyShown(game), 0) << "the game pane's interval";
  ASSERT_TRUE(ClickUntilCount(game, kApply, "frontend: page 0", 2)) << game.Output();
  SScreenshot const menu = Shot(game, "menu.xwd");
  EXPECT_GT(Share(menu, 416, 184, 430, 512, kMenuPanel), 0.95) << "the main menu is back";

  std::string const written = WaitForChange(game.data / "settings.txt", copy);
  std::string const expected = Expected(copy, [](CSettings& s) { s.SetAutosave(CSettings::MONTHLY); });
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(written, expected) << "the autosave key alone changed";
  ASSERT_EQ(Exit(game), 0) << ReadAll(game.root / "stderr.txt");
  EXPECT_EQ(ReadAll(game.data / "settings.txt"), expected) << "the exit's save the same";

  // The next start shows the interval the first one applied.
  game.exited = false;
  game.Start("");
  ASSERT_TRUE(OpenSettings(game)) << game.Output();
  ASSERT_TRUE(Click(kGameTab.x, kGameTab.y));
  EXPECT_GT(MonthlyShown(game, 30), 0) << "\"Monthly\" in the game pane";
}

TEST(SettingsProgram, ASaveThatCannotBeWrittenShowsItsDialogAndKeepsTheFile)
{
  // A folder where the temporary file would go: no file can be made there, even by root.
  CGameRun game([](fs::path const& data) {
    ColourTexts(data);
    fs::create_directory(data / "settings.txt.tmp");
  });
  std::string const copy = ReadAll(game.data / "settings.txt");
  game.Start("");
  ASSERT_TRUE(OpenSettings(game)) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(Click(kGameTab.x, kGameTab.y));
  ASSERT_TRUE(Click(kAutosaveLess.x, kAutosaveLess.y));
  EXPECT_GT(ApplyUntilDialog(game, kRed), 20) << "the failure's title";
  EXPECT_EQ(Count(game.Output(), "frontend: page 0"), 1) << "the screen stays open";
  EXPECT_EQ(ReadAll(game.data / "settings.txt"), copy) << "byte-identical";
  std::string const errors = game.Log("error.log") + game.Log("system_error.log");
  EXPECT_NE(errors.find("Could not write settings.txt"), std::string::npos) << errors;
}

TEST(SettingsProgram, ADraggedVolumeAndANewMultisamplingLevelSaveAndTellOfTheRestart)
{
  CGameRun game(ColourTexts);
  std::string const copy = ReadAll(game.data / "settings.txt");
  game.Start("");
  ASSERT_TRUE(OpenSettings(game)) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(Click(kAudioTab.x, kAudioTab.y));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(Drag(kMusicAtFull.x, kMusicAtFull.y, kMusicAtFull.x - 114, kMusicAtFull.y));
  ASSERT_TRUE(Click(kVideoTab.x, kVideoTab.y));
  ASSERT_TRUE(Click(kMultisampleMore.x, kMultisampleMore.y));
  EXPECT_GT(ApplyUntilDialog(game, kGreen), 20) << "the restart's title";
  EXPECT_GE(Count(game.Output(), "frontend: page 0"), 2) << "back in the main menu";
  std::string const written = WaitForChange(game.data / "settings.txt", copy);
  EXPECT_EQ(written.find("music_volume=100.000000"), std::string::npos) << written;
  EXPECT_EQ(written.find("multisampling=2\n"), std::string::npos) << written;
}
} // namespace
