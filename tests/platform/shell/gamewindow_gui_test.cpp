// Runs under a virtual X display with Mesa: the game window in a real window and full screen.
#include "platform/shell/gamewindow.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "platform/shell/sdlbackend.h"
#include "platform/win32/window.h"

using namespace Halvik;

namespace {

// Each test gets its own backend and native window. The backend is installed before
// CreateWindowExA, since making the window is what gives getGameWindowWrapper() a CGameWindow to
// return. TearDown runs the other way round: the window is destroyed while the backend is still
// installed. The window pointer is borrowed, and after DestroyWindow the wrapper is null, so it
// must not be used past that point.
class GameWindowOnDisplay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
  // SDL stays initialised to the end: unloading the GL driver would hide its own leaks from
  // the leak checker's suppressions.
  static void TearDownTestSuite() {}
  void SetUp() override {
    InstallWindowBackend(&backend);
    hwnd = Windows::CreateWindowExA(0, "test", "Game window test", Windows::WS_VISIBLE, 0, 0, 640,
                                    480, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    window = dynamic_cast<CGameWindow*>(getGameWindowWrapper());
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    Windows::DestroyWindow(hwnd);
    EXPECT_EQ(getGameWindowWrapper(), nullptr);
    InstallWindowBackend(nullptr);
  }
  // Empties the SDL queue in twenty rounds with 10 ms between them, so at least 200 ms pass. The X
  // server carries out size and full-screen changes asynchronously; asking SDL straight after
  // OpenOnAdapter could still give the old state.
  void Pump() {
    SDL_Event event;
    for (int i = 0; i < 20; ++i) {
      while (SDL_PollEvent(&event)) {
      }
      SDL_Delay(10);
    }
  }
  // SDL's desktop full-screen flag contains the SDL_WINDOW_FULLSCREEN bit, so this is true for a
  // real mode change and for a borderless desktop-sized window alike.
  bool SdlFullscreen() const { return (SDL_GetWindowFlags(window->Window()) & SDL_WINDOW_FULLSCREEN) != 0; }
  void ExpectWindowSize(int w, int h) {
    int actualW = 0, actualH = 0;
    SDL_GetWindowSize(window->Window(), &actualW, &actualH);
    EXPECT_EQ(actualW, w);
    EXPECT_EQ(actualH, h);
  }
  // Clears to a colour and reads the middle pixel of the back buffer.
  void ClearAndRead(float r, float g, float b, uint8_t pixel[4]) {
    // OpenGL calls act on the context current on this thread, so the window's own context is bound
    // before the clear and the read.
    SDL_GL_MakeCurrent(window->Window(), window->Context());
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    // The position follows the window's present state, so the same helper serves other sizes: a
    // 320 x 240 window is read at 160, 120.
    const ScreenState* now = window->GetNow();
    glReadPixels(now->mWide / 2, now->mHigh / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  }

  CSdlWindowBackend backend;
  Windows::HWND hwnd = nullptr;
  CGameWindow* window = nullptr;
};

}  // namespace

// One window is taken through windowed, full screen, temporary windowed, full screen again, a
// larger window and a refused request. The steps build on each other, and a Pump() stands between
// each accepted change and the questions put to SDL.
TEST_F(GameWindowOnDisplay, ListsDisplayModesAndSwitchesBetweenWindowAndFullScreen) {
  const std::vector<SDisplayMode> modes = backend.DisplayServices().DisplayModes(0);
  ASSERT_FALSE(modes.empty());
  for (const SDisplayMode& mode : modes) {
    std::printf("display mode %d x %d, %d bits, %d Hz\n", mode.width, mode.height,
                mode.bitsPerPixel, mode.refreshRate);
    EXPECT_GT(mode.width, 0);
    EXPECT_GT(mode.bitsPerPixel, 0);
  }

  ASSERT_TRUE(window->OpenOnAdapter(0, 640, 480, 32, false, 0, true, 0, false));
  Pump();
  EXPECT_FALSE(window->IsFullscreen());
  EXPECT_FALSE(SdlFullscreen());
  ExpectWindowSize(640, 480);
  EXPECT_EQ(window->GetNow()->mDepthBits, 24) << "the default depth";

  ASSERT_TRUE(window->OpenOnAdapter(0, 1024, 768, 32, true, 0, true, 0, false));
  Pump();
  // Copied by value because GetNow() points at the window's live state, which the later steps
  // change. The copy is what the restored mode is compared with.
  const ScreenState fullscreen = *window->GetNow();
  EXPECT_TRUE(fullscreen.mFullscreen);
  ASSERT_TRUE(fullscreen.mHasFullMode);
  // A larger size passes too: a display without a 1024 x 768 mode may be given a bigger listed
  // one, and the checks below use the size actually granted.
  EXPECT_GE(fullscreen.mWide, 1024);
  EXPECT_GE(fullscreen.mHigh, 768);
  bool listed = false;
  for (const SDisplayMode& mode : modes) listed |= mode == fullscreen.mFullMode;
  EXPECT_TRUE(listed) << "the full-screen size is one of the display's modes";
  EXPECT_EQ(fullscreen.mWide, fullscreen.mFullMode.width);
  EXPECT_TRUE(SdlFullscreen());
  ExpectWindowSize(fullscreen.mWide, fullscreen.mHigh);

  // A message box's temporary window, and back to the same full-screen mode.
  window->StartTemporaryWindowedMode();
  Pump();
  EXPECT_FALSE(window->IsFullscreen());
  EXPECT_FALSE(SdlFullscreen());
  window->DoneTemporaryWindowedMode();
  Pump();
  EXPECT_TRUE(window->IsFullscreen());
  EXPECT_TRUE(SdlFullscreen());
  EXPECT_EQ(window->GetNow()->mFullMode, fullscreen.mFullMode);
  EXPECT_TRUE(window->ShowIt(false)) << "full screen ignores hiding";

  ASSERT_TRUE(window->OpenOnAdapter(0, 800, 600, 32, false, 0, true, 0, false));
  Pump();
  EXPECT_FALSE(window->IsFullscreen());
  EXPECT_FALSE(SdlFullscreen());
  ExpectWindowSize(800, 600);

  // A height of 0 is refused with false, and the state must still be that of the 800 x 600 window
  // opened just before.
  EXPECT_FALSE(window->OpenOnAdapter(0, 1024, 0, 32, false, 0, true, 0, false));
  EXPECT_EQ(window->GetNow()->mWide, 800) << "a refused state leaves the window as it was";
}

TEST_F(GameWindowOnDisplay, ReadsBackAPixelAfterAClear) {
  ASSERT_TRUE(window->OpenOnAdapter(0, 320, 240, 32, false, 0, false, 0, false));
  Pump();
  uint8_t pixel[4] = {};
  ClearAndRead(1.0f, 0.5f, 0.25f, pixel);
  EXPECT_EQ(pixel[0], 255);
  // Half of 255 is 127.5, which a driver may store as 127 or 128, hence the tolerance of 1. A
  // quarter is 63.75, stored as 64 or thereabouts.
  EXPECT_NEAR(pixel[1], 128, 1);
  EXPECT_NEAR(pixel[2], 64, 1);
  // Presenting may exchange the buffers, so the second clear and read show that drawing still
  // reaches the back buffer afterwards.
  window->Present();
  ClearAndRead(0.0f, 1.0f, 0.0f, pixel);
  EXPECT_EQ(pixel[0], 0);
  EXPECT_EQ(pixel[1], 255);
}

// Asks for 8 samples, which a software driver may not offer. What is granted depends on the
// machine, so the test prints it and accepts 8, 4, 2 or none; a context and a rightly coloured
// pixel are required in each case.
TEST_F(GameWindowOnDisplay, UnavailableMultisamplingIsLoweredUntilTheWindowCanBeMade) {
  ASSERT_TRUE(window->OpenOnAdapter(0, 320, 240, 32, false, 0, true, 8, false));
  const ScreenState* now = window->GetNow();
  std::printf("granted samples %d, stencil %d, depth %d\n", now->mAntiAlias, now->mStencilBits,
              now->mDepthBits);
  EXPECT_TRUE(now->mAntiAlias == 8 || now->mAntiAlias == 4 || now->mAntiAlias == 2 ||
              now->mAntiAlias == 0);
  ASSERT_NE(window->Context(), nullptr);
  uint8_t pixel[4] = {};
  ClearAndRead(0.0f, 0.0f, 1.0f, pixel);
  EXPECT_EQ(pixel[2], 255);
}
