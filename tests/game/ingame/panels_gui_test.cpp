// The running game's panels in the real program, by real clicks (xdotool) at the places the
// program prints: the shield opens the country screen on its overview, the court tab turns
// its button and header, the shield closes it and opens it again on the court; a click on an
// army opens the single-unit panel and a second one the multi-unit panel; the empire and the
// papacy buttons open and close their panels; an own besieged province shows its siege, a free
// one its province view; and once the game runs, the top bar's date and speed indicator change,
// and the ledger holds the game paused while it is open. Each check reads a screenshot's pixels or the program's trace.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/ingame/gamewindow.h"

using namespace gamerun;
using namespace gamewindow;

namespace
{
// The sample button's frames: up blue, down (a tab's selected frame) red.
constexpr std::array<int, 3> BLUE{40, 80, 160}, RED{200, 60, 40};
// A page still to come shows its title on a sample button of 64 x 24 at its corner: a page
// appears or goes where at least that many pixels change.
constexpr int TITLE_PIXELS = 1000;
// The sample panels' background (the dialog tile's ground, as its sprite draws it).
std::array<int, 3> const DIALOG = PanelGround("ingame_dialog.tga");
// The speed indicator's frames: paused dark red, speed 3 green.
constexpr std::array<int, 3> SPEED_PAUSED{140, 30, 30}, SPEED_3{50, 190, 50};

bool Near(std::array<int, 3> const& a, std::array<int, 3> const& b, int tolerance = 12)
{
  for (int c = 0; c < 3; ++c)
    if (std::abs(a[c] - b[c]) > tolerance)
      return false;
  return true;
}

// Pixels of a window rectangle that differ between two screenshots.
int Changed(SScreenshot const& a, SScreenshot const& b, SPoint window, int left, int top, int right, int bottom)
{
  int changed = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      changed += Near(Pixel(a, window, x, y), Pixel(b, window, x, y), 4) ? 0 : 1;
  return changed;
}

// Clicks near the province's printed centre until it is selected: the printed point is its
// template's centre, which the drawn ground may leave to a neighbour.
bool ClickProvince(CGameRun& game, SPoint at, int id)
{
  SPoint const tries[] = {{0, 0}, {29, -24}, {-21, -8}, {15, -12}, {-10, -20}, {40, -30}};
  for (SPoint const& offset : tries)
  {
    size_t const mark = game.Output().size();
    X("xdotool mousemove --window $id " + At(SPoint{at.x + offset.x, at.y + offset.y}) + " && sleep 0.3 && xdotool click 1");
    if (WaitPast(game, mark, "select province " + std::to_string(id) + "\n", 3))
      return true;
  }
  return false;
}

std::string Describe(std::array<int, 3> const& c)
{
  return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}
} // namespace

TEST(Panels, TheShieldTheTabsAnArmyAndTheEmpireOpenTheirPanelsAndTheTopBarFollowsTheGame)
{
  CGameRun game([](fs::path const&) {});
  // The console raises the stability once the first frame has filled the top bar.
  game.Start("", {"--load", "save games/mapinput.qrv", "VAR", "--positions", "--trace", "--console", "stability"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("blink icon_stability", 30)) << game.Output();
  EXPECT_EQ(Count(game.Output(), "blink "), 1u) << "the first pass blinks nothing; the raise blinks one icon";
  std::map<int, SPoint> const units = Positions(game.Output(), "unit");
  ASSERT_TRUE(units.count(24)) << game.Output();
  SPoint const window = WindowPlace();
  ASSERT_GE(window.x, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  SScreenshot const start = TakeScreenshot(game.root / "start.xwd");
  EXPECT_TRUE(Near(Pixel(start, window, 790, 20), SPEED_PAUSED)) << Describe(Pixel(start, window, 790, 20));

  // The shield (8, 8, 64 x 24 in the top bar): the country panel centred, 700 x 40 from
  // (162, 124), its captioned tabs 82 apart (read at their corners, clear of the captions), the overview tab
  // selected, the overview page below it.
  size_t mark = game.Output().size();
  X("xdotool mousemove --window $id 40 20 && sleep 0.3 && xdotool click 1");
  ASSERT_TRUE(WaitPast(game, mark, "countryview tab 0", 30)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  SScreenshot const overview = TakeScreenshot(game.root / "overview.xwd");
  EXPECT_TRUE(Near(Pixel(overview, window, 162 + 8 + 2, 124 + 8 + 1), RED)) << "overview tab selected";
  EXPECT_TRUE(Near(Pixel(overview, window, 162 + 254 + 2, 124 + 8 + 1), BLUE))
      << "court tab not: " << Describe(Pixel(overview, window, 162 + 254 + 2, 124 + 8 + 1));
  EXPECT_TRUE(Near(Pixel(overview, window, 212 + 300, 124 + 33), DIALOG)) << "the panel's background, inside its frame";
  int const header = Changed(start, overview, window, 162 + 590, 124 + 12, 162 + 690, 124 + 32);
  EXPECT_GT(header, 20) << "the header's text";
  EXPECT_GT(Changed(start, overview, window, 212, 164, 812, 604), TITLE_PIXELS) << "the overview page's window";

  // The court tab (162 + 254, 124 + 8): its button selected, the header's text another.
  mark = game.Output().size();
  X("xdotool mousemove --window $id 454 144 && sleep 0.3 && xdotool click 1 && sleep 0.3 && "
    "xdotool mousemove --window $id 300 500");
  ASSERT_TRUE(WaitPast(game, mark, "countryview tab 3", 30)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  SScreenshot const court = TakeScreenshot(game.root / "court.xwd");
  EXPECT_TRUE(Near(Pixel(court, window, 162 + 254 + 2, 124 + 8 + 1), RED))
      << "court tab selected: " << Describe(Pixel(court, window, 454, 144));
  EXPECT_TRUE(Near(Pixel(court, window, 162 + 8 + 2, 124 + 8 + 1), BLUE)) << "overview tab no longer";
  EXPECT_GT(Changed(overview, court, window, 162 + 590, 124 + 12, 162 + 690, 124 + 32), 10) << "HEADER_COURT";

  // The shield again closes the screen; then a click on the army opens its panel
  // (250 x 190 at the bottom right, from (764, 568)).
  mark = game.Output().size();
  X("xdotool mousemove --window $id 40 20 && sleep 0.3 && xdotool click 1");
  ASSERT_TRUE(WaitPast(game, mark, "countryview closed", 30)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_GT(Changed(court, TakeScreenshot(game.root / "closed_country.xwd"), window, 212, 124, 812, 604), 3 * TITLE_PIXELS)
      << "the country panel and its page gone";

  // Opened again, the screen shows the court page it showed last, and the chat list makes
  // room for it: it moves to the panel's width less 80 past its place, and back on closing.
  std::vector<std::string> const backgrounds = LinesAfter(game.Output(), "widget domesticpanel_bg ");
  ASSERT_FALSE(backgrounds.empty()) << game.Output();
  int width = 0, unused = 0;
  ASSERT_EQ(std::sscanf(backgrounds.front().c_str(), "%d %d %d", &unused, &unused, &width), 3);
  std::vector<std::string> chat = LinesAfter(game.Output(), "chat_list ");
  ASSERT_FALSE(chat.empty()) << game.Output();
  SPoint home;
  ASSERT_EQ(std::sscanf(chat.back().c_str(), "%d %d", &home.x, &home.y), 2);
  mark = game.Output().size();
  X("xdotool mousemove --window $id 40 20 && sleep 0.3 && xdotool click 1");
  ASSERT_TRUE(WaitPast(game, mark, "countryview tab 3", 30)) << game.Output().substr(mark);
  EXPECT_NE(game.Output().find("chat_list " + std::to_string(width + home.x - 80) + " " + std::to_string(home.y), mark),
            std::string::npos)
      << game.Output().substr(mark);
  mark = game.Output().size();
  X("xdotool mousemove --window $id 40 20 && sleep 0.3 && xdotool click 1");
  ASSERT_TRUE(WaitPast(game, mark, "countryview closed", 30)) << game.Output().substr(mark);
  EXPECT_NE(game.Output().find("chat_list " + At(home), mark), std::string::npos) << game.Output().substr(mark);
  mark = game.Output().size();
  X("xdotool mousemove --window $id " + At(units.at(24)) + " && sleep 0.3 && xdotool click 1");
  ASSERT_TRUE(WaitPast(game, mark, "unitviews 1 single 1 multi 0", 30)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  SScreenshot const unit = TakeScreenshot(game.root / "unit.xwd");
  EXPECT_GT(Changed(start, unit, window, 764, 568, 1014, 638), TITLE_PIXELS) << "the single-unit panel";
  EXPECT_GT(Changed(start, unit, window, 10, 60, 170, 120), TITLE_PIXELS) << "the unit's own panel";

  // Shift and a click on the same stack add its second army: the multi-unit panel (200 x 60
  // from (724, 508)) saying "2 Armies" takes the single-unit panel's place.
  mark = game.Output().size();
  X("xdotool mousemove --window $id " + At(units.at(24)) +
    " && sleep 0.3 && xdotool keydown shift && sleep 0.3 && xdotool click 1 && sleep 0.3 && xdotool keyup shift");
  ASSERT_TRUE(WaitPast(game, mark, "unitviews 2 single 0 multi 1", 30)) << game.Output().substr(mark);
  EXPECT_NE(game.Output().find("unitdesc 2 Armies\n", mark), std::string::npos) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  SScreenshot const multi = TakeScreenshot(game.root / "multi.xwd");
  EXPECT_GT(Changed(unit, multi, window, 724, 508, 924, 568), 5000) << "the multi-unit panel";
  EXPECT_GT(Changed(unit, multi, window, 764, 568, 1014, 638), TITLE_PIXELS) << "the single-unit panel gone";

  // The empire button (566, 650 in the menu bar) twice: the panel (400 x 300 from (312, 234))
  // opens, then closes.
  mark = game.Output().size();
  X("xdotool mousemove --window $id 598 662 && sleep 0.3 && xdotool click 1");
  ASSERT_TRUE(WaitPast(game, mark, "empire shown", 30)) << game.Output().substr(mark);
  EXPECT_NE(game.Output().find("unitviews 0 single 0", mark), std::string::npos) << "the panel takes the selection";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  SScreenshot const empire = TakeScreenshot(game.root / "empire.xwd");
  X("xdotool click 1");
  ASSERT_TRUE(WaitPast(game, mark, "empire hidden", 30)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  SScreenshot const closed = TakeScreenshot(game.root / "closed.xwd");
  EXPECT_GT(Changed(unit, empire, window, 312, 234, 712, 534), TITLE_PIXELS) << "the empire panel";
  EXPECT_GT(Changed(empire, closed, window, 312, 234, 712, 534), TITLE_PIXELS) << "and gone again";
  // The papacy button (634, 650) twice likewise.
  mark = game.Output().size();
  X("xdotool mousemove --window $id 666 662 && sleep 0.3 && xdotool click 1");
  ASSERT_TRUE(WaitPast(game, mark, "papacy shown", 30)) << game.Output().substr(mark);
  // Past the double-click time, as the empire's second click waits for its screenshot; a
  // click lost on a loaded machine is given once more.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  X("xdotool click 1");
  if (!WaitPast(game, mark, "papacy hidden", 15))
    X("xdotool click 1");
  ASSERT_TRUE(WaitPast(game, mark, "papacy hidden", 30)) << game.Output().substr(mark);

  // Solmara, Vardemark's and besieged by Solmarine's host, shows its siege (300 x 200, centred,
  // from (362, 284)); Eastmarch, Vardemark's and free, its province view (from (10, 458)), and
  // the siege view goes.
  std::map<int, SPoint> const provinces = Positions(game.Output(), "province");
  ASSERT_TRUE(provinces.count(5) && provinces.count(6)) << game.Output();
  mark = game.Output().size();
  ASSERT_TRUE(ClickProvince(game, provinces.at(5), 5)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "cityview province 5 siege", 10)) << game.Output().substr(mark);
  X("xdotool mousemove --window $id 300 600");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  SScreenshot const siege = TakeScreenshot(game.root / "siege.xwd");
  EXPECT_GT(Changed(closed, siege, window, 362, 284, 662, 484), TITLE_PIXELS) << "the siege view";
  mark = game.Output().size();
  ASSERT_TRUE(ClickProvince(game, provinces.at(6), 6)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "cityview province 6 province", 10)) << game.Output().substr(mark);
  X("xdotool mousemove --window $id 300 600");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  SScreenshot const province = TakeScreenshot(game.root / "province.xwd");
  EXPECT_GT(Changed(siege, province, window, 362, 284, 662, 484), TITLE_PIXELS) << "the siege view gone";
  EXPECT_GT(Changed(siege, province, window, 10, 458, 310, 638), TITLE_PIXELS) << "the province view";

  // The game starts at speed 0: three steps up, then Pause lets it run; the date's text and
  // the speed indicator change.
  mark = game.Output().size();
  X("xdotool key plus plus plus");
  ASSERT_TRUE(WaitPast(game, mark, "speed 3", 30)) << game.Output().substr(mark);
  X("xdotool key Pause");
  ASSERT_TRUE(WaitPast(game, mark, "paused 0", 30)) << game.Output().substr(mark);
  SScreenshot const running = TakeScreenshot(game.root / "running.xwd");
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  SScreenshot const later = TakeScreenshot(game.root / "later.xwd");
  EXPECT_GT(Changed(running, later, window, 150, 22, 350, 40) + Changed(closed, running, window, 150, 22, 350, 40), 10)
      << "the date moved on";
  EXPECT_TRUE(Near(Pixel(later, window, 790, 20), SPEED_3)) << Describe(Pixel(later, window, 790, 20));

  // The ledger (498, 650) pauses the running game while it is open and resumes it on closing.
  mark = game.Output().size();
  X("xdotool mousemove --window $id 530 662 && sleep 0.3 && xdotool click 1");
  ASSERT_TRUE(WaitPast(game, mark, "ledger open page 0", 30)) << game.Output().substr(mark);
  EXPECT_NE(game.Output().find("paused 1", mark), std::string::npos) << game.Output().substr(mark);
  mark = game.Output().size();
  // A loaded machine may drop a click between two frames: it is tried again.
  bool ledgerClosed = false;
  for (int attempt = 0; attempt < 3 && !ledgerClosed; ++attempt)
  {
    X("xdotool click 1");
    ledgerClosed = WaitPast(game, mark, "ledger closed", 15);
  }
  ASSERT_TRUE(ledgerClosed) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, mark, "paused 0", 10)) << game.Output().substr(mark);
}
