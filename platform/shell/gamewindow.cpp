/*
 * Owns the game's SDL window and OpenGL context and carries them from one screen state to the
 * next. Opening and the temporary windowed mode pass a state to ResetToState, which makes or
 * changes the window and records the result in mNow. Present then brings each frame to the window:
 * as it is when the sizes agree, otherwise stretched, or shrunk from an off-screen buffer when the
 * window is too small. Mouse positions go the opposite way, through ToBackBuffer.
 */
#include "platform/shell/gamewindow.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/shell/textconversion.h"
#include "platform/win32/debug.h"

namespace Halvik {

// SDL reads these attributes when a window and context are made, so MakeToState calls this before
// SDL_CreateWindow. Up to 16 colour bits ask for 5-6-5, more for 8-8-8. mAntiAlias is a sample
// count: 4 asks for one multisample buffer with 4 samples, 0 for none.
void ApplyPixelFormatAttributes(const ScreenState& state, bool doubleBuffered) {
  const int channel = state.mColorBits <= 16 ? 5 : 8;
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, state.mColorBits <= 16 ? 6 : 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, state.mDepthBits > 0 ? state.mDepthBits : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, state.mStencilBits > 0 ? state.mStencilBits : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, state.mAntiAlias ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, state.mAntiAlias);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, doubleBuffered ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

CGameWindow::CGameWindow(int32_t width, int32_t height, const char* name, uint32_t style)
    : mView(*this), mWidth(width), mHeight(height), mName(name ? name : ""), mFlags(style) {}

CGameWindow::~CGameWindow() {
  if (mWindow || mContext) Close();
}

// Builds the wanted state, fits a windowed one to the screen, has it prepared with the backend's
// display services and hands it to ResetToState. False when there is no backend or the preparation
// fails; the SDL window is not touched then.
bool CGameWindow::OpenOnAdapter(uint32_t display, float wide, float high, int32_t colorBits,
                                bool fullscreen, int32_t refreshRate, bool sync, int32_t samples,
                                bool stretched) {
  TWindowBackend* backend = GetWindowBackend();
  if (!backend) return false;
  ScreenState state = MakeRequestedScreenState(wide, high, colorBits, fullscreen, refreshRate,
                                               sync, samples, stretched,
                                               (mFlags & Windows::WS_VISIBLE) == 0);
  if (!state.mFullscreen) {
    mDisplay = display;
    FitToDisplay(state);
  }
  if (!PrepareScreenStateForUse(state, display, backend->DisplayServices())) return false;
  ResetToState(state, display);
  return true;
}

// Cuts each side by itself, without keeping the proportions: 1600x1200 on a usable 1920x1050
// becomes 1600x1050. When SDL cannot tell the usable area the size stays. Reads mDisplay, so that
// must be set first.
void CGameWindow::FitToDisplay(ScreenState& state) const {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(static_cast<int>(mDisplay), &usable) != 0 || usable.w <= 0 || usable.h <= 0)
    return;
  if (state.mWide <= usable.w && state.mHigh <= usable.h) return;
  QLDX_Log(20, "window %dx%d larger than the screen: %dx%d", state.mWide, state.mHigh,
           std::min(state.mWide, usable.w), std::min(state.mHigh, usable.h));
  state.mWide = std::min(state.mWide, usable.w);
  state.mHigh = std::min(state.mHigh, usable.h);
}

// A repeat of the present windowed state only refreshes the swap interval and the off-screen
// buffer. Otherwise the window is hidden, made or changed, put into full screen if asked and shown
// again, and its buffers are cleared. If it cannot be made or changed, mNow keeps the old state.
void CGameWindow::ResetToState(const ScreenState& requested, uint32_t display) {
  beginOSAccess();
  ScreenState state = requested;
  // Keeps visibility out of the comparison below, since ShowIt changes it in mNow without a reset.
  state.mWindowHidden = mNow.mWindowHidden;
  if (mWindow && display == mDisplay && !mNow.mFullscreen && state == mNow) {
    // The same window state again (a reset after the player resized the window): the window
    // keeps the size and place the player gave it. A window smaller than the back buffer
    // cannot hold it (the window system keeps no pixels outside the drawable), so the picture
    // is then drawn off screen and shrunk into the window.
    SDL_GetWindowSize(mWindow, &mOpenedWide, &mOpenedHigh);
    SDL_GL_MakeCurrent(mWindow, mContext);
    SDL_GL_SetSwapInterval(mNow.mForceSync ? 1 : 0);
    UpdateOffscreen();
    endOSAccess();
    return;
  }
  state = requested;
  // GL objects can be deleted only while their context is current.
  if (mWindow && mContext) {
    SDL_GL_MakeCurrent(mWindow, mContext);
    ReleaseOffscreen();
  }
  // A switch of an existing window into full screen (not the first opening).
  const bool intoFullscreen = mWindow && state.mFullscreen && !mNow.mFullscreen;
  // mNow must still hold the old state here: this call and ChangeToState read it to learn whether
  // the window was full screen.
  PrepareForReset();
  mDisplay = display;
  const bool made = mWindow ? ChangeToState(state) : MakeToState(state);
  if (!made) {
    endOSAccess();
    return;
  }
  if (!mWaitPanel) MakeWaitPanel();
  if (intoFullscreen) ShowWaitPanel();
  // Recorded before the full-screen attempt; if that fails, mFullscreen alone is taken back and
  // the game goes on in a window.
  mNow = state;
  if (state.mFullscreen && !EnterFullscreen(state)) {
    QLDX_Log(15, "Exception caught in [resetToState]");
    SDL_SetWindowFullscreen(mWindow, 0);
    QLDX_Log(20, "Released all displays (1).");
    mNow.mFullscreen = false;
  }
  // A window wider than 256 is shown and raised even when marked hidden; a smaller one is shown
  // only when not marked so, and is not raised.
  if (!mApplicationHidden && mNow.mWide > 256) {
    QLDX_Log(20, "window to front...");
    SDL_ShowWindow(mWindow);
    SDL_RaiseWindow(mWindow);
  } else if (!mApplicationHidden && !mNow.mWindowHidden) {
    SDL_ShowWindow(mWindow);
  }
  mFirstTimeEver = false;
  SDL_SetWindowResizable(mWindow, mNow.mFullscreen ? SDL_FALSE : SDL_TRUE);
  // The size that ViewSizeChanged compares with until the next reset.
  SDL_GetWindowSize(mWindow, &mOpenedWide, &mOpenedHigh);
  SDL_GL_MakeCurrent(mWindow, mContext);
  SDL_GL_SetSwapInterval(mNow.mForceSync ? 1 : 0);

  QLDX_Log(20, "gl reset...");
  glFrontFace(GL_CW);
  int drawableWide = mNow.mWide, drawableHigh = mNow.mHigh;
  SDL_GL_GetDrawableSize(mWindow, &drawableWide, &drawableHigh);
  QLDX_Log(20, "to wide: %d high: %d", mNow.mWide, mNow.mHigh);
  glViewport(0, 0, drawableWide, drawableHigh);
  glClearColor(0, 0, 0, 1);
  if (mNow.mAntiAlias) glEnable(GL_MULTISAMPLE);
  GLbitfield mask = GL_COLOR_BUFFER_BIT;
  if (mNow.mDepthBits) mask |= GL_DEPTH_BUFFER_BIT;
  if (mNow.mStencilBits) mask |= GL_STENCIL_BUFFER_BIT;
  glClear(mask);
  glFlush();
  if (mWaitPanel) mWaitPanel->Hide();
  QLDX_Log(20, "done.");
  endOSAccess();
}

// The spinner sits in the middle of the button: 115 + (70 - 32) / 2 = 134 across and (70 - 32) / 2
// = 19 down.
void CGameWindow::MakeWaitPanel() {
  mWaitPanel = std::make_unique<COverlayPanel>(kWaitPanelWide, kWaitPanelHigh);
  mWaitPanel->AddButton(SDL_Rect{115, 0, 70, 70});
  mWaitPanel->AddSpinner(SDL_Rect{134, 19, 32, 32});
}

// Needs mWaitPanel, which ResetToState makes just before. The panel stays up through the switch;
// ResetToState hides it at its end.
void CGameWindow::ShowWaitPanel() {
  // Centred on the top edge of the screen the window goes full screen on.
  SDL_Rect screen{0, 0, 0, 0};
  SDL_GetDisplayBounds(static_cast<int>(mDisplay), &screen);
  mWaitPanel->ShowAt(screen.x + (screen.w - kWaitPanelWide) / 2, screen.y);
  QLDX_Log(20, "waiting for the switch into full screen...");
  WaitWithPanel(mWaitPanel.get(), kFullscreenWaitMilliseconds);
}

// Makes the window hidden, for ResetToState to show once the state is settled, and then its
// context. If the context fails, the window stays in mWindow until Close, and ChangeToState
// refuses it.
bool CGameWindow::MakeToState(ScreenState& state) {
  ApplyPixelFormatAttributes(state, true);
  QLDX_Log(20, "creating window...");
  const std::string title = Cp1252ToUtf8(mName.c_str());
  const int position = SDL_WINDOWPOS_CENTERED_DISPLAY(static_cast<int>(mDisplay));
  mWindow = SDL_CreateWindow(title.c_str(), position, position, state.mWide, state.mHigh,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN |
                                 (state.mFullscreen ? 0 : SDL_WINDOW_RESIZABLE));
  if (!mWindow) {
    QLDX_Log(15, "Unable to find a pixel format matching these specifications");
    return false;
  }
  mContext = SDL_GL_CreateContext(mWindow);
  if (!mContext) {
    QLDX_Log(15, "Unable to create OpenGL context");
    return false;
  }
  state.mRendererID = 0;
  return true;
}

// Resizes the existing window and centres it on the display. The context is kept, so the pixel
// format chosen in MakeToState stays too.
bool CGameWindow::ChangeToState(const ScreenState& state) {
  if (!mContext) return false;
  // A window that already has the size (the player resized it) keeps the place it has.
  int wide = 0, high = 0;
  SDL_GetWindowSize(mWindow, &wide, &high);
  const bool keepPlace = !mNow.mFullscreen && !state.mFullscreen && wide == state.mWide && high == state.mHigh;
  SDL_SetWindowSize(mWindow, state.mWide, state.mHigh);
  if (keepPlace) return true;
  const int position = SDL_WINDOWPOS_CENTERED_DISPLAY(static_cast<int>(mDisplay));
  SDL_SetWindowPosition(mWindow, position, position);
  return true;
}

// A wanted mode of the desktop's size needs no mode switch: on a 1920x1080 desktop, 1920x1080
// merely covers the screen while 800x600 changes the display mode. The refresh rate plays no part
// in that choice. False when SDL refuses; ResetToState then falls back to a window.
bool CGameWindow::EnterFullscreen(const ScreenState& state) {
  SDL_DisplayMode mode{};
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(static_cast<int>(mDisplay), &desktop) == 0 &&
      desktop.w == state.mFullMode.width && desktop.h == state.mFullMode.height) {
    // The desktop's own size: a window over the whole screen, no mode change.
    QLDX_Log(20, "full screen at the desktop's size %dx%d", desktop.w, desktop.h);
    if (SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      QLDX_Log(15, "Unable to go full screen. (%s)", SDL_GetError());
      return false;
    }
    mView.ResetSystemCursorFlagTo(SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE);
    return true;
  }
  QLDX_Log(20, "switching display mode...");
  SDL_GetCurrentDisplayMode(static_cast<int>(mDisplay), &mode);
  mode.w = state.mFullMode.width;
  mode.h = state.mFullMode.height;
  mode.refresh_rate = state.mFullMode.refreshRate;
  SDL_DisplayMode closest{};
  // If SDL finds no close mode, the wanted one is tried as it is.
  if (SDL_GetClosestDisplayMode(static_cast<int>(mDisplay), &mode, &closest)) mode = closest;
  if (SDL_SetWindowDisplayMode(mWindow, &mode) != 0 ||
      SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN) != 0) {
    QLDX_Log(15, "Unable to change inDisplay mode. (%s)", SDL_GetError());
    return false;
  }
  mView.ResetSystemCursorFlagTo(SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE);
  return true;
}

// Takes the window out of full screen and hides it, so that its size and place change unseen. mNow
// is not altered.
void CGameWindow::PrepareForReset() {
  beginOSAccess();
  if (mWindow) {
    if (mNow.mFullscreen) {
      SDL_SetWindowFullscreen(mWindow, 0);
      QLDX_Log(20, "Released all displays (2).");
    }
    SDL_HideWindow(mWindow);
  }
  endOSAccess();
}

// Answers whether the window was visible before, as Win32's ShowWindow does. Until the window is
// made the WS_VISIBLE bit stands for its visibility, and OpenOnAdapter reads that bit. In full
// screen nothing changes and the answer is true.
bool CGameWindow::ShowIt(bool show) {
  if (mNow.mFullscreen) return true;
  mNow.mWindowHidden = !show;
  const bool wasVisible = mWindow ? (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_SHOWN) != 0
                                  : (mFlags & Windows::WS_VISIBLE) != 0;
  if (show) mFlags |= Windows::WS_VISIBLE;
  else mFlags &= ~Windows::WS_VISIBLE;
  if (mWindow) {
    if (show) SDL_ShowWindow(mWindow);
    else SDL_HideWindow(mWindow);
  }
  return wasVisible;
}

// Pushes the present state and, from full screen, goes to a window on the same display. A windowed
// state is pushed as well, so that each push pairs with one DoneTemporaryWindowedMode. The stack
// holds three states; a fourth push is logged and ignored.
void CGameWindow::StartTemporaryWindowedMode() {
  if (mStateUsed == 3) {
    QLDX_Log(5, "push() called when stack full");
    return;
  }
  // The newest state lies at index 0. With two stored, 1 moves to 2 and then 0 to 1; the other
  // order would overwrite one.
  for (int i = mStateUsed; i > 0; --i) mStateStack[i] = mStateStack[i - 1];
  mStateStack[0] = mNow;
  ++mStateUsed;
  if (mNow.mFullscreen) {
    ScreenState windowed = mNow;
    windowed.mFullscreen = false;
    windowed.mWindowHidden = false;
    if (TWindowBackend* backend = GetWindowBackend();
        backend && PrepareScreenStateForUse(windowed, mDisplay, backend->DisplayServices()))
      ResetToState(windowed, mDisplay);
  }
}

// Pops the newest state and resets only if it differs from the present one, which spares a game
// that was windowed all along. An empty stack is logged and left alone.
void CGameWindow::DoneTemporaryWindowedMode() {
  if (mStateUsed == 0) {
    QLDX_Log(5, "pop() called on empty stack");
    return;
  }
  const ScreenState stacked = mStateStack[0];
  if (!(stacked == mNow)) ResetToState(stacked, mDisplay);
  mNow = stacked;
  for (int i = 0; i + 1 < mStateUsed; ++i) mStateStack[i] = mStateStack[i + 1];
  --mStateUsed;
}

// Puts the window back over the screen without a reset, so mNow and the context stay. As in
// EnterFullscreen, the desktop's size decides between covering the screen and switching the mode.
void CGameWindow::UnhideOpenGL() {
  if (!mNow.mFullscreen || !mWindow) return;
  SDL_DisplayMode desktop{};
  const bool atDesktop = SDL_GetDesktopDisplayMode(static_cast<int>(mDisplay), &desktop) == 0 &&
                         desktop.w == mNow.mWide && desktop.h == mNow.mHigh;
  SDL_SetWindowFullscreen(mWindow, atDesktop ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_FULLSCREEN);
  SDL_RaiseWindow(mWindow);
}

// Releases things in the order they depend on: GL objects while the context is current, then the
// context, then the window. Each step checks what is left, so a second call finds nothing to
// release.
void CGameWindow::Close() {
  QLDX_Log(20, "close start, calling prepareForReset");
  PrepareForReset();
  beginOSAccess();
  mWaitPanel.reset();
  if (mContext) {
    SDL_GL_MakeCurrent(mWindow, mContext);
    ReleaseOffscreen();
    if (mScaleTexture) {
      glDeleteTextures(1, &mScaleTexture);
      mScaleTexture = 0;
    }
    SDL_GL_MakeCurrent(mWindow, nullptr);
    SDL_GL_DeleteContext(mContext);
    mContext = nullptr;
  }
  if (mWindow) {
    SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
  }
  // The global wrapper is cleared only while it still points to this window.
  if (getGameWindowWrapper() == this) SetGameWindowWrapper(nullptr);
  QLDX_Log(20, "close done");
  endOSAccess();
}

// Records the size the game draws at. The off-screen buffer follows at once only when this
// window's context is current, because GL calls act on the current context.
void CGameWindow::SetBackBufferSize(int32_t wide, int32_t high) {
  mBackWide = wide;
  mBackHigh = high;
  if (mWindow && mContext && SDL_GL_GetCurrentContext() == mContext) UpdateOffscreen();
}

// The buffer is needed when a window falls short in either direction: for an 800x600 back buffer a
// 1000x500 drawable needs it, a 1000x700 one does not. A new buffer is left bound, so drawing goes
// to it from then on. The context must be current.
void CGameWindow::UpdateOffscreen() {
  if (!mWindow) return;
  int drawableWide = 0, drawableHigh = 0;
  SDL_GL_GetDrawableSize(mWindow, &drawableWide, &drawableHigh);
  const bool needed = !mNow.mFullscreen && mBackWide > 0 && mBackHigh > 0 &&
                      (drawableWide < mBackWide || drawableHigh < mBackHigh);
  if (!needed) {
    ReleaseOffscreen();
    return;
  }
  if (mOffscreenFramebuffer && mOffscreenWide == mBackWide && mOffscreenHigh == mBackHigh) return;
  ReleaseOffscreen();
  GLint previousRenderbuffer = 0;
  glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);
  glGenFramebuffers(1, &mOffscreenFramebuffer);
  glGenRenderbuffers(1, &mOffscreenColour);
  glGenRenderbuffers(1, &mOffscreenDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, mOffscreenColour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, mBackWide, mBackHigh);
  glBindRenderbuffer(GL_RENDERBUFFER, mOffscreenDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, mBackWide, mBackHigh);
  glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previousRenderbuffer));
  glBindFramebuffer(GL_FRAMEBUFFER, mOffscreenFramebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mOffscreenColour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mOffscreenDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    QLDX_Log(15, "no off-screen back buffer of %dx%d", mBackWide, mBackHigh);
    // Drawing goes to the window again, and Present takes the PresentScaled road when the sizes
    // differ.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ReleaseOffscreen();
    return;
  }
  mOffscreenWide = mBackWide;
  mOffscreenHigh = mBackHigh;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  QLDX_Log(20, "window %dx%d smaller than the back buffer %dx%d: drawn off screen and shrunk", drawableWide,
           drawableHigh, mBackWide, mBackHigh);
}

// A framebuffer name of 0 means there is no buffer. If the buffer is bound, drawing is first sent
// back to the window; the names and sizes are zeroed so that UpdateOffscreen can make a new one.
void CGameWindow::ReleaseOffscreen() {
  if (!mOffscreenFramebuffer) return;
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  if (static_cast<unsigned>(bound) == mOffscreenFramebuffer) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &mOffscreenFramebuffer);
  glDeleteRenderbuffers(1, &mOffscreenColour);
  glDeleteRenderbuffers(1, &mOffscreenDepth);
  mOffscreenFramebuffer = mOffscreenColour = mOffscreenDepth = 0;
  mOffscreenWide = mOffscreenHigh = 0;
}

// PresentShrunk does its own swap, hence the early return. Otherwise the picture is stretched
// first if its size differs from the drawable's, and swapped here. With no back buffer size set
// there is no stretching.
void CGameWindow::Present() {
  if (!mWindow) return;
  int drawableWide = 0, drawableHigh = 0;
  SDL_GL_GetDrawableSize(mWindow, &drawableWide, &drawableHigh);
  if (mOffscreenFramebuffer) {
    PresentShrunk(drawableWide, drawableHigh);
    return;
  }
  if (mBackWide > 0 && mBackHigh > 0 && (drawableWide != mBackWide || drawableHigh != mBackHigh))
    PresentScaled(drawableWide, drawableHigh);
  SDL_GL_SwapWindow(mWindow);
}

// Fits the whole off-screen picture to the window, each axis by its own ratio, and swaps. The
// bindings are then restored, so that the next frame is drawn off screen again.
void CGameWindow::PresentShrunk(int drawableWide, int drawableHigh) {
  // The blit honours the scissor box; everything else it leaves alone.
  GLint readBinding = 0, drawBinding = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBinding);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, mOffscreenFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, mOffscreenWide, mOffscreenHigh, 0, 0, drawableWide, drawableHigh, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
  SDL_GL_SwapWindow(mWindow);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBinding));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawBinding));
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

// Copies the picture from the window's back buffer into a texture and draws that over the whole
// drawable as one fixed-function quad. With an 800x600 picture in a 1600x1200 window, the lower
// left 800x600 pixels are copied and doubled both ways. Present swaps afterwards.
void CGameWindow::PresentScaled(int drawableWide, int drawableHigh) {
  // Every state the quad touches is put back: the device layer keeps its own record of them.
  GLint readBinding = 0, drawBinding = 0, program = 0, activeTexture = 0, texture = 0, matrixMode = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBinding);
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
  glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glUseProgram(0);
  // Covers the enables, viewport, masks and read buffer set below, but not the program and
  // framebuffer bindings, which were saved by hand.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  GLint units = 1;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  // Counts down so that unit 0 is active afterwards, the one the copy and the quad use. The other
  // units are switched off so that no texture of the game mixes in.
  for (GLint unit = std::min<GLint>(units, 8) - 1; unit >= 0; --unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_3D);
    glDisable(GL_TEXTURE_CUBE_MAP);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
  }
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  if (!mScaleTexture) glGenTextures(1, &mScaleTexture);
  glBindTexture(GL_TEXTURE_2D, mScaleTexture);
  glReadBuffer(GL_BACK);
  // Keeps the copy inside the drawable, beyond which pixels are undefined.
  const int wide = std::min(mBackWide, drawableWide), high = std::min(mBackHigh, drawableHigh);
  // New texture storage is made only when the size changes; otherwise the copy overwrites the last
  // picture.
  if (wide != mScaleTextureWide || high != mScaleTextureHigh) {
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 0, 0, wide, high, 0);
    mScaleTextureWide = wide;
    mScaleTextureHigh = high;
  } else {
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, wide, high);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_CULL_FACE);
  glDisable(GL_CLIP_PLANE0);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glViewport(0, 0, drawableWide, drawableHigh);
  // With all three matrices at identity, the corners at -1 and 1 are the drawable's edges.
  for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW, GL_TEXTURE}) {
    glMatrixMode(mode);
    glPushMatrix();
    glLoadIdentity();
  }
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0); glVertex2f(-1, -1);
  glTexCoord2f(1, 0); glVertex2f(1, -1);
  glTexCoord2f(1, 1); glVertex2f(1, 1);
  glTexCoord2f(0, 1); glVertex2f(-1, 1);
  glEnd();
  for (GLenum mode : {GL_TEXTURE, GL_MODELVIEW, GL_PROJECTION}) {
    glMatrixMode(mode);
    glPopMatrix();
  }
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  // Popped while the window's framebuffer is still bound, because the choice of read and draw
  // buffer belongs to the bound framebuffer.
  glPopAttrib();
  glActiveTexture(static_cast<GLenum>(activeTexture));
  glMatrixMode(static_cast<GLenum>(matrixMode));
  glUseProgram(static_cast<GLuint>(program));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBinding));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawBinding));
}

// Compares with the size noted at the last reset. False in full screen and before the window is
// first opened.
bool CGameWindow::ViewSizeChanged() const {
  if (!mWindow || mNow.mFullscreen || mOpenedWide <= 0) return false;
  int w = 0, h = 0;
  SDL_GetWindowSize(mWindow, &w, &h);
  return w != mOpenedWide || h != mOpenedHigh;
}

// Scales each axis by its own ratio: with an 800x600 picture in a 1600x900 window, (400, 450)
// becomes (200, 300). The position is left unchanged while either size is unknown.
void CGameWindow::ToBackBuffer(float& x, float& y) const {
  int w = 0, h = 0;
  if (mWindow) SDL_GetWindowSize(mWindow, &w, &h);
  if (w <= 0 || h <= 0 || mBackWide <= 0 || mBackHigh <= 0) return;
  if (w != mBackWide) x = x * static_cast<float>(mBackWide) / static_cast<float>(w);
  if (h != mBackHigh) y = y * static_cast<float>(mBackHigh) / static_cast<float>(h);
}

// The frame holds edges, not a size: an 800x600 window at (100, 50) gives 100, 50, 900, 650.
// Without a window the frame is untouched.
bool CGameWindow::GetFrame(Windows::RECT& frame) const {
  if (!mWindow) return false;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(mWindow, &x, &y);
  SDL_GetWindowSize(mWindow, &w, &h);
  frame = Windows::RECT{x, y, x + w, y + h};
  return true;
}

void CGameWindow::GetMousePosition(int32_t& x, int32_t& y) const {
  ViewMousePosition(x, y);
  float backX = static_cast<float>(x), backY = static_cast<float>(y);
  ToBackBuffer(backX, backY);
  x = static_cast<int32_t>(backX);
  y = static_cast<int32_t>(backY);
}

// Answers in window units from the window's top left corner. Outside the window values can be
// negative: pointer (250, 220) with the window at (300, 200) gives (-50, 20).
void CGameWindow::ViewMousePosition(int32_t& x, int32_t& y) const {
  x = y = 0;
  if (!mWindow) return;
  // Over the window the pointer is where its last motion event put it. SDL's global state is
  // refreshed only by raw input events, which pointer moves of the X test extension (and so
  // of input tools) do not send: it would stay where the last click was.
  if (SDL_GetMouseFocus() == mWindow) {
    int windowX = 0, windowY = 0;
    SDL_GetMouseState(&windowX, &windowY);
    x = windowX;
    y = windowY;
    return;
  }
  int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
  SDL_GetGlobalMouseState(&globalX, &globalY);
  SDL_GetWindowPosition(mWindow, &windowX, &windowY);
  x = globalX - windowX;
  y = globalY - windowY;
}

bool CGameWindow::IsKeyWindow() const { return mWindow && SDL_GetKeyboardFocus() == mWindow; }

void CGameWindow::ViewSize(float& width, float& height) const {
  int w = 0, h = 0;
  if (mWindow) SDL_GetWindowSize(mWindow, &w, &h);
  width = static_cast<float>(w);
  height = static_cast<float>(h);
}

// The cursor is made once, at the first call, and kept; if SDL cannot make it, the present one
// stays.
void CGameWindow::SetArrowCursor() {
  static SDL_Cursor* arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  if (arrow && SDL_GetCursor() != arrow) SDL_SetCursor(arrow);
}

void CGameWindow::SetDesktopCursor(HDesktopCursor cursor) {
  if (TWindowBackend* backend = GetWindowBackend()) backend->SetDesktopCursor(cursor);
}

void CGameWindow::ShowSystemCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace Halvik
