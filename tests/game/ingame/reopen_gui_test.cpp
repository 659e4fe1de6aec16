// A saved game loaded in the running game (grandstrategy --load SAVE VAR) shows what its player
// had left unanswered: the window of event 1001 opened on 1453.5.30 and the requests of the
// request script stand on the first screenshot, and a real click (xdotool) on the window's
// second option chooses it; a bank loan saved on the day it fell due shows its repayment dialog
// again, and Extend extends it.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "tests/game/ingame/requestrun.h"

namespace
{
using namespace requestrun;

// The headless game's run that writes the save the test loads.
void WriteSave(fs::path const& save, std::string const& arguments)
{
  std::string const output = HeadlessOutput(arguments + " --save '" + save.string() + "'");
  ASSERT_NE(output.find("saved "), std::string::npos) << output;
}

TEST(Reopen, AnOpenEventWindowAndTheRequestIconsComeBackWithTheSavedGame)
{
  CGameRun game([](fs::path const&) {});
  fs::path const loaded = game.data / "save games" / "reopen.qrv";
  ASSERT_NO_FATAL_FAILURE(WriteSave(loaded, "--player VAR --start 1453.5.30 --script '" +
                                                (game.data / "scripts" / "requests.txt").string() +
                                                "' --console 'event 1001' --days 5"));
  fs::path const save = game.root / "end.qrv";
  game.Start("", {"--load", "save games/reopen.qrv", "VAR", "--speed", "0", "--positions", "--trace", "--save",
                  save.string(), "--frames", "900"});
  ASSERT_TRUE(game.WaitFor("widget event_option1")) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("request icon 3 TIR")) << game.Output();
  ASSERT_TRUE(game.WaitFor("request icon 9 TIR")) << game.Output();
  std::map<std::string, SPlace> const widgets = WidgetPlaces(game.Output());
  std::map<std::string, SPlace> const icons = Icons(game.Output());
  ASSERT_EQ(widgets.count("EventWindow"), 1u) << game.Output();
  SPlace const window = widgets.at("EventWindow");
  auto const [wx, wy] = GameWindowAt();
  ASSERT_GE(wx, 0);

  // The window's background and each request's picture on one screenshot.
  std::array<int, 3> const background = TexturePixel(game.data / "gfx" / "interface" / "ingame_dialog.tga", 8, 8);
  fs::path const strip = game.data / "gfx" / "interface" / "diplomessage_icons.tga";
  auto iconShows = [&](SScreenshot const& shot, std::string const& key, int kind) {
    SPlace const& at = icons.at(key);
    return Near(shot, wx + at.x + at.w / 2, wy + at.y + 6, TexturePixel(strip, 32 * (kind - 1) + 16, 16));
  };
  auto windowShows = [&](SScreenshot const& shot) { return ShowsIn(shot, wx + window.x + 290, wy + window.y + 110, 20, 20, background); };
  SScreenshot const first = ScreenshotWhen(fs::path(TEST_BINARY_DIR) / "reopen-first.xwd", [&](SScreenshot const& shot) {
    return windowShows(shot) && iconShows(shot, "3 TIR", 3) && iconShows(shot, "9 TIR", 9);
  });
  EXPECT_TRUE(windowShows(first)) << "the event window";
  EXPECT_TRUE(iconShows(first, "3 TIR", 3)) << "the alliance's icon";
  EXPECT_TRUE(iconShows(first, "9 TIR", 9)) << "the call's icon";
  for (char const* key : {"1 OSS", "11 SOL", "7 KEL"})
    EXPECT_EQ(icons.count(key), 1u) << key << "\n" << game.Output();

  // Past the window's first second a click chooses the second option, which every machine runs.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_NO_FATAL_FAILURE(ClickAt(widgets.at("event_option1"), 1));
  ASSERT_TRUE(game.WaitFor("execute select_event_option", 90)) << game.Output();
  SScreenshot const closed = ScreenshotWhen(fs::path(TEST_BINARY_DIR) / "reopen-answered.xwd",
                                            [&](SScreenshot const& shot) { return !windowShows(shot); });
  EXPECT_FALSE(windowShows(closed)) << "the window is gone";
  ASSERT_EQ(game.Wait(600), 0) << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("ingame: save written")) << game.Output();
  std::string const output = game.Output();
  EXPECT_EQ(Count(output, "post select_event_option"), 1) << output;
  EXPECT_EQ(Count(output, "execute select_event_option"), 1) << output;
  EXPECT_EQ(ReadAll(save).find("select_event_option={\n        id=1001\n        country=\"VAR\""), std::string::npos)
      << "answered, the firing is gone";
}

TEST(Reopen, ALoanSavedOnItsDueDayShowsItsRepaymentDialogAgain)
{
  CGameRun game([](fs::path const&) {});
  // The sample save ends the day before Vardemark's bank loan falls due: one day on, the loan is
  // due and unanswered.
  ASSERT_NO_FATAL_FAILURE(WriteSave(game.data / "save games" / "due.qrv",
                                    "--player VAR --load '" + (game.data / "save games" / "loans.qrv").string() +
                                        "' --days 1"));
  game.Start("", {"--load", "save games/due.qrv", "VAR", "--speed", "0", "--positions", "--trace", "--frames", "600"});
  ASSERT_TRUE(game.WaitFor("widget DeclineButton")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<std::string, SPlace> const widgets = WidgetPlaces(game.Output());
  ASSERT_EQ(widgets.count("DefaultDialog"), 1u) << game.Output();
  SPlace const dialog = widgets.at("DefaultDialog");
  auto const [wx, wy] = GameWindowAt();
  ASSERT_GE(wx, 0);
  std::array<int, 3> const background = TexturePixel(game.data / "gfx" / "interface" / "ingame_dialog.tga", 8, 8);
  SScreenshot const shown = ScreenshotWhen(fs::path(TEST_BINARY_DIR) / "reopen-loan.xwd", [&](SScreenshot const& shot) {
    return Near(shot, wx + dialog.x + 315, wy + dialog.y + 70, background);
  });
  EXPECT_TRUE(Near(shown, wx + dialog.x + 315, wy + dialog.y + 70, background)) << "the repayment dialog";
  ASSERT_NO_FATAL_FAILURE(ClickAt(widgets.at("DeclineButton"), 1));
  ASSERT_TRUE(game.WaitFor("execute extend_loan", 90)) << game.Output();
  ASSERT_EQ(game.Wait(600), 0) << ReadAll(game.root / "stderr.txt");
  EXPECT_EQ(Count(game.Output(), "post extend_loan"), 1) << game.Output();
}
} // namespace
