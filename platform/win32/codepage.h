#pragma once
// Code page 1252, the 8-bit text of every data file, save and message, against Unicode.
// Only where a Linux interface needs Unicode (file names, window titles, typed characters)
// is text converted; the engine itself keeps the bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace Halvik {

// The Unicode character of a byte. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same number.
uint16_t Cp1252ToUnicode(uint8_t byte);

// True for the five undefined bytes.
bool IsCp1252Undefined(uint8_t byte);

// The byte of a Unicode character, or -1 when the code page has none.
int UnicodeToCp1252(uint32_t code);

// Appends one character of the Basic Multilingual Plane as UTF-8.
void AppendUtf8(std::string& out, uint32_t code);

// The whole text as UTF-8, undefined bytes kept as their C1 controls.
std::string Cp1252ToUtf8(std::string_view text);

}  // namespace Halvik
