// A saved game chosen on the setup page, played as its country and started, is the saved game:
// the started game's state digest is the headless game's for a load of the same file with the
// same seed, and the top bar reads the date and treasury that the program's own load of the
// file shows (no game re-made from the history at the save's date). A save loaded and then left
// for the New tab and a bookmark starts the fresh game, without a word to the online lobby.
#include <gtest/gtest.h>

#include "tests/game/app/gamewindow.h"
#include "tests/game/app/ocr.h"

namespace
{
using namespace gamerun;

constexpr int kSinglePlayerX = 412 + 20 + 80, kSinglePlayerY = 180 + 20 + 16;
// The top bar's country, date and values: the date at (150, 22), the gold and the manpower
// at (496, 4) and (496, 22), 50 wide.
constexpr ocr::SRegion kTopBarValues{140, 0, 560, 40};

// The centre of the widget a "setup: widget NAME X Y W H" line placed last; (-1, -1) before.
SPlace WidgetCentre(CGameRun& game, std::string const& name, int seconds = 60)
{
  for (int i = 0; i < seconds * 10; ++i)
  {
    std::vector<std::string> const lines = LinesAfter(game.Output(), "setup: widget " + name + " ");
    int x = 0, y = 0, w = 0, h = 0;
    if (!lines.empty() && std::sscanf(lines.back().c_str(), "%d %d %d %d", &x, &y, &w, &h) == 4)
      return {x + w / 2, y + h / 2};
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {-1, -1};
}

// The top bar of the running game, read once its first frame is drawn and the mouse is away.
std::vector<ocr::SWord> TopBar(CGameRun& game, char const* shot)
{
  MouseAway();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  SScreenshot const window = Window(TakeScreenshot(game.root / shot), WindowPlace());
  return window.rgb.empty() ? std::vector<ocr::SWord>() : ocr::ReadWords(window, kTopBarValues);
}

TEST(SavedLaunch, ASaveChosenOnTheSetupPageStartsAsTheHeadlessLoadOfItsFile)
{
  std::string launched, setupText;
  fs::path save;
  {
    CGameRun game([](fs::path const&) {});
    save = game.data / "save games" / "alerts.qrv";
    game.Start("");
    ASSERT_TRUE(game.WaitFor("frontend: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
    ASSERT_TRUE(ClickUntil(game, kSinglePlayerX, kSinglePlayerY, "frontend: page 3")) << game.Output();
    SPlace const tab = WidgetCentre(game, "savedgame_tab");
    ASSERT_GE(tab.x, 0) << game.Output();
    ASSERT_TRUE(ClickUntil(game, tab.x, tab.y, "setup: widget save_alerts ")) << game.Output();
    SPlace const row = WidgetCentre(game, "save_alerts");
    ASSERT_TRUE(ClickUntil(game, row.x, row.y, "setup: message SAVE_LOADED")) << game.Output();
    // The save's own country is the player's.
    ASSERT_TRUE(game.WaitFor("setup: country VAR", 30)) << game.Output();
    SPlace const play = WidgetCentre(game, "play_button");
    ASSERT_TRUE(ClickUntil(game, play.x, play.y, "ingame: first frame ")) << game.Output();
    EXPECT_EQ(LinesAfter(game.Output(), "ingame: first frame ").front(), "1456.6.8 VAR paused 1");
    std::vector<std::string> const lines = LinesAfter(game.Output(), "frontend: launched ");
    ASSERT_EQ(lines.size(), 1u) << game.Output();
    launched = lines.front();
    std::vector<ocr::SWord> const words = TopBar(game, "saved.xwd");
    setupText = ocr::Text(words);
    // "Thursday 8, June 1456" (the small font's year is often misread) and VAR's treasury as
    // saved: 32.8 ducats and 3,392 men.
    EXPECT_TRUE(ocr::FindPhrase(words, "8, June")) << setupText;
    EXPECT_TRUE(ocr::FindPhrase(words, "32")) << setupText;
    EXPECT_TRUE(ocr::FindPhrase(words, "3,392")) << setupText;
    EXPECT_TRUE(ocr::RawKeys(words).empty()) << setupText;

    // The headless game's load of the file with the seed of the start: one state.
    std::string const log = game.Log("game.log");
    size_t const seedAt = log.find("Random seed ");
    ASSERT_NE(seedAt, std::string::npos) << log;
    int const seed = std::atoi(log.c_str() + seedAt + 12);
    std::string const headless = HeadlessOutput("--load '" + save.string() + "' --player VAR --seed " +
                                                std::to_string(seed) + " --days 0 '" + game.data.string() + "'");
    EXPECT_NE(headless.find(launched), std::string::npos) << launched << "\n" << headless;
  }

  // The program's own load of the same file shows the same date and treasury.
  CGameRun loaded([](fs::path const&) {});
  loaded.Start("", {"--load", "save games/alerts.qrv", "VAR"});
  ASSERT_TRUE(loaded.WaitFor("ingame: first frame ")) << loaded.Output() << ReadAll(loaded.root / "stderr.txt");
  EXPECT_EQ(LinesAfter(loaded.Output(), "ingame: first frame ").front(), "1456.6.8 VAR paused 1");
  EXPECT_EQ(ocr::Text(TopBar(loaded, "loaded.xwd")), setupText);
}
// A save loaded on the Saved tab, then the New tab and a bookmark: the game that starts is the
// fresh one at the bookmark's date, the headless start of that date with the same seed.
TEST(SavedLaunch, ABookmarkChosenAfterASaveStartsAFreshGame)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--trace"});
  ASSERT_TRUE(game.WaitFor("frontend: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(ClickUntil(game, kSinglePlayerX, kSinglePlayerY, "frontend: page 3")) << game.Output();
  SPlace const tab = WidgetCentre(game, "savedgame_tab");
  ASSERT_TRUE(ClickUntil(game, tab.x, tab.y, "setup: widget save_alerts ")) << game.Output();
  SPlace const row = WidgetCentre(game, "save_alerts");
  ASSERT_TRUE(ClickUntil(game, row.x, row.y, "setup: message SAVE_LOADED")) << game.Output();
  ASSERT_TRUE(game.WaitFor("setup: country VAR", 30)) << game.Output();
  size_t const loaded = game.Output().size();
  SPlace const fresh = WidgetCentre(game, "newgame_tab");
  SPlace const bookmark = WidgetCentre(game, "bookmark_BM_TWO_CROWNS");
  ASSERT_GE(bookmark.x, 0) << game.Output();
  Click(fresh.x, fresh.y);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  Click(bookmark.x, bookmark.y);
  ASSERT_TRUE(game.WaitPast(loaded, "setup: date 1500.1.1", 30)) << game.Output();
  SPlace const play = WidgetCentre(game, "play_button");
  ASSERT_TRUE(ClickUntil(game, play.x, play.y, "ingame: first frame ")) << game.Output();
  std::string const first = LinesAfter(game.Output(), "ingame: first frame ").front();
  EXPECT_EQ(first.substr(0, 9), "1500.1.1 ") << first;
  std::string const country = first.substr(9, 3);
  std::vector<std::string> const lines = LinesAfter(game.Output(), "frontend: launched ");
  ASSERT_EQ(lines.size(), 1u) << game.Output();
  EXPECT_EQ(lines.front().rfind("start date 1500.1.1 seed ", 0), 0u) << lines.front();

  std::string const log = game.Log("game.log");
  size_t const seedAt = log.rfind("Random seed ");
  ASSERT_NE(seedAt, std::string::npos) << log;
  int const seed = std::atoi(log.c_str() + seedAt + 12);
  std::string const headless = HeadlessOutput("--player " + country + " --start 1500.1.1 --seed " + std::to_string(seed) +
                                              " --days 0 '" + game.data.string() + "'");
  EXPECT_NE(headless.find(lines.front()), std::string::npos) << lines.front() << "\n" << headless;
  // A game alone asks the online lobby nothing; its start is the seed, then the start.
  std::string const output = game.Output();
  EXPECT_TRUE(LobbyLines(output).empty()) << LobbyLines(output).front();
  size_t const seedOrder = output.rfind("post setrandom");
  ASSERT_NE(seedOrder, std::string::npos) << output;
  EXPECT_NE(output.find("post startgame", seedOrder), std::string::npos) << output;
}
} // namespace
