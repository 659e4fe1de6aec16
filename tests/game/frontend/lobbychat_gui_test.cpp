// The game's program logs in to a real lobbyhost on 127.0.0.1 at the lobby port through its
// multiplayer menu, every input a real X event at the places it printed: the login window's
// texts, a wrong password's text, the password drawn as stars, the channels and users after
// the login, a chat line coming back, and Back logging out. What the player reads is read from
// screenshots; no password is written anywhere.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/app/ocr.h"
#include "tests/game/frontend/lobbywindow.h"

namespace
{
using namespace lobbywindow;

std::string IdleTime(SLobby const& lobby)
{
  return lobby.Query("SELECT idletime FROM lobby_users WHERE username = 'alice'");
}
} // namespace

TEST(LobbyWindow, APlayerLogsInSeesTheChannelsChatsAndLeaves)
{
  SLobby lobby(SAccounts{{"alice", "alicepw"}});
  ASSERT_TRUE(lobby.ok) << ReadAll(lobby.folder / "host-output.txt") << ReadAll(lobby.folder / "admin.txt");
  CGameRun game{LocalLobby};
  game.Start("", {"--trace"});
  ASSERT_TRUE(game.WaitFor("frontend: first frame", 300)) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(ClickOn(game, {kMultiplayerX, kMultiplayerY}, "frontend: page 4")) << game.Output();
  ASSERT_TRUE(ClickOn(game, WaitCentre(game, "metaserver"), "frontend: page 5")) << game.Output();

  // The login window's texts.
  SPoint const name = WaitCentre(game, "LoginNameEditbox"), password = WaitCentre(game, "LoginPassEditbox");
  ASSERT_GE(password.x, 0) << game.Output();
  SScreenshot const login = Shot(game, "login.xwd");
  std::vector<ocr::SWord> const words = ocr::ReadWords(login, {312, 184, 712, 484});
  for (char const* caption : {"Online lobby", "Name", "Password", "Log in", "Back"})
    EXPECT_TRUE(ocr::FindPhrase(words, caption)) << caption << " in: " << ocr::Text(words);
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);

  // A wrong password: its text; the box draws stars, none of the letters typed.
  Type(game, name, "alice");
  Type(game, password, "wrongpw");
  ASSERT_TRUE(ClickOn(game, WaitCentre(game, "LoginButton"), "lobby: login 2")) << game.Output();
  SScreenshot const wrong = Shot(game, "wrong.xwd");
  std::vector<ocr::SWord> const told = ocr::ReadWords(wrong, {312, 184, 712, 484});
  EXPECT_TRUE(ocr::FindPhrase(told, "Wrong password.")) << ocr::Text(told);
  std::vector<ocr::SWord> const box = ocr::ReadWords(wrong, {password.x - 125, password.y - 14, password.x + 125, password.y + 14});
  EXPECT_EQ(ocr::Text(box).find("wrong"), std::string::npos) << ocr::Text(box);

  // The right one: the channels, the user, the own join's notice.
  Type(game, password, "alicepw");
  ASSERT_TRUE(ClickOn(game, WaitCentre(game, "LoginButton"), "lobby: login 1")) << game.Output();
  ASSERT_TRUE(game.WaitFor("lobby: widget channel1_Trade", 30)) << game.Output();
  ASSERT_TRUE(game.WaitFor("lobby: widget user0_alice", 30)) << game.Output();
  SScreenshot const main = Shot(game, "main.xwd");
  std::vector<ocr::SWord> const lists = ocr::ReadWords(main, {592, 114, 902, 420});
  for (char const* caption : {"GENERAL", "Trade", "alice", "Refresh", "Join"})
    EXPECT_TRUE(ocr::FindPhrase(lists, caption)) << caption << " in: " << ocr::Text(lists);
  // Below the channels, the game list's own buttons; under the chat, Create game beside Back.
  std::vector<ocr::SWord> const games = ocr::ReadWords(main, {592, 424, 902, 620});
  for (char const* caption : {"Refresh", "Join"})
    EXPECT_TRUE(ocr::FindPhrase(games, caption)) << caption << " in: " << ocr::Text(games);
  std::vector<ocr::SWord> const bottom = ocr::ReadWords(main, {112, 640, 600, 684});
  for (char const* caption : {"Create game", "Back"})
    EXPECT_TRUE(ocr::FindPhrase(bottom, caption)) << caption << " in: " << ocr::Text(bottom);
  EXPECT_TRUE(ocr::RawKeys(games).empty() && ocr::RawKeys(bottom).empty()) << ocr::Text(games) << ocr::Text(bottom);
  std::vector<ocr::SWord> const chat = ocr::ReadWords(main, {122, 114, 582, 634});
  EXPECT_TRUE(ocr::FindPhrase(chat, "You joined GENERAL.")) << ocr::Text(chat);
  EXPECT_TRUE(ocr::FindPhrase(chat, "Send")) << ocr::Text(chat);
  EXPECT_TRUE(ocr::RawKeys(lists).empty() && ocr::RawKeys(chat).empty()) << ocr::Text(lists) << ocr::Text(chat);

  // A line to the channel comes back with the writer's name.
  size_t const beforeHello = game.Output().size();
  Type(game, WaitCentre(game, "ChatWindowEditBox"), "hello");
  XOn(game, "xdotool key Return");
  ASSERT_TRUE(WaitPast(game, beforeHello, "lobby: chat alice: hello", 30)) << game.Output();
  SScreenshot const said = Shot(game, "said.xwd");
  EXPECT_TRUE(ocr::FindPhrase(ocr::ReadWords(said, {122, 114, 582, 634}), "alice: hello"));

  // Logged in, the page keeps the lobby: a keep-alive once more than 10 s passed.
  EXPECT_TRUE(game.WaitFor("post keepalive", 30)) << game.Output();

  // Back logs out at once and returns to the menu.
  ASSERT_TRUE(ClickOn(game, WaitCentre(game, "Backbutton"), "frontend: page 4")) << game.Output();
  std::string idle;
  for (int i = 0; i < 20 && (idle = IdleTime(lobby)) != "0\n"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(idle, "0\n");

  // The offline word logs in with no connection while the host still runs.
  size_t const hostBefore = ReadAll(lobby.folder / "host-output.txt").size();
  size_t const mark = game.Output().size();
  ASSERT_TRUE(ClickOn(game, WaitCentre(game, "metaserver"), "frontend: page 5")) << game.Output();
  Type(game, name, "offline");
  Type(game, password, "offline");
  ASSERT_TRUE(ClickOn(game, WaitCentre(game, "LoginButton"), "lobby: login 4")) << game.Output();
  EXPECT_EQ(game.Output().find("post requestlogin", mark), std::string::npos);
  EXPECT_EQ(ReadAll(lobby.folder / "host-output.txt").size(), hostBefore) << "no new connection";

  std::string const output = game.Output();
  for (char const* line : {"post requestlogin", "execute loginresponce", "post joinchannel", "execute channeluserlist",
                           "execute channellistreply", "post message", "execute distributechat", "post logout"})
    EXPECT_NE(output.find(line), std::string::npos) << line;
  std::string const written = output + ReadAll(game.root / "stderr.txt") + ReadAll(game.data / "settings.txt") +
                              ReadAll(lobby.folder / "host-output.txt");
  for (char const* secret : {"alicepw", "wrongpw"})
    EXPECT_EQ(written.find(secret), std::string::npos) << secret;
}
