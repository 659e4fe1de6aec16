#pragma once
// Wide-character text over the platform's 32-bit wchar_t: the string functions the engine's
// wide text uses, and the formatted-output and formatted-input engines with their number
// parsers on which wide printf and scanf families are built. The engines follow the ISO C
// rules of fwprintf and fwscanf, with these choices:
//   - output: length modifiers hh, h, l and L only ("%lld" is invalid); h cuts integers to 16
//     bits; l takes a long (64 bits here), no modifier an int; %p prints "0x" and 16 hex
//     digits; every NaN is "NaN". An invalid conversion, a width or precision over 509 or a
//     number longer than 509 characters ends the formatting: the rest of the format from its
//     "%" is written as it stands.
//   - input: integers are stored as 8 bits (hh), 16 (h), an int (none) or a long (l); with
//     ll they are read and counted but not stored; L is refused with integers. Floating
//     values are float (none), double (l), long double (ll, L); h is refused and hh stores
//     nothing. A width of 0 fails. Scansets hold the characters 0 to 65535; a character
//     above that is never a member.
#include <cstddef>
#include <cstdarg>

namespace Halvik {

size_t tcslen(const wchar_t* text);
wchar_t* tcscpy(wchar_t* destination, const wchar_t* source);
// The first occurrence of c (for c == 0 the terminator), or null.
const wchar_t* tcschr(const wchar_t* text, wchar_t c);

// Takes count characters; a null answer is a failure.
using WideSink = void* (*)(void* context, const wchar_t* text, size_t count);
// action 0: the next character or -1 at the end; 1: push c back; 2: non-zero at the end or
// on an error.
using WideSource = int (*)(void* context, int c, int action);
enum : int { kWideSourceRead = 0, kWideSourceUnget = 1, kWideSourceAtEnd = 2 };

// The number of characters written, or -1 when the sink fails.
int __wpformatter(WideSink sink, void* context, const wchar_t* format, va_list arguments);
// The number of assigned conversions, or -1 when the source ended before any conversion.
int __wsformatter(WideSource source, void* context, const wchar_t* format, va_list arguments);

// Reads an unsigned number of at most maxChars characters (leading white space not counted);
// base 0 detects 0x and 0 prefixes. Nothing is read for a base of 1, below 0 or above 36, or
// maxChars below 1.
unsigned long __wcstoul(int base, int maxChars, WideSource source, void* context, int* charsUsed, int* negative,
                        int* overflow);
// Reads a decimal floating number of at most maxChars characters (no infinity, NaN or
// hexadecimal forms); an exponent beyond 32767 in magnitude is an overflow.
long double __wcstold(int maxChars, WideSource source, void* context, int* charsUsed, int* overflow);

}  // namespace Halvik
