// Two game programs on one display set up a network game through their menus, each over its
// own data copy and user folder, both listening on 127.0.0.1 only (--bind): A hosts "test", B
// joins it by its address; both player lists show both players, and A's row of B has kick and
// ban; B's chat line reaches both; each picks a
// country and A's start opens the game on both with one date, seed and state. Then B finds
// A's game by a scan of 127.0.0.x and joins from its row; A kicks B, who sees the notice,
// joins again by address and is banned: its next join is refused as banned.
// Every click is a real X event on the window of the process, at the place it printed.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/frontend/menuwindow.h"

namespace
{
using namespace gamerun;
using namespace gamewindow;
using namespace menuwindow;

int DifferingIn(SScreenshot const& a, SScreenshot const& b, int left, int top, int right, int bottom)
{
  int count = 0;
  for (int y = top; y < bottom && y < a.height && y < b.height; ++y)
    for (int x = left; x < right && x < a.width; ++x)
    {
      int const* p = &a.rgb[(size_t(y) * a.width + x) * 3];
      int const* q = &b.rgb[(size_t(y) * b.width + x) * 3];
      count += std::abs(p[0] - q[0]) > 12 || std::abs(p[1] - q[1]) > 12 || std::abs(p[2] - q[2]) > 12;
    }
  return count;
}

// The name's row drawn on the game's window: its pixels differ from the shot before it.
void ExpectRowDrawn(CGameRun& game, SScreenshot const& before, std::string const& name)
{
  ASSERT_TRUE(game.WaitFor("setup: player " + name + " ", 60)) << game.Output();
  std::vector<std::string> const lines = LinesAfter(game.Output(), "setup: player " + name + " ");
  ASSERT_FALSE(lines.empty()) << game.Output();
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(lines.back().c_str(), "%d %d", &x, &y), 2);
  // Both windows stand at one place of the display (no window manager moves them).
  SPoint const origin = WindowPlace();
  ASSERT_GE(origin.x, 0);
  x += origin.x;
  y += origin.y;
  XOn(game, "xdotool mousemove --window $id 5 5");
  SScreenshot const after = ScreenshotWhen(game.root / (name + ".xwd"), [&](SScreenshot const& shot) {
    return DifferingIn(shot, before, x, y, x + 120, y + 16) > 30;
  });
  EXPECT_GT(DifferingIn(after, before, x, y, x + 120, y + 16), 30) << "the row of " << name;
}

std::string Launched(CGameRun& game)
{
  std::vector<std::string> const lines = LinesAfter(game.Output(), "frontend: launched ");
  return lines.empty() ? std::string() : lines.back();
}

TEST(MultiplayerWindows, TwoMachinesHostJoinChatAndStartInStep)
{
  CGameRun a{[](fs::path const&) {}};
  CGameRun b{[](fs::path const&) {}};
  StartOnLoopback(a, {});
  StartOnLoopback(b, {});
  OpenMultiplayer(a, "alpha");
  if (HasFatalFailure())
    return;
  OpenMultiplayer(b, "beta");
  if (HasFatalFailure())
    return;
  HostTest(a);
  if (HasFatalFailure())
    return;
  XOn(a, "xdotool mousemove --window $id 5 5");
  SScreenshot const alone = TakeScreenshot(a.root / "alone.xwd");

  JoinByAddress(b, " 127.0.0.1 ", "frontend: page 3");
  if (HasFatalFailure())
    return;
  ASSERT_TRUE(a.WaitFor("setup: player beta ", 120)) << a.Output();
  ASSERT_TRUE(b.WaitFor("setup: player alpha ", 120)) << b.Output();
  ASSERT_TRUE(b.WaitFor("setup: player beta ", 120)) << b.Output();
  // The host's row of the joined player has kick and ban; the joined machine's rows have none.
  std::vector<std::string> const rows = LinesAfter(a.Output(), "setup: player beta ");
  EXPECT_NE(rows.back().find("button_kick"), std::string::npos) << rows.back();
  EXPECT_NE(rows.back().find("button_ban"), std::string::npos) << rows.back();
  EXPECT_EQ(b.Output().find("button_kick"), std::string::npos);
  ExpectRowDrawn(a, alone, "beta");

  // B's chat line, typed with real keys, in both machines' logs.
  SPoint const chat = WaitCentre(b, "setup: widget ", "lobby_chat_edit");
  ASSERT_GE(chat.x, 0) << b.Output();
  Type(b, chat, "hello");
  XOn(b, "xdotool key Return");
  ASSERT_TRUE(a.WaitFor("setup: chat beta: hello", 60)) << a.Output();
  ASSERT_TRUE(b.WaitFor("setup: chat beta: hello", 60)) << b.Output();
  EXPECT_NE(a.Log("game.log").find("beta: hello"), std::string::npos);
  EXPECT_NE(b.Log("game.log").find("beta: hello"), std::string::npos);

  // A's options window over the setup page: one step of the difficulty by a real click, then
  // Close; the one options command runs on both machines.
  size_t const optionsFromA = a.Output().size(), optionsFromB = b.Output().size();
  ASSERT_TRUE(ClickOn(a, WaitCentre(a, "setup: widget ", "option_button"), "setup: widget close_button ")) << a.Output();
  ASSERT_TRUE(ClickOn(a, WaitCentre(a, "setup: widget ", "difficulty_next"), "setup: chat Difficulty: "))
      << a.Output().substr(optionsFromA);
  ASSERT_TRUE(ClickOn(a, WaitCentre(a, "setup: widget ", "close_button"), "execute setgameplayoptions"))
      << a.Output().substr(optionsFromA);
  ASSERT_TRUE(WaitPast(b, optionsFromB, "execute setgameplayoptions", 60)) << b.Output().substr(optionsFromB);
  for (CGameRun* game : {&a, &b})
  {
    std::string const past = game->Output().substr(game == &a ? optionsFromA : optionsFromB);
    EXPECT_EQ(LinesAfter(past, "execute setgameplayoptions").size(), 1u) << past;
  }

  // A bookmark from the host, a country each from its shield, the start from A.
  ASSERT_TRUE(ClickOn(a, WaitCentre(a, "setup: widget ", "bookmark_BM_TWO_CROWNS"), "setup: date 1500.1.1")) << a.Output();
  ASSERT_TRUE(b.WaitFor("setup: date 1500.1.1", 60)) << b.Output();
  ASSERT_TRUE(ClickOn(a, WaitCentre(a, "setup: widget ", "shield_VAR"), "execute set_controller")) << a.Output();
  ASSERT_TRUE(ClickOn(b, WaitCentre(b, "setup: widget ", "shield_OSS"), "post set_controller")) << b.Output();
  ASSERT_TRUE(ClickOn(a, WaitCentre(a, "setup: widget ", "play_button"), "frontend: launched ", 120)) << a.Output();
  ASSERT_TRUE(b.WaitFor("frontend: launched ", 120)) << b.Output() << "\n--- the host:\n"
                                                    << a.Output() << ReadAll(a.root / "stderr.txt");
  EXPECT_TRUE(a.WaitFor("ingame: first frame 1500.1.1 VAR", 180)) << a.Output();
  EXPECT_TRUE(b.WaitFor("ingame: first frame 1500.1.1 OSS", 180)) << b.Output();
  EXPECT_EQ(Launched(a), Launched(b));
  EXPECT_NE(a.Log("game.log").find("Server: yes"), std::string::npos);
  EXPECT_NE(b.Log("game.log").find("Server: no"), std::string::npos);
  // Set up without the online lobby: neither machine asks the lobby anything.
  EXPECT_TRUE(LobbyLines(a.Output()).empty()) << LobbyLines(a.Output()).front();
  EXPECT_TRUE(LobbyLines(b.Output()).empty()) << LobbyLines(b.Output()).front();
}

TEST(MultiplayerWindows, AScannedGameIsJoinedFromItsRowAndTheHostKicksThenBans)
{
  CGameRun a{[](fs::path const&) {}};
  CGameRun b{[](fs::path const&) {}};
  StartOnLoopback(a, {});
  StartOnLoopback(b, {"--scan-network", "127.0.0."});
  OpenMultiplayer(a, "alpha");
  if (HasFatalFailure())
    return;
  OpenMultiplayer(b, "beta");
  if (HasFatalFailure())
    return;
  HostTest(a);
  if (HasFatalFailure())
    return;

  // The scan lists A's game at 127.0.0.1; its row joins it.
  ASSERT_TRUE(ClickOn(b, WaitCentre(b, "menu: widget ", "scan"), "menu: games 1", 180)) << b.Output();
  SPoint const row = WaitCentre(b, "menu: widget ", "game0_127.0.0.1");
  ASSERT_GE(row.x, 0) << b.Output();
  // The row's box is checked by one click (a press with the button still held would keep the
  // next click on "join" from being a press).
  XOn(b, "xdotool mousemove --window $id " + At(row) + " && sleep 0.3 && xdotool click 1");
  ASSERT_TRUE(ClickOn(b, WaitCentre(b, "menu: widget ", "join"), "frontend: page 3", 120)) << b.Output();
  ASSERT_TRUE(a.WaitFor("button_kick", 120)) << a.Output();

  // A kicks B: B's log and its dialog.
  std::vector<std::string> const rows = LinesAfter(a.Output(), "setup: player beta ");
  ASSERT_FALSE(rows.empty());
  int x = 0, y = 0, kx = 0, ky = 0, bx = 0, by = 0;
  ASSERT_EQ(std::sscanf(rows.back().c_str(), "%d %d button_kick %d %d button_ban %d %d", &x, &y, &kx, &ky, &bx, &by), 6)
      << rows.back();
  size_t const before = b.Output().size();
  ASSERT_TRUE(ClickOn(a, {kx + 12, ky + 12}, "setup: chat beta was kicked.")) << a.Output();
  ASSERT_TRUE(WaitPast(b, before, "setup: kicked dialog ", 120)) << b.Output().substr(before);
  EXPECT_NE(b.Output().find("setup: chat You were removed from the game.", before), std::string::npos);
  // The dialog's button, clicked on the kicked machine, leads back to the main menu.
  SPoint const agree = WaitCentre(b, "setup: kicked ", "dialog");
  ASSERT_GE(agree.x, 0) << b.Output().substr(before);
  ASSERT_TRUE(ClickOn(b, agree, "frontend: page 0")) << b.Output().substr(before);

  // A kicked machine may come back: B joins again by address (its name is the one it last
  // played under), and A bans it.
  ASSERT_TRUE(ClickOn(b, {kMultiplayerX, kMultiplayerY}, "frontend: page 4")) << b.Output().substr(before);
  size_t const back = a.Output().size();
  JoinByAddress(b, "127.0.0.1", "frontend: page 3");
  if (HasFatalFailure())
    return;
  ASSERT_TRUE(WaitPast(a, back, "button_ban", 120)) << a.Output().substr(back);
  std::vector<std::string> const again = LinesAfter(a.Output().substr(back), "setup: player beta ");
  ASSERT_FALSE(again.empty()) << a.Output().substr(back);
  ASSERT_EQ(std::sscanf(again.back().c_str(), "%d %d button_kick %d %d button_ban %d %d", &x, &y, &kx, &ky, &bx, &by), 6)
      << again.back();
  size_t const ban = b.Output().size();
  ASSERT_TRUE(ClickOn(a, {bx + 12, by + 12}, "setup: chat beta was banned.")) << a.Output().substr(back);
  ASSERT_TRUE(WaitPast(b, ban, "setup: kicked dialog ", 120)) << b.Output().substr(ban);
  ASSERT_TRUE(ClickOn(b, WaitCentre(b, "setup: kicked ", "dialog"), "frontend: page 0")) << b.Output().substr(ban);

  // The banned machine's next join is refused by the host, and its connection log says so.
  ASSERT_TRUE(ClickOn(b, {kMultiplayerX, kMultiplayerY}, "frontend: page 4")) << b.Output().substr(ban);
  size_t const refused = b.Output().size();
  JoinByAddress(b, "127.0.0.1", "menu: log You are banned from this game.");
  if (HasFatalFailure())
    return;
  EXPECT_EQ(b.Output().find("frontend: page 3", refused), std::string::npos) << b.Output().substr(refused);
}
} // namespace
