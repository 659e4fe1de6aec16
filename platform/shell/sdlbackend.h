#pragma once
// The window backend of the Win32 layer over SDL2: it makes the game window, runs alerts,
// answers the key map and modifiers from SDL's keyboard state, turns cursor images into SDL
// colour cursors, and answers display modes and pixel-format probes for screen states. A
// pixel format is probed by making a hidden 16 x 16 OpenGL window and context with the
// state's buffers: the renderer refuses what it cannot give.
#include <SDL2/SDL.h>

#include <functional>

#include "platform/win32/display.h"
#include "platform/win32/window.h"

namespace Halvik {

class CSdlDisplayServices : public TDisplayServices {
 public:
  bool BestMode(uint32_t display, int32_t bits, int32_t width, int32_t height, int32_t refreshRate,
                bool mustBeStretched, SDisplayMode& mode) override;
  bool CurrentMode(uint32_t display, SDisplayMode& mode) override;
  std::vector<SDisplayMode> DisplayModes(uint32_t display) override;
  bool ProbePixelFormat(const ScreenState& state) override;
};

class CSdlWindowBackend : public TWindowBackend {
 public:
  // The dispatcher routes one desktop event as the application does (ProcessEventsForMs).
  explicit CSdlWindowBackend(std::function<void(const SDL_Event&)> dispatcher = {});

  TGameWindow* CreateGameWindow(int32_t width, int32_t height, const char* name,
                                uint32_t style) override;
  int RunAlert(const char* caption, const char* text, const char* defaultButton,
               const char* alternateButton, const char* otherButton) override;
  void ProcessEventsForMs(uint32_t ms) override;
  void GetKeys(uint8_t keyMap[16]) override;
  uint32_t GetCurrentKeyModifiers() override;
  HDesktopCursor CreateDesktopCursor(const uint8_t* rgba, int32_t width, int32_t height,
                                     int32_t hotX, int32_t hotY) override;
  void SetDesktopCursor(HDesktopCursor cursor) override;
  void ReleaseDesktopCursor(HDesktopCursor cursor) override;
  int32_t VideoMemoryMegs() override;
  TDisplayServices& DisplayServices() override { return mDisplays; }

 private:
  std::function<void(const SDL_Event&)> mDispatcher;
  CSdlDisplayServices mDisplays;
};

// The alert test seam, off by default: while on (or while the environment variable
// QLDX_ANSWER_ALERTS is 1) an alert shows nothing, prints its caption, text and buttons as one
// line "alert: CAPTION | TEXT | DEFAULT / ALTERNATE / OTHER" to the standard output and takes
// its default button (1).
void SetAlertsAnsweredByDefault(bool on);

// Desktop modifier flags (Halvik::kShiftKeyMask ...) of an SDL modifier state.
uint32_t DesktopModifierFlags(uint16_t sdlModifiers);

}  // namespace Halvik
