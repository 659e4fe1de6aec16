// A bank loan falling due in the running game (grandstrategy --load "save games/loans.qrv" VAR):
// the save ends the day before Vardemark's bank loan falls due, so on the game's second day the
// repayment dialog shows at once with Vardemark's flag on both shields. A real click (xdotool)
// on Extend posts one extension; the saved game holds the loan five years later at three
// percent more, and the headless game loads it.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "tests/game/ingame/requestrun.h"

namespace
{
using namespace requestrun;

// The value of "key=" in the save's block that follows the marker.
std::string Member(std::string const& save, std::string const& marker, std::string const& key)
{
  size_t const block = save.find(marker);
  if (block == std::string::npos)
    return std::string();
  size_t const at = save.find(key + "=", block);
  if (at == std::string::npos)
    return std::string();
  size_t const end = save.find('\n', at);
  return save.substr(at + key.size() + 1, end - at - key.size() - 1);
}

TEST(Loans, ABankLoanFallingDueIsExtendedByAClickInItsDialog)
{
  CGameRun game([](fs::path const&) {});
  std::string const before = ReadAll(game.data / "save games" / "loans.qrv");
  // The loan of the sample save, as its block holds it.
  std::string const marker = "lender=\"---\"";
  ASSERT_EQ(Member(before, marker, "expiry_date"), "\"1458.7.9\"") << "the save's bank loan falls due on 1458.7.9";
  int const interest = std::stoi(Member(before, marker, "interest"));

  fs::path const save = game.root / "end.qrv";
  game.Start("", {"--load", "save games/loans.qrv", "VAR", "--speed", "0", "--positions", "--trace", "--save",
                  save.string(), "--frames", "900"});
  ASSERT_TRUE(game.WaitFor("ingame: date 1458.7.9")) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("widget DeclineButton")) << game.Output();
  std::map<std::string, SPlace> widgets = WidgetPlaces(game.Output());
  auto const [wx, wy] = GameWindowAt();
  ASSERT_GE(wx, 0);

  // The dialog's background, and both shields in Vardemark's flag.
  ASSERT_EQ(widgets.count("DefaultDialog"), 1u) << game.Output();
  SPlace const dialog = widgets["DefaultDialog"], left = widgets["LeftShield"], right = widgets["RightShield"];
  std::array<int, 3> const background = TexturePixel(game.data / "gfx" / "interface" / "ingame_dialog.tga", 8, 8);
  std::array<int, 3> const flag = FlagColour(game.data, "VAR");
  auto shows = [&](SScreenshot const& shot) {
    return Near(shot, wx + dialog.x + 315, wy + dialog.y + 70, background) &&
           ShowsIn(shot, wx + left.x, wy + left.y, left.w, left.h, flag) &&
           ShowsIn(shot, wx + right.x, wy + right.y, right.w, right.h, flag);
  };
  SScreenshot const shown = ScreenshotWhen(fs::path(TEST_BINARY_DIR) / "loans-dialog.xwd", shows);
  EXPECT_TRUE(Near(shown, wx + dialog.x + 315, wy + dialog.y + 70, background)) << "the dialog shows";
  EXPECT_TRUE(ShowsIn(shown, wx + left.x, wy + left.y, left.w, left.h, flag)) << "Vardemark on the left shield";
  EXPECT_TRUE(ShowsIn(shown, wx + right.x, wy + right.y, right.w, right.h, flag)) << "and on the right";

  ASSERT_NO_FATAL_FAILURE(ClickAt(widgets["DeclineButton"], 1));
  ASSERT_TRUE(game.WaitFor("execute extend_loan", 90)) << game.Output();
  SScreenshot const closed = ScreenshotWhen(fs::path(TEST_BINARY_DIR) / "loans-answered.xwd", [&](SScreenshot const& shot) {
    return !Near(shot, wx + dialog.x + 315, wy + dialog.y + 70, background);
  });
  EXPECT_FALSE(Near(closed, wx + dialog.x + 315, wy + dialog.y + 70, background)) << "the dialog is gone";

  ASSERT_EQ(game.Wait(600), 0) << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("ingame: save written")) << game.Output();
  std::string const output = game.Output();
  EXPECT_EQ(Count(output, "post extend_loan"), 1) << output;
  EXPECT_EQ(Count(output, "execute extend_loan"), 1) << output;
  EXPECT_EQ(Count(output, "post pay_loan"), 0) << output;

  // Five years of 365 days later, at three percent more.
  std::string const after = ReadAll(save);
  EXPECT_EQ(Member(after, marker, "expiry_date"), "\"1463.7.9\"") << after.substr(after.find(marker), 200);
  EXPECT_EQ(std::stoi(Member(after, marker, "interest")), interest + 3);
  std::string const report = HeadlessOutput("--load '" + save.string() + "' --days 0 --report");
  EXPECT_NE(report.find("country VAR "), std::string::npos) << report;
}
} // namespace
