/*
 * Routes Win32 window calls to a single game window and an installed backend, both held as plain
 * pointers in this unit. CreateWindowExA asks the backend for the window and records it in
 * gLastWind; later calls reach it through FromHandle or directly, and CloseWindow deletes it and
 * clears the record. Most entry points test the pointers first, so they can run before a backend
 * or window exists. Several Win32 calls are stubs with fixed answers.
 */
#include "platform/win32/window.h"

#include <cstring>
#include <mutex>

#include "platform/win32/debug.h"

namespace Halvik {

bool gIsGameFrontmost = false;

namespace {
TWindowBackend* gBackend = nullptr;
TGameWindow* gLastWind = nullptr;
int gShowCursorCount = 0;

std::recursive_mutex& AppLock() {
  // Built on first use, so the lock also works for callers that run during static initialization.
  // Being recursive, it needs one endOSAccess for each beginOSAccess, on the same thread.
  static std::recursive_mutex gAppLock;
  return gAppLock;
}

// Yields null when the handle is null or negative and no window exists, so callers test the
// result. Another handle is cast without a lookup and must not be used after CloseWindow has
// deleted its window.
TGameWindow* FromHandle(Windows::HWND hwnd) {
  // Posted messages carry pseudo handles; every real handle is the game window.
  if (!hwnd || reinterpret_cast<intptr_t>(hwnd) < 0) return gLastWind;
  return reinterpret_cast<TGameWindow*>(hwnd);
}
}  // namespace

void InstallWindowBackend(TWindowBackend* backend) { gBackend = backend; }
TWindowBackend* GetWindowBackend() { return gBackend; }

TGameWindow* getGameWindowWrapper() { return gLastWind; }
void SetGameWindowWrapper(TGameWindow* window) { gLastWind = window; }

uint32_t getDisplay() { return gLastWind ? gLastWind->GetDisplay() : 0; }

void presentScreen() {
  if (gLastWind) gLastWind->Present();
}

int32_t getVideoMemoryMegs() { return gBackend ? gBackend->VideoMemoryMegs() : 0; }

void ProcessEventsForMs(uint32_t ms) {
  if (gBackend) gBackend->ProcessEventsForMs(ms);
}

void beginOSAccess() { AppLock().lock(); }
void endOSAccess() { AppLock().unlock(); }

const char* GameWrapperString(const char* key) {
  static const struct {
    const char* key;
    const char* text;
  } table[] = {
      {"ok", "OK"}, {"yes", "Yes"}, {"no", "No"}, {"cancel", "Cancel"},
      // Super+Q quits through the desktop, as the Quit menu command would.
      {"passthroughCommands", "q"},
      {"windTitle", ""},
  };
  if (!key) return "";
  for (const auto& entry : table)
    if (std::strcmp(entry.key, key) == 0) return entry.text;
  // This is the caller's own pointer, valid only as long as the key's storage; table texts last
  // for the whole program.
  return key;
}

}  // namespace Halvik

void UnhideOpenGL() {
  if (Halvik::TGameWindow* window = Halvik::getGameWindowWrapper()) window->UnhideOpenGL();
}

namespace Windows {

using Halvik::gBackend;

HWND CreateWindowExA(DWORD, const char*, const char* windowName, DWORD style, int, int,
                     int width, int height, HWND, HMENU, HINSTANCE, void*) {
  // One window at a time: a second creation answers null until CloseWindow has cleared gLastWind.
  if (Halvik::gLastWind || !Halvik::GetWindowBackend()) return nullptr;
  Halvik::TGameWindow* window = Halvik::GetWindowBackend()->CreateGameWindow(
      width, height, windowName ? windowName : "", style);
  if (window) Halvik::SetGameWindowWrapper(window);
  return reinterpret_cast<HWND>(window);
}

BOOL CloseWindow(HWND hwnd) {
  Halvik::TGameWindow* window = Halvik::FromHandle(hwnd);
  if (window) {
    window->Close();
    // The record is cleared before the delete so that getGameWindowWrapper and presentScreen can't
    // reach a freed object. The comparison leaves a different recorded window alone.
    if (Halvik::gLastWind == window) Halvik::SetGameWindowWrapper(nullptr);
    delete window;
  }
  return 1;
}

BOOL DestroyWindow(HWND hwnd) { return CloseWindow(hwnd); }

BOOL ShowWindow(HWND hwnd, int command) {
  Halvik::TGameWindow* window = Halvik::FromHandle(hwnd);
  switch (command) {
    case SW_HIDE:
    case SW_MINIMIZE:
      return window ? window->ShowIt(false) : 0;
    case SW_SHOW:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      return window ? window->ShowIt(true) : 0;
    default:
      QLDX_Log(15, "ShowWindow() - command %d not supported, add it", command);
      return 1;
  }
}

BOOL UpdateWindow(HWND) { return 0; }
BOOL AdjustWindowRect(RECT*, DWORD, BOOL) { return 0; }
int GetSystemMetrics(int) { return 0; }
LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }
HWND GetForegroundWindow() { return nullptr; }
// Negative on purpose: FromHandle turns -5 into the game window, so GetWindowRect on the desktop
// handle measures that window.
HWND GetDesktopWindow() { return reinterpret_cast<HWND>(intptr_t{-5}); }
BOOL UnregisterClassA(const char*, HINSTANCE) { return 1; }

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  if (!rect) return 0;
  Halvik::TGameWindow* window = Halvik::FromHandle(hwnd);
  // Before the first opening there is no frame, so the rectangle falls back to the creation size
  // at the origin, or to all zeros without a window. Both cases still answer 1.
  if (window && window->GetFrame(*rect)) return 1;
  *rect = RECT{0, 0, window ? window->GetWidth() : 0, window ? window->GetHeight() : 0};
  return 1;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return 0;
  int32_t x = 0, y = 0;
  if (Halvik::gLastWind) Halvik::gLastWind->GetMousePosition(x, y);
  point->x = x;
  point->y = y;
  return 1;
}

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (!rect) return 0;
  *rect = RECT{left, top, right, bottom};
  return 1;
}

HCURSOR LoadCursorA(HINSTANCE, const char*) { return nullptr; }

int ShowCursor(BOOL show) {
  // The count starts at 0, so a first hide returns -1 and a following show returns 0.
  Halvik::gShowCursorCount += show ? 1 : -1;
  if (Halvik::gLastWind) Halvik::gLastWind->SetCursorVisible(show != 0);
  return Halvik::gShowCursorCount;
}

int MessageBoxA(HWND, const char* text, const char* caption, UINT type) {
  using Halvik::GameWrapperString;
  Halvik::TGameWindow* window = Halvik::gLastWind;
  bool cursorWish = true;
  if (window) {
    window->StartTemporaryWindowedMode();
    // The wish is read before the cursor is forced visible for the alert; reading it afterwards
    // would lose a hidden state that has to be restored below.
    cursorWish = window->CursorVisible();
    window->SetCursorVisible(true);
  }
  // Answers indexed by the alert's answer + 1: other, alternate, default.
  static const int yesNoAnswers[3] = {IDCANCEL, IDNO, IDYES};
  static const int okAnswers[3] = {0, 0, IDOK};
  const int* answers = okAnswers;
  const char* defaultButton = "unsupported";
  const char* alternateButton = nullptr;
  const char* otherButton = nullptr;
  // The low four bits select the buttons and the rest is ignored: MB_YESNO with MB_ICONEXCLAMATION
  // is 0x34, which masks to 4.
  switch (type & 0xF) {
    case MB_OK:
      defaultButton = GameWrapperString("ok");
      break;
    case MB_YESNOCANCEL:
      otherButton = GameWrapperString("cancel");
      [[fallthrough]];
    case MB_YESNO:
      defaultButton = GameWrapperString("yes");
      alternateButton = GameWrapperString("no");
      answers = yesNoAnswers;
      break;
    default:
      break;  // one "unsupported" button, answered as OK
  }
  int alert = gBackend ? gBackend->RunAlert(caption ? caption : "", text ? text : "",
                                            defaultButton, alternateButton, otherButton)
                       : 0;
  // The range test guards the table index. With yesNoAnswers, alert 1 reads entry 2 (IDYES), 0
  // reads IDNO and -1 reads IDCANCEL.
  int result = (alert >= -1 && alert <= 1) ? answers[alert + 1] : 0;
  if (window) {
    window->DoneTemporaryWindowedMode();
    window->SetCursorVisible(cursorWish);
  }
  return result;
}

}  // namespace Windows
