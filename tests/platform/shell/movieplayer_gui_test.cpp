// Runs under a virtual X display with Mesa: the intro movie player in the game window, its
// frames read back from the window, a click that skips, keys that do not.
#include "platform/shell/movieplayer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/shell/gamewindow.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/window.h"

using namespace Halvik;

namespace {

struct SPixel {
  int r, g, b;
};

// OpenGL counts rows from the bottom, so y = 478 is near the top of a 480-high window. The read is
// made from the back buffer, so it belongs inside the frame hook, while the finished frame is
// there.
SPixel ReadBack(int x, int y) {
  uint8_t p[4] = {};
  glReadBuffer(GL_BACK);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return SPixel{p[0], p[1], p[2]};
}

// Queues a left-button event as the system would deliver it. It names the window by SDL's id, and
// the state field is set to agree with the type.
void PushMouse(uint32_t type, SDL_Window* window) {
  SDL_Event event{};
  event.type = type;
  event.button.windowID = SDL_GetWindowID(window);
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = 10;
  event.button.y = 10;
  SDL_PushEvent(&event);
}

// The window is opened at 640 x 480 in SetUp(), so a player finds a drawing context ready. Players
// are local to the test bodies and so are destroyed before TearDown() takes the window away.
class MoviePlayerOnDisplay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
  void SetUp() override {
    InstallWindowBackend(&backend);
    hwnd = Windows::CreateWindowExA(0, "test", "Movie test", Windows::WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                                    nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    window = dynamic_cast<CGameWindow*>(getGameWindowWrapper());
    ASSERT_TRUE(window && window->OpenOnAdapter(0, 640, 480, 32, false, 0, true, 0, false));
  }
  void TearDown() override {
    Windows::DestroyWindow(hwnd);
    InstallWindowBackend(nullptr);
  }
  // Uses EXPECT because the ASSERT macros return without a value and do not compile in a function
  // that returns one. A player therefore comes back even if its movie failed to open.
  std::unique_ptr<RealMoviePlayer> Open(const char* name) {
    auto player = std::make_unique<RealMoviePlayer>();
    EXPECT_EQ(player->openFile((std::string(PROJECT_SOURCE_DIR "/data/movies/") + name).c_str()), 1);
    return player;
  }

  CSdlWindowBackend backend;
  Windows::HWND hwnd = nullptr;
  CGameWindow* window = nullptr;
};

}  // namespace

TEST_F(MoviePlayerOnDisplay, PlaysToItsEndAtTheWindowsHeightCutAtTheSides) {
  auto player = Open("game_intro.mov");
  EXPECT_FLOAT_EQ(player->DisplayHeight(), 480);
  // 480 * 16 / 9 is about 853, so roughly 107 pixels are cut off on either side of a 640-wide
  // window.
  EXPECT_NEAR(player->DisplayWidth(), 480.0f * 16 / 9, 1.0f) << "wider than the window";
  int early = 0, late = 0;
  double lastTime = 0;
  player->SetFrameDrawnHook([&](double time) {
    lastTime = time;
    const SPixel middle = ReadBack(320, 240), edge = ReadBack(1, 240), top = ReadBack(320, 478);
    // Both time windows stop well short of the colour change at one second, so a frame next to the
    // change cannot upset the checks.
    if (time > 0.3 && time < 0.8) {
      ++early;
      EXPECT_GT(middle.r, 180) << time;
      EXPECT_LT(middle.g, 80) << time;
      EXPECT_GT(edge.r, 180) << "cut at the sides: the movie reaches the edge";
      EXPECT_GT(top.r, 180) << "the window's whole height";
    } else if (time > 1.2 && time < 1.8) {
      ++late;
      EXPECT_GT(middle.g, 160) << "half-way on, the second second's colour: " << time;
      EXPECT_LT(middle.r, 80) << time;
    }
  });
  const uint32_t start = SDL_GetTicks();
  EXPECT_EQ(player->play(31), 1) << "ran to its end";
  const uint32_t elapsed = SDL_GetTicks() - start;
  // The lower limit sits just under the last frame's time of 1.9 seconds and fails if frames are
  // shown as fast as they decode. The upper limit is wide, to leave room for slow software
  // rendering.
  EXPECT_GE(elapsed, 1800u) << "paced by the frames' times";
  EXPECT_LT(elapsed, 6000u);
  EXPECT_GT(early, 2);
  EXPECT_GT(late, 2);
  EXPECT_NEAR(lastTime, 1.9, 0.01) << "every frame shown";
  // SDL_QUERY reads the cursor state without changing it.
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "hidden while the player lives";
  EXPECT_EQ(player->CursorHides(), 1);
  EXPECT_EQ(player->play(31), 1) << "plays again from the beginning";
  EXPECT_EQ(player->CursorHides(), 1) << "one hide per player";
  // Destroying the player is what brings the cursor back, so it is done here by hand to be checked
  // inside the test.
  player.reset();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "shown again once per hide";
}

// play() returns 0 when it was skipped and 1 when it reached the end. The press comes at frame 2
// and the release at frame 4, and a few more frames are allowed before the player reacts.
TEST_F(MoviePlayerOnDisplay, AClickSkipsWhenReleasedAndKeysNeverSkip) {
  auto player = Open("game_intro.mov");
  int frames = 0;
  player->SetFrameDrawnHook([&](double) {
    ++frames;
    if (frames == 2) PushMouse(SDL_MOUSEBUTTONDOWN, window->Window());
    if (frames == 4) PushMouse(SDL_MOUSEBUTTONUP, window->Window());
  });
  EXPECT_EQ(player->play(31), 0);
  EXPECT_LT(frames, 8) << "the release ends it";

  auto keys = Open("rodevar.mov");
  int keyFrames = 0;
  keys->SetFrameDrawnHook([&](double) {
    // Keys are pushed during the first two frames, four key-downs each time. The count goes on
    // rising after that, and reaching all 10 frames shows that none of them cut the movie short.
    if (++keyFrames > 2) return;
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_RETURN, SDLK_SPACE, SDLK_a}) {
      SDL_Event event{};
      event.type = SDL_KEYDOWN;
      event.key.windowID = SDL_GetWindowID(window->Window());
      event.key.keysym.sym = key;
      SDL_PushEvent(&event);
    }
  });
  EXPECT_EQ(keys->play(31), 1);
  EXPECT_EQ(keyFrames, 10);
}
