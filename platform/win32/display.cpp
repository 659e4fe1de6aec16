/*
 * Completes a screen state against what a display and the renderer offer. MakeRequestedScreenState
 * fills in the wishes; PrepareScreenStateForUse then settles size and colour depth, with help from
 * the display's modes, and only afterwards probes pixel formats, since the probe is given the
 * whole state.
 */
#include "platform/win32/display.h"

#include "platform/win32/debug.h"

namespace Halvik {

ScreenState MakeRequestedScreenState(float wide, float high, int32_t colorBits, bool fullscreen,
                                     int32_t refreshRate, bool sync, int32_t samples,
                                     bool stretched, bool windowHidden) {
  ScreenState state;
  state.mFullscreen = fullscreen;
  state.mRefreshRate = refreshRate;
  state.mForceSync = sync;
  state.mWide = static_cast<int32_t>(wide);
  state.mHigh = static_cast<int32_t>(high);
  state.mColorBits = colorBits;
  state.mDepthBits = -1;
  state.mStencilBits = 8;
  state.mAntiAlias = samples;
  state.mStretched = stretched;
  state.mHasFullMode = false;
  state.mRendererID = 0;
  state.mWindowHidden = windowHidden;
  return state;
}

namespace {

bool ChooseFullscreenMode(ScreenState& state, uint32_t display, TDisplayServices& services) {
  SDisplayMode mode;
  const int32_t bits = state.mColorBits, wide = state.mWide, high = state.mHigh;
  bool found = state.mStretched &&
               services.BestMode(display, bits, wide, high, state.mRefreshRate, true, mode);
  // The searches go from strict to loose: a stretched mode if preferred, then the wanted refresh
  // rate, then any rate. With a rate of 0 this middle search would equal the last, so it is
  // skipped.
  if (!found && state.mRefreshRate != 0)
    found = services.BestMode(display, bits, wide, high, state.mRefreshRate, false, mode);
  if (!found) found = services.BestMode(display, bits, wide, high, 0, false, mode);
  if (!found) {
    QLDX_Log(15, "Cannot find a fullscreen display mode!");
    return false;
  }
  state.mFullMode = mode;
  state.mHasFullMode = true;
  state.mWide = mode.width;
  state.mHigh = mode.height;
  state.mColorBits = mode.bitsPerPixel;
  return true;
}

}  // namespace

bool PrepareScreenStateForUse(ScreenState& state, uint32_t display, TDisplayServices& services) {
  state.mHasFullMode = false;
  state.mFullMode = SDisplayMode{};
  if (state.mFullscreen) {
    if (!ChooseFullscreenMode(state, display, services)) return false;
  } else {
    if (state.mWide == 0 || state.mHigh == 0) return false;
    SDisplayMode current;
    // If the desktop mode is unknown, the requested colour bits stand.
    if (services.CurrentMode(display, current)) state.mColorBits = current.bitsPerPixel;
  }
  if (state.mDepthBits == -1) state.mDepthBits = 24;

  // Lower the buffer wishes in a fixed order until the renderer can meet them. The order is
  // part of the contract: multisampling goes first, then stencil, then depth.
  if (services.ProbePixelFormat(state)) return true;
  const int32_t sampleSteps[] = {4, 2, 0};
  // A request for 8 samples tries 4, 2 and 0; one for 4 skips to 2, then 0. Each reduction stays
  // in the state while the later ones are tried.
  for (int32_t samples : sampleSteps) {
    if (state.mAntiAlias == 0) break;
    if (state.mAntiAlias <= samples && samples != 0) continue;  // never raise the request
    state.mAntiAlias = samples;
    if (services.ProbePixelFormat(state)) return true;
  }
  if (state.mStencilBits != 0) {
    state.mStencilBits = 0;
    if (services.ProbePixelFormat(state)) return true;
  }
  if (state.mDepthBits != 0) {
    // A depth of 24 bits falls to 16 and then 0; one of 16 or less goes straight to 0.
    if (state.mDepthBits > 16) {
      state.mDepthBits = 16;
      if (services.ProbePixelFormat(state)) return true;
    }
    state.mDepthBits = 0;
    services.ProbePixelFormat(state);
  }
  return true;
}

}  // namespace Halvik
