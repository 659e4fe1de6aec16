/*
 * Parses integers and decimal floating numbers straight from a character source, with one
 * character of lookahead. Both parsers skip leading white space, take an optional sign and digits
 * while the character limit lasts, then push back the one character that did not belong. White
 * space is counted apart from the number, so it does not use up the limit, yet it is included in
 * the characters reported as used.
 */
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwctype>
#include <string>

#include "platform/widechar/widechar.h"

namespace Halvik {

namespace {

int DigitValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // 99 is above every accepted base, so the one comparison with base rejects non-digits as well as
  // digits that are too large, such as 8 in octal.
  return 99;
}

// Reads past white space; answers the first other character (or -1), not yet pushed back.
int SkipSpace(WideSource source, void* context, int& used) {
  int c = source(context, 0, kWideSourceRead);
  while (c >= 0 && std::iswspace(wint_t(c))) {
    ++used;
    c = source(context, 0, kWideSourceRead);
  }
  return c;
}

void Unget(WideSource source, void* context, int c) {
  // The end marker -1 is no character and must not be pushed back.
  if (c >= 0) source(context, c, kWideSourceUnget);
}

}  // namespace

unsigned long __wcstoul(int base, int maxChars, WideSource source, void* context, int* charsUsed, int* negative,
                        int* overflow) {
  int used = 0, taken = 0;
  bool minus = false, over = false, anyDigit = false;
  unsigned long value = 0;
  if (negative) *negative = 0;
  if (overflow) *overflow = 0;
  if (charsUsed) *charsUsed = 0;
  if (base == 1 || base < 0 || base > 36 || maxChars < 1) return 0;
  int c = SkipSpace(source, context, used);
  if ((c == '+' || c == '-') && taken < maxChars) {
    minus = c == '-';
    ++taken;
    c = source(context, 0, kWideSourceRead);
  }
  if (c == '0' && taken < maxChars && (base == 0 || base == 16)) {
    ++taken;
    anyDigit = true;
    c = source(context, 0, kWideSourceRead);
    // With a limit of 1, "0x1F" gives just 0: the x was only looked at and goes back.
    if ((c == 'x' || c == 'X') && taken < maxChars) {
      base = 16;
      ++taken;
      anyDigit = false;
      c = source(context, 0, kWideSourceRead);
    } else if (base == 0) {
      base = 8;
    }
  }
  if (base == 0) base = 10;
  while (c >= 0 && taken < maxChars && DigitValue(c) < base) {
    const unsigned long digit = static_cast<unsigned long>(DigitValue(c));
    // Checked before multiplying, because unsigned arithmetic wraps silently. Later digits are
    // still consumed, so the whole number leaves the source even when the answer is ULONG_MAX.
    if (value > (ULONG_MAX - digit) / static_cast<unsigned long>(base)) over = true;
    value = value * static_cast<unsigned long>(base) + digit;
    anyDigit = true;
    ++taken;
    c = source(context, 0, kWideSourceRead);
  }
  Unget(source, context, c);
  if (!anyDigit) {
    taken = 0;  // a sign alone, or a prefix without digits, is no number
    minus = false;
  }
  if (charsUsed) *charsUsed = anyDigit ? used + taken : 0;
  if (negative) *negative = minus;
  if (overflow) *overflow = over;
  return over ? ULONG_MAX : value;
}

long double __wcstold(int maxChars, WideSource source, void* context, int* charsUsed, int* overflow) {
  int used = 0, taken = 0;
  if (charsUsed) *charsUsed = 0;
  if (overflow) *overflow = 0;
  if (maxChars < 1) return 0;
  std::string text;
  int c = SkipSpace(source, context, used);
  auto take = [&] {
    text += char(c);
    ++taken;
    c = source(context, 0, kWideSourceRead);
  };
  if ((c == '+' || c == '-') && taken < maxChars) take();
  bool digits = false;
  while (c >= '0' && c <= '9' && taken < maxChars) {
    digits = true;
    take();
  }
  if (c == '.' && taken < maxChars) {
    take();
    while (c >= '0' && c <= '9' && taken < maxChars) {
      digits = true;
      take();
    }
  }
  bool over = false;
  if (digits && (c == 'e' || c == 'E') && taken < maxChars) {
    take();
    if ((c == '+' || c == '-') && taken < maxChars) take();
    long exponent = 0;
    while (c >= '0' && c <= '9' && taken < maxChars) {
      // Stops growing once past 32767, so a long run of digits cannot overflow the variable; 99999
      // is kept as it is and marks an overflow.
      if (exponent <= 32767) exponent = exponent * 10 + (c - '0');
      take();
    }
    if (exponent > 32767) over = true;
  }
  Unget(source, context, c);
  if (!digits) return 0;
  // strtold reports a range error through errno and does not clear it on success, so an older
  // ERANGE must be wiped first.
  errno = 0;
  const long double value = std::strtold(text.c_str(), nullptr);
  if (errno == ERANGE) over = true;
  if (charsUsed) *charsUsed = used + taken;
  if (overflow) *overflow = over;
  return value;
}

}  // namespace Halvik
