// A second game in one run of the program, after a resign and the end-of-game screen, lays out
// its windows as the first game did: the game started at 1500.1.1 as VAR, its in-game menu
// opened, resigned, the end-of-game screen left by Exit, the same start set up by clicks on the
// setup page, and its menu opened: every widget at the first game's place and size, and the
// screen's pixels around and under the menu, the top bar and the bottom bar as the first game's.
#include <gtest/gtest.h>

#include <set>

#include "tests/game/app/gamewindow.h"

namespace
{
using namespace gamerun;

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kSinglePlayerX = 412 + 20 + 80, kSinglePlayerY = 180 + 20 + 16;
// The end-of-game screen's Exit button, as its layout places it.
constexpr int kExitX = 24 + 32, kExitY = 700 + 12;

// The last place of a "PREFIX NAME X Y W H" line of the name in the output past the mark.
SPlace Centre(std::string const& output, std::string const& prefix, std::string const& name)
{
  SPlace centre{-1, -1};
  for (std::string const& line : LinesAfter(output, prefix + name + " "))
  {
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(line.c_str(), "%d %d %d %d", &x, &y, &w, &h) == 4)
      centre = {x + std::max(w, 2) / 2, y + std::max(h, 2) / 2};
  }
  return centre;
}

// Clicks the widget the output past the mark placed, until the output past the click holds the
// text.
bool ClickWidget(CGameRun& game, size_t mark, std::string const& prefix, std::string const& name,
                 std::string const& text)
{
  for (int attempt = 0; attempt < 3; ++attempt)
  {
    SPlace at{-1, -1};
    for (int i = 0; i < 600 && at.x < 0; ++i)
    {
      at = Centre(game.Output().substr(mark), prefix, name);
      if (at.x < 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (at.x < 0)
      return false;
    size_t const before = game.Output().size();
    Click(at.x, at.y);
    if (game.WaitPast(before, text, 30))
      return true;
  }
  return false;
}

// The "widget" lines a game printed: each widget's first place and size, by name.
std::set<std::string> WidgetLines(std::string const& output)
{
  std::set<std::string> lines;
  std::set<std::string> names;
  for (std::string const& line : LinesAfter(output, "widget "))
    if (names.insert(line.substr(0, line.find(' '))).second)
      lines.insert(line);
  return lines;
}

// The game's menu opened from its bottom bar and the window shot with the mouse away.
SScreenshot MenuShot(CGameRun& game, size_t mark, char const* file)
{
  EXPECT_TRUE(ClickWidget(game, mark, "widget ", "menu_button", "menu open")) << game.Output().substr(mark);
  MouseAway();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  return Window(TakeScreenshot(game.root / file), WindowPlace(), kWidth, kHeight);
}

// Pixels of the rectangle that differ between the shots by more than 12 in a channel.
int Changed(SScreenshot const& a, SScreenshot const& b, int left, int top, int right, int bottom)
{
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
    {
      size_t const at = (size_t(y) * a.width + x) * 3;
      count += std::abs(a.rgb[at] - b.rgb[at]) > 12 || std::abs(a.rgb[at + 1] - b.rgb[at + 1]) > 12 ||
               std::abs(a.rgb[at + 2] - b.rgb[at + 2]) > 12;
    }
  return count;
}

TEST(SecondGame, AfterAResignAndTheEndOfGameScreenTheNextGameIsLaidOutAsTheFirst)
{
  CGameRun game(WithoutRandomPopUps);
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame 1500.1.1 VAR")) << game.Output() << ReadAll(game.root / "stderr.txt");
  size_t mark = 0;
  SScreenshot const first = MenuShot(game, mark, "first.xwd");
  ASSERT_FALSE(first.rgb.empty());
  std::set<std::string> const firstWidgets = WidgetLines(game.Output());

  // Resign, agree, and leave the end-of-game screen for the main menu.
  mark = game.Output().size();
  ASSERT_TRUE(ClickWidget(game, 0, "widget ", "menu_resign_button", "menu resign")) << game.Output().substr(mark);
  ASSERT_TRUE(ClickWidget(game, mark, "widget ", "AgreeButton", "backend: shown VAR")) << game.Output().substr(mark);
  ASSERT_TRUE(ClickUntil(game, kExitX, kExitY, "frontend: first frame")) << game.Output().substr(mark);

  // The same start by clicks: Single player, the bookmark of 1500.1.1, VAR's shield, Start.
  mark = game.Output().size();
  ASSERT_TRUE(ClickUntil(game, kSinglePlayerX, kSinglePlayerY, "frontend: page 3")) << game.Output().substr(mark);
  ASSERT_TRUE(ClickWidget(game, mark, "setup: widget ", "bookmark_BM_TWO_CROWNS", "setup: date 1500.1.1"));
  ASSERT_TRUE(ClickWidget(game, mark, "setup: widget ", "shield_VAR", "setup: country VAR"));
  size_t const started = game.Output().size();
  ASSERT_TRUE(ClickWidget(game, mark, "setup: widget ", "play_button", "ingame: first frame 1500.1.1 VAR"))
      << game.Output().substr(mark);
  SScreenshot const second = MenuShot(game, started, "second.xwd");
  ASSERT_FALSE(second.rgb.empty());

  // Every widget the first game showed by its menu stands where it stood, at its size.
  std::set<std::string> const secondWidgets = WidgetLines(game.Output().substr(started));
  for (std::string const& line : firstWidgets)
    EXPECT_TRUE(secondWidgets.count(line)) << "widget " << line;
  // The menu, a margin around it, the top bar and the bottom bar look alike.
  struct SRegion
  {
    char const* name;
    int left, top, right, bottom;
  };
  SPlace const menu = Centre(game.Output(), "widget ", "menu_close_button");
  ASSERT_GE(menu.x, 0);
  int const menuLeft = menu.x - 40, menuTop = menu.y - 20;
  for (SRegion const region : {SRegion{"the menu and around it", menuLeft - 60, menuTop - 60, menuLeft + 460, menuTop + 380},
                               SRegion{"the top bar", 0, 0, kWidth, 40}, SRegion{"the bottom bar", 0, kHeight - 128, kWidth, kHeight}})
  {
    int const area = (region.right - region.left) * (region.bottom - region.top);
    EXPECT_LT(Changed(first, second, region.left, region.top, region.right, region.bottom), area / 200) << region.name;
  }
  EXPECT_EQ(game.Log("error.log").find("rror"), std::string::npos) << game.Log("error.log");
}
} // namespace
