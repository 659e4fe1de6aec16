// Two game programs meet through a real lobbyhost on 127.0.0.1, every input a real X event at
// the places they printed: alice creates "alice's Game" on the lobby page and hosts it; bob
// refreshes the online game list, reads the game and its creator there, joins it and reaches
// alice's setup page; alice's start asks the lobby, whose answer starts the game on both
// machines with one state. Both programs listen on loopback only (--bind) with their traces.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/app/ocr.h"
#include "tests/game/frontend/lobbywindow.h"

namespace
{
using namespace lobbywindow;

std::string Launched(CGameRun& game)
{
  std::vector<std::string> const lines = LinesAfter(game.Output(), "frontend: launched ");
  return lines.empty() ? std::string() : lines.back();
}

size_t Where(std::string const& text, std::string const& line)
{
  return text.find(line);
}

TEST(LobbyGames, AGameCreatedInTheLobbyIsJoinedFromTheListAndLaunchedOnBothMachines)
{
  SLobby lobby(SAccounts{{"alice", "alicepw"}, {"bob", "bobpw"}});
  ASSERT_TRUE(lobby.ok) << lobby.Output() << ReadAll(lobby.folder / "admin.txt");
  CGameRun a{LocalLobby};
  CGameRun b{LocalLobby};
  a.Start("", {"--bind", "127.0.0.1", "--trace"});
  b.Start("", {"--bind", "127.0.0.1", "--trace"});
  LogIn(a, "alice", "alicepw");
  if (HasFatalFailure())
    return;
  LogIn(b, "bob", "bobpw");
  if (HasFatalFailure())
    return;

  // alice's create window offers her game's name; its start hosts the game.
  ASSERT_TRUE(ClickOn(a, WaitCentre(a, "CreateGame"), "lobby: widget StartGameButton ")) << a.Output();
  ASSERT_GE(WaitCentre(a, "HostEditBox").x, 0) << a.Output();
  SScreenshot const create = Shot(a, "create.xwd");
  std::vector<ocr::SWord> const window = ocr::ReadWords(create, {312, 234, 712, 464});
  for (char const* caption : {"Create a game", "alice's Game", "Players need a password", "Start", "Back"})
    EXPECT_TRUE(ocr::FindPhrase(window, caption)) << caption << " in: " << ocr::Text(window);
  EXPECT_TRUE(ocr::RawKeys(window).empty()) << ocr::Text(window);
  SPoint const start = WaitCentre(a, "StartGameButton");
  ASSERT_GE(start.x, 0) << a.Output();
  ASSERT_TRUE(ClickOn(a, start, "frontend: page 3", 60)) << a.Output();
  ASSERT_TRUE(a.WaitFor("setup: player ", 60)) << a.Output();
  EXPECT_EQ(lobby.Query("SELECT name, creator, status FROM grandstrategy_games"), "alice's Game|alice|created\n");

  // bob's refreshed list shows the game; chosen by its row's check box, its creator.
  ASSERT_TRUE(ClickOn(b, WaitCentre(b, "GameRefreshButton"), "lobby: widget game0_")) << b.Output();
  std::vector<std::string> const rows = LinesAfter(b.Output(), "lobby: widget game0_");
  ASSERT_FALSE(rows.empty());
  // The row's name may hold blanks: its box is the line's last four numbers.
  int x = 0, y = 0, w = 0, h = 0;
  std::string const row = rows.back();
  size_t cut = row.size();
  for (int n = 0; n < 4 && cut != std::string::npos; ++n)
    cut = row.rfind(' ', cut - 1);
  ASSERT_NE(cut, std::string::npos) << row;
  ASSERT_EQ(std::sscanf(row.c_str() + cut, "%d %d %d %d", &x, &y, &w, &h), 4) << row;
  SScreenshot const listed = Shot(b, "listed.xwd");
  std::vector<ocr::SWord> const list = ocr::ReadWords(listed, {x, y, x + w, y + h});
  EXPECT_TRUE(ocr::FindPhrase(list, "alice's Game")) << ocr::Text(list);
  XOn(b, "xdotool mousemove --window $id " + gamewindow::At(SPoint{x + 12, y + 14}) + " && sleep 0.3 && xdotool click 1");
  SScreenshot const chosen = Shot(b, "chosen.xwd");
  std::vector<ocr::SWord> const info = ocr::ReadWords(chosen, {592, 424, 902, 640});
  EXPECT_TRUE(ocr::FindPhrase(info, "Created by alice")) << ocr::Text(info);
  EXPECT_TRUE(ocr::RawKeys(info).empty()) << ocr::Text(info);
  ASSERT_TRUE(ClickOn(b, WaitCentre(b, "GameJoinButton"), "frontend: page 3", 120)) << b.Output();
  ASSERT_TRUE(a.WaitFor("setup: player bob ", 120)) << a.Output();
  ASSERT_TRUE(b.WaitFor("setup: player alice ", 120)) << b.Output();

  // A bookmark and a country each, alice's start: through the lobby's answer to both machines.
  ASSERT_TRUE(ClickOn(a, WaitCentre(a, "bookmark_BM_TWO_CROWNS", 60, "setup: widget "), "setup: date 1500.1.1"))
      << a.Output();
  ASSERT_TRUE(b.WaitFor("setup: date 1500.1.1", 60)) << b.Output();
  ASSERT_TRUE(ClickOn(a, WaitCentre(a, "shield_VAR", 60, "setup: widget "), "execute set_controller")) << a.Output();
  ASSERT_TRUE(ClickOn(b, WaitCentre(b, "shield_OSS", 60, "setup: widget "), "post set_controller")) << b.Output();
  ASSERT_TRUE(ClickOn(a, WaitCentre(a, "play_button", 60, "setup: widget "), "frontend: launched ", 120)) << a.Output();
  ASSERT_TRUE(b.WaitFor("frontend: launched ", 120)) << b.Output();
  EXPECT_EQ(Launched(a), Launched(b));
  std::string const trace = a.Output();
  size_t const launch = Where(trace, "post launch"), answer = Where(trace, "execute gamelaunched");
  ASSERT_NE(launch, std::string::npos) << trace;
  ASSERT_NE(answer, std::string::npos) << trace;
  // The lobby's answer starts the game: its "execute" line comes once it ran, after the
  // posts it made; none of them before the launch was asked.
  size_t const random = Where(trace, "post setrandom"), starting = Where(trace, "post startgame");
  EXPECT_LT(launch, random);
  EXPECT_LT(random, starting);
  EXPECT_LT(starting, answer);
  EXPECT_EQ(LinesAfter(trace, "post setrandom").size(), 1u);
  EXPECT_NE(Where(b.Output(), "execute startgame"), std::string::npos);
  // Launched while alice is in the lobby; once her game runs she has left it.
  std::string const status = lobby.Query("SELECT status FROM grandstrategy_games");
  EXPECT_TRUE(status == "RUNNING_LOBBY\n" || status == "RUNNING\n") << status;
  EXPECT_EQ(lobby.Query("SELECT u.username FROM grandstrategy_players p JOIN lobby_users u ON "
                        "CAST(u.id AS TEXT) = p.\\\"user\\\" ORDER BY 1"), "alice\nbob\n");

  std::string const written = a.Output() + b.Output() + ReadAll(a.root / "stderr.txt") + ReadAll(b.root / "stderr.txt") +
                              lobby.Output();
  for (char const* secret : {"alicepw", "bobpw"})
    EXPECT_EQ(written.find(secret), std::string::npos) << secret;
}
} // namespace
