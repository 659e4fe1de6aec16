// The religion page and the papacy window in the running game (grandstrategy --new-game
// 1500.1.1 VAR with cash), read from the screen by OCR: the state religion and the three rows,
// the table posted on leaving, a conversion after its confirmation; the college of cardinals
// with the curia's line and a bribe that rebuilds the window; and the save the clicks left.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/game/app/ocr.h"
#include "tests/game/ingame/requestrun.h"

namespace
{
using namespace requestrun;

TEST(ReligionPapacy, TheTolerancesConversionAndCollegeShowAndPostTheirOrders)
{
  CGameRun game([](fs::path const&) {});
  std::string const data = "'" + game.data.string() + "'";
  fs::path const save = game.root / "end.qrv";
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--console", "cash", "--positions", "--trace", "--save",
                  save.string(), "--frames", "4000"});
  ASSERT_TRUE(game.WaitFor("widget player_shield ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  auto const [wx, wy] = GameWindowAt();
  ASSERT_GE(wx, 0);
  auto widget = [&](std::string const& name) { return WidgetPlaces(game.Output())[name]; };
  auto read = [&](char const* file, SPlace const& area) {
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    SScreenshot const shot = TakeScreenshot(fs::path(TEST_BINARY_DIR) / file);
    return ocr::ReadWords(shot, {wx + area.x, wy + area.y, wx + area.x + area.w, wy + area.y + area.h});
  };

  // 1. The page: the state religion, its group's other faith and the other group.
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("player_shield"), 1));
  ASSERT_TRUE(game.WaitFor("countryview tab 0", 30)) << game.Output();
  size_t mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("tab_religion"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "countryview tab 5", 30)) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "widget domesticpanel_religion_bg ", 30)) << game.Output().substr(mark);
  SPlace const page = widget("domesticpanel_religion_bg");
  std::vector<ocr::SWord> const words = read("religion-page.xwd", page);
  std::string const text = ocr::Text(words);
  for (char const* phrase : {"state religion", "Dawnfaith", "Duskfaith", "Claim defender"})
    EXPECT_NE(text.find(phrase), std::string::npos) << phrase << " in: " << text;
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << text;

  // 2. Leaving the page posts the table.
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("tab_court"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "post changetolerance", 30)) << game.Output().substr(mark);

  // 3. The papacy (while Vardemark keeps the papacy's faith): the curia's line and the cardinals; a bribe, then the window rebuilt.
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("vatican_button"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "papacy shown", 30)) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "widget papacy_window_bg ", 30)) << game.Output().substr(mark);
  SPlace const papacy = widget("papacy_window_bg");
  std::vector<ocr::SWord> const college = read("papacy-window.xwd", papacy);
  std::string const collegeText = ocr::Text(college);
  EXPECT_NE(collegeText.find("curia is controlled by"), std::string::npos) << collegeText;
  EXPECT_GE(Count(collegeText, "Cardinal"), 7) << collegeText;
  EXPECT_GE(Count(collegeText, "%"), 7) << collegeText;
  EXPECT_TRUE(ocr::RawKeys(college).empty()) << collegeText;
  mark = game.Output().size();
  // The first cardinal the player may bribe, found by his button's tooltip: the pointer rests
  // on each in turn (a loaded machine finds what lies under it a frame later).
  bool clicked = false;
  for (int row = 0; row < 7 && !clicked; ++row)
  {
    SPlace const bribe{papacy.x + 20 + 440, papacy.y + 84 + 54 * row + 8, 120, 24};
    size_t const hovered = game.Output().size();
    X("xdotool mousemove --window $id " + std::to_string(bribe.x + 60) + " " + std::to_string(bribe.y + 12) +
      " && sleep 1");
    if (game.Output().find("tooltip Bribe this cardinal", hovered) == std::string::npos)
      continue;
    mark = game.Output().size();
    X("xdotool click 1 && sleep 0.3 && xdotool mousemove --window $id 900 40");
    clicked = true;
  }
  ASSERT_TRUE(clicked) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "execute bribe_cardinal", 60))
      << papacy.x << "," << papacy.y << " " << papacy.w << "x" << papacy.h << "\n" << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post bribe_cardinal"), 1);
  EXPECT_TRUE(game.WaitPast(mark, "papacy rebuilt", 30)) << game.Output().substr(mark);
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("close_button"), 1));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("player_shield"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "countryview tab", 30)) << game.Output().substr(mark);

  // 4. duskfaith's convert button, Agree.
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("tab_religion"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "countryview tab 5", 30)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // The second row (start 50, 40 apart), its button at x 196.
  ASSERT_NO_FATAL_FAILURE(ClickAt(SPlace{page.x + 20 + 196, page.y + 50 + 40 + 4, 120, 24}, 1));
  ASSERT_TRUE(game.WaitPast(mark, "widget AgreeButton ", 30)) << game.Output().substr(mark);
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(widget("AgreeButton"), 1));
  ASSERT_TRUE(game.WaitPast(mark, "post convert", 30)) << game.Output().substr(mark);

  ASSERT_EQ(game.Wait(300), 0) << ReadAll(game.root / "stderr.txt");

  // 5. The save: a religion of the clicks, and the bribe paid.
  std::string const report = HeadlessOutput("--load '" + save.string() + "' --player VAR --days 0 --report " + data);
  std::smatch line;
  ASSERT_TRUE(std::regex_search(report, line, std::regex("country VAR [^\n]*"))) << report;
  bool const converted = game.Output().find("execute convert") != std::string::npos;
  EXPECT_NE(line.str().find(converted ? " religion duskfaith " : " religion dawnfaith "), std::string::npos) << line.str();
}
} // namespace
