/*
 * Turns pointer, wheel and key events into Win32 messages and keeps the desktop cursor in step
 * with them. UpdateMouseTo is the hub: movement, left-button events, the mouse watch and changes
 * of the cursor wishes go through it, and it decides who owns the mouse, sets the cursor through
 * the host and posts a WM_MOUSEMOVE. The press and release methods set their button flag before
 * they post, so that a move message carries the new state. Key events run through two tables from
 * characters to virtual keys.
 */
#include "platform/shell/glview.h"

#include <cmath>

#include "platform/win32/cursor.h"
#include "platform/win32/messagequeue.h"

namespace Halvik {

using namespace Windows;

namespace {

// The virtual key of the key that types a printable character on a US keyboard: letters and
// digits are their own (upper-case) codes, punctuation the OEM keys. A punctuation character's
// own code would name another key ('.' is 46, Delete; '$' 36, Home; '%' 37, the left arrow).
uint32_t VirtualKeyOfCharacter(uint32_t k) {
  // Folds to upper case: 'g' (103) gives 103 - 97 + 65 = 71, the code of 'G'.
  if (k >= 'a' && k <= 'z') return k - 'a' + 'A';
  if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9') || k == ' ') return k;
  // Both characters of a key share one code, so a press as '!' and a release as '1', with Shift
  // let go between them, still name the same key.
  switch (k) {
    case ')': return '0';
    case '!': return '1';
    case '@': return '2';
    case '#': return '3';
    case '$': return '4';
    case '%': return '5';
    case '^': return '6';
    case '&': return '7';
    case '*': return '8';
    case '(': return '9';
    case ';': case ':': return 186;   // VK_OEM_1
    case '=': case '+': return 187;   // VK_OEM_PLUS
    case ',': case '<': return 188;   // VK_OEM_COMMA
    case '-': case '_': return 189;   // VK_OEM_MINUS
    case '.': case '>': return 190;   // VK_OEM_PERIOD
    case '/': case '?': return 191;   // VK_OEM_2
    case '`': case '~': return 192;   // VK_OEM_3
    case '[': case '{': return 219;   // VK_OEM_4
    case '\\': case '|': return 220;  // VK_OEM_5
    case ']': case '}': return 221;   // VK_OEM_6
    case '\'': case '"': return 222;  // VK_OEM_7
    default: return k;
  }
}

// The keypad's own virtual keys (VK_NUMPAD0-9, VK_MULTIPLY, VK_ADD, VK_SUBTRACT, VK_DECIMAL,
// VK_DIVIDE); 0 for a key the keypad types like the main keyboard (Return, '=').
uint32_t KeypadVirtualKey(uint32_t k) {
  // Keypad '7' gives 96 + 7 = 103.
  if (k >= '0' && k <= '9') return 96 + (k - '0');
  switch (k) {
    case '*': return 106;
    case '+': return 107;
    case '-': return 109;
    case '.': return 110;
    case '/': return 111;
    default: return 0;
  }
}

}  // namespace

CGameOpenGLView::CGameOpenGLView(TViewHost& host) : mHost(host) {}

void CGameOpenGLView::Post(UINT message, WPARAM wParam, LPARAM lParam) {
  addWindowMessage(GameWindowPseudoHandle(), message, wParam, lParam);
}

LPARAM CGameOpenGLView::PackPoint(float x, float y) {
  auto coordinate = [](float value) -> uint32_t {
    // Written as a negation so that NaN lands here too; converting NaN or a negative float to
    // unsigned is undefined.
    if (!(value > 0)) return 0;
    // 2^32 is the first value that no longer fits, and casting it would be undefined as well.
    if (value >= 4294967296.0f) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(value);
  };
  // x is not masked to 16 bits: a wide view spills into y, as the game has always read it.
  const uint32_t packed = coordinate(x) | (coordinate(y) << 16);
  // (100, 50) packs to 50 * 65536 + 100 = 3276900. Going through int32_t makes a point with y of
  // 32768 or more negative, also where LPARAM is wider than 32 bits.
  return static_cast<LPARAM>(static_cast<int32_t>(packed));
}

// The host rewrites the by-value copies, so the caller's x and y stay in view coordinates.
LPARAM CGameOpenGLView::Point(float x, float y) const {
  mHost.ToBackBuffer(x, y);
  return PackPoint(x, y);
}

WPARAM CGameOpenGLView::ButtonFlags() const {
  return (mIsLeftDown ? MK_LBUTTON : 0) | (mIsRightDown ? MK_RBUTTON : 0) |
         (mIsMiddleDown ? MK_MBUTTON : 0);
}

// Stores the point after any centring, and the cursor setters replay that stored point.
void CGameOpenGLView::UpdateMouseTo(float x, float y) {
  float width = 0, height = 0;
  mHost.ViewSize(width, height);
  mOwnMouse = false;
  // The far edges are outside: in an 800 by 600 view x = 800 loses the mouse, and the game is told
  // (400, 300).
  if (gIsGameFrontmost && mHost.IsKeyWindow() && x >= 0 && y >= 0 && x < width && y < height) {
    mOwnMouse = true;
  } else {
    x = width / 2;
    y = height / 2;
  }
  if (mOwnMouse) {
    // The device's cursor wins; the layer cursor is ticked only when the device shows none.
    if (mWantVisibleDX && mCurCursor) {
      mHost.SetDesktopCursor(mCurCursor);
    } else if (mWantVisible && gCurrentQLDXCursor) {
      gCurrentQLDXCursor->Tick();
    }
    const bool wanted = mWantVisible || mWantVisibleDX;
    // The host is called only when the remembered state changes. ResetSystemCursorFlagTo
    // overwrites that memory without a call.
    if (wanted && !mSystemMouseVisible) {
      mHost.ShowSystemCursor(true);
      mSystemMouseVisible = true;
    } else if (!wanted && mSystemMouseVisible) {
      mHost.ShowSystemCursor(false);
      mSystemMouseVisible = false;
    }
  } else {
    mHost.SetArrowCursor();
    if (!mSystemMouseVisible) {
      mHost.ShowSystemCursor(true);
      mSystemMouseVisible = true;
    }
  }
  mLastX = x;
  mLastY = y;
  // Posted even when the point is unchanged, so a new cursor wish or a mouse watch also yields a
  // move message.
  Post(WM_MOUSEMOVE, ButtonFlags(), Point(x, y));
}

void CGameOpenGLView::MouseDown(float x, float y, int clickCount, bool control) {
  // The click carries the pressed point itself, even if UpdateMouseTo reports the centre in its
  // move.
  const LPARAM point = Point(x, y);
  if (control) {
    // Control+click stands for the right button, press and release alike.
    mWasRightClick = true;
    mIsLeftDown = false;
    mIsRightDown = true;
    UpdateMouseTo(x, y);
    // A third quick click (clickCount 3) counts as a double click too.
    Post(clickCount >= 2 ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN, MK_RBUTTON, point);
  } else {
    mWasRightClick = false;
    mIsLeftDown = true;
    mIsRightDown = false;
    UpdateMouseTo(x, y);
    Post(clickCount >= 2 ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, point);
  }
}

void CGameOpenGLView::MouseUp(float x, float y) {
  const LPARAM point = Point(x, y);
  // The release follows the recorded press, not the Control key's state now, so down and up name
  // the same button even if Control was let go first.
  if (mWasRightClick) {
    mIsRightDown = false;
    mWasRightClick = false;
    UpdateMouseTo(x, y);
    Post(WM_RBUTTONUP, 0, point);
  } else {
    mIsLeftDown = false;
    UpdateMouseTo(x, y);
    Post(WM_LBUTTONUP, 0, point);
  }
}

// Unlike the left button, the right and middle ones bypass UpdateMouseTo: no move message, no new
// ownership decision and no double clicks.
void CGameOpenGLView::RightMouseDown(float x, float y) {
  mIsRightDown = true;
  Post(WM_RBUTTONDOWN, MK_RBUTTON, Point(x, y));
}

void CGameOpenGLView::RightMouseUp(float x, float y) {
  mIsRightDown = false;
  Post(WM_RBUTTONUP, 0, Point(x, y));
}

void CGameOpenGLView::OtherMouseDown(float x, float y) {
  mIsMiddleDown = true;
  Post(WM_MBUTTONDOWN, MK_MBUTTON, Point(x, y));
}

void CGameOpenGLView::OtherMouseUp(float x, float y) {
  mIsMiddleDown = false;
  Post(WM_MBUTTONUP, 0, Point(x, y));
}

void CGameOpenGLView::MouseMoved(float x, float y) { UpdateMouseTo(x, y); }

void CGameOpenGLView::ScrollWheel(float deltaY) {
  // A delta of 0.5 gives 10, and -0.5 gives -10, whose high word is 0xFFF6. The shift is done
  // unsigned to keep the bits of a negative count. Deltas under 0.05 truncate to 0 but are still
  // posted.
  const int32_t notches = static_cast<int32_t>(std::trunc(deltaY * 20));
  Post(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint32_t>(notches) << 16), 0);
}

void CGameOpenGLView::AddWindowMessageForModifiers(uint32_t flags) {
  // Leaves only the bits that differ from the last report, so repeated calls with the same flags
  // post nothing.
  const uint32_t changed = flags ^ mWinMsgKnownModifierKeys;
  static const struct {
    uint32_t mask;
    WPARAM key;
  } modifiers[] = {{kControlKeyMask, 17}, {kShiftKeyMask, 16}, {kAlternateKeyMask, 18}};
  for (const auto& modifier : modifiers)
    if (changed & modifier.mask) Post((flags & modifier.mask) ? WM_KEYDOWN : WM_KEYUP, modifier.key, 0);
  mWinMsgKnownModifierKeys = flags;
}

void CGameOpenGLView::TypeText(std::string const& cp1252) {
  // Without the unsigned cast, a byte such as 0xE9 would be sign-extended where char is signed.
  for (char byte : cp1252) Post(WM_CHAR, static_cast<uint8_t>(byte), 0);
}

void CGameOpenGLView::HandleKey(uint32_t k, uint32_t c, bool down, uint32_t flags) {
  if ((flags & kCommandKeyMask) && c == 'f') {
    // Key repeat sends further downs; the flag lets one press toggle once until the release.
    if (down && !mFullscreenKeyDown) {
      mHost.ToggleFullscreen();
      mFullscreenKeyDown = true;
    } else if (!down) {
      mFullscreenKeyDown = false;
    }
    return;
  }
  const bool numericPad = (flags & kNumericPadKeyMask) != 0;
  auto isFunctionKey = [](uint32_t value) { return value >= 0xF700 && value <= 0xF7FF; };
  if (down) {
    // The keypad's digits type digits; only their key-downs are the keypad's own keys.
    const uint32_t character = c == 127 ? 8 : c;
    // Zero and the private-use function-key codes type nothing, so they get no character message.
    if (character != 0 && !isFunctionKey(character)) Post(WM_CHAR, character, 0);
  }
  uint32_t key = k;
  switch (k) {
    // 127 is the desktop's Backspace and becomes 8; forward Delete has its own code and becomes
    // 46.
    case 127: key = 8; break;
    case kUpArrowFunctionKey: key = 38; break;
    case kDownArrowFunctionKey: key = 40; break;
    case kLeftArrowFunctionKey: key = 37; break;
    case kRightArrowFunctionKey: key = 39; break;
    case 0xF713: key = 127; break;  // F16
    case kInsertFunctionKey: case kHelpFunctionKey: key = 45; break;
    case kDeleteFunctionKey: key = 46; break;
    case kHomeFunctionKey: key = 36; break;
    case kEndFunctionKey: key = 35; break;
    case kPageUpFunctionKey: key = 33; break;
    case kPageDownFunctionKey: key = 34; break;
    case kPauseFunctionKey: key = 19; break;  // VK_PAUSE
    default:
      // F5 is kF1FunctionKey + 4 and gives 112 + 4 = 116.
      if (k >= kF1FunctionKey && k <= kF1FunctionKey + 11) key = 112 + (k - kF1FunctionKey);
      break;
  }
  // 127 is left out so that the Backspace mapping above stands.
  if (k > ' ' && k < 127) key = VirtualKeyOfCharacter(k);
  // Must come last to override the main-keyboard code: keypad '5' changes from 53 to 101.
  if (numericPad && KeypadVirtualKey(k) != 0) key = KeypadVirtualKey(k);
  // Tests the mapped key, not k, so F1 or an arrow passes.
  if (isFunctionKey(key)) return;  // F13-F15, F17 and up, Print Screen: no Win32 key
  AddWindowMessageForModifiers(flags);
  Post(down ? WM_KEYDOWN : WM_KEYUP, key, 0);
}

void CGameOpenGLView::WatchMouse(float x, float y, uint32_t flags) {
  UpdateMouseTo(x, y);
  FlagsChanged(flags);
}

// Replaying the last point applies the new wish at once, without waiting for the mouse to move.
void CGameOpenGLView::SetCursorVisible(bool visible) {
  mWantVisible = visible;
  UpdateMouseTo(mLastX, mLastY);
}

void CGameOpenGLView::SetCursorVisibleDX(bool visible) {
  mWantVisibleDX = visible;
  UpdateMouseTo(mLastX, mLastY);
}

void CGameOpenGLView::SetCursor(HDesktopCursor cursor) {
  // Setting the same cursor again posts no move message.
  if (cursor == mCurCursor) return;
  mCurCursor = cursor;
  UpdateMouseTo(mLastX, mLastY);
}

}  // namespace Halvik
