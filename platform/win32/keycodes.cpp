/*
 * Answers key-state queries and translates keys through fixed tables. Held is the core of the
 * state queries: it reads Shift, Control and Alt from the backend's modifier word, and takes other
 * virtual keys through kKeyTable to a desktop key code whose bit it tests in a freshly fetched key
 * map. ToAsciiEx and DInputScanCodeFromUnicode ask no backend and share no table with the rest, so
 * a change to kKeyTable does not reach them.
 */
#include "platform/win32/keycodes.h"

#include <array>

#include "platform/win32/window.h"

namespace Windows {

namespace {

constexpr uint8_t kNone = 255;

// Virtual key -> desktop key code; 16, 17 and 18 are included for WindowsToMacVirtualKeys but
// GetAsyncKeyState answers them from the modifier state.
constexpr std::array<uint8_t, 256> MakeKeyTable() {
  std::array<uint8_t, 256> t{};
  // Zero cannot mark an empty slot, because it is the key code of A; unmapped entries therefore
  // hold kNone.
  for (auto& v : t) v = kNone;
  t[8] = 51; t[9] = 48; t[13] = 36; t[19] = 106; t[127] = 106; t[20] = 57; t[27] = 53;
  t[32] = 49; t[33] = 116; t[34] = 121; t[35] = 119; t[36] = 115; t[37] = 123; t[38] = 126;
  t[39] = 124; t[40] = 125; t[43] = 42; t[220] = 42; t[44] = 107; t[125] = 107; t[45] = 114;
  t[47] = 114; t[46] = 117;
  const uint8_t digits[10] = {29, 18, 19, 20, 21, 23, 22, 26, 28, 25};
  for (int i = 0; i < 10; ++i) t[48 + i] = digits[i];
  const uint8_t letters[26] = {0,  11, 8,  2,  14, 3,  5,  4,  34, 38, 40, 37, 46,
                               45, 31, 35, 12, 15, 1,  17, 32, 9,  13, 7,  16, 6};
  for (int i = 0; i < 26; ++i) t[65 + i] = letters[i];
  t[91] = 55; t[92] = 55; t[93] = 110;
  // The codes skip 90, so a plain offset would not do: virtual key 103 gives 89, but 104 gives 91.
  const uint8_t keypad[10] = {82, 83, 84, 85, 86, 87, 88, 89, 91, 92};
  for (int i = 0; i < 10; ++i) t[96 + i] = keypad[i];
  t[106] = 67; t[107] = 69; t[109] = 78; t[110] = 65; t[111] = 75;
  const uint8_t function[13] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111, 105};
  for (int i = 0; i < 13; ++i) t[112 + i] = function[i];
  t[126] = 113; t[145] = 113; t[144] = 71; t[146] = 81;
  // Left and right variants share one code, so Held gives the same answer for 160 and 161.
  t[160] = 56; t[161] = 56; t[162] = 59; t[163] = 59; t[164] = 58; t[165] = 58;
  t[186] = 41; t[187] = 24; t[188] = 43; t[189] = 27; t[190] = 47; t[191] = 44; t[192] = 50;
  t[219] = 33; t[221] = 30; t[222] = 39;
  t[16] = 56; t[17] = 59; t[18] = 58;
  return t;
}
constexpr std::array<uint8_t, 256> kKeyTable = MakeKeyTable();

bool Held(int virtualKey) {
  Halvik::TWindowBackend* backend = Halvik::GetWindowBackend();
  // The range test must come before the table lookup below, which does no bounds check of its own.
  if (!backend || virtualKey < 0 || virtualKey > 255) return false;
  switch (virtualKey) {
    case VK_SHIFT: return (backend->GetCurrentKeyModifiers() & 0x0200) != 0;
    case VK_CONTROL: return (backend->GetCurrentKeyModifiers() & 0x1000) != 0;
    case VK_MENU: return (backend->GetCurrentKeyModifiers() & 0x0800) != 0;
    default: break;
  }
  // The key map holds one bit per key code, lowest bit first. Left arrow, virtual key 37, has code
  // 123: byte 123 >> 3 = 15, bit 123 & 7 = 3. kNone has to be turned away first, since 255 >> 3 =
  // 31 lies outside the 16 bytes.
  const uint8_t code = kKeyTable[virtualKey];
  if (code == kNone) return false;
  uint8_t keyMap[16] = {};
  backend->GetKeys(keyMap);
  return (keyMap[code >> 3] >> (code & 7)) & 1;
}

}  // namespace

int16_t GetAsyncKeyState(int virtualKey) {
  return Held(virtualKey) ? static_cast<int16_t>(0x8000) : 0;
}

int GetKeyState(int virtualKey) { return GetAsyncKeyState(virtualKey); }

int WindowsToMacVirtualKeys(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return kNone;
  return kKeyTable[virtualKey];
}

int ToAsciiEx(UINT vk, UINT, const BYTE* keyState, WORD* chars, UINT, void*) {
  if (!keyState || !chars) return 0;
  const bool shifted = keyState[16] != 0 || keyState[20] != 0;
  int c = 0;
  if (vk == 9) c = 9;
  else if (vk == 13) c = 10;
  else if (vk == 32) c = 32;
  else if (vk >= 48 && vk <= 57) {
    // Indexed by digit from 0, so ')' comes first; shifted virtual key 49 takes index 1, '!'.
    static const int shiftedDigits[10] = {')', '!', 64, 163, '$', '%', '^', '&', '*', '('};
    // Letter virtual keys equal the upper-case ASCII codes; adding 32 gives lower case, 65
    // becoming 97.
    c = shifted ? shiftedDigits[vk - 48] : static_cast<int>(vk);
  } else if (vk >= 65 && vk <= 90) c = shifted ? static_cast<int>(vk) : static_cast<int>(vk) + 32;
  else if (vk >= 96 && vk <= 105) c = '0' + static_cast<int>(vk - 96);
  else {
    switch (vk) {
      case 106: c = '*'; break;
      case 107: c = '+'; break;
      case 109: c = '-'; break;
      case 111: c = '/'; break;
      case 108: case 110: c = '.'; break;
      case 43: case 220: c = shifted ? 124 : '\\'; break;
      case 61: case 146: c = '='; break;
      case 186: c = shifted ? ':' : ';'; break;
      case 187: c = shifted ? '+' : '='; break;
      case 188: c = shifted ? 60 : ','; break;
      case 189: c = shifted ? '_' : '-'; break;
      case 190: c = shifted ? 62 : '.'; break;
      case 191: c = shifted ? '?' : '/'; break;
      case 192: c = shifted ? '~' : '`'; break;
      case 219: c = shifted ? '{' : '['; break;
      case 221: c = shifted ? '}' : ']'; break;
      case 222: c = shifted ? 34 : 39; break;
      // Returns before the writes below, so chars keeps its old content when the key has no
      // character.
      default: return 0;
    }
  }
  chars[0] = static_cast<WORD>(c);
  chars[1] = 0;
  return 1;
}

}  // namespace Windows

namespace Halvik {

int DInputScanCodeFromUnicode(uint32_t c, bool wasNumPad) {
  if (wasNumPad && c >= '0' && c <= '9') {
    // Indexed by the digit itself: '7' gives 71, '0' gives 82.
    static const int keypad[10] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
    return keypad[c - '0'];
  }
  if (c < 128) {
    // The US layout, by rows; upper case and shifted symbols share their key's code.
    static const struct {
      const char* chars;
      int firstCode;
    } rows[] = {{"1234567890-=", 2}, {"qwertyuiop[]", 16}, {"asdfghjkl;'`", 30},
                {"\\zxcvbnm,./", 43}, {"!@#$%^&*()_+", 2}, {"QWERTYUIOP{}", 16},
                {"ASDFGHJKL:\"~", 30}, {"|ZXCVBNM<>?", 43}};
    switch (c) {
      case ' ': return 57;
      case '\t': return 15;
      case '\r': case '\n': return 28;
      case 27: return 1;
      case 127: case 8: return 14;
      default: break;
    }
    // A character's place in its row is added to the row's first code: 'd' is at index 2 of the
    // row starting at 30, giving 32. The scan stops at the terminator, so character 0 matches
    // nothing and yields 0.
    for (const auto& row : rows)
      for (int i = 0; row.chars[i]; ++i)
        if (static_cast<uint32_t>(static_cast<unsigned char>(row.chars[i])) == c)
          return row.firstCode + i;
    return 0;
  }
  switch (c) {
    case 0xF700: return 200;
    case 0xF701: return 208;
    case 0xF702: return 203;
    case 0xF703: return 205;
    case 0xF70E: return 87;
    case 0xF70F: return 88;
    case 0xF727: case 0xF746: return 210;
    case 0xF728: return 211;
    case 0xF729: return 199;
    case 0xF72B: return 207;
    case 0xF72C: return 201;
    case 0xF72D: return 209;
    default: break;
  }
  // These ten characters have consecutive codes, 0xF704 giving 59 and 0xF70D giving 68; the next
  // two jump to 87 and 88 and so have their own cases above.
  if (c >= 0xF704 && c <= 0xF70D) return 59 + static_cast<int>(c - 0xF704);
  return 0;
}

}  // namespace Halvik
