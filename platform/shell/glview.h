#pragma once
// The game window's OpenGL view as the input road of the game: every mouse, wheel, key and
// modifier event of the desktop becomes Win32 window messages posted with the game-window
// pseudo handle (-4). Points are in view coordinates, origin top left, y downwards, packed
// into lParam as x | y << 16. A key press posts its character message (258) first, then any
// modifier changes (256/257 with 16, 17, 18), then its key message (256) with the virtual key.
// The view also owns the cursor on the desktop: the game has the mouse only while the program
// is frontmost, its window has the keyboard and the pointer is inside the view; then the
// Direct3D device's cursor, else the current layer cursor, is shown, and the system cursor is
// hidden when neither visibility wish (Win32 `ShowCursor`, the Direct3D device) holds. In
// every other case the arrow is shown and the game is told the pointer sits in the centre.
#include <cstdint>
#include <string>

#include "platform/win32/types.h"
#include "platform/win32/window.h"

namespace Halvik {

// Desktop modifier flags of key events.
constexpr uint32_t kShiftKeyMask = 0x20000;
constexpr uint32_t kControlKeyMask = 0x40000;
constexpr uint32_t kAlternateKeyMask = 0x80000;  // Alt, the desktop's Option key
constexpr uint32_t kCommandKeyMask = 0x100000;   // the Super key
constexpr uint32_t kNumericPadKeyMask = 0x200000;

// Function-key characters of key events (private-use code points).
constexpr uint32_t kUpArrowFunctionKey = 0xF700, kDownArrowFunctionKey = 0xF701,
                   kLeftArrowFunctionKey = 0xF702, kRightArrowFunctionKey = 0xF703,
                   kF1FunctionKey = 0xF704, kInsertFunctionKey = 0xF727,
                   kDeleteFunctionKey = 0xF728, kHomeFunctionKey = 0xF729,
                   kEndFunctionKey = 0xF72B, kPageUpFunctionKey = 0xF72C,
                   kPageDownFunctionKey = 0xF72D, kPrintScreenFunctionKey = 0xF72E,
                   kScrollLockFunctionKey = 0xF72F, kPauseFunctionKey = 0xF730,
                   kMenuFunctionKey = 0xF735, kHelpFunctionKey = 0xF746;

// What the view needs of its window and the desktop.
class TViewHost {
 public:
  virtual ~TViewHost() = default;
  virtual bool IsKeyWindow() const = 0;
  virtual void ViewSize(float& width, float& height) const = 0;
  virtual void SetArrowCursor() = 0;
  virtual void SetDesktopCursor(HDesktopCursor cursor) = 0;
  virtual void ShowSystemCursor(bool show) = 0;
  // Super+F asks for this; the view does not depend on what it does.
  virtual void ToggleFullscreen() {}
  // A view point in the pixels of the game's back buffer, which the messages carry: the same
  // point unless the picture is drawn scaled to the view.
  virtual void ToBackBuffer(float& /*x*/, float& /*y*/) const {}
};

class CGameOpenGLView {
 public:
  explicit CGameOpenGLView(TViewHost& host);

  // Mouse events, points in view coordinates.
  void MouseDown(float x, float y, int clickCount, bool control);
  void MouseUp(float x, float y);
  void RightMouseDown(float x, float y);
  void RightMouseUp(float x, float y);
  void OtherMouseDown(float x, float y);
  void OtherMouseUp(float x, float y);
  void MouseMoved(float x, float y);
  void ScrollWheel(float deltaY);
  // A key event: the key's character ignoring modifiers, the character typed (the key's
  // character for keys that type none) and the modifier flags.
  void HandleKey(uint32_t keyChar, uint32_t typedChar, bool down, uint32_t flags);
  // One character message for each code page byte of typed text.
  void TypeText(std::string const& cp1252);
  // A change of the modifier keys.
  void FlagsChanged(uint32_t flags) { AddWindowMessageForModifiers(flags); }
  void AddWindowMessageForModifiers(uint32_t flags);
  // The mouse watch: re-reads the pointer and the modifiers that events may have missed.
  void WatchMouse(float x, float y, uint32_t flags);
  void UpdateMouseTo(float x, float y);

  void SetCursorVisible(bool visible);
  bool CursorVisible() const { return mWantVisible; }
  void SetCursorVisibleDX(bool visible);
  bool CursorVisibleDX() const { return mWantVisibleDX; }
  void SetCursor(HDesktopCursor cursor);
  HDesktopCursor CurrentCursor() const { return mCurCursor; }
  bool CanUseBigCursors() const { return true; }
  void ResetSystemCursorFlagTo(bool visible) { mSystemMouseVisible = visible; }
  bool OwnMouse() const { return mOwnMouse; }

  static Windows::LPARAM PackPoint(float x, float y);

 private:
  // A view point packed for a message, in back-buffer pixels.
  Windows::LPARAM Point(float x, float y) const;
  void Post(Windows::UINT message, Windows::WPARAM wParam, Windows::LPARAM lParam);
  Windows::WPARAM ButtonFlags() const;

  TViewHost& mHost;
  bool mWantVisible = true;          // the Win32 cursor-visibility wish
  bool mWantVisibleDX = true;        // the Direct3D device's wish
  HDesktopCursor mCurCursor = nullptr;  // the Direct3D device's cursor image
  bool mOwnMouse = false;
  float mLastX = 0, mLastY = 0;      // last point reported
  bool mWasRightClick = false;       // the left press was a Control+click
  bool mIsLeftDown = false, mIsRightDown = false, mIsMiddleDown = false;
  bool mSystemMouseVisible = true;
  uint32_t mWinMsgKnownModifierKeys = 0;  // modifier flags last reported
  bool mFullscreenKeyDown = false;   // a Super+F press is in progress
};

}  // namespace Halvik
