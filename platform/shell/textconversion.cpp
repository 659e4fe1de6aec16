#include "platform/shell/textconversion.h"

#include "platform/win32/codepage.h"

namespace Halvik {

std::string Cp1252ToUtf8(const char* text) {
  std::string out;
  if (!text) return out;
  // The desktop shows nothing for the bytes the code page leaves undefined.
  for (const char* p = text; *p; ++p) {
    const auto byte = static_cast<uint8_t>(*p);
    if (!IsCp1252Undefined(byte)) AppendUtf8(out, Cp1252ToUnicode(byte));
  }
  return out;
}

namespace {

// The code page byte of the character at p (0 when it has none) and the bytes it spans (at
// least 1, so a malformed byte is stepped over).
uint8_t NextCp1252(const uint8_t* p, int& length) {
  uint32_t code;
  if (p[0] < 0x80) {
    code = p[0];
    length = 1;
  } else if ((p[0] & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
    code = ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    length = 2;
  } else if ((p[0] & 0xF0) == 0xE0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
    code = ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    length = 3;
  } else if ((p[0] & 0xF8) == 0xF0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80 && (p[3] & 0xC0) == 0x80) {
    length = 4;  // beyond the code page
    return 0;
  } else {
    length = 1;
    return 0;
  }
  const int byte = UnicodeToCp1252(code);
  if (byte < 0 || IsCp1252Undefined(static_cast<uint8_t>(byte))) return 0;
  return static_cast<uint8_t>(byte);
}

}  // namespace

uint8_t Utf8FirstCharToCp1252(const char* text) {
  if (!text || !*text) return 0;
  int length = 0;
  return NextCp1252(reinterpret_cast<const uint8_t*>(text), length);
}

std::string Utf8ToCp1252(const char* text) {
  std::string out;
  if (!text) return out;
  for (const auto* p = reinterpret_cast<const uint8_t*>(text); *p;) {
    int length = 1;
    if (uint8_t byte = NextCp1252(p, length)) out.push_back(static_cast<char>(byte));
    p += length;
  }
  return out;
}

}  // namespace Halvik
