#pragma once
// The Win32 window functions the engine uses, over an abstract game window. A window handle
// (`HWND`) is a pointer to the one `Halvik::TGameWindow`; the desktop shell makes that object
// through the window backend it installs (`Halvik::InstallWindowBackend`), so this layer, and
// the simulation standing on it, never link a window system. Without a backend the functions
// answer as a program with no window would: no window is created, message boxes answer 0,
// the mouse stands at (0, 0) and no key is held.
#include <cstdint>

#include "platform/win32/display.h"
#include "platform/win32/types.h"

namespace Halvik {

// A desktop cursor image made by the backend; opaque to this layer.
using HDesktopCursor = void*;

// The game window: its desktop window, OpenGL view and contexts and its screen state.
class TGameWindow {
 public:
  virtual ~TGameWindow() = default;
  // Builds a requested state, completes it and, when it can be used, switches to it. The
  // Direct3D device calls this at its creation and every reset. False when the state could
  // not be used; the window then keeps its previous state.
  virtual bool OpenOnAdapter(uint32_t display, float wide, float high, int32_t colorBits,
                             bool fullscreen, int32_t refreshRate = 0, bool sync = true,
                             int32_t samples = 0, bool stretched = false) = 0;
  virtual bool IsFullscreen() const = 0;
  virtual const ScreenState* GetNow() const = 0;
  virtual uint32_t GetDisplay() const = 0;
  virtual int32_t GetWidth() const = 0;   // the size given at creation
  virtual int32_t GetHeight() const = 0;
  // Shows or hides the window; answers whether it was visible. Full screen ignores it.
  virtual bool ShowIt(bool show) = 0;
  // Hides the window and leaves full screen, restoring the desktop mode.
  virtual void PrepareForReset() = 0;
  // Goes windowed for a while (message boxes, a hidden application) and back; nests 3 deep.
  virtual void StartTemporaryWindowedMode() = 0;
  virtual void DoneTemporaryWindowedMode() = 0;
  // Returns the game to its full-screen presentation after a movie.
  virtual void UnhideOpenGL() = 0;
  // Destroys the desktop window and the contexts; the object stays to be deleted.
  virtual void Close() = 0;
  // Shows the frame drawn into the current context.
  virtual void Present() = 0;
  // The window frame in desktop pixels; false when there is no desktop window yet.
  virtual bool GetFrame(Windows::RECT& frame) const = 0;
  // The mouse in the back buffer's pixels, y counting down from the top of the drawing area.
  virtual void GetMousePosition(int32_t& x, int32_t& y) const = 0;
  // True when the player gave the window another size since the last opening: the device
  // then reports itself lost until it is reset.
  virtual bool ViewSizeChanged() const { return false; }
  // The device's back buffer after each opening: the mouse is reported in its pixels and the
  // picture stretched over the window when the sizes differ.
  virtual void SetBackBufferSize(int32_t /*wide*/, int32_t /*high*/) {}
  // The OpenGL framebuffer that stands for the back buffer: 0 (the window's own) unless the
  // window is smaller than the back buffer, when the picture is drawn whole off screen and
  // shrunk into the window at each present.
  virtual uint32_t BackBufferFramebuffer() const { return 0; }
  // The two cursor-visibility wishes: Win32 `ShowCursor` and the Direct3D device's.
  virtual void SetCursorVisible(bool visible) = 0;
  virtual bool CursorVisible() const = 0;
  virtual void SetCursorVisibleDX(bool visible) = 0;
  virtual bool CursorVisibleDX() const = 0;
  // The cursor image the Direct3D device draws with, or null.
  virtual void SetCursor(HDesktopCursor cursor) = 0;
  virtual bool CanUseBigCursors() const = 0;
};

// The desktop services the Win32 layer reaches through the shell.
class TWindowBackend {
 public:
  virtual ~TWindowBackend() = default;
  // A new game window (no desktop window yet: the first opening makes it).
  virtual TGameWindow* CreateGameWindow(int32_t width, int32_t height, const char* name,
                                        uint32_t style) = 0;
  // A modal alert; answers 1 for the default button, 0 the alternate, -1 the other. A null
  // button title means the button is absent.
  virtual int RunAlert(const char* caption, const char* text, const char* defaultButton,
                       const char* alternateButton, const char* otherButton) = 0;
  // Pumps desktop events for that many milliseconds (at least one pass).
  virtual void ProcessEventsForMs(uint32_t ms) = 0;
  // The 128-bit desktop key map (key code k is bit k & 7 of byte k >> 3) and the modifier
  // keys held (Shift 0x0200, Option 0x0800, Control 0x1000).
  virtual void GetKeys(uint8_t keyMap[16]) = 0;
  virtual uint32_t GetCurrentKeyModifiers() = 0;
  // Cursor images: made from top-down RGBA rows, shown, released.
  virtual HDesktopCursor CreateDesktopCursor(const uint8_t* rgba, int32_t width, int32_t height,
                                             int32_t hotX, int32_t hotY) = 0;
  virtual void SetDesktopCursor(HDesktopCursor cursor) = 0;
  virtual void ReleaseDesktopCursor(HDesktopCursor cursor) = 0;
  // Video memory of the first accelerated renderer of the game window's display; 0 if none.
  virtual int32_t VideoMemoryMegs() = 0;
  // The displays and the renderer, for completing screen states.
  virtual TDisplayServices& DisplayServices() = 0;
};

// Installs the backend (null removes it). The backend stays owned by the caller.
void InstallWindowBackend(TWindowBackend* backend);
TWindowBackend* GetWindowBackend();

// The game window: the last one made, none after it was closed.
TGameWindow* getGameWindowWrapper();
// Called by the game window when it is made and when it is closed.
void SetGameWindowWrapper(TGameWindow* window);
uint32_t getDisplay();
void presentScreen();
int32_t getVideoMemoryMegs();
// Pumps desktop events for that many milliseconds; the start-up lets the desktop breathe
// with it before the intro movies.
void ProcessEventsForMs(uint32_t ms);

// True while the program is the active application; the view gives the mouse to the game
// only while it is set, and the map pans at the screen edge only then.
extern bool gIsGameFrontmost;

// The application lock, recursive. The main thread holds it for the life of the program;
// display-mode changes, context work and render-texture creation bracket themselves with it.
void beginOSAccess();
void endOSAccess();

}  // namespace Halvik

// Returns the game window to its full-screen presentation after a movie; the start-up calls
// it after the intro movies. Does nothing in a window or without a game window.
void UnhideOpenGL();

namespace Windows {

// Class and window styles.
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000u;
constexpr UINT WS_VISIBLE = 0x10000000;
// Window messages the window procedure handles beside the queued input ones.
constexpr UINT WM_DESTROY = 2;
constexpr UINT WM_ACTIVATE = 6;
constexpr UINT WM_ACTIVATEAPP = 28;
constexpr UINT WM_SETCURSOR = 32;
// Mouse buttons over the window frame: 161 to 169, in the order of the client-area ones.
constexpr UINT WM_NCLBUTTONDOWN = 161;
constexpr UINT WM_NCMBUTTONDBLCLK = 169;
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;
constexpr UINT MB_OK = 0;
constexpr UINT MB_YESNOCANCEL = 3;
constexpr UINT MB_YESNO = 4;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param);
BOOL CloseWindow(HWND hwnd);
BOOL DestroyWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);
BOOL UpdateWindow(HWND hwnd);
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
int GetSystemMetrics(int index);
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetForegroundWindow();
HWND GetDesktopWindow();
BOOL UnregisterClassA(const char* className, HINSTANCE instance);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetCursorPos(POINT* point);
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
HCURSOR LoadCursorA(HINSTANCE instance, const char* name);
int ShowCursor(BOOL show);
int MessageBoxA(HWND hwnd, const char* text, const char* caption, UINT type);

}  // namespace Windows

namespace Halvik {
// The shell's string table "GameWrapper": message-box button titles ("ok", "yes", "no",
// "cancel"), the pass-through command characters ("passthroughCommands") and the window title
// ("windTitle"). A key it does not hold answers itself, as the desktop's string tables do.
const char* GameWrapperString(const char* key);
}  // namespace Halvik
