#pragma once
// The basic Win32 types the engine and game are written against. Sizes follow the 32-bit
// design: a Win32 `long`, DWORD and BOOL are 32 bits on every machine here, so records that
// reach files or the wire keep their layout. Handles are opaque pointers to distinct structs,
// so a window cannot be passed where a cursor is expected.
#include <cstdint>

namespace Windows {

using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using UINT = uint32_t;
using INT = int32_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
// Message parameters carry pointers on a 64-bit host, so they are pointer-sized.
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

constexpr BOOL TRUE_ = 1;
constexpr BOOL FALSE_ = 0;

struct HWND__ { int unused; };
struct HINSTANCE__ { int unused; };
struct HICON__ { int unused; };
struct HMENU__ { int unused; };
struct HDC__ { int unused; };
using HWND = HWND__*;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE__*;
using HICON = HICON__*;
using HCURSOR = HICON__*;
using HMENU = HMENU__*;
using HDC = HDC__*;
using HANDLE = void*;

union _LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
};
using LARGE_INTEGER = _LARGE_INTEGER;

struct tagPOINT {
  LONG x;
  LONG y;
};
using POINT = tagPOINT;

struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using RECT = tagRECT;

struct tagSIZE {
  LONG cx;
  LONG cy;
};
using SIZE = tagSIZE;

}  // namespace Windows
