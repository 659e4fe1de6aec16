// The unit window in the real program, by real clicks and keys (xdotool) at the places the
// program prints: a click on Vardemark's army in Vardholm opens its window with its name, men,
// leader and province read back by OCR and its picture's frame by its pixels; the leader button
// lists the general the script recruited and his row gives him the army; "newunitbutton" splits
// an empty army off, selects it and opens the reorganisation, whose row moves a regiment into
// it; Control and 3 make the two
// windows' units a group that 3 recalls; a name typed is posted when the cross closes the window; and the second army's disband asks first: Decline posts nothing,
// Agree posts and executes the order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <sstream>
#include <regex>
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
// The unit window's layout: its corner from the name box's place, its size.
constexpr int NAME_X = 32, NAME_Y = 2, PANEL_W = 300, PANEL_H = 132;
// The leader choice's place and size.
constexpr int LEADERS_X = 320, LEADERS_Y = 60, LEADERS_W = 300, LEADERS_H = 200;
// Frame 1 of the unit picture (an army).
constexpr std::array<int, 3> ARMY_PICTURE{220, 60, 60};
} // namespace

TEST(UnitWindow, ShowsTheArmyAndRenamesSplitsLeadsAndDisbandsThroughOrders)
{
  CGameRun game([](fs::path const&) {});
  fs::path const save = game.root / "end.qrv";
  game.Start("", {"--load", "save games/mapinput.qrv", "VAR", "--script", (game.data / "scripts" / "military.txt").string(),
                  "--console", "cash", "--console", "diplomat", "--speed", "1", "--until", "1453.6.3", "--positions",
                  "--trace", "--save", save.string(), "--frames", std::to_string(FRAMES_BEFORE_SAVE)});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("ingame: paused on 1453.6.3", 90)) << game.Output();
  ASSERT_NE(game.Output().find("execute create_leader"), std::string::npos) << game.Output();
  std::map<int, SPoint> const units = Positions(game.Output(), "unit");
  ASSERT_TRUE(units.count(24) && units.count(920100)) << game.Output();
  ASSERT_GE(WindowPlace().x, 0);

  // The army's window: its name, its men, no leader, Vardholm, and frame 1 of its picture.
  size_t mark = game.Output().size();
  ASSERT_TRUE(SelectInStack(game, units.at(24), 24)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitForAfter(game, mark, "unitviews 1 single 1 multi 0", 10)) << game.Output().substr(mark);
  // The window's corner, and its widgets by the layout's offsets from it: the first window
  // stays the army's while later ones stack below it.
  SWidgetPlace panel;
  ASSERT_TRUE(WaitForAfter(game, mark, "widget unitpanel_bg ", 10));
  ASSERT_TRUE(FirstAfter(game, mark, "unitpanel_bg", panel));
  int const left = panel.x, top = panel.y;
  auto widget = [&](int x, int y, int w, int h) { return SWidgetPlace{left + x, top + y, w, h}; };
  SWidgetPlace const name = widget(NAME_X, NAME_Y, 234, 28), leaderButton = widget(216, 56, 80, 24);
  SWidgetPlace const split = widget(216, 82, 80, 24), cross = widget(272, 4, 24, 24);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  SScreenshot const opened = x11::WindowShot(fs::path(TEST_BINARY_DIR) / "unitwindow-opened.xwd", 1024, 768);
  std::vector<ocr::SWord> const words = ocr::ReadWords(opened, {left, top, left + PANEL_W, top + PANEL_H});
  EXPECT_TRUE(FindFirst(words, "Army of Vardholm")) << ocr::Text(words);
  for (char const* phrase : {"9,204", "No leader"})
    EXPECT_TRUE(ocr::FindPhrase(words, phrase)) << phrase << " in: " << ocr::Text(words);
  EXPECT_TRUE(std::any_of(words.begin(), words.end(),
                          [](ocr::SWord const& word) { return word.text.size() > 1 && word.text.back() == '%'; }))
      << "the attrition and its %: " << ocr::Text(words);
  // Vardholm twice: in the name and as the province.
  EXPECT_EQ(std::count_if(words.begin(), words.end(), [](ocr::SWord const& word) { return word.text == "Vardholm"; }), 2)
      << ocr::Text(words);
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
  std::array<int, 3> const picture = Pixel(opened, SPoint{0, 0}, left + 16, top + 16);
  EXPECT_TRUE(Near(picture, ARMY_PICTURE)) << "frame 1 of the picture: " << picture[0] << "," << picture[1] << ","
                                           << picture[2];

  // The leader button lists the general; his row gives him the army.
  mark = game.Output().size();
  ClickAt(leaderButton);
  SWidgetPlace row;
  ASSERT_TRUE(WaitForAfter(game, mark, "widget leader_button ", 10)) << game.Output().substr(mark);
  ASSERT_TRUE(WidgetAfter(game, mark, "leader_button", row));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::vector<ocr::SWord> const listed =
      ReadRegion(game, "leaders", row.x - 206, row.y, row.x - 76, row.y + 24);
  std::string const general = ocr::Text(listed);
  ASSERT_FALSE(general.empty()) << "the general's row";
  EXPECT_TRUE(ocr::RawKeys(ReadRegion(game, "panel", LEADERS_X, LEADERS_Y, LEADERS_X + LEADERS_W, LEADERS_Y + LEADERS_H)).empty());
  mark = game.Output().size();
  ClickAt(row);
  ASSERT_TRUE(WaitForAfter(game, mark, "post assign_leader unit 24 leader ", 10)) << game.Output().substr(mark);
  std::smatch assigned;
  std::string const afterAssign = game.Output().substr(mark);
  ASSERT_TRUE(std::regex_search(afterAssign, assigned, std::regex("post assign_leader unit 24 leader (\\d+)\n")));
  ASSERT_TRUE(WaitForAfter(game, mark, "execute assign_leader unit 24 leader " + assigned[1].str(), 10));
  // A loaded machine may show the assignment some frames later: read until it shows.
  std::vector<ocr::SWord> led;
  for (int attempt = 0; attempt < 40; ++attempt)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    led = ReadRegion(game, "led", left + 26, top + 56, left + 212, top + 80);
    if (ocr::FindPhrase(led, general))
      break;
  }
  EXPECT_TRUE(ocr::FindPhrase(led, general)) << general << " in: " << ocr::Text(led);

  // The split: one empty army of Vardemark's in Vardholm, selected beside the old one with the
  // reorganisation open.
  mark = game.Output().size();
  ClickAt(split);
  ASSERT_TRUE(WaitForAfter(game, mark, "post create_unit VAR province 1 id ", 10)) << game.Output().substr(mark);
  std::smatch created;
  std::string const afterSplit = game.Output().substr(mark);
  ASSERT_TRUE(std::regex_search(afterSplit, created, std::regex("post create_unit VAR province 1 id (\\d+) navy 0\n")))
      << afterSplit;
  std::string const id = created[1].str();
  ASSERT_TRUE(WaitForAfter(game, mark, "reorganise unit 24 unit " + id, 10)) << game.Output().substr(mark);
  std::string const made = game.Output().substr(mark);
  EXPECT_NE(made.find("execute create_unit VAR province 1 id " + id), std::string::npos) << made;
  EXPECT_NE(made.find("select unit " + id + "\n"), std::string::npos) << made;

  // The reorganisation's first left row moves its regiment into the new army.
  SWidgetPlace transfer;
  ASSERT_TRUE(WaitForAfter(game, mark, "widget transferbutton ", 10)) << game.Output().substr(mark);
  ASSERT_TRUE(FirstAfter(game, mark, "transferbutton", transfer));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  mark = game.Output().size();
  ClickAt(transfer);
  ASSERT_TRUE(WaitForAfter(game, mark, "post transfer_subunit subunit ", 10)) << game.Output().substr(mark);
  std::smatch moved;
  std::string const afterTransfer = game.Output().substr(mark);
  ASSERT_TRUE(std::regex_search(afterTransfer, moved, std::regex("post transfer_subunit subunit (\\d+) unit " + id + "\n")))
      << afterTransfer;
  ASSERT_TRUE(WaitForAfter(game, mark, "execute transfer_subunit subunit " + moved[1].str() + " unit " + id, 10));

  // Control and 3 store the units of the two windows as a group; 3 recalls them.
  mark = game.Output().size();
  X("xdotool key ctrl+3");
  ASSERT_TRUE(WaitForAfter(game, mark, "group 3 stored 2", 10)) << game.Output().substr(mark);
  X("xdotool key 3");
  ASSERT_TRUE(WaitForAfter(game, mark, "group 3 recalled 2", 10)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  // A name typed with blanks about it is posted trimmed while the cross closes the window.
  ClickAt(name);
  X("xdotool key --repeat 30 --delay 30 BackSpace && xdotool key --repeat 30 --delay 30 Delete && xdotool type --delay 80 '  Guard  '");
  mark = game.Output().size();
  ClickAt(cross);
  ASSERT_TRUE(WaitForAfter(game, mark, "post rename_unit unit 24 name \"Guard\"", 10)) << game.Output().substr(mark);
  EXPECT_NE(game.Output().find("deselect unit 24\n", mark), std::string::npos);
  ASSERT_TRUE(WaitForAfter(game, mark, "execute rename_unit unit 24 name \"Guard\"", 10));

  // The second army's disband asks first: Decline posts nothing, Agree posts and executes it.
  mark = game.Output().size();
  ASSERT_TRUE(SelectInStack(game, units.at(920100), 920100)) << game.Output().substr(mark);
  SWidgetPlace const disband = widget(132, 82, 80, 24);
  for (bool agree : {false, true})
  {
    mark = game.Output().size();
    ClickAt(disband);
    ASSERT_TRUE(WaitForAfter(game, mark, "widget DeclineButton ", 10)) << game.Output().substr(mark);
    SWidgetPlace decline, accept;
    ASSERT_TRUE(WidgetAfter(game, mark, "DeclineButton", decline));
    ASSERT_TRUE(WidgetAfter(game, mark, "AgreeButton", accept));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<ocr::SWord> const asked =
        ReadRegion(game, "disband", accept.x - 20, accept.y - 90, accept.x + 300, accept.y);
    EXPECT_TRUE(ocr::FindPhrase(asked, "Disband the unit?")) << ocr::Text(asked);
    EXPECT_TRUE(FindFirst(asked, "Army")) << ocr::Text(asked);
    EXPECT_TRUE(ocr::RawKeys(asked).empty()) << ocr::Text(asked);
    size_t const answered = game.Output().size();
    ClickAt(agree ? accept : decline);
    if (agree)
    {
      ASSERT_TRUE(WaitForAfter(game, answered, "execute disband_unit unit 920100", 10)) << game.Output().substr(answered);
      EXPECT_EQ(Count(game.Output().substr(answered), "post disband_unit unit 920100\n"), 1u);
    }
    else
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      EXPECT_EQ(game.Output().find("disband_unit", answered), std::string::npos) << game.Output().substr(answered);
    }
  }

  // The saved game: the army renamed, led by the general; the second army gone.
  std::string const report = SavedReport(game, save);
  std::string const guard = ReportedUnit(report, "VAR", "Guard");
  ASSERT_FALSE(guard.empty()) << report;
  EXPECT_NE(guard.find(general), std::string::npos) << general << " leads: " << guard;
  EXPECT_TRUE(ReportedUnit(report, "VAR", "1st Army").empty()) << report;
}
