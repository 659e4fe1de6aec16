/*
 * Plain loops over null-terminated wide text; callers must supply terminated strings and enough
 * destination room.
 */
#include "platform/widechar/widechar.h"

namespace Halvik {

size_t tcslen(const wchar_t* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

wchar_t* tcscpy(wchar_t* destination, const wchar_t* source) {
  wchar_t* out = destination;
  while ((*out++ = *source++) != 0) {
  }
  return destination;
}

const wchar_t* tcschr(const wchar_t* text, wchar_t c) {
  for (;; ++text) {
    // Tested before the end check, so c == 0 finds the terminator.
    if (*text == c) return text;
    if (*text == 0) return nullptr;
  }
}

}  // namespace Halvik
