// The running game in the game's program on the virtual display: the world map between the
// top bar and the menu bar with its message log, paused at the start; the speed button
// unpauses it (a real click) and the days go by; the last frame's screenshot equals the
// display's; at full speed the monthly autosave is written by schedule, its backup beside it.
#include <gtest/gtest.h>

#include "tests/game/app/gamerun.h"

namespace
{
using namespace gamerun;

// The panels' flat colours of the sample textures.
struct SColour
{
  int r, g, b;
};
using CPoint = gamerun::x11::SPoint;
// The panels' grounds as their sprites draw them (inside their 4-pixel frames).
SColour Ground(char const* sprite)
{
  std::array<int, 3> const c = PanelGround(sprite);
  return {c[0], c[1], c[2]};
}
SColour const kTopBar = Ground("ingame_topbar.tga"), kMenuBar = Ground("ingame_menubar.tga"),
              kLog = Ground("ingame_log.tga");
constexpr SColour kConsoleLine{30, 40, 60};

// The share of the rectangle's pixels within 12 of the colour.
double Share(SScreenshot const& shot, int left, int top, int right, int bottom, SColour c)
{
  int inside = 0, total = 0;
  for (int y = top; y < bottom && y < shot.height; ++y)
    for (int x = left; x < right && x < shot.width; ++x)
    {
      int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
      ++total;
      inside += std::abs(p[0] - c.r) <= 12 && std::abs(p[1] - c.g) <= 12 && std::abs(p[2] - c.b) <= 12;
    }
  return total > 0 ? double(inside) / total : 0.0;
}

// Lit terrain and water between the bars.
int MapPixels(SScreenshot const& shot)
{
  int count = 0;
  for (size_t at = 0; at + 2 < shot.rgb.size(); at += 3)
  {
    int const r = shot.rgb[at], g = shot.rgb[at + 1], b = shot.rgb[at + 2];
    bool const water = b > 100 && b > r + 50 && b > g + 40;
    bool const green = g > r + 30 && g > b + 30;
    count += water || green;
  }
  return count;
}

// A 32-bit TGA of the game's screenshot, top row first or last as its descriptor says.
SScreenshot ReadTga(fs::path const& file)
{
  SScreenshot shot;
  std::string const bytes = ReadAll(file);
  if (bytes.size() < 18)
    return shot;
  auto byte = [&](size_t at) { return int(uint8_t(bytes[at])); };
  int const width = byte(12) | byte(13) << 8, height = byte(14) | byte(15) << 8, step = byte(16) / 8;
  bool const topFirst = (byte(17) & 0x20) != 0;
  size_t const offset = 18 + size_t(byte(0));
  if (step < 3 || offset + size_t(width) * height * step > bytes.size())
    return shot;
  shot.width = width;
  shot.height = height;
  for (int y = 0; y < height; ++y)
  {
    int const row = topFirst ? y : height - 1 - y;
    for (int x = 0; x < width; ++x)
    {
      size_t const at = offset + (size_t(row) * width + x) * step;
      shot.rgb.insert(shot.rgb.end(), {byte(at + 2), byte(at + 1), byte(at)});
    }
  }
  return shot;
}

using gamerun::x11::WindowPlace;

using gamerun::x11::Window;

std::vector<std::string> Dates(std::string const& output)
{
  return LinesAfter(output, "ingame: date ");
}

TEST(RunningGame, OpensOnTheMapBetweenItsBarsPausedAndTheSpeedButtonLetsTheDaysGoBy)
{
  // The last frame is compared with the display's: no event window may come up between them.
  CGameRun game(WithoutRandomPopUps);
  fs::path const tga = game.root / "frame.tga";
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--frames", "400", "--screenshot", tga.string()});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  SScreenshot const display = TakeScreenshot(game.root / "running.xwd");
  CPoint const place = WindowPlace();
  EXPECT_EQ(LinesAfter(game.Output(), "ingame: first frame "), std::vector<std::string>{"1500.1.1 VAR paused 1"});
  EXPECT_EQ(Dates(game.Output()), std::vector<std::string>{"1500.1.1"}) << "paused: no day goes by";
  // A click on the top bar's pause button ("button_pause" at (870, 8), 64 x 24) lets the days
  // go by.
  // The speed-up button ("button_speedup" at (940, 8)) twice, so that two days pass well
  // within the run's frames however fast the machine draws them.
  ASSERT_EQ(std::system((kGameWindowId + "xdotool mousemove --window $id 902 20 && "
                                         "sleep 0.3 && xdotool click 1 && xdotool mousemove --window $id 972 20 && sleep 0.3 && "
                                         "xdotool click 1 && sleep 0.3 && xdotool click 1")
                            .c_str()),
            0);
  EXPECT_TRUE(game.WaitFor("ingame: date 1500.1.3", 60)) << game.Output();
  ASSERT_EQ(game.Wait(), 0) << ReadAll(game.root / "stderr.txt");
  EXPECT_NE(game.Output().find("ingame: screenshot written"), std::string::npos) << game.Output();

  // The display while paused: the top bar along the top 40 rows (but its buttons), the menu
  // bar along the bottom 128 with the message log at its left, and the map between them.
  ASSERT_GE(place.x, 0);
  ASSERT_GE(display.width, place.x + 1024);
  ASSERT_GE(display.height, place.y + 768);
  SScreenshot const shown = Window(display, place, 1024, 768);
  // The top bar's texts and icons cover some of its colour.
  EXPECT_GT(Share(shown, 150, 4, 790, 36, kTopBar), 0.8);
  EXPECT_GT(Share(shown, 0, 640, 1024, 768, kMenuBar), 0.35);
  EXPECT_GT(Share(shown, 12, 652, 330, 750, kLog), 0.75) << "the message log is open, its colour under its lines";
  EXPECT_LT(Share(shown, 0, 60, 1024, 630, kTopBar) + Share(shown, 0, 60, 1024, 630, kMenuBar), 0.01);
  EXPECT_GT(MapPixels(shown), 50000) << "map colours between the bars";

  // The program's last frame is the map as the display showed it; only the pause box left.
  SScreenshot const frame = ReadTga(tga);
  ASSERT_EQ(frame.width, 1024);
  ASSERT_EQ(frame.height, 768);
  // The log's lines move on as the days go by: the log window is left out.
  auto withoutLog = [](SScreenshot shot) {
    for (int y = 648; y < 760; ++y)
      for (int x = 8; x < 408; ++x)
        for (int c = 0; c < 3; ++c)
          shot.rgb[(size_t(y) * shot.width + x) * 3 + c] = 0;
    return shot;
  };
  // The two shots come some frames apart: the banners ripple, the water moves and the units'
  // figures play their idle poses in between.
  EXPECT_LT(withoutLog(shown).Differing(withoutLog(frame)), 1024 * 768 / 30) << "the TGA and the xwd shot differ";
  EXPECT_GT(Share(frame, 150, 4, 790, 36, kTopBar), 0.8);
}

TEST(RunningGame, AtFullSpeedTheAutosaveFollowsItsSchedule)
{
  CGameRun game([](fs::path const& data) {
    std::string settings = ReadAll(data / "settings.txt");
    WriteAll(data / "settings.txt", Replaced(settings, "autosave=\"YEARLY\"", "autosave=\"MONTHLY\""));
  });
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--speed", "4", "--frames", "300"});
  ASSERT_EQ(game.Wait(), 0) << ReadAll(game.root / "stderr.txt");
  std::string const output = game.Output();
  EXPECT_EQ(LinesAfter(output, "ingame: first frame "), std::vector<std::string>{"1500.1.1 VAR paused 0"});
  std::vector<std::string> const dates = Dates(output);
  ASSERT_GT(dates.size(), 60u) << "a day a frame or so at full speed";
  std::vector<std::string> const saves = LinesAfter(output, "ingame: autosave ");
  ASSERT_GE(saves.size(), 2u) << output;
  // Each two frames after a month's turn (armed, then written), the month after the previous.
  EXPECT_EQ(saves[0].rfind("1500.2.", 0), 0u) << saves[0];
  EXPECT_EQ(saves[1].rfind("1500.3.", 0), 0u) << saves[1];
  fs::path const folder = game.data / "save games";
  ASSERT_TRUE(fs::exists(folder / "autosave.qrv"));
  ASSERT_TRUE(fs::exists(folder / "oldautosave.qrv")) << "the previous autosave kept as the backup";
  EXPECT_NE(ReadAll(folder / "autosave.qrv").find("date=\"" + saves.back() + "\""), std::string::npos);
  EXPECT_EQ(output.find("standin"), std::string::npos);
}

// The console key opens the developer console's input line over the menu bar; a line typed into
// it runs on Return, its answer shown over the map for a moment; the key closes it again.
TEST(RunningGame, TheConsoleKeyOpensTheConsoleWhoseTypedLineRuns)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--frames", "100000"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  CPoint const place = WindowPlace();
  // The input line ("console_edit": 600 x 28 at 40 rows above the bottom, 10 from the left).
  auto line = [](SScreenshot const& shot) { return Share(shot, 14, 732, 606, 752, kConsoleLine); };
  // The middle of the map, where the console's answer is drawn.
  auto middle = [](SScreenshot const& shot) { return shot.CountWhite(262, 344, 762, 424); };
  auto window = [&](char const* name) { return Window(TakeScreenshot(game.root / name), place, 1024, 768); };
  SScreenshot const closed = window("closed.xwd");
  ASSERT_EQ(closed.width, 1024);
  EXPECT_LT(line(closed), 0.05);

  ASSERT_EQ(gamerun::x11::Keys("sterling"), 0);
  SScreenshot const open = ScreenshotWhen(game.root / "open.xwd", [&](SScreenshot const& display) {
    return line(Window(display, place, 1024, 768)) > 0.5;
  });
  EXPECT_GT(line(Window(open, place, 1024, 768)), 0.5) << "the input line is drawn in front of the menu bar";

  // The answer stands over the map for 15 frames only; on a loaded machine every screenshot
  // can fall outside them, so the line runs again (at most five times) until one shows it.
  int runs = 0;
  bool answered = false;
  while (!answered && runs < 5)
  {
    size_t const mark = game.Output().size();
    ASSERT_EQ(gamerun::x11::OnWindow("xdotool type --window $id --delay 80 cash && xdotool key --window $id Return"), 0);
    ++runs;
    ASSERT_TRUE(WaitForAfter(game, mark, "console: Now we have cash!")) << game.Output();
    SScreenshot const answer = ScreenshotWhen(game.root / "answer.xwd", [&](SScreenshot const& display) {
      return middle(Window(display, place, 1024, 768)) > middle(closed) + 100;
    }, 5);
    answered = middle(Window(answer, place, 1024, 768)) > middle(closed) + 100;
  }
  EXPECT_TRUE(answered) << "the answer over the map, in " << runs << " runs of the line";
  // Then it goes: the answer lasts some frames only.
  SScreenshot const later = ScreenshotWhen(game.root / "later.xwd", [&](SScreenshot const& display) {
    return middle(Window(display, place, 1024, 768)) < middle(closed) + 20;
  });
  EXPECT_LT(middle(Window(later, place, 1024, 768)), middle(closed) + 20);

  // The typed letters went to the console, not to the map's keys; the key closes it.
  ASSERT_EQ(gamerun::x11::Keys("sterling"), 0);
  SScreenshot const shut = ScreenshotWhen(game.root / "shut.xwd", [&](SScreenshot const& display) {
    return line(Window(display, place, 1024, 768)) < 0.05;
  });
  EXPECT_LT(line(Window(shut, place, 1024, 768)), 0.05);
  EXPECT_EQ(LinesAfter(game.Output(), "console: "), std::vector<std::string>(static_cast<std::size_t>(runs), "Now we have cash!"));
}

// A player at war sees the shield of the war's leader above the menu bar's right end; a real
// click on its button opens the war's overview.
TEST(RunningGame, TheWarLeadersShieldAboveTheMenuBarOpensTheWarsOverview)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1458.1.1", "SOL", "--frames", "100000", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  CPoint const place = WindowPlace();
  // The row's button (64 x 24 at the list's corner, 110 from the right and 164 above the bar's
  // top) and the shield below it: something other than the map's black there.
  SScreenshot const shown = ScreenshotWhen(game.root / "war.xwd", [&](SScreenshot const& display) {
    SScreenshot const window = Window(display, place, 1024, 768);
    return window.width > 0 && Share(window, 916, 478, 976, 494, SColour{0, 0, 0}) < 0.2;
  });
  SScreenshot const window = Window(shown, place, 1024, 768);
  ASSERT_EQ(window.width, 1024);
  EXPECT_LT(Share(window, 916, 478, 976, 494, SColour{0, 0, 0}), 0.2) << "the row's button";
  EXPECT_LT(Share(window, 920, 500, 976, 540, SColour{0, 0, 0}), 0.5) << "the shield";
  size_t const mark = game.Output().size();
  ASSERT_EQ(gamerun::x11::Click(946, 486), 0);
  EXPECT_TRUE(WaitForAfter(game, mark, "waroverview ")) << game.Output().substr(mark);
  EXPECT_NE(game.Output().find(" shown", mark), std::string::npos);
}
} // namespace
