// The switch into full screen from the developer console, typed with real keys on the real
// game: while the window is hidden for the switch the wait panel stands alone, centred on the
// screen's top edge, its spinner turning; a click on its button only rings the bell; the panel
// is gone once the switch is done, and the way back to a window shows none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "tests/game/app/gamewindow.h"
#include "tests/game/app/ocr.h"
#include "tests/game/app/xdisplay.h"

namespace
{
using namespace gamerun;

// The panel (300 x 200) centred on the top edge of the 1280 x 1024 screen; its button (70 x 70
// at 115, 0, a light frame) and spinner (32 x 32 at 134, 19).
constexpr int kScreenWide = 1280, kScreenHigh = 1024;
constexpr int kPanelX = (kScreenWide - 300) / 2;
constexpr int kButtonX = kPanelX + 115, kSpinnerX = kPanelX + 134, kSpinnerY = 19;
constexpr SColour kFrame{210, 210, 220};

// The share of the button's top edge in the frame's colour.
double FrameShown(SScreenshot const& shot)
{
  return Share(shot, kButtonX + 2, 0, kButtonX + 68, 2, kFrame);
}

SScreenshot Spinner(SScreenshot const& shot)
{
  return Window(shot, SPlace{kSpinnerX, kSpinnerY}, 32, 32);
}

bool TypeLine(std::string const& line)
{
  return x11::OnWindow("xdotool type --window $id --delay 80 " + line + " && " + kSwitchingReturn) == 0;
}
} // namespace

TEST(WaitPanel, StandsWhileTheWindowSwitchesIntoFullScreenAndGoesWhenTheSwitchIsDone)
{
  CDisplay display(kScreenWide, kScreenHigh);
  ASSERT_TRUE(display.Ready());
  CGameRun game([](fs::path const& data) { WithoutRandomPopUps(data); });
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  EXPECT_LT(FrameShown(TakeScreenshot(game.root / "before.xwd")), 0.1) << "no panel before the switch";

  ASSERT_EQ(x11::Keys("sterling"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  size_t const mark = game.Output().size();
  ASSERT_TRUE(TypeLine("fullscreen"));
  // The panel during the two seconds of the switch: its button's frame, its spinner turning.
  SScreenshot const first = ScreenshotWhen(game.root / "first.xwd", [](SScreenshot const& shot) {
    return FrameShown(shot) > 0.8;
  }, 10);
  ASSERT_GT(FrameShown(first), 0.8) << "the panel's button on the screen's top edge";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  SScreenshot const second = TakeScreenshot(game.root / "second.xwd");
  EXPECT_GT(FrameShown(second), 0.8);
  EXPECT_GT(Spinner(second).Differing(Spinner(first)), 10) << "the spinner turns";
  // A click on its button rings the bell and does nothing else. It goes before the slow read
  // below, while the switch still stands.
  ASSERT_EQ(std::system(("xdotool mousemove " + std::to_string(kButtonX + 35) + " 35 && xdotool click 1").c_str()), 0);
  EXPECT_TRUE(game.WaitPast(mark, "OverlayPanel: beep", 5)) << game.Output().substr(mark);
  // The panel draws no text. Its spinner is a drawing whose dots OCR may take for letters, so
  // its square is blanked before the read; a frame may still read as a stray mark.
  SScreenshot masked = second;
  for (int y = kSpinnerY; y < kSpinnerY + 32; ++y)
    for (int x = kSpinnerX; x < kSpinnerX + 32; ++x)
      for (int c = 0; c < 3; ++c)
        masked.rgb[(size_t(y) * masked.width + x) * 3 + c] = 0;
  std::vector<ocr::SWord> const read = ocr::ReadWords(masked, {kPanelX, 0, kPanelX + 300, 200}, ocr::Scaled(2));
  for (ocr::SWord const& word : read)
    EXPECT_LT(std::count_if(word.text.begin(), word.text.end(), [](char c) { return std::isalpha(c) != 0; }), 2)
        << ocr::Text(read);

  // The switch done: the game is laid out for the whole screen and the panel is gone.
  ASSERT_TRUE(game.WaitPast(mark, "ingame: laid out for 1280x1024", 30)) << game.Output().substr(mark);
  SScreenshot const after = ScreenshotWhen(game.root / "after.xwd", [](SScreenshot const& shot) {
    return FrameShown(shot) < 0.1;
  }, 10);
  EXPECT_LT(FrameShown(after), 0.1);
  SRect const full = WindowRect();
  EXPECT_EQ(full.width, kScreenWide);
  EXPECT_EQ(full.height, kScreenHigh);
  EXPECT_EQ(Count(game.Output().substr(mark), "OverlayPanel: beep"), 1);

  // Back to a window (the console stays open): no panel at any moment of the switch.
  size_t const back = game.Output().size();
  ASSERT_TRUE(TypeLine("fullscreen"));
  bool panel = false;
  for (int i = 0; i < 10; ++i)
  {
    panel = panel || FrameShown(TakeScreenshot(game.root / "back.xwd")) > 0.5;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  EXPECT_FALSE(panel);
  EXPECT_EQ(game.Output().find("OverlayPanel: beep", back), std::string::npos);
  EXPECT_FALSE(game.Ended()) << game.Output().substr(back);
}
