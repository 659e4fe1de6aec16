#pragma once
// A borderless panel over the game window: a window of its own with one fixed style whatever
// its caller wants (no border or title, full alpha, not opaque, no shadow). Its background is
// clear: only its controls are drawn (on a desktop without a compositor the rest shows black).
// The shell draws on its one thread, so a caller that waits with the panel up pumps it between
// short sleeps (WaitWithPanel): each pump redraws the panel, its spinners turned by the time,
// and takes the panel's own events; every other window's events stay queued in their order.
// A click on the panel, its buttons included, only rings the display's bell.
#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace Halvik {

class COverlayPanel {
 public:
  COverlayPanel(int wide, int high);
  ~COverlayPanel();
  COverlayPanel(const COverlayPanel&) = delete;
  COverlayPanel& operator=(const COverlayPanel&) = delete;

  // An empty-titled button (its frame) and a turning spinner, in the panel's pixels.
  void AddButton(SDL_Rect rect) { mControls.push_back({rect, false}); }
  void AddSpinner(SDL_Rect rect) { mControls.push_back({rect, true}); }
  // Shown with its top-left corner at the screen point, in front of every window.
  void ShowAt(int x, int y);
  void Hide();
  bool IsShown() const { return mShown; }
  void Pump();
  // The default action: the display's bell, the layer log line "OverlayPanel: beep" (also on
  // standard output under the shell's test seam); nothing else.
  void Beep();
  uint32_t WindowId() const { return mWindow ? SDL_GetWindowID(mWindow) : 0; }

 private:
  struct SControl {
    SDL_Rect rect;
    bool spinner;
  };
  void Draw();

  int mWide, mHigh;
  SDL_Window* mWindow = nullptr;  // while shown
  SDL_Renderer* mRenderer = nullptr;
  std::vector<SControl> mControls;
  bool mShown = false;
};

// Sleeps the milliseconds in steps of a frame or so, pumping the panel (null: a plain sleep).
void WaitWithPanel(COverlayPanel* panel, int milliseconds);

}  // namespace Halvik
