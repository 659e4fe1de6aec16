#include "platform/shell/textconversion.h"

namespace Halvik {

namespace {
// Unicode of the bytes 0x80-0x9F; 0 where code page 1252 has no character.
const uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint32_t ToUnicode(uint8_t byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}
}  // namespace

std::string Cp1252ToUtf8(const char* text) {
  std::string out;
  if (!text) return out;
  for (const char* p = text; *p; ++p) {
    const uint32_t code = ToUnicode(static_cast<uint8_t>(*p));
    if (code) AppendUtf8(out, code);
  }
  return out;
}

uint8_t Utf8FirstCharToCp1252(const char* text) {
  if (!text || !*text) return 0;
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  uint32_t code;
  if (p[0] < 0x80) {
    code = p[0];
  } else if ((p[0] & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
    code = ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
  } else if ((p[0] & 0xF0) == 0xE0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
    code = ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
  } else {
    return 0;
  }
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<uint8_t>(code);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] && kHighControls[i] == code) return static_cast<uint8_t>(0x80 + i);
  return 0;
}

}  // namespace Halvik
