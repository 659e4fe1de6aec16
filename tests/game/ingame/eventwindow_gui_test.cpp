// An event fired for the player in the running game (grandstrategy --console "event 1001"):
// its window shows with the taller background of three options and a button per option at
// the printed places; a real click (xdotool) after the first second chooses the first option,
// the window's pixels go, and the saved game holds the option's effects.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "tests/game/app/gamerun.h"

namespace
{
using namespace gamerun;

using SPlace = SWidgetPlace;

std::array<int, 3> At(SScreenshot const& shot, int x, int y)
{
  if (x < 0 || y < 0 || x >= shot.width || y >= shot.height)
    return {-1, -1, -1};
  int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
  return {p[0], p[1], p[2]};
}

bool Near(std::array<int, 3> const& a, std::array<int, 3> const& b)
{
  return std::abs(a[0] - b[0]) <= 12 && std::abs(a[1] - b[1]) <= 12 && std::abs(a[2] - b[2]) <= 12;
}

// A country's value on the headless report's line of it.
double ReportValue(std::string const& report, std::string const& tag, std::string const& key)
{
  for (std::string const& line : LinesAfter(report, "country " + tag + " "))
  {
    size_t const at = line.find(key + " ");
    if (at != std::string::npos)
      return std::stod(line.substr(at + key.size() + 1));
  }
  return -1e9;
}

// The colour in the middle of an interface texture.
std::array<int, 3> TextureColour(fs::path const& file)
{
  std::string const bytes = ReadAll(file);
  if (bytes.size() < 18)
    return {-1, -1, -1};
  auto byte = [&](size_t at) { return int(uint8_t(bytes[at])); };
  int const width = byte(12) | byte(13) << 8, height = byte(14) | byte(15) << 8, step = byte(16) / 8;
  size_t const at = 18 + byte(0) + (size_t(height / 2) * width + width / 2) * step;
  return at + 2 < bytes.size() ? std::array<int, 3>{byte(at + 2), byte(at + 1), byte(at)} : std::array<int, 3>{-1, -1, -1};
}

TEST(EventWindow, OpensForThePlayerAndAClickAfterASecondChoosesItsOption)
{
  CGameRun game([](fs::path const&) {});
  fs::path const save = game.root / "end.qrv";
  game.Start("", {"--new-game", "1453.6.1", "VAR", "--console", "event 1001", "--positions", "--save", save.string(),
                  "--frames", "900"});
  ASSERT_TRUE(game.WaitFor("widget event_option2")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<std::string, SPlace> widgets = WidgetPlaces(game.Output());
  ASSERT_EQ(widgets.count("EventWindow"), 1u) << game.Output();
  EXPECT_EQ(widgets.count("event_option3"), 0u);
  SPlace const window = widgets["EventWindow"];
  for (int i = 0; i < 3; ++i)
  {
    SPlace const& button = widgets["event_option" + std::to_string(i)];
    EXPECT_EQ(button.x, window.x + 12) << i;
    EXPECT_EQ(button.y, window.y + 130 + 30 * i) << i;
    EXPECT_GT(button.w, 0);
  }
  auto const [wx, wy] = GameWindowAt();
  ASSERT_GE(wx, 0);
  // The background's colour above the buttons and, past the layout's 200 rows, in the step the
  // third option added; the buttons' colour at each printed place.
  std::array<int, 3> const background = TextureColour(game.data / "gfx" / "interface" / "ingame_dialog.tga");
  SScreenshot const opened = ScreenshotWhen(fs::path(TEST_BINARY_DIR) / "eventwindow-opened.xwd", [&](SScreenshot const& shot) {
    return Near(At(shot, wx + window.x + 300, wy + window.y + 120), background);
  });
  ASSERT_TRUE(Near(At(opened, wx + window.x + 300, wy + window.y + 120), background));
  EXPECT_TRUE(Near(At(opened, wx + window.x + 300, wy + window.y + 215), background)) << "the taller background";
  EXPECT_FALSE(Near(At(opened, wx + window.x + 300, wy + window.y + 240), background)) << "one step, not more";
  std::array<int, 3> const buttonColour = At(opened, wx + widgets["event_option0"].x + 4, wy + widgets["event_option0"].y + 4);
  EXPECT_FALSE(Near(buttonColour, background));
  for (int i = 1; i < 3; ++i)
  {
    SPlace const& button = widgets["event_option" + std::to_string(i)];
    EXPECT_TRUE(Near(At(opened, wx + button.x + 4, wy + button.y + 4), buttonColour)) << i;
  }

  // After the first second a click on the first option chooses it; the window goes.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  SPlace const first = widgets["event_option0"];
  std::string const click = kGameWindowId + "xdotool mousemove --window $id " +
                            std::to_string(first.x + first.w / 2) + " " + std::to_string(first.y + first.h / 2) +
                            " && sleep 0.3 && xdotool click 1";
  ASSERT_EQ(std::system(click.c_str()), 0);
  SScreenshot const closed = ScreenshotWhen(fs::path(TEST_BINARY_DIR) / "eventwindow-closed.xwd", [&](SScreenshot const& shot) {
    return !Near(At(shot, wx + window.x + 300, wy + window.y + 120), background);
  });
  EXPECT_FALSE(Near(At(closed, wx + window.x + 300, wy + window.y + 120), background)) << "the window is gone";
  ASSERT_EQ(game.Wait(400), 0) << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("ingame: save written")) << game.Output();

  // The feast: stability 1 higher and treasury 10 lower than at the start.
  std::string const before = HeadlessOutput("--player VAR --start 1453.6.1 --days 0 --report");
  std::string const after = HeadlessOutput("--load '" + save.string() + "' --days 0 --report");
  EXPECT_NEAR(ReportValue(after, "VAR", "stability"), ReportValue(before, "VAR", "stability") + 1, 1e-6) << after;
  EXPECT_NEAR(ReportValue(after, "VAR", "treasury"), ReportValue(before, "VAR", "treasury") - 10, 1e-3) << before;
}
} // namespace
