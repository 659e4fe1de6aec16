// The single-unit panel in the real program, by real clicks and keys (xdotool): army 24's first
// regiments (those in the list's view) read back by OCR with no mercenary band, a name typed into
// a row posted when a click on the stack rebuilds the panel, army 920100's mercenary row with its
// band's pixels, fleet 27's load capacity without the natives and colony buttons; and both armies'
// reorganisation, whose rows move 920100's regiments away until closing disbands it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"
#include "tests/game/ingame/gamewindow.h"
#include "tests/game/ingame/unitclicks.h"

using namespace gamerun;
using namespace gamewindow;
using namespace unitclicks;

namespace
{
// The panel's corner at the lower right of the 1024 x 768 window, its list and rows.
constexpr int PANEL_X = 1024 - 310, PANEL_Y = 768 - 270, LIST_X = PANEL_X + 4, LIST_Y = PANEL_Y + 4, ROW_H = 28;
// The reorganisation window's corner.
constexpr int REORG_X = 320, REORG_Y = 60;
// The mercenary band's gold.
constexpr std::array<int, 3> MERCENARY_BAND{220, 170, 40};
} // namespace

TEST(UnitPanels, TheSingleUnitPanelListsRegimentsPostsARenameAndShowsAFleetsCapacity)
{
  CGameRun game([](fs::path const&) {});
  fs::path const save = game.root / "end.qrv";
  game.Start("", {"--load", "save games/mapinput.qrv", "VAR", "--positions", "--trace", "--save", save.string(), "--frames",
                  std::to_string(FRAMES_BEFORE_SAVE)});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<int, SPoint> const units = Positions(game.Output(), "unit");
  ASSERT_TRUE(units.count(24) && units.count(920100) && units.count(27)) << game.Output();
  ASSERT_GE(WindowPlace().x, 0);

  // Army 24: its regiments' types and strengths, no band.
  size_t mark = game.Output().size();
  ASSERT_TRUE(SelectInStack(game, units.at(24), 24)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitForAfter(game, mark, "unitviews 1 single 1 multi 0", 10));
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const army = x11::WindowShot(game.root / "army.xwd", 1024, 768);
  std::vector<ocr::SWord> const rows = ocr::ReadWords(army, {LIST_X, LIST_Y, LIST_X + 292, LIST_Y + 160});
  for (char const* phrase : {"Militia", "850", "754", "700"})
    EXPECT_TRUE(ocr::FindPhrase(rows, phrase)) << phrase << " in: " << ocr::Text(rows);
  EXPECT_TRUE(ocr::RawKeys(rows).empty()) << ocr::Text(rows);
  EXPECT_FALSE(Near(Pixel(army, SPoint{0, 0}, LIST_X + 1, LIST_Y + 14), MERCENARY_BAND)) << "no band";

  // "Pikes" typed into the first row's name; a click on the stack rebuilds the panel and posts it.
  X("xdotool mousemove --window $id " + std::to_string(LIST_X + 210) + " " + std::to_string(LIST_Y + ROW_H / 2) +
    " && sleep 0.3 && xdotool click 1 && sleep 0.3 && xdotool key --repeat 30 --delay 30 BackSpace && "
    "xdotool key --repeat 30 --delay 30 Delete && xdotool type --delay 80 'Pikes'");
  mark = game.Output().size();
  ASSERT_TRUE(SelectInStack(game, units.at(920100), 920100)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitForAfter(game, mark, "name \"Pikes\"", 10)) << game.Output().substr(mark);
  EXPECT_NE(game.Output().find("post rename_sub_unit subunit ", mark), std::string::npos) << game.Output().substr(mark);
  ASSERT_TRUE(WaitForAfter(game, mark, "execute rename_sub_unit subunit ", 10));

  // Army 920100's one row: the mercenary band.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const mercenary = x11::WindowShot(game.root / "mercenary.xwd", 1024, 768);
  std::array<int, 3> const band = Pixel(mercenary, SPoint{0, 0}, LIST_X + 1, LIST_Y + 14);
  EXPECT_TRUE(Near(band, MERCENARY_BAND)) << band[0] << "," << band[1] << "," << band[2];

  // Fleet 27: the load capacity, and no natives, burn or seize button.
  mark = game.Output().size();
  X("xdotool mousemove --window $id " + At(units.at(27)) + " && sleep 0.3 && xdotool click 1");
  ASSERT_TRUE(WaitForAfter(game, mark, "select unit 27", 10)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const fleet = x11::WindowShot(game.root / "fleet.xwd", 1024, 768);
  std::vector<ocr::SWord> const lower = ocr::ReadWords(fleet, {PANEL_X, PANEL_Y + 164, PANEL_X + 300, PANEL_Y + 252});
  EXPECT_TRUE(ocr::FindPhrase(lower, "Load capacity:")) << ocr::Text(lower);
  EXPECT_TRUE(ocr::FindPhrase(lower, "Consolidate")) << ocr::Text(lower);
  for (char const* gone : {"Attack", "Burn", "Seize"})
    EXPECT_FALSE(ocr::FindPhrase(lower, gone)) << gone << " in: " << ocr::Text(lower);
  EXPECT_TRUE(ocr::RawKeys(lower).empty()) << ocr::Text(lower);

  // Both armies boxed: the multi-unit panel's button opens their reorganisation.
  SPoint const stack = units.at(24);
  mark = game.Output().size();
  X("xdotool mousemove --window $id " + At(SPoint{stack.x - 6, stack.y - 6}) + " && sleep 1 && xdotool mousedown 1 && "
    "sleep 1 && xdotool mousemove --window $id " + At(stack) + " && sleep 0.5 && xdotool mousemove --window $id " +
    At(SPoint{stack.x + 70, stack.y + 50}) + " && sleep 1 && xdotool mouseup 1");
  ASSERT_TRUE(WaitForAfter(game, mark, "unitviews 2 single 0 multi 1", 20)) << game.Output().substr(mark);
  SWidgetPlace reorganise;
  ASSERT_TRUE(FirstAfter(game, 0, "reorganizebutton", reorganise)) << game.Output();
  mark = game.Output().size();
  ClickAt(reorganise);
  ASSERT_TRUE(WaitForAfter(game, mark, "reorganise unit ", 10)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  bool const armyLeft = game.Output().find("reorganise unit 24 unit 920100", mark) != std::string::npos;

  // The rows by OCR: twelve and one (those in view), then the moves: 920100's regiments go to the
  // other side until it is empty, and closing disbands it.
  SScreenshot const opened = x11::WindowShot(game.root / "reorganise.xwd", 1024, 768);
  std::vector<ocr::SWord> const sides = ocr::ReadWords(opened, {REORG_X, REORG_Y + 52, REORG_X + 620, REORG_Y + 260});
  EXPECT_TRUE(ocr::FindPhrase(sides, "Militia")) << ocr::Text(sides);
  EXPECT_TRUE(ocr::RawKeys(sides).empty()) << ocr::Text(sides);
  // The first row's transfer button on each side.
  SPoint const leftRow{REORG_X + 4 + 260 + 12, REORG_Y + 52 + 13}, rightRow{REORG_X + 314 + 12, REORG_Y + 52 + 13};
  int const moves = armyLeft ? 1 : 0;
  for (int i = 0; i < moves; ++i)
  {
    mark = game.Output().size();
    X("xdotool mousemove --window $id " + At(leftRow) + " && sleep 0.3 && xdotool click 1");
    ASSERT_TRUE(WaitForAfter(game, mark, "execute transfer_subunit subunit ", 10)) << game.Output().substr(mark);
    EXPECT_NE(game.Output().find(" unit 920100\n", mark), std::string::npos) << "to 920100";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  // 920100's side: the right one when 24 is on the left.
  SPoint const emptied = armyLeft ? rightRow : leftRow;
  for (int i = 0; i < moves + 1; ++i)
  {
    mark = game.Output().size();
    X("xdotool mousemove --window $id " + At(emptied) + " && sleep 0.3 && xdotool click 1");
    ASSERT_TRUE(WaitForAfter(game, mark, "execute transfer_subunit subunit ", 10)) << game.Output().substr(mark);
    EXPECT_NE(game.Output().find(" unit 24\n", mark), std::string::npos) << "back to 24";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  mark = game.Output().size();
  X("xdotool mousemove --window $id " + At(SPoint{REORG_X + 534 + 40, REORG_Y + 270 + 12}) + " && sleep 0.3 && xdotool click 1");
  ASSERT_TRUE(WaitForAfter(game, mark, "execute disband_unit unit 920100", 10)) << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post disband_unit unit 920100\n"), 1u);
  EXPECT_EQ(game.Output().find("disband_unit unit 24\n", mark), std::string::npos);

  // The saved game: the renamed regiment and 920100's hired one in the army, 920100 gone.
  std::string const report = SavedReport(game, save);
  std::string const kept = ReportedUnit(report, "VAR", "1st Army of Vardholm");
  std::string const line = kept.substr(0, kept.find('\n'));
  EXPECT_NE(line.find(" \"Pikes\""), std::string::npos) << report;
  EXPECT_EQ(Count(line, " (hired)"), 1u) << line;
  EXPECT_TRUE(ReportedUnit(report, "VAR", "1st Army").empty()) << report;
}
