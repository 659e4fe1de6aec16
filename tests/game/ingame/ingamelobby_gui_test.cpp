// Two game programs set up a network game through their menus on loopback, A ("Alice") hosting
// and B ("Bob") joining by address; A launches it from the setup page. Both games open paused
// under the in-game lobby, where B's machine reaches A's again; the players chat; A either
// starts the game for both or kicks B. What the players read is read from the screen.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/app/ocr.h"
#include "tests/game/frontend/lobbywindow.h"
#include "tests/game/frontend/menuwindow.h"

namespace
{
using namespace gamerun;
using namespace gamewindow;
using namespace menuwindow;

// The lobby window on the 1024 x 768 game window: centred, 500 x 420.
constexpr int kLeft = 262, kTop = 174;
ocr::SRegion const kTitle{kLeft, kTop, kLeft + 500, kTop + 30};
ocr::SRegion const kRows{kLeft + 10, kTop + 34, kLeft + 390, kTop + 164};
ocr::SRegion const kChat{kLeft + 10, kTop + 172, kLeft + 490, kTop + 334};
ocr::SRegion const kButtons{kLeft, kTop + 376, kLeft + 500, kTop + 410};

SScreenshot Shot(CGameRun& game, char const* name) { return lobbywindow::Shot(game, name); }

// The shield place of the name's last "ingamelobby: row" line and its state word.
bool RowOf(CGameRun& game, std::string const& name, SPoint& at, std::string& state)
{
  std::vector<std::string> const lines = LinesAfter(game.Output(), "ingamelobby: row " + name + " ");
  if (lines.empty())
    return false;
  char word[16] = {};
  return std::sscanf(lines.back().c_str(), "%d %d %15s", &at.x, &at.y, word) == 3 && (state = word, true);
}

// The words of a row's name, read beside its shield (the flag's pattern is no text).
std::vector<ocr::SWord> RowName(CGameRun& game, SScreenshot const& shot, std::string const& name)
{
  SPoint at;
  std::string state;
  if (!RowOf(game, name, at, state))
    return {};
  return ocr::ReadWords(shot, {at.x + 28, at.y, at.x + 260, at.y + 26});
}

int Differing(SScreenshot const& a, SScreenshot const& b, SPoint at, int size)
{
  int count = 0;
  for (int y = at.y; y < at.y + size && y < a.height && y < b.height; ++y)
    for (int x = at.x; x < at.x + size && x < a.width && x < b.width; ++x)
    {
      int const* p = &a.rgb[(size_t(y) * a.width + x) * 3];
      int const* q = &b.rgb[(size_t(y) * b.width + x) * 3];
      count += std::abs(p[0] - q[0]) > 12 || std::abs(p[1] - q[1]) > 12 || std::abs(p[2] - q[2]) > 12;
    }
  return count;
}

// The sample font's "g" reads as "a" or "q" now and then: a phrase with one is looked for up to
// its first "g".
bool Reads(std::vector<ocr::SWord> const& words, std::string const& text)
{
  return ocr::Text(words).find(text) != std::string::npos;
}

void ExpectNoRawKeys(SScreenshot const& shot, char const* what)
{
  std::vector<ocr::SWord> const words = ocr::ReadWords(shot, {kLeft, kTop, kLeft + 500, kTop + 420});
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << what << ": " << ocr::Text(words);
}

class InGameLobby : public ::testing::Test
{
protected:
  // Both programs through their menus to the launched game: A hosts, B joins, A plays VAR,
  // B OSS, A presses play.
  void Launch()
  {
    StartOnLoopback(a, {});
    StartOnLoopback(b, {});
    OpenMultiplayer(a, "Alice");
    if (HasFatalFailure())
      return;
    OpenMultiplayer(b, "Bob");
    if (HasFatalFailure())
      return;
    HostTest(a, "Alice");
    if (HasFatalFailure())
      return;
    JoinByAddress(b, "127.0.0.1", "frontend: page 3");
    if (HasFatalFailure())
      return;
    ASSERT_TRUE(a.WaitFor("setup: player Bob ", 120)) << a.Output();
    ASSERT_TRUE(ClickOn(a, WaitCentre(a, "setup: widget ", "bookmark_BM_TWO_CROWNS"), "setup: date 1500.1.1"))
        << a.Output();
    ASSERT_TRUE(b.WaitFor("setup: date 1500.1.1", 60)) << b.Output();
    ASSERT_TRUE(ClickOn(a, WaitCentre(a, "setup: widget ", "shield_VAR"), "execute set_controller")) << a.Output();
    ASSERT_TRUE(ClickOn(b, WaitCentre(b, "setup: widget ", "shield_OSS"), "post set_controller")) << b.Output();
    ASSERT_TRUE(ClickOn(a, WaitCentre(a, "setup: widget ", "play_button"), "frontend: launched ", 120)) << a.Output();
    ASSERT_TRUE(a.WaitFor("ingame: first frame 1500.1.1 VAR", 180)) << a.Output();
    ASSERT_TRUE(b.WaitFor("ingame: first frame 1500.1.1 OSS", 180)) << b.Output() << "\n--- the host:\n" << a.Output();
  }

  // B's machine arrived on both: B connected, A's awaited list empty.
  void Meet()
  {
    ASSERT_TRUE(b.WaitFor("ingamelobby: status CONNECTED", 60)) << b.Output();
    ASSERT_TRUE(a.WaitFor("ingamelobby: status ALL_PLAYERS_HERE", 60)) << a.Output();
    ASSERT_TRUE(b.WaitFor("ingamelobby: status ALL_PLAYERS_HERE", 60)) << b.Output();
  }

  CGameRun a{[](fs::path const&) {}};
  CGameRun b{[](fs::path const&) {}};
};

TEST_F(InGameLobby, BothMachinesMeetChatAndStartTogether)
{
  Launch();
  if (HasFatalFailure())
    return;
  // A's lobby while B is awaited: its title, its status, both rows, the start button; B's
  // shield dim.
  SPoint bob;
  std::string state;
  ASSERT_TRUE(a.WaitFor("ingamelobby: row Bob ", 60)) << a.Output();
  ASSERT_TRUE(RowOf(a, "Bob", bob, state)) << a.Output();
  SScreenshot const waiting = Shot(a, "waiting.xwd");
  bool const shotWhileAwaited = a.Output().find("ingamelobby: status ALL_PLAYERS_HERE") == std::string::npos;
  EXPECT_TRUE(ocr::FindPhrase(ocr::ReadWords(waiting, kTitle), "The players meet again"));
  for (char const* player : {"Alice", "Bob"})
  {
    std::vector<ocr::SWord> const row = RowName(a, waiting, player);
    EXPECT_TRUE(ocr::FindPhrase(row, player)) << ocr::Text(row);
  }
  EXPECT_TRUE(Reads(ocr::ReadWords(waiting, kChat), "Waitin")) << ocr::Text(ocr::ReadWords(waiting, kChat));
  EXPECT_TRUE(ocr::FindPhrase(ocr::ReadWords(waiting, kButtons), "Start"));
  ExpectNoRawKeys(waiting, "A waiting");

  Meet();
  if (HasFatalFailure())
    return;
  // Both machines' rows of B light up; B reads its connection and has no start button.
  for (CGameRun* game : {&a, &b})
  {
    ASSERT_TRUE(game->WaitFor("ingamelobby: row Bob ", 30));
    for (int i = 0; i < 100 && RowOf(*game, "Bob", bob, state) && state != "here"; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(state, "here") << game->Output();
  }
  SScreenshot const met = Shot(a, "met.xwd");
  EXPECT_TRUE(ocr::FindPhrase(ocr::ReadWords(met, kChat), "All players are here")) << ocr::Text(ocr::ReadWords(met, kChat));
  if (shotWhileAwaited)
  {
    ASSERT_TRUE(RowOf(a, "Bob", bob, state));
    SPoint const shield{bob.x, bob.y};
    EXPECT_GT(Differing(waiting, met, shield, 24), 30) << "B's shield on A, dim then lit";
  }
  SScreenshot const joined = Shot(b, "joined.xwd");
  std::vector<ocr::SWord> const chatOfB = ocr::ReadWords(joined, kChat);
  EXPECT_TRUE(Reads(chatOfB, "Connecti")) << ocr::Text(chatOfB);
  EXPECT_TRUE(Reads(chatOfB, "for the host")) << ocr::Text(chatOfB);
  EXPECT_TRUE(ocr::FindPhrase(chatOfB, "Connected.")) << ocr::Text(chatOfB);
  for (char const* player : {"Alice", "Bob"})
  {
    std::vector<ocr::SWord> const row = RowName(b, joined, player);
    EXPECT_TRUE(ocr::FindPhrase(row, player)) << ocr::Text(row);
  }
  EXPECT_FALSE(ocr::FindPhrase(ocr::ReadWords(joined, kButtons), "Start"));
  EXPECT_EQ(b.Output().find("ingamelobby: widget start_button"), std::string::npos);
  EXPECT_EQ(b.Output().find("ingamelobby: widget button_kick"), std::string::npos);
  EXPECT_NE(a.Output().find("ingamelobby: widget button_kick_Bob "), std::string::npos);
  EXPECT_EQ(a.Output().find("ingamelobby: widget button_kick_Alice "), std::string::npos);
  ExpectNoRawKeys(joined, "B joined");

  // B's line, typed with real keys, in A's chat log.
  SPoint const edit = WaitCentre(b, "ingamelobby: widget ", "lobby_chat_edit");
  ASSERT_GE(edit.x, 0) << b.Output();
  Type(b, edit, "hi");
  XOn(b, "xdotool key Return");
  ASSERT_TRUE(a.WaitFor("ingamelobby: chat Bob: hi", 60)) << a.Output();
  std::vector<ocr::SWord> const chatOfA = ocr::ReadWords(Shot(a, "chat.xwd"), kChat);
  EXPECT_TRUE(ocr::FindPhrase(chatOfA, "Bob: hi")) << ocr::Text(chatOfA);

  // A's start: the start runs on both, both lobbies go, and A's pause key runs both calendars.
  size_t const fromA = a.Output().size(), fromB = b.Output().size();
  ASSERT_TRUE(ClickOn(a, WaitCentre(a, "ingamelobby: widget ", "start_button"), "execute startgame")) << a.Output();
  ASSERT_TRUE(WaitPast(b, fromB, "execute startgame", 60)) << b.Output().substr(fromB);
  EXPECT_TRUE(WaitPast(a, fromA, "ingamelobby: hidden", 30));
  EXPECT_TRUE(WaitPast(b, fromB, "ingamelobby: hidden", 30));
  EXPECT_FALSE(ocr::FindPhrase(ocr::ReadWords(Shot(a, "started.xwd"), kTitle), "The players meet again"));
  XOn(a, "xdotool mousemove --window $id 900 400 && sleep 0.3 && xdotool key Pause");
  EXPECT_TRUE(WaitPast(a, fromA, "post pausegame", 60)) << a.Output().substr(fromA);
  EXPECT_TRUE(WaitPast(b, fromB, "execute pausegame", 60)) << b.Output().substr(fromB);
  EXPECT_TRUE(WaitPast(a, fromA, "ingame: date 1500.1.3", 120)) << a.Output().substr(fromA);
  EXPECT_TRUE(WaitPast(b, fromB, "ingame: date 1500.1.3", 120)) << b.Output().substr(fromB);
}

TEST_F(InGameLobby, TheHostKicksAPlayerWhoseCountryGoesToTheComputer)
{
  Launch();
  if (HasFatalFailure())
    return;
  Meet();
  if (HasFatalFailure())
    return;
  size_t const fromA = a.Output().size(), fromB = b.Output().size();
  ASSERT_TRUE(ClickOn(a, WaitCentre(a, "ingamelobby: widget ", "button_kick_Bob"), "post ai_will_do")) << a.Output();
  ASSERT_TRUE(WaitPast(b, fromB, "ingamelobby: status BANNED", 60)) << b.Output().substr(fromB);
  // The line is drawn a frame after its trace: a loaded machine may take a while to draw it.
  std::vector<ocr::SWord> banned;
  for (int read = 0; read < 15 && !Reads(banned, "You are banned from this"); ++read)
  {
    if (read > 0)
      std::this_thread::sleep_for(std::chrono::seconds(1));
    banned = ocr::ReadWords(Shot(b, "banned.xwd"), kChat);
  }
  EXPECT_TRUE(Reads(banned, "You are banned from this")) << ocr::Text(banned);
  ASSERT_TRUE(WaitPast(a, fromA, "ingamelobby: rows 1", 30)) << a.Output().substr(fromA);
  std::vector<ocr::SWord> const rows = ocr::ReadWords(Shot(a, "kicked.xwd"), kRows);
  EXPECT_TRUE(ocr::FindPhrase(rows, "Alice")) << ocr::Text(rows);
  EXPECT_FALSE(ocr::FindPhrase(rows, "Bob")) << ocr::Text(rows);
}
// With the lobby port taken on A's address, A's lobby cannot listen: it says so, its start stays
// disabled, and Back still leaves the game for the chronicle.
TEST_F(InGameLobby, AHostWhoseLobbyCannotListenSaysSoAndStillLetsThePlayerGo)
{
  int const taken = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(taken, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(1633);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << "port 1633 taken";
  Launch();
  if (!HasFatalFailure())
  {
    EXPECT_TRUE(a.WaitFor("ingamelobby: status CONNECTION_FAILED", 60)) << a.Output();
    std::vector<ocr::SWord> const chat = ocr::ReadWords(Shot(a, "failed.xwd"), kChat);
    EXPECT_TRUE(ocr::FindPhrase(chat, "The connection failed.")) << ocr::Text(chat);
    EXPECT_FALSE(Reads(chat, "Waitin")) << ocr::Text(chat);
    size_t const mark = a.Output().size();
    XOn(a, "xdotool mousemove --window $id " + At(WaitCentre(a, "ingamelobby: widget ", "start_button")) +
               " && sleep 0.3 && xdotool click 1");
    EXPECT_FALSE(WaitPast(a, mark, "post startgame", 5)) << a.Output().substr(mark);
    EXPECT_TRUE(ClickOn(a, WaitCentre(a, "ingamelobby: widget ", "back_button"), "backend: shown", 120))
        << a.Output().substr(mark);
  }
  ::close(taken);
}
} // namespace
