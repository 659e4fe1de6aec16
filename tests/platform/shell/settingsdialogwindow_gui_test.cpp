// Runs under a virtual X display: the settings dialog and the credits in real SDL windows,
// driven with SDL events, their pixels read back.
#include "platform/shell/settingsdialogwindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/shell/userdefaults.h"

using namespace Halvik;
namespace fs = std::filesystem;

namespace {

using W = CSettingsDialogWindow;

struct SPixel {
  uint8_t r, g, b;
};

// In SDL's ABGR8888 format the bytes lie in memory as red, green, blue, alpha on a little-endian
// machine, so index 0 is red. The buffer starts as zeros, so a failed read comes back as black,
// which IsWhite rejects.
SPixel ReadPixel(SDL_Renderer* renderer, int x, int y) {
  uint8_t rgba[4] = {};
  const SDL_Rect one{x, y, 1, 1};
  SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ABGR8888, rgba, 4);
  return SPixel{rgba[0], rgba[1], rgba[2]};
}

// The match is exact, with no tolerance, so callers must sample a point inside a flat fill, clear
// of text and edges.
bool IsMark(SPixel p) { return p.r == kDialogMark.r && p.g == kDialogMark.g && p.b == kDialogMark.b; }
bool IsWhite(SPixel p) { return p.r == 255 && p.g == 255 && p.b == 255; }

SPixel Middle(SDL_Renderer* renderer, const SDialogRect& r) { return ReadPixel(renderer, r.x + r.w / 2, r.y + r.h / 2); }

// Both halves of the click are queued at once and handled only when the dialog next takes events,
// so a check of the effect has to wait for a later frame. The window id ties the event to one
// window.
void PushClick(uint32_t window, int x, int y) {
  for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = window;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }
}

// Only the press is sent; no release follows it.
void PushKey(uint32_t window, SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.windowID = window;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

// In SDL a negative y turns the wheel toward the user, which moves the text down.
void PushWheel(uint32_t window, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.windowID = window;
  event.wheel.y = y;
  SDL_PushEvent(&event);
}

class SettingsDialogWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
  // Removing the folder first means that no preferences file exists when Open is called, so each
  // test sees a first start. The mod folder mixes the case of the extension and adds a text file
  // that must not become a row. gUsedMod is a global and would otherwise carry over from the test
  // before.
  void SetUp() override {
    root = fs::path(TEST_BINARY_DIR) / "settingsdialogwindow";
    fs::remove_all(root);
    fs::create_directories(root / "mod");
    for (const char* name : {"Test.mod", "Other.MOD", "readme.txt"}) std::ofstream(root / "mod" / name) << "x\n";
    prefsPath = (root / "preferences.plist").string();
    CUserDefaults::Standard().Open(prefsPath);
    gUsedMod[0] = 0;
  }
  // The standard defaults are shared by the whole process, so they are pointed away from this
  // test's file.
  void TearDown() override { CUserDefaults::Standard().Open(""); }

  fs::path root;
  std::string prefsPath;
};

}  // namespace

TEST_F(SettingsDialogWindow, ClicksSetTheBoxesAndTheModAndReturnConfirms) {
  CSettingsDialog dialog((root / "mod").string());
  CSettingsDialogWindow window(PROJECT_SOURCE_DIR "/platform/shell/credits.html");
  int frame = 0;
  std::vector<std::string> failures;
  // The observer drives the dialog while Show is still running, with the frame count as its
  // script: look and click at frame 2, look again at frame 4. The frame between gives the queued
  // events time to be handled and drawn. A failed ASSERT here leaves only the lambda, not the
  // test.
  window.SetFrameObserver([&](const char* which, uint32_t id, SDL_Renderer* renderer) {
    ASSERT_STREQ(which, "settings");
    ++frame;
    if (frame == 2) {
      // The first start: accelerated on, windowed off, the base game selected.
      EXPECT_TRUE(IsMark(Middle(renderer, W::kAcceleratedBox)));
      EXPECT_TRUE(IsWhite(Middle(renderer, W::kWindowedBox)));
      EXPECT_TRUE(IsWhite(Middle(renderer, W::kDontShowAgainBox)));
      EXPECT_TRUE(IsMark(ReadPixel(renderer, W::kModList.x + W::kModList.w - 10, W::kModList.y + 10)))
          << "the first row is selected";
      EXPECT_TRUE(IsMark(Middle(renderer, W::kOKButton))) << "OK is the default button";
      PushClick(id, W::kWindowedBox.x + 8, W::kWindowedBox.y + 8);
      PushClick(id, W::kDontShowAgainBox.x + 8, W::kDontShowAgainBox.y + 8);
      // The rows: Original game, Other, Test.
      PushClick(id, W::kModList.x + 50, W::kModList.y + 2 * W::kModRowHeight + 10);
    } else if (frame == 4) {
      EXPECT_TRUE(IsMark(Middle(renderer, W::kWindowedBox)));
      EXPECT_TRUE(IsMark(Middle(renderer, W::kDontShowAgainBox)));
      // Row 2 counted from 0 is the third row, the one clicked above. The sample lies 10 pixels in
      // from the right edge, and the first row must have lost its mark.
      EXPECT_TRUE(IsMark(ReadPixel(renderer, W::kModList.x + W::kModList.w - 10, W::kModList.y + 2 * W::kModRowHeight + 10)));
      EXPECT_TRUE(IsWhite(ReadPixel(renderer, W::kModList.x + W::kModList.w - 10, W::kModList.y + 10)));
      PushKey(id, SDLK_RETURN);
    }
  });
  bool windowed = false;
  int language = 0;
  ASSERT_TRUE(dialog.Show(&windowed, &language, window));
  EXPECT_GE(frame, 4);
  EXPECT_TRUE(windowed);
  EXPECT_STREQ(gUsedMod, "Test");
  // A second object opened on the same path shows what reached the file, not what the shared
  // object holds in memory. The "again" key is the reverse of the box: ticking "don't show again"
  // stores false.
  const CUserDefaults stored(prefsPath);
  EXPECT_EQ(stored.GetString("QLDXGameModUsed"), "Test");
  EXPECT_EQ(stored.GetBool("QLDXShowSettingsDialogAgain"), false);
  EXPECT_EQ(stored.GetBool("QLDXAcceleratedVideoMode"), true);
}

TEST_F(SettingsDialogWindow, EscapeAndTheCancelButtonStoreNothing) {
  // Both ways out run in one test, so the second pass also relies on the first having left no file
  // and no chosen mod.
  for (bool useButton : {false, true}) {
    CSettingsDialog dialog((root / "mod").string());
    CSettingsDialogWindow window;
    window.SetFrameObserver([&](const char*, uint32_t id, SDL_Renderer*) {
      PushKey(id, SDLK_DOWN);  // a change that must not be stored
      if (useButton) PushClick(id, W::kCancelButton.x + 10, W::kCancelButton.y + 10);
      else PushKey(id, SDLK_ESCAPE);
    });
    bool windowed = false;
    int language = 0;
    EXPECT_FALSE(dialog.Show(&windowed, &language, window));
    // Checking that no file exists is stricter than comparing values: even writing the unchanged
    // defaults would fail.
    EXPECT_FALSE(fs::exists(prefsPath));
    EXPECT_STREQ(gUsedMod, "");
  }
}

TEST_F(SettingsDialogWindow, CreditsShowTheirTextScrollByWheelAndReturnToTheSettings) {
  CSettingsDialog dialog((root / "mod").string());
  CSettingsDialogWindow window(PROJECT_SOURCE_DIR "/platform/shell/credits.html");
  int settingsFrames = 0, creditsFrames = 0;
  window.SetFrameObserver([&](const char* which, uint32_t id, SDL_Renderer* renderer) {
    // One observer serves both screens and tells them apart by name. The first settings frame
    // opens the credits, and each later one presses OK, so the dialog closes soon after the
    // credits return.
    if (std::string(which) == "settings") {
      ++settingsFrames;
      if (settingsFrames == 1) PushClick(id, W::kCreditsButton.x + 10, W::kCreditsButton.y + 10);
      else PushClick(id, W::kOKButton.x + 10, W::kOKButton.y + 10);
      return;
    }
    ++creditsFrames;
    if (creditsFrames == 2) {
      // Some text is drawn in the box: a dark pixel somewhere in its first lines.
      bool ink = false;
      // The scan covers 36 rows of 196 pixels and stops at the first dark one. A threshold of 100
      // per channel is used since smoothed glyph edges need not have the exact text colour.
      for (int y = W::kCreditsText.y + 4; y < W::kCreditsText.y + 40 && !ink; ++y)
        for (int x = W::kCreditsText.x + 4; x < W::kCreditsText.x + 200 && !ink; x += 1) {
          const SPixel p = ReadPixel(renderer, x, y);
          ink = p.r < 100 && p.g < 100 && p.b < 100;
        }
      EXPECT_TRUE(ink) << "the credits' first lines are drawn";
      EXPECT_EQ(window.CreditsPosition(), 0) << "still for the first seconds";
      PushWheel(id, -3);
    } else if (creditsFrames == 4) {
      EXPECT_GT(window.CreditsPosition(), 0) << "the wheel scrolls";
      // Return must close the credits only; the settings frame counted after it shows that the
      // dialog itself is still open.
      PushKey(id, SDLK_RETURN);
    }
  });
  bool windowed = false;
  int language = 0;
  EXPECT_TRUE(dialog.Show(&windowed, &language, window));
  EXPECT_GE(creditsFrames, 4);
  EXPECT_GE(settingsFrames, 2) << "the settings come back after the credits";
}
