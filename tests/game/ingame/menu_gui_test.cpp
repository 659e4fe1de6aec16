// The in-game menu, the message log and the screenshot key in the game's program on the virtual
// display, driven by real mouse and key events: F11 writes a picture of the window; the menu
// saves under a typed name a game the headless game loads, asks before it overwrites, keeps the
// old file when the write fails, and quits after its confirmation; the log shows its message,
// whose right click opens the type's settings; on the message settings page the mouse on a
// row's log box shows the row's tooltip, and on its pause box, which has none, no box.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>

#include "tests/game/app/gamerun.h"

namespace
{
using namespace gamerun;
using namespace gamerun::x11;

constexpr int kWidth = 1024, kHeight = 768;

struct SWidget
{
  int x = -1, y = -1, w = 0, h = 0;
  int CentreX() const { return x + std::max(w, 2) / 2; }
  int CentreY() const { return y + std::max(h, 2) / 2; }
};

// The last "widget NAME X Y W H" line of the name.
SWidget Widget(std::string const& output, std::string const& name)
{
  SWidget widget;
  for (std::string const& line : LinesAfter(output, "widget " + name + " "))
    std::sscanf(line.c_str(), "%d %d %d %d", &widget.x, &widget.y, &widget.w, &widget.h);
  return widget;
}

// Pixels of the rectangle that differ between two shots of the window by more than 12.
int Changed(SScreenshot const& before, SScreenshot const& after, int left, int top, int right, int bottom)
{
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
    {
      size_t const at = (size_t(y) * after.width + x) * 3;
      bool differs = false;
      for (int c = 0; c < 3; ++c)
        differs |= std::abs(before.rgb[at + c] - after.rgb[at + c]) > 12;
      count += differs;
    }
  return count;
}

// Pixels of the rectangle far from the colour (more than 60 over the three channels).
int Unlike(SScreenshot const& shot, int left, int top, int right, int bottom, std::array<int, 3> colour)
{
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
    {
      int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
      count += std::abs(p[0] - colour[0]) + std::abs(p[1] - colour[1]) + std::abs(p[2] - colour[2]) > 60;
    }
  return count;
}

std::array<int, 3> PixelOf(SScreenshot const& shot, int x, int y)
{
  int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
  return {p[0], p[1], p[2]};
}

ino_t Inode(fs::path const& path)
{
  struct stat info = {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

size_t Count(std::string const& text, std::string const& part)
{
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}
} // namespace

TEST(IngameMenu, ScreenshotLogSaveOverwriteFailureAndQuit)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace", "--message", "ADVISOR_DEATH"});
  ASSERT_TRUE(game.WaitFor("widget menu_button ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("widget messagelogbutton ")) << game.Output();
  std::this_thread::sleep_for(std::chrono::seconds(1));

  // The log: five rows of text over its colour, the last two the message's (the start's
  // other messages stand above them); a right click on either opens the message type's
  // settings.
  SScreenshot const start = WindowShot(game.root / "start.xwd", kWidth, kHeight);
  ASSERT_GT(start.width, 0);
  SWidget const logWindow = Widget(game.Output(), "messagelog_window_bg");
  ASSERT_GT(logWindow.w, 0);
  int const left = logWindow.x + 4, top = logWindow.y + 4, right = left + 320;
  // (Inside the log's 4-pixel frame.)
  std::array<int, 3> const background = PixelOf(start, logWindow.x + 200, logWindow.y + logWindow.h - 6);
  EXPECT_EQ(Unlike(start, logWindow.x + 200, logWindow.y + logWindow.h - 10, logWindow.x + 300, logWindow.y + logWindow.h - 5,
                   PanelGround("ingame_log.tga")),
            0)
      << "the log's own colour";
  for (int row = 0; row < 5; ++row)
    EXPECT_GT(Unlike(start, left, top + 16 * row, right, top + 16 * row + 16, background), 20) << "row " << row;
  for (int row : {3, 4})
  {
    size_t const before = game.Output().size();
    ASSERT_EQ(Click(left + 20, top + 16 * row + 8, 3), 0);
    ASSERT_TRUE(game.WaitPast(before, "log settings ")) << game.Output().substr(before);
    EXPECT_NE(game.Output().find("log settings ADVISOR_DEATH ", before), std::string::npos) << row;
  }
  size_t mark = game.Output().size();

  // F11: a TGA of the window's size.
  ASSERT_EQ(Keys("F11"), 0);
  ASSERT_TRUE(game.WaitFor("ingame: screenshot Screenshots\\QRV_1.tga")) << game.Output();
  std::string const tga = ReadAll(game.data / "Screenshots" / "QRV_1.tga");
  ASSERT_GE(tga.size(), 18u);
  EXPECT_EQ(uint8_t(tga[12]) | uint8_t(tga[13]) << 8, kWidth);
  EXPECT_EQ(uint8_t(tga[14]) | uint8_t(tga[15]) << 8, kHeight);

  // The menu's save page: the proposal away, "first" typed and saved.
  auto openSavePage = [&]() {
    size_t const before = game.Output().size();
    SWidget const button = Widget(game.Output(), "menu_save_button");
    ASSERT_GT(button.w, 0);
    ASSERT_EQ(Click(button.CentreX(), button.CentreY()), 0);
    ASSERT_TRUE(game.WaitPast(before, "menu save page")) << game.Output().substr(before);
    ASSERT_TRUE(game.WaitPast(before, "widget game_name ") || game.Output().find("widget game_name ") != std::string::npos);
    std::string keys = "End";
    for (int i = 0; i < 40; ++i)
      keys += " BackSpace";
    ASSERT_EQ(Keys(keys), 0);
    ASSERT_EQ(OnWindow("xdotool type --window $id --delay 80 first && sleep 0.4"), 0);
  };
  // Running (the top bar's pause button), the game pauses when the menu opens.
  mark = game.Output().size();
  SWidget const pause = Widget(game.Output(), "button_pause");
  ASSERT_EQ(Click(pause.CentreX(), pause.CentreY()), 0);
  ASSERT_TRUE(game.WaitPast(mark, "paused 0")) << game.Output().substr(mark);
  mark = game.Output().size();
  SWidget const menuButton = Widget(game.Output(), "menu_button");
  ASSERT_EQ(Click(menuButton.CentreX(), menuButton.CentreY()), 0);
  ASSERT_TRUE(game.WaitPast(mark, "menu open")) << game.Output().substr(mark);
  EXPECT_NE(game.Output().find("paused 1", mark), std::string::npos) << "alone, the menu pauses the game";
  ASSERT_TRUE(game.WaitPast(mark, "widget menu_save_button ")) << game.Output().substr(mark);
  openSavePage();
  mark = game.Output().size();
  SWidget const save = Widget(game.Output(), "save");
  ASSERT_EQ(Click(save.CentreX(), save.CentreY()), 0);
  ASSERT_TRUE(game.WaitPast(mark, "save written save games\\first.qrv")) << game.Output().substr(mark);
  fs::path const file = game.data / "save games" / "first.qrv";
  ASSERT_TRUE(fs::exists(file));
  std::string const headless = std::string("timeout 150 '") + TEST_BINARY_DIR + "/tools/headlessgame' --days 1 --load '" +
                               "save games/first.qrv' '" + game.data.string() + "' > '" +
                               (game.root / "headless.txt").string() + "' 2>&1";
  EXPECT_EQ(std::system(("cd '" + game.data.string() + "' && " + headless).c_str()), 0)
      << ReadAll(game.root / "headless.txt");

  // The same name again: the confirmation, centred; accepting writes the file anew.
  openSavePage();
  SScreenshot const page = WindowShot(game.root / "page.xwd", kWidth, kHeight);
  mark = game.Output().size();
  ino_t const first = Inode(file);
  ASSERT_EQ(Click(save.CentreX(), save.CentreY()), 0);
  ASSERT_TRUE(game.WaitPast(mark, "save confirm first.qrv")) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  SScreenshot const asked = WindowShot(game.root / "confirm.xwd", kWidth, kHeight);
  ASSERT_GT(asked.width, 0);
  // "DefaultConfirm" in the middle of the screen: drawn inside its place, nothing changed beside it.
  std::string const shown = game.Output().substr(mark);
  SWidget const dialog = Widget(shown, "DefaultConfirm_bg");
  ASSERT_GT(dialog.w, 0) << shown;
  EXPECT_EQ(dialog.x, (kWidth - dialog.w) / 2);
  EXPECT_EQ(dialog.y, (kHeight - dialog.h) / 2);
  EXPECT_GT(Changed(page, asked, dialog.x, dialog.y, dialog.x + dialog.w, dialog.y + dialog.h), dialog.w * dialog.h / 8);
  EXPECT_EQ(Changed(page, asked, dialog.x - 30, dialog.y, dialog.x - 4, dialog.y + dialog.h), 0);
  EXPECT_EQ(Changed(page, asked, dialog.x, dialog.y + dialog.h + 4, dialog.x + dialog.w, dialog.y + dialog.h + 30), 0);
  SWidget const agree = Widget(shown, "AgreeButton");
  ASSERT_EQ(Click(agree.CentreX(), agree.CentreY()), 0);
  ASSERT_TRUE(game.WaitPast(mark, "save written save games\\first.qrv")) << game.Output().substr(mark);
  EXPECT_NE(Inode(file), first) << "a new file renamed over the old one";

  // A folder in the temporary file's place: the write fails, the old file stays whole and the
  // player is told.
  fs::create_directories(game.data / "save games" / "first.qrv.tmp");
  std::string const kept = ReadAll(file);
  openSavePage();
  mark = game.Output().size();
  ASSERT_EQ(Click(save.CentreX(), save.CentreY()), 0);
  ASSERT_TRUE(game.WaitPast(mark, "save confirm first.qrv")) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_EQ(Click(agree.CentreX(), agree.CentreY()), 0);
  ASSERT_TRUE(game.WaitPast(mark, "save failed save games\\first.qrv")) << game.Output().substr(mark);
  EXPECT_EQ(ReadAll(file), kept);
  // The notice's OK, then back to the main page and quit.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_EQ(Click(agree.CentreX(), agree.CentreY()), 0);
  mark = game.Output().size();
  SWidget const cancel = Widget(game.Output(), "cancel");
  ASSERT_EQ(Click(cancel.CentreX(), cancel.CentreY()), 0);
  ASSERT_TRUE(game.WaitPast(mark, "menu open")) << game.Output().substr(mark);
  SWidget const quit = Widget(game.Output(), "menu_quit_button");
  ASSERT_EQ(Click(quit.CentreX(), quit.CentreY()), 0);
  ASSERT_TRUE(game.WaitPast(mark, "menu quit")) << game.Output().substr(mark);
  // "DefaultDialog", its agree button at (20, 108) in it.
  ASSERT_TRUE(game.WaitPast(mark, "widget DefaultDialog_bg ")) << game.Output().substr(mark);
  SWidget const quitDialog = Widget(game.Output().substr(mark), "DefaultDialog_bg");
  ASSERT_EQ(Click(quitDialog.x + 20 + 32, quitDialog.y + 108 + 12), 0);
  EXPECT_EQ(game.Wait(60), 0) << game.Output().substr(mark) << ReadAll(game.root / "stderr.txt");
  EXPECT_EQ(Count(game.Output(), "save written"), 2u);
}

// The rows' boxes of the settings page ask their row for the tooltip: the log box tells the
// type's log switch, the pause box has no tooltip and shows no box.
TEST(IngameMenu, TheMessageSettingsRowsLogBoxShowsTheRowsTooltipUnderTheMouse)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("widget menu_button ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  size_t mark = game.Output().size();
  SWidget const menuButton = Widget(game.Output(), "menu_button");
  ASSERT_EQ(Click(menuButton.CentreX(), menuButton.CentreY()), 0);
  ASSERT_TRUE(game.WaitPast(mark, "widget menu_message_button ")) << game.Output().substr(mark);
  mark = game.Output().size();
  SWidget const pageButton = Widget(game.Output(), "menu_message_button");
  ASSERT_EQ(Click(pageButton.CentreX(), pageButton.CentreY()), 0);
  ASSERT_TRUE(game.WaitPast(mark, "menu message settings")) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "widget messageicon_pause ")) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  SScreenshot const page = WindowShot(game.root / "page.xwd", kWidth, kHeight);
  ASSERT_GT(page.width, 0);

  // The boxes are icons of 16 or more pixels at their corners; the tooltip box hangs below.
  std::string const rows = game.Output().substr(mark);
  SWidget const log = Widget(rows, "messageicon_log"), pause = Widget(rows, "messageicon_pause");
  ASSERT_GE(log.x, 0);
  auto below = [&](SScreenshot const& shot, SWidget const& box) {
    return Changed(page, shot, std::max(box.x - 200, 0), box.y + 20, std::min(box.x + 200, kWidth), std::min(box.y + 140, kHeight));
  };
  auto shotUntil = [&](char const* name, auto const& holds) {
    SScreenshot shot;
    for (int i = 0; i < 80; ++i)
    {
      shot = WindowShot(game.root / name, kWidth, kHeight);
      if (shot.width > 0 && holds(shot))
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return shot;
  };
  mark = game.Output().size();
  ASSERT_EQ(OnWindow("xdotool mousemove --window $id " + std::to_string(log.x + 8) + " " + std::to_string(log.y + 8)), 0);
  ASSERT_TRUE(game.WaitPast(mark, "tooltip Shown in the message log: ")) << game.Output().substr(mark);
  SScreenshot const shown = shotUntil("log.xwd", [&](SScreenshot const& shot) { return below(shot, log) > 300; });
  EXPECT_GT(below(shown, log), 300) << "the tooltip box under the log box";

  ASSERT_EQ(OnWindow("xdotool mousemove --window $id " + std::to_string(pause.x + 8) + " " + std::to_string(pause.y + 8)), 0);
  SScreenshot const none = shotUntil("pause.xwd", [&](SScreenshot const& shot) { return below(shot, pause) < 20; });
  EXPECT_LT(below(none, pause), 20) << "no box under the pause box";
}
