#pragma once
// The game window over SDL2: one desktop window with an OpenGL compatibility-profile context,
// the view that turns its input into Win32 messages, and the current screen state. The
// Direct3D device opens it at creation and every reset with a requested state, which is
// completed against the display (Halvik::PrepareScreenStateForUse) and then made: the first
// opening creates the window with a pixel format for the state's buffers, later ones change
// size and full-screen mode in place. Full screen switches the display to the state's mode;
// every reset passes through windowed mode, where SDL restores the desktop mode; a full-screen
// state at the desktop's own size takes the desktop without a mode change. A window is never
// larger than the display's usable area. The device makes its back buffer at the size the
// window got. A resize by the player tells the device to reset (ViewSizeChanged); a windowed
// reset takes the window's size for the back buffer, and the interface is laid out again for it.
// Whenever the drawable differs from the back buffer (until that reset lands, or full screen
// found no mode of the back buffer's size) the picture is stretched over the whole window and
// the mouse mapped alike; a window smaller than the back buffer cannot hold it, so the picture
// is then drawn into a framebuffer of the back buffer's size and shrunk into the window.
// Temporary windowed states (message boxes, a hidden application) stack up to three deep.
// A switch from a window into full screen waits two seconds with the wait panel (a borderless
// panel with an empty button and a turning spinner) standing alone, centred on the top edge of
// the screen, while the window is hidden; the panel goes when the reset ends. The switch back
// to a window waits nothing and shows no panel.
//
// The desktop's separate full-screen context, display capture and the fades around movies have
// no counterpart a caller can see with SDL: one context serves window and full screen, and SDL
// switches and restores modes itself.
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "platform/shell/glview.h"
#include "platform/shell/overlaypanel.h"
#include "platform/win32/window.h"

namespace Halvik {

class CGameWindow : public TGameWindow, public TViewHost {
 public:
  CGameWindow(int32_t width, int32_t height, const char* name, uint32_t style);
  ~CGameWindow() override;

  bool OpenOnAdapter(uint32_t display, float wide, float high, int32_t colorBits,
                     bool fullscreen, int32_t refreshRate, bool sync, int32_t samples,
                     bool stretched) override;
  bool IsFullscreen() const override { return mNow.mFullscreen; }
  const ScreenState* GetNow() const override { return &mNow; }
  uint32_t GetDisplay() const override { return mDisplay; }
  int32_t GetWidth() const override { return mWidth; }
  int32_t GetHeight() const override { return mHeight; }
  bool ShowIt(bool show) override;
  void PrepareForReset() override;
  void StartTemporaryWindowedMode() override;
  void DoneTemporaryWindowedMode() override;
  void UnhideOpenGL() override;
  void Close() override;
  void Present() override;
  bool GetFrame(Windows::RECT& frame) const override;
  void GetMousePosition(int32_t& x, int32_t& y) const override;
  bool ViewSizeChanged() const override;
  void SetBackBufferSize(int32_t wide, int32_t high) override;
  uint32_t BackBufferFramebuffer() const override { return mOffscreenFramebuffer; }
  // The mouse in the window's own pixels.
  void ViewMousePosition(int32_t& x, int32_t& y) const;
  void SetCursorVisible(bool visible) override { mView.SetCursorVisible(visible); }
  bool CursorVisible() const override { return mView.CursorVisible(); }
  void SetCursorVisibleDX(bool visible) override { mView.SetCursorVisibleDX(visible); }
  bool CursorVisibleDX() const override { return mView.CursorVisibleDX(); }
  void SetCursor(HDesktopCursor cursor) override { mView.SetCursor(cursor); }
  bool CanUseBigCursors() const override { return mView.CanUseBigCursors(); }

  // Switches to a completed state.
  void ResetToState(const ScreenState& state, uint32_t display);
  // While the application is hidden, resets leave the window unshown.
  void SetApplicationHidden(bool hidden) { mApplicationHidden = hidden; }

  CGameOpenGLView& View() { return mView; }
  // The wait panel, made at the first reset once the window exists; null before.
  COverlayPanel* WaitPanel() const { return mWaitPanel.get(); }
  SDL_Window* Window() const { return mWindow; }
  SDL_GLContext Context() const { return mContext; }

  // TViewHost
  bool IsKeyWindow() const override;
  void ViewSize(float& width, float& height) const override;
  void SetArrowCursor() override;
  void SetDesktopCursor(HDesktopCursor cursor) override;
  void ShowSystemCursor(bool show) override;
  void ToBackBuffer(float& x, float& y) const override;

 private:
  bool MakeToState(ScreenState& state);
  bool ChangeToState(const ScreenState& state);
  bool EnterFullscreen(const ScreenState& state);
  // A windowed state no larger than the display's usable area.
  void FitToDisplay(ScreenState& state) const;
  // The back buffer (the lower left of the drawable) stretched over the whole drawable.
  void PresentScaled(int drawableWide, int drawableHigh);
  // The off-screen back buffer shrunk into the smaller drawable.
  void PresentShrunk(int drawableWide, int drawableHigh);
  // Makes, resizes or drops the off-screen back buffer for the drawable's size now; the
  // context is current.
  void UpdateOffscreen();
  void ReleaseOffscreen();
  void MakeWaitPanel();
  // Shows the wait panel and waits the switch's time with it.
  void ShowWaitPanel();

  static constexpr int kWaitPanelWide = 300, kWaitPanelHigh = 200;
  static constexpr int kFullscreenWaitMilliseconds = 2000;

  uint32_t mDisplay = 0;
  SDL_Window* mWindow = nullptr;
  SDL_GLContext mContext = nullptr;
  CGameOpenGLView mView;
  ScreenState mNow;
  ScreenState mStateStack[3];  // index 0 the newest
  int mStateUsed = 0;
  int32_t mWidth, mHeight;      // the size given at creation
  std::string mName;            // code page 1252
  uint32_t mFlags;              // Win32 window style; WS_VISIBLE follows ShowIt
  int32_t mOpenedWide = 0, mOpenedHigh = 0;  // the window's size when last opened
  int32_t mBackWide = 0, mBackHigh = 0;      // the device's back buffer
  unsigned mScaleTexture = 0;   // the copy of the back buffer a scaled present draws
  // The back buffer drawn off screen while the window is smaller than it (colour, depth and
  // stencil at the back buffer's size); 0 while the window holds the whole back buffer.
  unsigned mOffscreenFramebuffer = 0, mOffscreenColour = 0, mOffscreenDepth = 0;
  int32_t mOffscreenWide = 0, mOffscreenHigh = 0;
  int32_t mScaleTextureWide = 0, mScaleTextureHigh = 0;
  std::unique_ptr<COverlayPanel> mWaitPanel;
  bool mFirstTimeEver = true;
  bool mApplicationHidden = false;
};

// Sets the SDL OpenGL attributes for a state's buffers (compatibility profile).
void ApplyPixelFormatAttributes(const ScreenState& state, bool doubleBuffered);

}  // namespace Halvik
