/*
 * Compares strings byte by byte, folding only A to Z.
 */
#include "platform/win32/stricmp.h"

namespace {

int Fold(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

}  // namespace

namespace Windows {

int _stricmp(const char* a, const char* b) {
  // The largest size_t serves as no limit.
  return _strnicmp(a, b, static_cast<size_t>(-1));
}

int _strnicmp(const char* a, const char* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    int ca = Fold(static_cast<unsigned char>(a[i]));
    int cb = Fold(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
    // Both bytes are equal here, so testing one finds the end of both.
    if (ca == 0) return 0;
  }
  return 0;
}

}  // namespace Windows
