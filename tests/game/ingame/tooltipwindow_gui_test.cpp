// The tooltips of widgets in the real program: the mouse moved onto the stability icon by
// xdotool shows the box under it, the dashed line and the delayed text join once the mouse has
// rested, and moving away hides the box; a map-mode and a zoom button of the menu bar along
// the bottom show theirs above them. Checked by screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tests/game/app/gamerun.h"
#include "tests/game/ingame/gamewindow.h"

using namespace gamerun;

namespace
{
struct SRect
{
  int left = 0, top = 0, right = -1, bottom = -1;
};

// The game window's top-left corner on the screen, and its size when asked.
bool GameWindowOrigin(int& x, int& y, int* width = nullptr, int* height = nullptr)
{
  FILE* pipe = popen("xdotool search --sync --name '^QRV$' getwindowgeometry --shell 2>/dev/null", "r");
  if (pipe == nullptr)
    return false;
  x = y = -1;
  char line[128];
  while (std::fgets(line, sizeof line, pipe) != nullptr)
  {
    std::sscanf(line, "X=%d", &x);
    std::sscanf(line, "Y=%d", &y);
    if (width != nullptr)
      std::sscanf(line, "WIDTH=%d", width);
    if (height != nullptr)
      std::sscanf(line, "HEIGHT=%d", height);
  }
  pclose(pipe);
  return x >= 0 && y >= 0;
}

void MoveMouse(int x, int y)
{
  std::string const line = kGameWindowId + "xdotool mousemove --window $id " + std::to_string(x) +
                           " " + std::to_string(y);
  ASSERT_EQ(std::system(line.c_str()), 0) << line;
}

int White(SScreenshot const& shot, SRect const& r)
{
  return shot.CountWhite(r.left, r.top, r.right, r.bottom);
}

// Pixels of the region that differ from the baseline's by more than 40 in a channel: the
// box's text, whatever colour the font gives it.
int Changed(SScreenshot const& shot, SScreenshot const& baseline, SRect const& r)
{
  int count = 0;
  for (int y = std::max(r.top, 0); y < std::min({r.bottom, shot.height, baseline.height}); ++y)
    for (int x = std::max(r.left, 0); x <= std::min({r.right, shot.width - 1, baseline.width - 1}); ++x)
    {
      size_t const at = (size_t(y) * shot.width + x) * 3;
      if (at + 2 >= shot.rgb.size() || at + 2 >= baseline.rgb.size())
        continue;
      count += std::abs(shot.rgb[at] - baseline.rgb[at]) > 40 || std::abs(shot.rgb[at + 1] - baseline.rgb[at + 1]) > 40 ||
               std::abs(shot.rgb[at + 2] - baseline.rgb[at + 2]) > 40;
    }
  return count;
}

// A thin bright line across the region that the baseline lacks: a row with many white pixels
// whose rows three above and below have almost none (letters are taller than that).
bool ThinLine(SScreenshot const& shot, SRect const& r, int y)
{
  return shot.CountWhite(r.left, y, r.right, y + 1) >= 30 && shot.CountWhite(r.left, y - 3, r.right, y - 2) <= 3 &&
         shot.CountWhite(r.left, y + 3, r.right, y + 4) <= 3;
}

bool HasDashedLine(SScreenshot const& shot, SScreenshot const& baseline, SRect const& r)
{
  for (int y = r.top + 3; y < r.bottom - 3; ++y)
    if (ThinLine(shot, r, y) && !ThinLine(baseline, r, y))
      return true;
  return false;
}

// Screenshots until one passes the test, for up to the seconds given.
template <class Test>
bool ShotUntil(fs::path const& file, Test const& test, SScreenshot& shot, int seconds = 20)
{
  for (int i = 0; i < seconds * 4; ++i)
  {
    shot = TakeScreenshot(file);
    if (test(shot))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return false;
}

// Pixels of the font's yellow colour code (255 220 0) in the rectangle.
int Yellow(SScreenshot const& shot, SRect const& r)
{
  int count = 0;
  for (int y = std::max(r.top, 0); y < std::min(r.bottom, shot.height); ++y)
    for (int x = std::max(r.left, 0); x <= std::min(r.right, shot.width - 1); ++x)
    {
      int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
      count += std::abs(p[0] - 255) <= 12 && std::abs(p[1] - 220) <= 12 && p[2] <= 12;
    }
  return count;
}

// Yellow pixels of the second screenshot that were not yellow in the first: text the page
// itself draws yellow stays out of the count.
int NewYellow(SScreenshot const& before, SScreenshot const& after, SRect const& r)
{
  auto yellow = [](SScreenshot const& shot, int x, int y) {
    int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
    return std::abs(p[0] - 255) <= 12 && std::abs(p[1] - 220) <= 12 && p[2] <= 12;
  };
  int count = 0;
  for (int y = std::max(r.top, 0); y < std::min({r.bottom, after.height, before.height}); ++y)
    for (int x = std::max(r.left, 0); x <= std::min({r.right, after.width - 1, before.width - 1}); ++x)
      count += yellow(after, x, y) && !yellow(before, x, y);
  return count;
}
}  // namespace

TEST(TooltipWindow, TheStabilityIconShowsItsBoxUnderItAndMovingAwayHidesIt)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("widget icon_stability ", 30)) << game.Output();
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(std::sscanf(LinesAfter(game.Output(), "widget icon_stability ").front().c_str(), "%d %d %d %d", &x, &y, &w, &h), 4);
  int wx = 0, wy = 0;
  ASSERT_TRUE(GameWindowOrigin(wx, wy));
  // Where the box hangs: from the icon's bottom edge down, a box width either side of it.
  SRect const under{wx + x - 240, wy + y + h, wx + x + 240, wy + y + 64 + 240};
  SScreenshot const before = TakeScreenshot(game.root / "before.xwd");
  int const quiet = White(before, under);

  MoveMouse(x + w / 2, y + h / 2);
  SScreenshot shown, rested;
  ASSERT_TRUE(ShotUntil(game.root / "shown.xwd", [&](SScreenshot const& s) { return White(s, under) > quiet + 100; }, shown))
      << "no box under the icon";
  // Above the icon nothing changes: the box hangs below it.
  SRect const above{wx + x - 240, wy, wx + x + 240, wy + y};
  EXPECT_LT(std::abs(White(shown, above) - White(before, above)), 20);
  ASSERT_TRUE(ShotUntil(game.root / "rested.xwd", [&](SScreenshot const& s) { return HasDashedLine(s, before, under); }, rested))
      << "no dashed line once the mouse rested";
  // Shown before the rest was over (the usual case), the box grew by the delayed text.
  if (!HasDashedLine(shown, before, under))
  {
    EXPECT_GT(White(rested, under), White(shown, under)) << "the delayed text joins the instant text";
  }

  MoveMouse(500, 400);
  SScreenshot away;
  EXPECT_TRUE(ShotUntil(game.root / "away.xwd", [&](SScreenshot const& s) { return White(s, under) <= quiet + 20; }, away))
      << "the box stays after the mouse left";
  EXPECT_FALSE(HasDashedLine(away, before, under));
}

// The menu bar stands in the bottom fifth of the window: each button's box hangs above it, its
// bottom edge at the button's top, and nothing appears below the button.
TEST(TooltipWindow, TheMapModeAndZoomButtonsShowTheirBoxesAboveTheMenuBar)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("widget zoom_in ", 30)) << game.Output();
  int wx = 0, wy = 0, width = 0, height = 0;
  ASSERT_TRUE(GameWindowOrigin(wx, wy, &width, &height));
  ASSERT_GT(height, 0);
  SScreenshot const before = TakeScreenshot(game.root / "before.xwd");
  struct
  {
    char const* button;
    char const* text;  // the trace's line of the tooltip shown
  } const hovers[] = {{"mapmode_4", "tooltip Empire"}, {"zoom_in", "tooltip Zoom in"}};
  for (auto const& [button, text] : hovers)
  {
    std::string const line = std::string("widget ") + button + " ";
    ASSERT_TRUE(game.WaitFor(line, 30)) << game.Output();
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(LinesAfter(game.Output(), line).front().c_str(), "%d %d %d %d", &x, &y, &w, &h), 4) << button;
    ASSERT_GT(y, 0.8 * height) << button << " stands in the bottom fifth";
    // The text stands in the band just above the button, the box's bottom edge at its top.
    SRect const above{wx + x - 240, wy + y - 60, wx + x + 240, wy + y};
    SRect const below{wx + x - 240, wy + y + h, wx + x + 240, wy + height};
    MoveMouse(x + w / 2, y + h / 2);
    SScreenshot shown;
    EXPECT_TRUE(ShotUntil(game.root / (std::string(button) + ".xwd"),
                          [&](SScreenshot const& s) { return Changed(s, before, above) > 30; }, shown))
        << "no box above " << button << "\n" << game.Output();
    EXPECT_LT(Changed(shown, before, below), 20) << "the box hangs below " << button;
    EXPECT_TRUE(game.WaitFor(text, 10)) << game.Output();
    MoveMouse(500, 300);
    SScreenshot away;
    EXPECT_TRUE(ShotUntil(game.root / (std::string(button) + "-away.xwd"),
                          [&](SScreenshot const& s) { return Changed(s, before, above) <= 10; }, away))
        << "the box of " << button << " stays after the mouse left";
  }
}

// The overview page's reputation read-out on a loaded game: the shield opens the page, and the
// mouse resting on the read-out shows the badboy against its limit and then the breakdown,
// whose sources stand between the yellow and the white colour codes.
TEST(TooltipWindow, TheReputationReadOutShowsItsBreakdownInTheFontsYellow)
{
  // A limit in the base values gives the breakdown a source to name.
  CGameRun game([](fs::path const& data) {
    fs::path const file = data / "common" / "static_modifiers.txt";
    std::string const text = ReadAll(file);
    ASSERT_NE(text.find("\tbadboy_limit = 0\n"), std::string::npos);
    WriteAll(file, Replaced(text, "\tbadboy_limit = 0\n", "\tbadboy_limit = 5\n"));
  });
  game.Start("", {"--load", "save games/mapinput.qrv", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("widget player_shield ", 30)) << game.Output();
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(std::sscanf(LinesAfter(game.Output(), "widget player_shield ").front().c_str(), "%d %d %d %d", &x, &y, &w, &h), 4);
  size_t const mark = game.Output().size();
  gamewindow::X("xdotool mousemove --window $id " + std::to_string(x + w / 2) + " " + std::to_string(y + h / 2) +
                " && sleep 0.3 && xdotool click 1");
  ASSERT_TRUE(game.WaitPast(mark, "countryview tab 0", 30)) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "widget domestictext_reputation ", 30)) << game.Output().substr(mark);
  ASSERT_EQ(std::sscanf(LinesAfter(game.Output().substr(mark), "widget domestictext_reputation ").front().c_str(),
                        "%d %d", &x, &y), 2);
  int wx = 0, wy = 0;
  ASSERT_TRUE(GameWindowOrigin(wx, wy));
  SRect const under{wx + x - 240, wy + y, wx + x + 480, wy + y + 64 + 300};
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  SScreenshot const before = TakeScreenshot(game.root / "overview.xwd");
  int const quiet = Yellow(before, under);

  // The mouse goes onto the brightest pixel of the read-out's text, surely inside it.
  int atX = -1, atY = -1, brightest = 0;
  for (int py = y; py < y + 20; ++py)
    for (int px = x; px < x + 160; ++px)
    {
      int const* p = &before.rgb[(size_t(py + wy) * before.width + px + wx) * 3];
      if (p[0] + p[1] + p[2] > brightest)
      {
        brightest = p[0] + p[1] + p[2];
        atX = px;
        atY = py;
      }
    }
  ASSERT_GT(brightest, 450) << "the read-out's text is drawn";
  size_t const hovered = game.Output().size();
  MoveMouse(atX, atY);
  SScreenshot rested;
  bool const yellow =
      ShotUntil(game.root / "rested.xwd", [&](SScreenshot const& s) { return NewYellow(before, s, under) > 40; }, rested);
  fs::copy_file(game.root / "rested.xwd", fs::path(TEST_BINARY_DIR) / "reputation_tooltip.xwd",
                fs::copy_options::overwrite_existing);
  ASSERT_TRUE(yellow) << "no yellow breakdown under the read-out: " << NewYellow(before, rested, under) << " new of " << quiet
                      << "\n" << game.Output().substr(hovered);
  // The box is the read-out's: its instant text is the badboy against the limit, two decimals each.
  bool answered = false;
  for (std::string const& line : LinesAfter(game.Output().substr(hovered), "tooltip "))
  {
    float badboy = 0, limit = 0;
    int consumed = 0;
    if (std::sscanf(line.c_str(), "%f/%f%n", &badboy, &limit, &consumed) == 2 && consumed == int(line.size()) &&
        line.find('.') != std::string::npos)
      answered = true;
  }
  EXPECT_TRUE(answered) << game.Output().substr(hovered);
  EXPECT_TRUE(HasDashedLine(rested, before, under)) << "the breakdown is the delayed text";
}

// The map's tooltip names what lies under the mouse only while the mouse is over the map: on a
// window of the interface, or moved off the game's window, no map tooltip is left behind.
TEST(TooltipWindow, TheMapsTooltipGoesWhenTheMouseLeavesTheMap)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("widget menubar_bg ", 30)) << game.Output();
  int bx = 0, by = 0, bw = 0, bh = 0;
  ASSERT_EQ(std::sscanf(LinesAfter(game.Output(), "widget menubar_bg ").front().c_str(), "%d %d %d %d", &bx, &by, &bw, &bh), 4);
  int wx = 0, wy = 0, width = 0, height = 0;
  ASSERT_TRUE(GameWindowOrigin(wx, wy, &width, &height));
  ASSERT_TRUE(wx + width < 1270 || wy + height < 1014) << "the screen has room beside the window";
  // The tooltip traced last (each new one is traced once): the map's, or an empty one.
  auto last = [&] {
    std::vector<std::string> const lines = LinesAfter(game.Output(), "tooltip ");
    return lines.empty() ? std::string("(none)") : lines.back();
  };
  auto settlesOn = [&](bool mapTooltip) {
    for (int i = 0; i < 120; ++i)
    {
      std::string const shown = last();
      if (mapTooltip ? !shown.empty() && shown != "(none)" : shown.empty())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return false;
  };
  struct
  {
    char const* where;
    std::string move;  // xdotool's mousemove arguments
    bool mapTooltip;
  } const steps[] = {
      {"over the map", "--window $id " + std::to_string(width / 2) + " " + std::to_string(height / 2), true},
      {"off the game's window", "1275 1019", false},
      {"back over the map", "--window $id " + std::to_string(width / 2) + " " + std::to_string(height / 2), true},
      // The menu bar's background, clear of its buttons (they stand higher up and further right).
      {"over the menu bar", "--window $id " + std::to_string(bx + bw / 2 + 37) + " " + std::to_string(by + 100), false},
  };
  for (auto const& step : steps)
  {
    size_t const mark = game.Output().size();
    gamewindow::X("xdotool mousemove " + step.move);
    EXPECT_TRUE(settlesOn(step.mapTooltip)) << step.where << ": the tooltip shown is \"" << last() << "\"\n"
                                            << game.Output().substr(mark);
  }
}
