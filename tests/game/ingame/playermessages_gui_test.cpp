// Game messages in the game's program on the virtual display, driven by real mouse and key
// events: the curia's pop-up opens whole on the screen,
// a right click on it opens the type's settings above the pointer, whose pop-up box and OK
// button switch the pop-up off in the player's types file, which a second start reads; a new
// colony's pop-up takes a new name typed into its box, which the game's save keeps and the
// headless game loads; eleven pop-ups opened at once stay whole on the screen.
#include <gtest/gtest.h>

#include "tests/game/app/gamerun.h"

namespace
{
using namespace gamerun;

struct SColour
{
  int r, g, b;
};
constexpr SColour kDefaultPopup{220, 140, 40}, kColonyPopup{230, 120, 160};
constexpr int kScreenWidth = 1024, kScreenHeight = 768;

using x11::Click;
using x11::OnWindow;

SScreenshot Shot(CGameRun& game, char const* name)
{
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  return x11::WindowShot(game.root / name, kScreenWidth, kScreenHeight);
}

// Screenshots until one shows the colour (a loaded machine draws the first frames late); the
// last one taken when none does within the time.
SScreenshot ShotShowing(CGameRun& game, char const* name, SColour c, int seconds = 20)
{
  SScreenshot shot;
  for (int i = 0; i < seconds * 2; ++i)
  {
    shot = Shot(game, name);
    if (shot.width > 0 && shot.Count(c.r, c.g, c.b) > 100)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return shot;
}

int MessageProvince(std::string const& output, std::string const& type)
{
  std::vector<std::string> const lines = LinesAfter(output, "ingame: message " + type + " province ");
  return lines.empty() ? -1 : std::atoi(lines.front().c_str());
}

std::string Custom(fs::path const& data)
{
  return ReadAll(data / "interface" / "messagetypes_custom.txt");
}
} // namespace

TEST(PlayerMessages, TheCuriasPopupsSettingsSwitchItsPopupOffForTheNextStart)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--message", "CURIACONTROLLER", "--frames", "100000"});
  ASSERT_TRUE(game.WaitFor("ingame: message CURIACONTROLLER")) << game.Output();
  SScreenshot const popup = ShotShowing(game, "curia.xwd", kDefaultPopup);
  ASSERT_GT(popup.width, 0);
  SScreenshot::SBox const box = popup.BoxOf(kDefaultPopup.r, kDefaultPopup.g, kDefaultPopup.b);
  ASSERT_LE(box.left, box.right) << "the default pop-up is drawn";
  EXPECT_GE(box.left, 0);
  EXPECT_NEAR(box.right - box.left + 1, 440, 1) << "the layout's width";
  EXPECT_LT(box.bottom - box.top + 1, 200) << "shrunk to its two lines";
  EXPECT_GT(box.bottom - box.top + 1, 80);
  EXPECT_NE(game.Log("game.log").find("pop-up CURIACONTROLLER"), std::string::npos);

  // A right click on its background opens the settings 150 pixels above the pointer (near
  // the pop-up's top edge, so that the settings' boxes stand clear of the pop-up).
  int const px = box.left + 5, py = box.top + 4;
  ASSERT_EQ(Click(px, py, 3), 0);
  int const sx = px, sy = py - 150;
  // The window's boxes show the type's switches: log (16, 36) and pop-up (16, 72) ticked gold.
  auto gold = [](SScreenshot const& shot, int x, int y) {
    if (shot.width == 0 || x < 0 || y < 0 || x >= shot.width || y >= shot.height)
      return false;
    int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
    return p[0] > p[2] + 60 && p[1] > p[2] + 30;
  };
  SScreenshot settings;
  for (int i = 0; i < 40; ++i)
  {
    settings = Shot(game, "settings.xwd");
    if (settings.width > 0 && gold(settings, sx + 28, sy + 48))
      break;
  }
  EXPECT_TRUE(gold(settings, sx + 28, sy + 48)) << "the log box";
  EXPECT_TRUE(gold(settings, sx + 28, sy + 84)) << "the pop-up box";
  EXPECT_FALSE(gold(settings, sx + 138, sy + 84)) << "the pause box (126, 72)";
  ASSERT_EQ(Click(sx + 28, sy + 84), 0);
  EXPECT_FALSE(gold(Shot(game, "unticked.xwd"), sx + 28, sy + 84));
  ASSERT_EQ(Click(sx + 48, sy + 136), 0);
  // OK writes the file at once; the game is not waited for.
  fs::path const custom = game.data / "interface" / "messagetypes_custom.txt";
  for (int i = 0; i < 100 && !fs::exists(custom); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  kill(game.pid, SIGTERM);
  game.Wait(30);
  std::string const file = Custom(game.data);
  size_t const entry = file.find("CURIACONTROLLER={");
  ASSERT_NE(entry, std::string::npos) << file;
  EXPECT_EQ(file.substr(entry, file.find('}', entry) - entry),
            "CURIACONTROLLER={\n    log=yes\n    onmap=no\n    popup=no\n    idle=no\n    option=no\n    pausepopup=no\n");

  // The second start reads the player's file: no pop-up now.
  game.exited = false;
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--message", "CURIACONTROLLER", "--frames", "30"});
  ASSERT_EQ(game.Wait(), 0) << ReadAll(game.root / "stderr.txt");
  EXPECT_EQ(game.Log("game.log").find("pop-up CURIACONTROLLER"), std::string::npos);
}

TEST(PlayerMessages, ANewColonysNameTypedIntoItsPopupIsSavedAndLoadsAgain)
{
  CGameRun game([](fs::path const& data) {
    std::string settings = ReadAll(data / "settings.txt");
    WriteAll(data / "settings.txt", Replaced(settings, "autosave=\"YEARLY\"", "autosave=\"MONTHLY\""));
  });
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--message", "COLSUCCESS", "--frames", "100000"});
  ASSERT_TRUE(game.WaitFor("ingame: message COLSUCCESS")) << game.Output();
  int const capital = MessageProvince(game.Output(), "COLSUCCESS");
  ASSERT_GT(capital, 0);
  SScreenshot const popup = ShotShowing(game, "colony.xwd", kColonyPopup);
  ASSERT_GT(popup.width, 0);
  SScreenshot::SBox const box = popup.BoxOf(kColonyPopup.r, kColonyPopup.g, kColonyPopup.b);
  ASSERT_LE(box.left, box.right) << "the colony pop-up is drawn";
  EXPECT_NEAR(box.right - box.left + 1, 340, 1);
  EXPECT_NEAR(box.bottom - box.top + 1, 280, 1);

  // Into the name box (at (20, 10), 300 x 28): the old name away, the new one and Return.
  ASSERT_EQ(Click(box.left + 300, box.top + 24), 0);
  ASSERT_EQ(OnWindow("xdotool key --window $id End && for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do "
                     "xdotool key --window $id BackSpace; done && xdotool type --window $id --delay 80 Serenissima && "
                     "xdotool key --window $id Return && sleep 0.5"),
            0);
  // Unpaused (the top bar's pause button) at full speed (its speed-up button), the month's
  // autosave keeps the name.
  ASSERT_EQ(Click(902, 20), 0);
  for (int i = 0; i < 4; ++i)
    ASSERT_EQ(Click(972, 20), 0);
  ASSERT_TRUE(game.WaitFor("ingame: autosave ", 150)) << game.Output();
  fs::path const save = game.data / "save games" / "autosave.qrv";
  for (int i = 0; i < 100 && !fs::exists(save); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  kill(game.pid, SIGTERM);
  game.Wait(30);
  std::string const text = ReadAll(save);
  EXPECT_NE(text.find("name=\"Serenissima\""), std::string::npos) << "the renamed capital in the save";

  // The headless game loads the save and writes it again with the name.
  fs::path const again = game.root / "again.qrv";
  std::string const command = std::string("timeout 150 '") + TEST_BINARY_DIR + "/tools/headlessgame' --days 0 --load '" +
                              save.string() + "' --save '" + again.string() + "' '" + game.data.string() +
                              "' > '" + (game.root / "headless.txt").string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << ReadAll(game.root / "headless.txt");
  EXPECT_NE(ReadAll(again).find("name=\"Serenissima\""), std::string::npos);
}

TEST(PlayerMessages, ElevenPopupsCascadeWholeOnTheScreen)
{
  CGameRun game([](fs::path const&) {});
  std::vector<std::string> options{"--new-game", "1500.1.1", "VAR", "--frames", "200"};
  for (int i = 0; i < 11; ++i)
    options.insert(options.end(), {"--message", "CURIACONTROLLER"});
  game.Start("", options);
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output();
  SScreenshot const shown = ShotShowing(game, "eleven.xwd", kDefaultPopup);
  ASSERT_EQ(game.Wait(), 0) << ReadAll(game.root / "stderr.txt");
  ASSERT_GT(shown.width, 0);
  SScreenshot::SBox const box = shown.BoxOf(kDefaultPopup.r, kDefaultPopup.g, kDefaultPopup.b);
  // Steps of 10 to the right and down from the first: the ten steps span 100 pixels more
  // than one pop-up (the eleventh falls back on the first), all inside the screen.
  EXPECT_NEAR(box.right - box.left + 1, 440 + 100, 1);
  EXPECT_GE(box.left, 0);
  EXPECT_LT(box.right, kScreenWidth);
  EXPECT_LT(box.bottom, kScreenHeight);
}

TEST(PlayerMessages, ALandBattlesResultShowsEachSidesFlagAtItsPlace)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--message", "LANDBATTLEOVER", "--frames", "200"});
  ASSERT_TRUE(game.WaitFor("ingame: message LANDBATTLEOVER")) << game.Output();
  constexpr SColour kBattle{200, 200, 90}, kShieldFrame{210, 170, 40};
  SScreenshot const shown = ShotShowing(game, "battle.xwd", kBattle);
  ASSERT_EQ(game.Wait(), 0) << ReadAll(game.root / "stderr.txt");
  ASSERT_GT(shown.width, 0);
  SScreenshot::SBox const box = shown.BoxOf(kBattle.r, kBattle.g, kBattle.b);
  ASSERT_LE(box.left, box.right) << "the battle result is drawn";
  EXPECT_NEAR(box.right - box.left + 1, 420, 1);
  auto is = [&](int x, int y, SColour c) {
    int const* p = &shown.rgb[(size_t(y) * shown.width + x) * 3];
    return std::abs(p[0] - c.r) <= 12 && std::abs(p[1] - c.g) <= 12 && std::abs(p[2] - c.b) <= 12;
  };
  // The shields' gold frames from (25, 45) and (255, 45) of the window; the form between them.
  EXPECT_TRUE(is(box.left + 26, box.top + 46, kShieldFrame));
  EXPECT_TRUE(is(box.left + 256, box.top + 46, kShieldFrame));
  EXPECT_TRUE(is(box.left + 160, box.top + 46, kBattle));
  EXPECT_TRUE(is(box.left + 20, box.top + 46, kBattle));
}
