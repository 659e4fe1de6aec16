/*
 * Checks the translations between Windows virtual keys, desktop key codes, characters and
 * DirectInput codes. Key state is read through the installed fake backend, which supplies a
 * modifier word and a key map as two separate sources. The other tests need no backend and run
 * tables of input and expected output through the conversion functions.
 */
#include "platform/win32/keycodes.h"

#include <gtest/gtest.h>

#include "fakewindowbackend.h"

using namespace Windows;

TEST(KeyState, ModifiersComeFromTheModifierStateAndOtherKeysFromTheKeyMap) {
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0) << "no backend: nothing is held";
  CFakeWindowBackend backend;
  // Setting only the modifier word shows that VK_SHIFT reads it, while VK_LSHIFT below needs the
  // key map.
  backend.modifiers = 0x0200;  // Shift, with no Shift key code in the key map
  EXPECT_NE(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
  EXPECT_EQ(GetAsyncKeyState(VK_LSHIFT), 0) << "160 reads key code 56 of the map";
  EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
  // Two modifiers at once, each of which must be found by its own bit.
  backend.modifiers = 0x1000 | 0x0800;
  EXPECT_NE(GetAsyncKeyState(VK_CONTROL), 0);
  EXPECT_NE(GetAsyncKeyState(VK_MENU), 0);

  // Left and right Shift share this one map bit, so both read as held below.
  backend.Hold(56);  // Shift key code
  // Key code 0 is a real key, so the map lookup must not treat 0 as "no key".
  backend.Hold(0);   // A
  EXPECT_NE(GetAsyncKeyState(VK_LSHIFT) & 0x8000, 0);
  EXPECT_NE(GetAsyncKeyState(VK_RSHIFT) & 0x8000, 0);
  EXPECT_LT(GetKeyState('A'), 0) << "a held key reads negative";
  EXPECT_NE(GetKeyState('A') & 0x8000, 0);
  EXPECT_EQ(GetAsyncKeyState(0), 0) << "code 0 has no key";
  EXPECT_EQ(GetAsyncKeyState('B'), 0);
  EXPECT_EQ(GetAsyncKeyState(300), 0);
}

TEST(KeyState, VirtualKeysMapToTheDesktopKeyCodes) {
  // 255 is the answer for a virtual key without a key code, as for 0 and 58. It can't be 0,
  // because 'A' maps to 0.
  struct {
    int vk, code;
  } cases[] = {{8, 51}, {13, 36}, {27, 53}, {37, 123}, {40, 125}, {'0', 29}, {'9', 25},
               {'A', 0}, {'Z', 6}, {96, 82}, {105, 92}, {112, 122}, {124, 105}, {16, 56},
               {17, 59}, {18, 58}, {222, 39}, {0, 255}, {58, 255}, {255, 255}};
  for (const auto& c : cases) EXPECT_EQ(WindowsToMacVirtualKeys(c.vk), c.code) << c.vk;
}

TEST(ToAsciiEx, TranslatesWithTheFixedLayout) {
  BYTE state[256] = {};
  WORD chars[2] = {0xFFFF, 0xFFFF};
  struct {
    UINT vk;
    // The index of the state byte to set. Caps Lock acts just like Shift here, even on digits: 48
    // with byte 20 gives ')'.
    int shiftByte;  // 0 none, 16 Shift, 20 Caps Lock
    int expected;   // 0: no character
  } cases[] = {{65, 0, 'a'},  {65, 16, 'A'}, {65, 20, 'A'}, {51, 16, 163}, {50, 16, 64},
               {48, 20, ')'}, {13, 0, 10},   {96, 16, '0'}, {186, 16, ':'}, {222, 0, 39},
               {112, 0, 0},   {16, 0, 0}};
  for (const auto& c : cases) {
    // Clears the byte set by the previous case; otherwise Shift or Caps Lock would carry over.
    for (BYTE& b : state) b = 0;
    if (c.shiftByte) state[c.shiftByte] = 0x80;
    // Filled with 0xFFFF so that the 0 expected in chars[1] proves the call wrote it.
    chars[0] = chars[1] = 0xFFFF;
    const int result = ToAsciiEx(c.vk, 0, state, chars, 0, nullptr);
    if (c.expected == 0) {
      EXPECT_EQ(result, 0) << c.vk;
    } else {
      EXPECT_EQ(result, 1) << c.vk;
      EXPECT_EQ(chars[0], c.expected) << c.vk << " shift byte " << c.shiftByte;
      EXPECT_EQ(chars[1], 0);
    }
  }
  // A null key state or a null output buffer gives 0 characters, even for a key that has one.
  EXPECT_EQ(ToAsciiEx(65, 0, nullptr, chars, 0, nullptr), 0);
  EXPECT_EQ(ToAsciiEx(65, 0, state, nullptr, 0, nullptr), 0);
}

TEST(DirectInputCodes, CharactersGiveTheCodeOfTheirKey) {
  // Here 0 means no code. Characters on the same key share one, so '1' and '!' both give 2. The
  // pad flag matters only where the pad has such a key: '5' gives 76 with it, but 'a' stays 30.
  struct {
    uint32_t c;
    bool pad;
    int code;
  } cases[] = {{'a', false, 30}, {'A', false, 30}, {'1', false, 2},   {'!', false, 2},
               {' ', false, 57}, {'\t', false, 15}, {'\r', false, 28}, {27, false, 1},
               {127, false, 14}, {'5', true, 76},  {'0', true, 82},   {'a', true, 30},
               {0xF700, false, 200}, {0xF704, false, 59}, {0xF70D, false, 68},
               {0xF70E, false, 87}, {0xF746, false, 210}, {0xF72D, false, 209},
               {0xF7FF, false, 0}, {0x20AC, false, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(Halvik::DInputScanCodeFromUnicode(c.c, c.pad), c.code) << std::hex << c.c;
}
