#pragma once
// Screen states and display modes. A screen state says how the game is shown: in a window or
// full screen, at which size and colour depth, with which depth, stencil and multisample
// buffers, refresh rate and swap interval, and for full screen in which display mode. The
// Direct3D device asks for a state at every creation and reset; the game window completes it
// here against what the display and the OpenGL renderer can do: full screen takes the best
// display mode for the request, and the buffer wishes are lowered step by step (samples 4, 2,
// 0, then stencil 0, then depth 16, 0) until a pixel format exists. The display and renderer
// are reached through `TDisplayServices`, which the desktop shell implements, so the rules
// here run and are tested without a window.
#include <cstdint>
#include <vector>

namespace Halvik {

// One display mode of a display.
struct SDisplayMode {
  int32_t width = 0;         // pixels
  int32_t height = 0;        // pixels
  int32_t bitsPerPixel = 0;  // colour bits of a pixel as stored (32 for 8-bit channels)
  int32_t refreshRate = 0;   // Hz; 0 when the display does not say
  bool stretched = false;    // the mode stretches a smaller picture over the panel

  bool operator==(const SDisplayMode&) const = default;
};

}  // namespace Halvik

// The screen state record.
struct ScreenState {
  bool mFullscreen = false;        // full screen rather than a window
  int32_t mRefreshRate = 0;        // Hz; 0 = any
  bool mForceSync = false;         // swap interval 1
  int32_t mWide = 0;               // pixels
  int32_t mHigh = 0;               // pixels
  int32_t mColorBits = 0;          // colour bits per pixel
  int32_t mDepthBits = -1;         // depth-buffer bits; -1 asks for the default 24
  int32_t mStencilBits = 0;        // stencil bits
  int32_t mAntiAlias = 0;          // samples per pixel; 0 = no multisampling
  bool mStretched = false;         // prefer stretched display modes
  bool mHasFullMode = false;       // mFullMode holds the mode chosen for full screen
  Halvik::SDisplayMode mFullMode;  // the display mode chosen for full screen
  int32_t mRendererID = 0;         // renderer chosen when the window was made; 0 = any
  bool mWindowHidden = false;      // the window is hidden

  bool operator==(const ScreenState&) const = default;
};

namespace Halvik {

// What the game window needs to know of the displays and the OpenGL renderer.
class TDisplayServices {
 public:
  virtual ~TDisplayServices() = default;
  // The display's best mode for the colour bits, size and refresh rate (0 = any); with
  // mustBeStretched only modes carrying the stretched property qualify. False when none.
  virtual bool BestMode(uint32_t display, int32_t bits, int32_t width, int32_t height,
                        int32_t refreshRate, bool mustBeStretched, SDisplayMode& mode) = 0;
  // The display's current (desktop) mode.
  virtual bool CurrentMode(uint32_t display, SDisplayMode& mode) = 0;
  // Every mode the display offers.
  virtual std::vector<SDisplayMode> DisplayModes(uint32_t display) = 0;
  // True when a windowed, double-buffered pixel format for the state's buffers exists.
  virtual bool ProbePixelFormat(const ScreenState& state) = 0;
};

// The state of an opening request: depth -1, stencil 8, no full-screen mode yet.
ScreenState MakeRequestedScreenState(float wide, float high, int32_t colorBits, bool fullscreen,
                                     int32_t refreshRate, bool sync, int32_t samples,
                                     bool stretched, bool windowHidden);

// Completes a requested state in place. False when full screen has no display mode or a
// windowed size is 0 (the state may then be partly changed); an unsatisfiable buffer request
// only lowers the state and still answers true.
bool PrepareScreenStateForUse(ScreenState& state, uint32_t display, TDisplayServices& services);

}  // namespace Halvik
