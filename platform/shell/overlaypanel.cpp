/*
 * Shows a small borderless window above the others, with framed boxes and turning spinners, and
 * keeps its mouse and window events from the game. ShowAt creates the window and Hide destroys it;
 * in between, Pump has to be called regularly, as WaitWithPanel does, because it both filters the
 * event queue and redraws the spinner.
 */
#include "platform/shell/overlaypanel.h"

#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32/debug.h"

namespace Halvik {
namespace {
constexpr int kSpokes = 8;
constexpr uint32_t kSpokeMilliseconds = 90;  // one spoke further each step

bool AnswersOnStandardOutput() {
  const char* seam = std::getenv("QLDX_ANSWER_ALERTS");
  return seam && std::strcmp(seam, "1") == 0;
}
}  // namespace

COverlayPanel::COverlayPanel(int wide, int high) : mWide(wide), mHigh(high) {}

COverlayPanel::~COverlayPanel() { Hide(); }

void COverlayPanel::ShowAt(int x, int y) {
  // The desktop window exists only while the panel stands, so that nothing looking for the
  // game's windows meets a hidden one.
  Hide();
  mWindow = SDL_CreateWindow("", x, y, mWide, mHigh,
                             SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR |
                                 SDL_WINDOW_TOOLTIP);
  if (!mWindow) {
    QLDX_Log(15, "OverlayPanel: no window (%s)", SDL_GetError());
    return;
  }
  // A software renderer: the game's OpenGL context stays untouched.
  mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
  SDL_RaiseWindow(mWindow);
  // Draw returns at once unless this is set, so it has to come before the first drawing.
  mShown = true;
  Draw();
}

// The renderer goes before the window it draws in. Clearing the pointers makes a second call
// harmless, which ShowAt and the destructor rely on.
void COverlayPanel::Hide() {
  if (mRenderer) SDL_DestroyRenderer(mRenderer);
  if (mWindow) SDL_DestroyWindow(mWindow);
  mRenderer = nullptr;
  mWindow = nullptr;
  mShown = false;
}

void COverlayPanel::Draw() {
  if (!mRenderer || !mShown) return;
  SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 0);
  SDL_RenderClear(mRenderer);
  // At 450 ms this is 450 / 90 % 8 = 5; a full turn takes 8 * 90 = 720 ms.
  const int lit = int(SDL_GetTicks() / kSpokeMilliseconds % kSpokes);
  for (const SControl& control : mControls) {
    if (!control.spinner) {
      SDL_SetRenderDrawColor(mRenderer, 70, 70, 80, 255);
      SDL_RenderFillRect(mRenderer, &control.rect);
      SDL_SetRenderDrawColor(mRenderer, 210, 210, 220, 255);
      for (int inset = 0; inset < 2; ++inset) {
        SDL_Rect frame{control.rect.x + inset, control.rect.y + inset, control.rect.w - 2 * inset,
                       control.rect.h - 2 * inset};
        SDL_RenderDrawRect(mRenderer, &frame);
      }
      continue;
    }
    // Spokes round the centre, the lit one going round.
    const float cx = float(control.rect.x) + float(control.rect.w) / 2.0f;
    const float cy = float(control.rect.y) + float(control.rect.h) / 2.0f;
    // The shorter side decides, so the ring fits a rectangle of any shape: 46 x 60 gives a radius
    // of 20, with the dots centred 14 from the middle.
    const float radius = float(std::min(control.rect.w, control.rect.h)) / 2.0f - 3.0f;
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
      const float angle = float(spoke) * 6.2831853f / float(kSpokes);
      const int x = int(cx + std::cos(angle) * radius * 0.7f) - 3, y = int(cy + std::sin(angle) * radius * 0.7f) - 3;
      // The spoke just behind the lit one is half bright as a tail; the remainder makes spoke 7
      // the tail when spoke 0 is lit.
      const uint8_t grey = spoke == lit ? 255 : (spoke + 1) % kSpokes == lit ? 170 : 90;
      SDL_SetRenderDrawColor(mRenderer, grey, grey, grey, 255);
      SDL_Rect dot{x, y, 6, 6};
      SDL_RenderFillRect(mRenderer, &dot);
    }
  }
  SDL_RenderPresent(mRenderer);
}

void COverlayPanel::Pump() {
  if (!mWindow) return;
  SDL_PumpEvents();
  std::vector<SDL_Event> kept;
  SDL_Event event;
  // The whole queue is emptied before anything is put back, since events returned inside the loop
  // would be fetched again without end. The kept ones go back in their old order.
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    const uint32_t id = WindowId();
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.windowID == id) {
      Beep();
      continue;
    }
    const bool panels = (event.type == SDL_MOUSEBUTTONUP && event.button.windowID == id) ||
                        (event.type == SDL_MOUSEMOTION && event.motion.windowID == id) ||
                        (event.type == SDL_WINDOWEVENT && event.window.windowID == id);
    if (!panels) kept.push_back(event);
  }
  if (!kept.empty()) SDL_PeepEvents(kept.data(), int(kept.size()), SDL_ADDEVENT, 0, 0);
  Draw();
}

void COverlayPanel::Beep() {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo needs the caller's SDL version filled in before the call.
  SDL_VERSION(&info.version);
#if defined(SDL_VIDEO_DRIVER_X11)
  if (mWindow && SDL_GetWindowWMInfo(mWindow, &info) && info.subsystem == SDL_SYSWM_X11) {
    XBell(info.info.x11.display, 0);
    // Xlib buffers requests, so without the flush the bell could sound late.
    XFlush(info.info.x11.display);
  }
#endif
  QLDX_Log(20, "OverlayPanel: beep");
  if (AnswersOnStandardOutput()) {
    std::printf("OverlayPanel: beep\n");
    std::fflush(stdout);
  }
}

// The panel may be null, which makes this a plain wait; zero or negative times return at once.
void WaitWithPanel(COverlayPanel* panel, int milliseconds) {
  const uint32_t end = SDL_GetTicks() + uint32_t(milliseconds > 0 ? milliseconds : 0);
  while (SDL_GetTicks() < end) {
    if (panel) panel->Pump();
    const uint32_t now = SDL_GetTicks();
    // Pump may run past the end, and the unsigned difference would then wrap to a huge wait, hence
    // the test. With 5 ms left it sleeps 5, otherwise at most 16, so the spinner keeps moving.
    SDL_Delay(std::min<uint32_t>(end > now ? end - now : 0, 16));
  }
}

}  // namespace Halvik
