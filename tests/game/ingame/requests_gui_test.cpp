// Diplomatic requests in the running game (grandstrategy --script data/scripts/requests.txt):
// the requests to the player stand as icons above the message log, each showing its kind's
// picture and the sender's flag at the printed place. A real click (xdotool) on the alliance's
// icon opens its dialog, Agree answers it once and the dialog's pixels go, and the saved game
// holds the alliance; a right click on the marriage's icon declines it without a dialog; Tirenza's
// call to arms is accepted in its dialog, and the saved game has Vardemark attacking in its war.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>

#include "tests/game/ingame/requestrun.h"

namespace
{
using namespace requestrun;

TEST(Requests, IconsOpenTheirDialogsAndTheAnswersReachTheSenders)
{
  // Without the Border War in Tirenza's memory its opinion of Vardemark stays above zero, so the
  // alliance it offers outlasts its first day.
  CGameRun game([](fs::path const& data) { fs::remove(data / "history" / "wars" / "border war.txt"); });
  fs::path const save = game.root / "end.qrv";
  game.Start("", {"--new-game", "1453.5.30", "VAR", "--script", (game.data / "scripts" / "requests.txt").string(),
                  "--speed", "0", "--positions", "--trace", "--save", save.string(), "--frames", "1500"});
  ASSERT_TRUE(game.WaitFor("request icon 7 KEL")) << game.Output() << ReadAll(game.root / "stderr.txt");
  // The call to arms and the alliance come a day later.
  ASSERT_TRUE(game.WaitFor("request icon 3 TIR")) << game.Output();
  ASSERT_TRUE(game.WaitFor("request icon 9 TIR")) << game.Output();
  std::map<std::string, SPlace> icons = Icons(game.Output());
  auto const [wx, wy] = GameWindowAt();
  ASSERT_GE(wx, 0);

  // Each icon: its kind's frame of the strip and its sender's flag below it.
  fs::path const strip = game.data / "gfx" / "interface" / "diplomessage_icons.tga";
  struct SIcon
  {
    int kind;
    char const* tag;
  } const expected[] = {{3, "TIR"}, {1, "OSS"}, {11, "SOL"}, {7, "KEL"}, {9, "TIR"}};
  SScreenshot const row = ScreenshotWhen(fs::path(TEST_BINARY_DIR) / "requests-icons.xwd", [&](SScreenshot const& shot) {
    SPlace const& last = icons["3 TIR"];
    return Near(shot, wx + last.x + last.w / 2, wy + last.y + 6, TexturePixel(strip, 32 * 2 + 16, 16));
  });
  // The computer countries may offer the player something of their own first (a royal marriage
  // from Ossmeria, say), so the scripted icons need not stand in the script's order: each stands
  // alone in a slot of the row.
  std::set<int> slots;
  for (SIcon const& icon : expected)
  {
    std::string const key = std::to_string(icon.kind) + " " + icon.tag;
    ASSERT_EQ(icons.count(key), 1u) << key << "\n" << game.Output();
    SPlace const& at = icons[key];
    EXPECT_TRUE(slots.insert(at.x).second) << key << ": one icon a slot";
    EXPECT_EQ((at.x - icons["7 KEL"].x) % 40, 0) << key << ": on the row's step";
    EXPECT_TRUE(Near(row, wx + at.x + at.w / 2, wy + at.y + 6, TexturePixel(strip, 32 * (icon.kind - 1) + 16, 16))) << key;
    EXPECT_TRUE(ShowsIn(row, wx + at.x, wy + at.y + 20, at.w + 4, 22, FlagColour(game.data, icon.tag))) << key;
  }

  // The alliance: a click shows its dialog, Agree answers it once and it goes.
  ASSERT_NO_FATAL_FAILURE(ClickAt(Icons(game.Output())["3 TIR"], 1));
  ASSERT_TRUE(game.WaitFor("widget AgreeButton")) << game.Output();
  std::map<std::string, SPlace> widgets = WidgetPlaces(game.Output());
  ASSERT_EQ(widgets.count("DefaultDialog"), 1u) << game.Output();
  SPlace const dialog = widgets["DefaultDialog"];
  std::array<int, 3> const background = TexturePixel(game.data / "gfx" / "interface" / "ingame_dialog.tga", 8, 8);
  SScreenshot const opened = ScreenshotWhen(fs::path(TEST_BINARY_DIR) / "requests-dialog.xwd", [&](SScreenshot const& shot) {
    return Near(shot, wx + dialog.x + 315, wy + dialog.y + 70, background);
  });
  ASSERT_TRUE(Near(opened, wx + dialog.x + 315, wy + dialog.y + 70, background));
  ASSERT_NO_FATAL_FAILURE(ClickAt(widgets["AgreeButton"], 1));
  ASSERT_TRUE(game.WaitFor("execute diplomaticactioncommand allianceaction type 2 TIR VAR", 90)) << game.Output();
  SScreenshot const closed = ScreenshotWhen(fs::path(TEST_BINARY_DIR) / "requests-answered.xwd", [&](SScreenshot const& shot) {
    return !Near(shot, wx + dialog.x + 315, wy + dialog.y + 70, background);
  });
  EXPECT_FALSE(Near(closed, wx + dialog.x + 315, wy + dialog.y + 70, background)) << "the dialog is gone";

  // The marriage: a right click declines it, and no dialog shows.
  ASSERT_NO_FATAL_FAILURE(ClickAt(Icons(game.Output())["1 OSS"], 3));
  ASSERT_TRUE(game.WaitFor("execute diplomaticactioncommand royal_marriage type 1 OSS VAR", 90)) << game.Output();

  // The call to arms: its dialog shows where the alliance's stood, Agree joins Tirenza's war.
  size_t const beforeCall = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(Icons(game.Output())["9 TIR"], 1));
  ASSERT_TRUE(game.WaitPast(beforeCall, "widget AgreeButton")) << game.Output();
  SScreenshot const called = ScreenshotWhen(fs::path(TEST_BINARY_DIR) / "requests-call.xwd", [&](SScreenshot const& shot) {
    return Near(shot, wx + dialog.x + 315, wy + dialog.y + 70, background);
  });
  ASSERT_TRUE(Near(called, wx + dialog.x + 315, wy + dialog.y + 70, background)) << "the call's dialog shows";
  ASSERT_NO_FATAL_FAILURE(ClickAt(widgets["AgreeButton"], 1));
  ASSERT_TRUE(game.WaitFor("execute diplomaticactioncommand callaction type 2 TIR VAR", 90)) << game.Output();

  ASSERT_EQ(game.Wait(600), 0) << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("ingame: save written")) << game.Output();
  std::string const output = game.Output();
  // The player's answers only: the computer countries answer each other's proposals too.
  EXPECT_EQ(Count(output, "post diplomaticactioncommand allianceaction type 2 TIR VAR"), 1) << output;
  EXPECT_EQ(Count(output, "post diplomaticactioncommand allianceaction type 1 TIR VAR"), 0) << "no decline after the answer";
  EXPECT_EQ(Count(output, "post diplomaticactioncommand royal_marriage type 1 OSS VAR"), 1) << output;
  EXPECT_EQ(Count(output, "widget AgreeButton"), 2) << "the marriage's dialog never showed";
  EXPECT_EQ(Count(output, "post diplomaticactioncommand callaction type 2 TIR VAR"), 1) << output;

  std::string const report = HeadlessOutput("--load '" + save.string() + "' --days 0 --report");
  std::string allies;
  for (std::string const& line : LinesAfter(report, "country VAR "))
    if (size_t const at = line.find(" allies "); at != std::string::npos)
      allies = line.substr(at + 8, line.find(" cores ") - at - 8);
  EXPECT_NE(allies.find("TIR"), std::string::npos) << report;
  EXPECT_NE(ReadAll(save).find("attacker=\"VAR\""), std::string::npos) << "Vardemark fights on Tirenza's side";
}
} // namespace
