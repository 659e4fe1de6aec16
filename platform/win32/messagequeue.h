#pragma once
// The Win32 window-message queue of the whole program. The engine drains window messages
// once per main-loop pass into its window procedure; desktop input reaches it only through
// this one first-in-first-out queue. Every operation takes the queue's mutex, and none holds
// it while calling out, so a window procedure may post (for example the quit message) while
// it is being dispatched to. Records posted here carry time 0 and point (0, 0).
#include "platform/win32/types.h"

namespace Windows {

// The Win32 message record.
struct tagMSG {
  HWND hwnd;        // target window; carried, never used for routing
  UINT message;     // message code
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;       // always 0 here
  tagPOINT pt;      // always (0, 0) here
};
using MSG = tagMSG;
using LPMSG = tagMSG*;

// Message codes that travel through the queue.
constexpr UINT WM_QUIT = 18;
constexpr UINT WM_KEYDOWN = 256;
constexpr UINT WM_KEYUP = 257;
constexpr UINT WM_CHAR = 258;
constexpr UINT WM_MOUSEMOVE = 512;
constexpr UINT WM_LBUTTONDOWN = 513;
constexpr UINT WM_LBUTTONUP = 514;
constexpr UINT WM_LBUTTONDBLCLK = 515;
constexpr UINT WM_RBUTTONDOWN = 516;
constexpr UINT WM_RBUTTONUP = 517;
constexpr UINT WM_RBUTTONDBLCLK = 518;
constexpr UINT WM_MBUTTONDOWN = 519;
constexpr UINT WM_MBUTTONUP = 520;
constexpr UINT WM_MBUTTONDBLCLK = 521;
constexpr UINT WM_MOUSEWHEEL = 522;

// Button flags of mouse messages.
constexpr WPARAM MK_LBUTTON = 1;
constexpr WPARAM MK_RBUTTON = 2;
constexpr WPARAM MK_MBUTTON = 16;

constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;

// Pseudo handles: the game window in posted input messages, and the desktop window.
inline HWND GameWindowPseudoHandle() { return reinterpret_cast<HWND>(intptr_t{-4}); }
inline HWND DesktopWindowPseudoHandle() { return reinterpret_cast<HWND>(intptr_t{-5}); }

// Appends one record (time 0, point (0, 0)) at the back of the queue. Safe from any thread.
void addWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Posts (null, 18, 0, 0); the exit code is not kept.
void PostQuitMessage(int exitCode);
// Copies the front record into msg (unless msg is null) and answers 1, or answers 0 for an
// empty queue. The record is removed only when removeFlags is exactly PM_REMOVE; the window
// filter and the code range are ignored.
BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Removes the front record, if any: one record, not the whole queue.
void clearWindowMessages();
// Does nothing: character messages are posted by the view itself.
BOOL TranslateMessage(const MSG* msg);
// Hands the record to the game's window procedure `gameWindProc` and answers its result;
// answers 0 when the program has no window procedure.
LRESULT DispatchMessageA(const MSG* msg);

}  // namespace Windows

// The game's window procedure. Programs with a window define it; headless programs need not,
// so it is referenced weakly.
Windows::LRESULT gameWindProc(Windows::HWND hwnd, Windows::UINT message, Windows::WPARAM wParam,
                              Windows::LPARAM lParam) __attribute__((weak));
