#pragma once
// The decimal texts the script format gives its numbers: "%u", "%d" and the fixed-point form
// with three decimals. The writer formats straight into its buffer and tokens into their own,
// so both write the same characters. Inline: the writer calls them for every number it writes.
// No terminating zero is written.

#include <cstdint>
#include <cstring>

namespace NumberText
{
inline constexpr char DIGIT_PAIRS[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                      "8081828384858687888990919293949596979899";

// "%u": the digits of the value at out; answers how many (at most 10). The digits are counted
// first and written in place from the last, so that nothing is moved afterwards.
inline int FormatUnsigned(char* out, uint32_t value)
{
  int n = 1;
  for (uint32_t bound = 10; n < 10 && value >= bound; bound *= 10)
    ++n;
  char* at = out + n;
  while (value >= 100)
  {
    uint32_t pair = value % 100;
    value /= 100;
    at -= 2;
    std::memcpy(at, DIGIT_PAIRS + 2 * pair, 2);
  }
  if (value >= 10)
    std::memcpy(at - 2, DIGIT_PAIRS + 2 * value, 2);
  else
    at[-1] = static_cast<char>('0' + value);
  return n;
}

// "%d" (at most 11 characters).
inline int FormatSigned(char* out, int32_t value)
{
  if (value >= 0)
    return FormatUnsigned(out, static_cast<uint32_t>(value));
  out[0] = '-';
  return 1 + FormatUnsigned(out + 1, 0u - static_cast<uint32_t>(value));
}

// Three decimals, the whole part taken toward zero: -0.5 is "-0.500" (at most 12 characters).
inline int FormatFixedPoint(char* out, int32_t raw)
{
  int32_t whole = raw / 1000;
  int32_t frac = raw - whole * 1000;
  int n = 0;
  if (frac < 0)
  {
    frac = -frac;
    if (whole == 0)
      out[n++] = '-';
  }
  n += FormatSigned(out + n, whole);
  out[n++] = '.';
  out[n++] = static_cast<char>('0' + frac / 100);
  std::memcpy(out + n, DIGIT_PAIRS + 2 * (frac % 100), 2);
  return n + 2;
}
} // namespace NumberText
