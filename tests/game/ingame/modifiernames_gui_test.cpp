// Lists of effects name each modifier kind by its text, never by its key: the court's
// candidates for a seat show each advisor's effects ("Land morale: +0.15"), read from the screen
// by OCR in the running game (grandstrategy --new-game 1500.1.1 VAR).
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/game/app/ocr.h"
#include "tests/game/ingame/requestrun.h"

namespace
{
using namespace requestrun;

TEST(ModifierNames, AnAdvisorsEffectsAreNamedInWords)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace", "--frames", "1500"});
  ASSERT_TRUE(game.WaitFor("widget player_shield ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  auto const [wx, wy] = GameWindowAt();
  ASSERT_GE(wx, 0);
  auto widget = [&](std::string const& name) { return WidgetPlaces(game.Output())[name]; };

  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("player_shield"), 1));
  ASSERT_TRUE(game.WaitFor("countryview tab 0", 30)) << game.Output();
  size_t mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("tab_court"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "widget greatmen_button ", 30)) << game.Output().substr(mark);
  SPlace const page = widget("domesticpanel_court_bg");
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("greatmen_button"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "widget domesticpanel_greatmen_selection_entry ", 30)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  SScreenshot const shot = TakeScreenshot(fs::path(TEST_BINARY_DIR) / "modifiernames-candidates.xwd");
  std::vector<ocr::SWord> const words =
      ocr::ReadWords(shot, {wx + page.x + 20, wy + page.y + 110, wx + page.x + 580, wy + page.y + 390});
  std::string const text = ocr::Text(words);

  // Every candidate has an effect: a name of words with small letters, a colon and a value (OCR
  // loses the colon now and then; the signed value still follows the name).
  EXPECT_TRUE(std::regex_search(text, std::regex("[A-Z][a-z]+( [a-z]+)*( ?: ?[-+]?| [-+])[0-9]"))) << text;
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << text;
  // OCR can lose an underscore; a key also shows as two capital words before the colon.
  EXPECT_FALSE(std::regex_search(text, std::regex("\\b[A-Z]{3,}[ _][A-Z]{3,}\\b"))) << text;
  ASSERT_EQ(game.Wait(300), 0) << ReadAll(game.root / "stderr.txt");
}
} // namespace
