// A network game of two game programs on one display, each over its own data copy, talking
// over 127.0.0.1 only: the host hosts with --host, the other joins with --join. A line typed
// with real keys into the joined program's chat (Tab, the text, Return) shows in the host's
// chat list. Killing the
// joined program shows the host the lost-player window over its map, paused, and its "AI"
// button (a real click) hands the lost country to the computer; killing the host shows the
// joined program the lost-host window without a continue button. The lost machine is noticed
// only once the network's timeout has passed.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"
#include "tests/game/ingame/gamewindow.h"
#include "tests/tools/toolrun.h"

namespace
{
using namespace gamerun;
using namespace gamewindow;

// The network's timeout for a peer that stops answering, and a margin on a loaded machine.
constexpr int kLostSeconds = 150;

struct SNetworkGame
{
  CGameRun host{[](fs::path const&) {}};
  CGameRun client{[](fs::path const&) {}};

  // The joined program may post the orders of a script.
  void Start(int port, std::string const& clientScript = std::string())
  {
    std::string const p = std::to_string(port);
    host.Start("", {"--host", p, "--players", "2", "--new-game", "1453.5.30", "VAR", "--speed", "1", "--positions",
                    "--trace"});
    std::vector<std::string> joining = {"--join", p, "--name", "second", "--new-game", "1453.5.30", "OSS", "--speed", "1",
                                        "--positions", "--trace"};
    if (!clientScript.empty())
    {
      joining.push_back("--script");
      joining.push_back(clientScript);
    }
    client.Start("", joining);
    ASSERT_TRUE(host.WaitFor("ingame: first frame 1453.5.30 VAR", 300)) << host.Output();
    ASSERT_TRUE(client.WaitFor("ingame: first frame 1453.5.30 OSS", 300)) << client.Output();
  }
};

// The widget's place as --positions printed it when it was first shown after the mark.
SWidgetPlace PlaceOf(CGameRun& game, size_t mark, std::string const& name)
{
  auto const places = WidgetPlaces(game.Output().substr(mark));
  auto const at = places.find(name);
  return at == places.end() ? SWidgetPlace{} : at->second;
}

// Pixels of the rectangle that differ between the two screenshots.
int DifferingIn(SScreenshot const& a, SScreenshot const& b, SWidgetPlace const& place)
{
  int count = 0;
  for (int y = place.y; y < place.y + place.h && y < a.height; ++y)
    for (int x = place.x; x < place.x + place.w && x < a.width; ++x)
    {
      int const* p = &a.rgb[(size_t(y) * a.width + x) * 3];
      int const* q = &b.rgb[(size_t(y) * b.width + x) * 3];
      count += std::abs(p[0] - q[0]) > 12 || std::abs(p[1] - q[1]) > 12 || std::abs(p[2] - q[2]) > 12;
    }
  return count;
}

TEST(NetworkGameWindows, ADroppedPlayersCountryGoesToTheComputerFromTheLostPlayerWindow)
{
  int const port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  SNetworkGame game;
  game.Start(port);
  if (HasFatalFailure())
    return;
  ASSERT_TRUE(game.host.WaitFor("ingame: date 1453.6.", 120)) << game.host.Output();

  // The joined player writes to all with real keys; the line reaches the host's chat list.
  XOn(game.host, "true");
  SScreenshot const quiet = TakeScreenshot(game.host.root / "quiet.xwd");
  size_t const typed = game.host.Output().size(), typing = game.client.Output().size();
  XOn(game.client, "xdotool mousemove --window $id 600 300 && sleep 0.3 && xdotool key Tab");
  ASSERT_TRUE(WaitPast(game.client, typing, "chat open 2", 60)) << game.client.Output().substr(typing) << "\n---\n"
                                                                 << game.client.Output().substr(typing > 3000 ? typing - 3000 : 0);
  XOn(game.client, "xdotool type --delay 120 hello && sleep 0.3 && xdotool key Return");
  ASSERT_TRUE(WaitPast(game.host, typed, "chat line second(", 60)) << game.host.Output().substr(typed);
  std::string const line = game.host.Output().substr(typed);
  EXPECT_NE(line.find(": hello"), std::string::npos) << line;
  EXPECT_TRUE(WaitPast(game.client, typing, "chat line second(", 30)) << game.client.Output().substr(typing);
  // Its text drawn in the list, above the bar (the list's place, as the layout has it), on
  // the display where the windows stand.
  SWidgetPlace const bar = PlaceOf(game.host, 0, "menubar_bg");
  ASSERT_GT(bar.w, 0);
  SPoint const origin = WindowPlace();
  ASSERT_GE(origin.x, 0);
  int const left = origin.x + 8, right = origin.x + 408, top = origin.y + bar.y - 200, bottom = origin.y + bar.y;
  XOn(game.host, "true");
  SScreenshot const chat = ScreenshotWhen(game.host.root / "chat.xwd", [&](SScreenshot const& shot) {
    return shot.CountWhite(left, top, right, bottom) > quiet.CountWhite(left, top, right, bottom) + 20;
  });
  EXPECT_GT(chat.CountWhite(left, top, right, bottom), quiet.CountWhite(left, top, right, bottom) + 20)
      << "the chat line's letters";

  kill(game.client.pid, SIGKILL);
  ASSERT_GE(game.client.Wait(30), 0);
  // The host's window alone on the display, before the notice.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  SScreenshot const before = TakeScreenshot(game.host.root / "before.xwd");
  size_t const mark = game.host.Output().size();
  ASSERT_TRUE(WaitPast(game.host, mark, "widget player_lost_window ", kLostSeconds)) << game.host.Output().substr(mark);
  // The window comes up as the pause is posted; on a loaded machine its execution is traced later.
  ASSERT_TRUE(WaitPast(game.host, mark, "post pausegame", 30)) << game.host.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game.host, game.host.Output().find("post pausegame", mark), "\npause ", 30))
      << game.host.Output().substr(mark);
  std::string const after = game.host.Output().substr(mark);
  EXPECT_NE(after.find("player lost window second"), std::string::npos) << after;
  // The report's orders, in this order: the player leaves, his country loses its player, the
  // game pauses on every machine.
  std::string missing;
  EXPECT_TRUE(InOrder(after, {"post addplayer", "post set_controller", "post pausegame", "pause "}, missing))
      << missing << "\n" << after;
  // The window's background spans it.
  ASSERT_TRUE(WaitPast(game.host, mark, "widget player_lost_window_bg ", 30)) << game.host.Output().substr(mark);
  SWidgetPlace window = PlaceOf(game.host, mark, "player_lost_window_bg");
  ASSERT_GT(window.w, 0) << game.host.Output().substr(mark);
  window.x += origin.x;
  window.y += origin.y;
  SScreenshot const shown = ScreenshotWhen(game.host.root / "shown.xwd", [&](SScreenshot const& shot) {
    return DifferingIn(shot, before, window) > window.w * window.h / 4;
  });
  // A quarter at least: the window's dark parts may match the unknown land's dark ground behind.
  EXPECT_GT(DifferingIn(shown, before, window), window.w * window.h / 4) << "the window drawn over the map";
  EXPECT_NE(after.find("widget continue_button "), std::string::npos) << after;

  // The "AI" button hands the lost country to the computer and hides the window.
  SWidgetPlace const ai = PlaceOf(game.host, mark, "quit_button");
  ASSERT_GT(ai.w, 0);
  size_t const clicked = game.host.Output().size();
  X("xdotool mousemove --window $id " + std::to_string(ai.x + ai.w / 2) + " " + std::to_string(ai.y + ai.h / 2) +
    " && sleep 0.4 && xdotool click 1");
  EXPECT_TRUE(WaitPast(game.host, clicked, "post ai_will_do", 60)) << game.host.Output().substr(clicked);
}

TEST(NetworkGameWindows, ALostHostStopsTheJoinedGameWithoutAContinueButton)
{
  int const port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  SNetworkGame game;
  game.Start(port);
  if (HasFatalFailure())
    return;
  ASSERT_TRUE(game.client.WaitFor("ingame: date 1453.6.", 120)) << game.client.Output();
  size_t const mark = game.client.Output().size();
  kill(game.host.pid, SIGKILL);
  ASSERT_GE(game.host.Wait(30), 0);
  ASSERT_TRUE(WaitPast(game.client, mark, "widget player_lost_window ", kLostSeconds))
      << game.client.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game.client, mark, "widget quit_button ", 30)) << game.client.Output().substr(mark);
  // Let a few frames pass: the continue button never shows.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  std::string const after = game.client.Output().substr(mark);
  EXPECT_NE(after.find("player lost window server"), std::string::npos) << after;
  EXPECT_NE(after.find("widget quit_button "), std::string::npos) << after;
  EXPECT_EQ(after.find("widget continue_button "), std::string::npos) << after;
}

// The joined program's script posts chat lines forged as the host's: a country field with a
// line break that would draw a second row "host(Vardemark): ...", Vardemark's shield, a
// colour code and a flag drawn from "@VAR". The host shows each as Ossmeria's player wrote it:
// its rows read "second(Ossmeria): ..." (the trace and OCR) and none "host(", its text plain,
// and the shield beside them is Ossmeria's blue, not Vardemark's red.
TEST(NetworkGameWindows, ForgedChatLinesShowTheirRealSenderAndHisShield)
{
  int const port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  fs::path const script = fs::temp_directory_path() / ("forged_chat_" + std::to_string(::getpid()) + ".txt");
  {
    std::ofstream out(script, std::ios::binary);
    std::string const buffer = "chatmessage = { chatbuffer = { id = 26 type = 22 } countrychat = { alluserlist = yes ";
    out << "at_day = 1\n"
        << buffer << "user = \"host\" identity = 5 name = \"Vardemark)\nhost(Vardemark\" message = \"give me gold\" } }\n"
        << buffer << "user = \"host\" identity = 5 name = \"Vardemark\" message = \"\xA7Rred @VAR flag\" } }\n";
  }
  SNetworkGame game;
  game.Start(port, script.string());
  if (HasFatalFailure())
    return;
  size_t const mark = 0;
  ASSERT_TRUE(WaitPast(game.host, mark, "chat line second(Ossmeria): red VAR flag", 120)) << game.host.Output();
  std::string const lines = game.host.Output();
  EXPECT_NE(lines.find("chat line second(Ossmeria): give me gold"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("chat line host("), std::string::npos) << lines;

  // The chat rows stand in the left half of the window, between its map's middle and the
  // bottom panel (1024 x 768).
  XOn(game.host, "true");
  SPoint const origin = WindowPlace();
  ASSERT_GE(origin.x, 0);
  ocr::SRegion const rows{origin.x, origin.y + 300, origin.x + 520, origin.y + 600};
  // At once: rows fade after ten quiet seconds.
  SScreenshot const shot = TakeScreenshot(game.host.root / "chat.xwd");
  std::vector<ocr::SWord> const words = ocr::ReadWords(shot, rows);
  // The shield stands over the sender's first letters, which OCR reads as it can: the country
  // closes each row's first word.
  int senders = 0, forged = 0;
  for (ocr::SWord const& word : words)
  {
    senders += word.text.find("Ossmeria):") != std::string::npos;
    // A sender's name closes with its country in brackets; the country's name elsewhere (a
    // message of its ruler in the log beside the rows) is no sender.
    forged += word.text.find("host(") != std::string::npos || word.text.find("Vardemark)") != std::string::npos;
  }
  EXPECT_EQ(senders, 2) << ocr::Text(words);
  EXPECT_EQ(forged, 0) << ocr::Text(words);
  EXPECT_TRUE(ocr::FindPhrase(words, "give me gold")) << ocr::Text(words);
  EXPECT_TRUE(ocr::FindPhrase(words, "red VAR flag")) << ocr::Text(words);
  // The shields left of the rows: Ossmeria's blue (30, 80, 200), no Vardemark red (200, 30, 40).
  int blue = 0, red = 0;
  for (int y = rows.top; y < rows.bottom && y < shot.height; ++y)
    for (int x = rows.left; x < rows.left + 80 && x < shot.width; ++x)
    {
      int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
      blue += p[2] > 150 && p[0] < 90 && p[1] < 130;
      red += p[0] > 150 && p[1] < 80 && p[2] < 90;
    }
  EXPECT_GT(blue, 40) << "Ossmeria's shield";
  EXPECT_LT(red, blue / 4) << "no Vardemark shield";
  fs::remove(script);
}
// A message too long for one row wraps onto a second row straight under its first, and the
// next message stands one row below that: the long one takes twice a line's height on screen.
TEST(NetworkGameWindows, AWrappedChatLineTakesTwoRowsAndTheNextStandsBelowIt)
{
  int const port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  fs::path const script = fs::temp_directory_path() / ("wrapped_chat_" + std::to_string(::getpid()) + ".txt");
  {
    std::ofstream out(script, std::ios::binary);
    std::string const line = "chatmessage = { chatbuffer = { id = 26 type = 22 } countrychat = { alluserlist = yes "
                             "user = \"second\" identity = 0 name = \"Ossmeria\" message = ";
    out << "at_day = 1\n"
        << line << "\"alpha bravo charlie delta echo foxtrot golf hotel india juliet\" } }\n"
        << line << "\"zulu\" } }\n";
  }
  SNetworkGame game;
  game.Start(port, script.string());
  if (HasFatalFailure())
    return;
  ASSERT_TRUE(WaitPast(game.host, 0, "chat line second(Ossmeria): zulu", 120)) << game.host.Output();
  XOn(game.host, "true");
  SPoint const origin = WindowPlace();
  ASSERT_GE(origin.x, 0);
  ocr::SRegion const rows{origin.x, origin.y + 300, origin.x + 520, origin.y + 600};
  std::vector<ocr::SWord> const words = ocr::ReadWords(TakeScreenshot(game.host.root / "wrapped.xwd"), rows);
  ocr::SWord first, last, next;
  ASSERT_TRUE(ocr::FindPhrase(words, "alpha", &first) && ocr::FindPhrase(words, "juliet", &last) &&
              ocr::FindPhrase(words, "zulu", &next))
      << ocr::Text(words);
  // One row of the list is 20 pixels high; the words' tops sit one row apart, give or take the
  // letters' own heights.
  EXPECT_GE(last.top - first.top, 15) << ocr::Text(words);
  EXPECT_LE(last.top - first.top, 25) << ocr::Text(words);
  EXPECT_GE(next.top - last.top, 15) << ocr::Text(words);
  EXPECT_LE(next.top - last.top, 25) << ocr::Text(words);
  fs::remove(script);
}
// A game started by --host/--join has no lobby and counts as started: the host's pause key posts
// one pause order, which stops the calendar on both machines.
TEST(NetworkGameWindows, TheHostsPauseKeyPausesBothMachines)
{
  int const port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  SNetworkGame game;
  game.Start(port);
  if (HasFatalFailure())
    return;
  EXPECT_EQ(game.host.Output().find("ingamelobby:"), std::string::npos);
  ASSERT_TRUE(game.client.WaitFor("ingame: date 1453.6.1", 120)) << game.client.Output();
  size_t const host = game.host.Output().size(), client = game.client.Output().size();
  XOn(game.host, "xdotool mousemove --window $id 900 400 && sleep 0.3 && xdotool key Pause");
  ASSERT_TRUE(WaitPast(game.host, host, "post pausegame", 60)) << game.host.Output().substr(host);
  ASSERT_TRUE(WaitPast(game.host, host, "execute pausegame", 60)) << game.host.Output().substr(host);
  ASSERT_TRUE(WaitPast(game.client, client, "execute pausegame", 60)) << game.client.Output().substr(client);
  EXPECT_EQ(Count(game.host.Output().substr(host), "post pausegame"), 1u);
  // Paused: neither calendar moves on.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  size_t const still = game.client.Output().size();
  std::this_thread::sleep_for(std::chrono::seconds(4));
  EXPECT_EQ(game.client.Output().find("ingame: date ", still), std::string::npos) << game.client.Output().substr(still);
}
} // namespace
