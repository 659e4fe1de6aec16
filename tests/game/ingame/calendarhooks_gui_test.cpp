// The calendar's hooks in the real program, driven by the mouse wheel and real clicks on the top
// bar: at the turn of the month the tax texts of the player's provinces rise over the map, seen
// by pixels, and the autosave of the monthly interval is written, a save the headless game loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/game/app/gamerun.h"

using namespace gamerun;

namespace
{
constexpr int kWidth = 1024, kHeight = 768;

// Clicks a button of the top bar and waits for its trace line.
void ClickButton(CGameRun& game, char const* name, char const* trace)
{
  SWidgetPlace const button = WidgetPlaces(game.Output())[name];
  ASSERT_GT(button.w, 0) << name << "\n" << game.Output();
  size_t const mark = game.Output().size();
  ASSERT_EQ(x11::Click(button.x + button.w / 2, button.y + button.h / 2), 0);
  ASSERT_TRUE(WaitForAfter(game, mark, trace)) << game.Output().substr(mark);
}

// Zooms in with the mouse wheel over the window's centre until the camera is below the height
// from which the map draws its objects.
void ZoomIn(CGameRun& game)
{
  size_t const mark = game.Output().size();
  ASSERT_EQ(x11::OnWindow("xdotool mousemove --window $id 512 420 && sleep 0.3 && "
                          "xdotool click --repeat 4 --delay 250 4 && sleep 1"),
            0);
  float height = 1000.0f;
  for (int i = 0; i < 600 && !(height < 100.0f); ++i)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (std::string const& line : LinesAfter(game.Output().substr(mark), "ingame: camera "))
    {
      float x = 0, y = 0;
      std::sscanf(line.c_str(), "%f %f height %f", &x, &y, &height);
    }
  }
  ASSERT_LT(height, 100.0f) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::seconds(1));
}

// The pixels of a colour (within 12 a channel) in the window's rows and columns.
int Pixels(SScreenshot const& window, std::array<int, 3> colour, int left, int top, int right, int bottom)
{
  int count = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, window.height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, window.width); ++x)
    {
      int const* p = &window.rgb[(size_t(y) * window.width + x) * 3];
      count += std::abs(p[0] - colour[0]) <= 12 && std::abs(p[1] - colour[1]) <= 12 && std::abs(p[2] - colour[2]) <= 12;
    }
  return count;
}
}  // namespace

TEST(CalendarHooks, TheMonthsTurnRaisesTaxTextsAndWritesTheMonthlyAutosaveThatLoads)
{
  CGameRun game([](fs::path const& data) {
    std::string settings = ReadAll(data / "settings.txt");
    size_t const at = settings.find("autosave=");
    ASSERT_NE(at, std::string::npos);
    settings.replace(at, settings.find('\n', at) - at, "autosave=\"MONTHLY\"");
    WriteAll(data / "settings.txt", settings);
    // The tax texts rise ten times slower than the sample's, so the screenshots, slow in this
    // build, find them on the way up.
    std::string types = ReadAll(data / "interface" / "core.gfx");
    for (size_t at = types.find("speed = 0.002"); at != std::string::npos; at = types.find("speed = 0.002", at + 1))
      types.replace(at, 13, "speed = 0.0002");
    WriteAll(data / "interface" / "core.gfx", types);
    // No event window and no message pops up over the capital whose texts are counted.
    WithoutRandomPopUps(data);
  });
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace", "--until", "1500.2.1"});
  ASSERT_TRUE(game.WaitFor("widget button_pause ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::this_thread::sleep_for(std::chrono::seconds(1));

  ASSERT_NO_FATAL_FAILURE(ZoomIn(game));
  // Over the map between the top bar and the panels, and above the capital the camera looks at.
  std::array<int, 3> const gold{255, 220, 40};
  auto const map = [&](SScreenshot const& window) { return Pixels(window, gold, 0, 60, kWidth, 620); };
  auto const capital = [&](SScreenshot const& window) { return Pixels(window, gold, 452, 300, 572, 470); };
  SScreenshot const start = x11::WindowShot(game.root / "before.xwd", kWidth, kHeight);
  ASSERT_GT(start.width, 0);
  EXPECT_EQ(map(start), 0);

  // The fastest speed, then the game runs.
  for (int step = 0; step < 4; ++step)
    ASSERT_NO_FATAL_FAILURE(ClickButton(game, "button_speedup", "post "));
  size_t const mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickButton(game, "button_pause", "paused 0"));
  // The texts rise for a few seconds from the month's turn on.
  ASSERT_TRUE(WaitForAfter(game, mark, "map text ProvinceTaxText 1 +", 240)) << game.Output().substr(mark);
  int risen = 0, overCapital = 0;
  for (int shot = 0; shot < 40 && overCapital < 8; ++shot)
  {
    SScreenshot const window = x11::WindowShot(game.root / "after.xwd", kWidth, kHeight);
    if (window.width == 0)
      continue;
    risen = std::max(risen, map(window));
    overCapital = std::max(overCapital, capital(window));
  }
  EXPECT_GE(overCapital, 8) << "the capital's \"+\" text; over the whole map " << risen;
  ASSERT_TRUE(WaitForAfter(game, mark, "ingame: paused on 1500.2.1", 240)) << game.Output().substr(mark);
  std::string const output = game.Output();
  size_t const turn = output.find("ingame: date 1500.2.1", mark);
  ASSERT_NE(turn, std::string::npos);
  // Vardemark's two provinces, each with a "+" and a twelfth of its tax, at the turn only.
  EXPECT_EQ(output.find("map text ", mark), output.find("map text ProvinceTaxText 1 +", mark));
  EXPECT_NE(output.find("map text ProvinceTaxText 6 +", mark), std::string::npos) << output.substr(mark);
  EXPECT_GT(output.find("map text ", mark), output.rfind("ingame: date 1500.1.31", turn));

  // The month's turn asked for the autosave of the monthly interval; the frame writes it.
  fs::path const autosave = game.data / "save games" / "autosave.qrv";
  for (int i = 0; i < 1200 && !fs::exists(autosave); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(autosave)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  std::string const headless = std::string("timeout 150 '") + TEST_BINARY_DIR +
                               "/tools/headlessgame' --days 1 --load 'save games/autosave.qrv' '" +
                               game.data.string() + "' > '" + (game.root / "headless.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(("cd '" + game.data.string() + "' && " + headless).c_str()), 0)
      << ReadAll(game.root / "headless.txt");
  EXPECT_NE(ReadAll(game.root / "headless.txt").find("1500.2."), std::string::npos) << ReadAll(game.root / "headless.txt");
}
