#pragma once
// The Win32 virtual-key codes and the keyboard queries over the desktop key map. The desktop
// key map numbers physical keys by the key codes of an ANSI keyboard layout (A is 0, Return 36,
// Escape 53, the left arrow 123, ...); the shell fills it from the keyboard it runs on. A
// virtual-key code is answered through the fixed table from virtual keys to those key codes;
// Shift, Control and Alt come from the modifier state instead.
#include <cstdint>

#include "platform/win32/types.h"

namespace Windows {

constexpr int VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17,
              VK_MENU = 18, VK_PAUSE = 19, VK_CAPITAL = 20, VK_ESCAPE = 27, VK_SPACE = 32,
              VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38,
              VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46, VK_NUMPAD0 = 96,
              VK_DECIMAL = 110, VK_F1 = 112, VK_F12 = 123, VK_LSHIFT = 160, VK_RSHIFT = 161,
              VK_LCONTROL = 162, VK_RCONTROL = 163, VK_LMENU = 164, VK_RMENU = 165;

// 0x8000 while the key is held, else 0. Without a window backend no key is held.
int16_t GetAsyncKeyState(int virtualKey);
// The same state as a signed 16-bit value widened to int: a held key reads negative.
int GetKeyState(int virtualKey);
// The desktop key code of a virtual key (Shift 56, Control 59, Alt 58 included), or 255.
int WindowsToMacVirtualKeys(int virtualKey);
// Translates a virtual key into one character of a fixed US layout; Shift (16) or Caps Lock
// (20) held in keyState selects the shifted column. Writes the character and a 0 word and
// answers 1, or answers 0 for a null array, a null output or a key without a character.
int ToAsciiEx(UINT virtualKey, UINT scanCode, const BYTE* keyState, WORD* chars, UINT flags,
              void* layout);

}  // namespace Windows

namespace Halvik {
// The DirectInput key code of the key that types the character on a US layout (function-key
// characters 0xF700-0xF7FF included); keypad digits with wasNumPad; 0 when there is none.
int DInputScanCodeFromUnicode(uint32_t character, bool wasNumPad);
}  // namespace Halvik
