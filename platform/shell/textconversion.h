#pragma once
// Code page 1252 text of the game to and from the UTF-8 the desktop speaks (window titles,
// alert texts, typed characters).
#include <cstdint>
#include <string>

namespace Halvik {

std::string Cp1252ToUtf8(const char* text);
// The code page 1252 byte of the first character of UTF-8 text, or 0 when the text is empty,
// malformed or its character has no code page 1252 form.
uint8_t Utf8FirstCharToCp1252(const char* text);
// Every character of UTF-8 text in code page 1252; characters the code page lacks and
// malformed bytes are dropped.
std::string Utf8ToCp1252(const char* text);

}  // namespace Halvik
