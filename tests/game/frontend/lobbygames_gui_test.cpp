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

// The box of the last "lobby: widget NAME ..." line whose name may hold blanks: the line's last
// four numbers.
bool BoxOfLast(CGameRun& game, std::string const& prefix, int& x, int& y, int& w, int& h)
{
  std::vector<std::string> const rows = LinesAfter(game.Output(), prefix);
  if (rows.empty())
    return false;
  std::string const row = rows.back();
  size_t cut = row.size();
  for (int n = 0; n < 4 && cut != std::string::npos; ++n)
    cut = row.rfind(' ', cut - 1);
  return cut != std::string::npos && std::sscanf(row.c_str() + cut, "%d %d %d %d", &x, &y, &w, &h) == 4;
}

// A field emptied of a longer text than Type clears, then the text typed.
void Retype(CGameRun& game, SPoint field, std::string const& text)
{
  std::string keys;
  for (int n = 0; n < 40; ++n)
    keys += " BackSpace";
  XOn(game, "xdotool mousemove --window $id " + At(field) + " && sleep 0.3 && xdotool click 1 && sleep 0.3 && xdotool key --delay 30 End" +
              keys + " && xdotool type --delay 120 '" + text + "'");
}

// Both programs started on loopback, alice logged in on the first and bob on the second.
void StartAndLogIn(CGameRun& a, CGameRun& b)
{
  a.Start("", {"--bind", "127.0.0.1", "--trace"});
  b.Start("", {"--bind", "127.0.0.1", "--trace"});
  LogIn(a, "alice", "alicepw");
  if (::testing::Test::HasFatalFailure())
    return;
  LogIn(b, "bob", "bobpw");
}

TEST(LobbyGames, AGameCreatedInTheLobbyIsJoinedFromTheListAndLaunchedOnBothMachines)
{
  SLobby lobby(SAccounts{{"alice", "alicepw"}, {"bob", "bobpw"}});
  ASSERT_TRUE(lobby.ok) << lobby.Output() << ReadAll(lobby.folder / "admin.txt");
  CGameRun a{LocalLobby};
  CGameRun b{LocalLobby};
  StartAndLogIn(a, b);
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
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(BoxOfLast(b, "lobby: widget game0_", x, y, w, h)) << rows.back();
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

// A game with a join password: bob's wrong case is refused in the box, the right one joins;
// the keep-alives of both setup pages hold both players logged in. alice's Back withdraws the game from the lobby; bob's page loses its host and his Back
// returns to a lobby whose refreshed list is empty.
TEST(LobbyGames, APasswordGameRefusesTheWrongPasswordAndItsHostsBackWithdrawsIt)
{
  // The host logs out a player idle for 15 s: only the setup pages' keep-alives hold them.
  SLobby lobby(SAccounts{{"alice", "alicepw"}, {"bob", "bobpw"}}, "idle = 15\n");
  ASSERT_TRUE(lobby.ok) << lobby.Output() << ReadAll(lobby.folder / "admin.txt");
  CGameRun a{LocalLobby};
  CGameRun b{LocalLobby};
  StartAndLogIn(a, b);
  if (HasFatalFailure())
    return;

  ASSERT_TRUE(ClickOn(a, WaitCentre(a, "CreateGame"), "lobby: widget StartGameButton ")) << a.Output();
  SPoint const box = WaitCentre(a, "UsePasswordCheckBox"), field = WaitCentre(a, "HostPassEditBox");
  ASSERT_GE(field.x, 0) << a.Output();
  XOn(a, "xdotool mousemove --window $id " + At(box) + " && sleep 0.3 && xdotool click 1");
  Type(a, field, "pw");
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ASSERT_TRUE(ClickOn(a, WaitCentre(a, "StartGameButton"), "frontend: page 3", 60)) << a.Output();
  ASSERT_TRUE(a.WaitFor("setup: player ", 60)) << a.Output();

  ASSERT_TRUE(ClickOn(b, WaitCentre(b, "GameRefreshButton"), "lobby: widget game0_")) << b.Output();
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(BoxOfLast(b, "lobby: widget game0_", x, y, w, h)) << b.Output();
  XOn(b, "xdotool mousemove --window $id " + gamewindow::At(SPoint{x + 12, y + 14}) + " && sleep 0.3 && xdotool click 1");
  ASSERT_TRUE(ClickOn(b, WaitCentre(b, "GameJoinButton"), "lobby: widget JoinPassEditBox ")) << b.Output();
  SPoint const secret = WaitCentre(b, "JoinPassEditBox"), join = WaitCentre(b, "JoinGameButton");
  ASSERT_GE(join.x, 0) << b.Output();

  // The wrong case: the box says so and the window stays.
  Type(b, secret, "PW");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  XOn(b, "xdotool mousemove --window $id " + At(join) + " && sleep 0.3 && xdotool click 1");
  std::vector<ocr::SWord> refused;
  for (int attempt = 0; attempt < 5 && !ocr::FindPhrase(refused, "Wrong"); ++attempt)
  {
    SScreenshot const shot = Shot(b, attempt == 0 ? "refused.xwd" : "refused-again.xwd");
    refused = ocr::ReadWords(shot, {312, 284, 712, 424});
  }
  EXPECT_TRUE(ocr::FindPhrase(refused, "Wrong")) << ocr::Text(refused);
  EXPECT_TRUE(ocr::FindPhrase(refused, "password")) << ocr::Text(refused);
  EXPECT_TRUE(ocr::RawKeys(refused).empty()) << ocr::Text(refused);
  EXPECT_EQ(Where(b.Output(), "frontend: page 3"), std::string::npos) << "the wrong password joined";

  Retype(b, secret, "pw");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(ClickOn(b, join, "frontend: page 3", 120)) << b.Output();
  ASSERT_TRUE(a.WaitFor("setup: player bob ", 120)) << a.Output();

  // Both machines held on the setup page past the idle limit twice over: both still logged in,
  // the game still open.
  std::this_thread::sleep_for(std::chrono::seconds(40));
  EXPECT_EQ(lobby.Query("SELECT username FROM lobby_users WHERE idletime <> 0 ORDER BY 1"), "alice\nbob\n")
      << lobby.Output();
  EXPECT_EQ(lobby.Query("SELECT name FROM grandstrategy_games WHERE status = 'created'"), "alice's Game\n");

  // alice leaves her setup page: back in the lobby, her game withdrawn.
  ASSERT_TRUE(ClickOn(a, WaitCentre(a, "back_button", 60, "setup: widget "), "frontend: page 5", 60)) << a.Output();
  std::string games;
  for (int i = 0; i < 100 && !(games = lobby.Query("SELECT name FROM grandstrategy_games WHERE status = 'created'")).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(games, "") << lobby.Output();

  // bob's page lost its host; his Back returns to the lobby, whose list no longer holds the game.
  ASSERT_TRUE(ClickOn(b, WaitCentre(b, "back_button", 60, "setup: widget "), "frontend: page 5", 60)) << b.Output();
  SPoint const refresh = WaitCentre(b, "GameRefreshButton");
  ASSERT_GE(refresh.x, 0) << b.Output();
  XOn(b, "xdotool mousemove --window $id " + At(refresh) + " && sleep 0.3 && xdotool click 1");
  std::this_thread::sleep_for(std::chrono::seconds(2));
  SScreenshot const empty = Shot(b, "empty.xwd");
  std::vector<ocr::SWord> const left = ocr::ReadWords(empty, {x, y, x + w, y + h});
  EXPECT_FALSE(ocr::FindPhrase(left, "alice's Game")) << ocr::Text(left);

  std::string const written = a.Output() + b.Output() + ReadAll(a.root / "stderr.txt") + ReadAll(b.root / "stderr.txt") +
                              lobby.Output();
  for (char const* secretText : {"alicepw", "bobpw"})
    EXPECT_EQ(written.find(secretText), std::string::npos) << secretText;
}
} // namespace
