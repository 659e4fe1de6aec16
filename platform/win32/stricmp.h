#pragma once
// Win32's case-insensitive comparisons of 8-bit text. Only the letters A to Z are folded,
// as everywhere else in the engine; other bytes compare by their unsigned value.
#include <cstddef>

namespace Windows {

// -1, 0 or 1 as a orders before, equal to or after b without regard to case (a proper prefix
// orders first).
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t count);
inline int stricmp(const char* a, const char* b) { return _stricmp(a, b); }
inline int strnicmp(const char* a, const char* b, size_t count) { return _strnicmp(a, b, count); }

}  // namespace Windows
