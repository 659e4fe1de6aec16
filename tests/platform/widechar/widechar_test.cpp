// The wide-character string functions, the output and input engines and their number
// parsers, and the byte-string comparison beside them.
#include "platform/widechar/widechar.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <utility>

#include "widetext.h"

using namespace Halvik;

namespace {

// Keeps the returned count beside the text, so a table row can check both.
struct SOut {
  int count;
  std::wstring text;
};

// Makes one formatting call an expression that fits in a table row. The arguments go on to a C
// variadic function, so they are promoted as usual there: a float would arrive as a double.
template <class... Args>
SOut F(const wchar_t* format, Args... args) {
  SOut out;
  out.count = Format(out.text, format, args...);
  return out;
}

}  // namespace

TEST(WideStrings, LengthCopyAndSearch) {
  // The fourth character lies beyond 16 bits but fills one 32-bit wchar_t, which makes the length
  // 5 and not 6.
  const wchar_t text[] = L"abc\U0001F600d";
  EXPECT_EQ(tcslen(text), 5u);
  EXPECT_EQ(tcslen(L""), 0u);
  // Filled with x so that the end of the copied string must come from tcscpy and not from zeros
  // already there.
  wchar_t copy[8] = {L'x', L'x', L'x', L'x', L'x', L'x', L'x', L'x'};
  EXPECT_EQ(tcscpy(copy, text), copy);
  EXPECT_EQ(std::wstring(copy), text);
  EXPECT_EQ(tcschr(text, L'c'), text + 2);
  EXPECT_EQ(tcschr(text, 0x1F600), text + 3) << "a character beyond 16 bits";
  EXPECT_EQ(tcschr(text, 0), text + 5) << "the terminator's position";
  EXPECT_EQ(tcschr(text, L'z'), nullptr);
}

TEST(WideOutput, ConversionsFollowIsoCWithTheLayersChoices) {
  // A counted string: the first element is the length 3, so %#s prints "xyz" and leaves out the w
  // behind it.
  const wchar_t counted[] = {3, L'x', L'y', L'z', L'w', 0};
  // Both are set while the table below is built, by the row with %n and %hn. The -1 would remain
  // if nothing were stored.
  int written = -1;
  short shortWritten = -1;
  // Some rows worked out: 70000 cut to 16 bits is 70000 - 65536 = 4464. A negative * width of -4
  // means width 4, left-justified, and a negative * precision counts as none given. %g keeps
  // 0.0001 in plain form because its exponent -4 is not below -4, while 1e20 is past the six
  // digits and takes an exponent. INF follows the case of the conversion; NaN is spelled the same
  // for both cases and shows no sign.
  const struct {
    const char* rule;
    SOut got;
    const wchar_t* expected;
  } cases[] = {
      {"width, left-justify, zero fill after the sign", F(L"%5d|%-5d|%05d", 42, 42, -42), L"   42|42   |-0042"},
      {"plus overrides space; precision turns off zero", F(L"%+ d|% d|%08.3d", 7, 7, 5), L"+7| 7|     005"},
      {"* widths: negative means left", F(L"[%*d][%-*d][%.*d]", -4, 1, 3, 2, -1, 3), L"[1   ][2  ][3]"},
      {"h cuts to 16 bits", F(L"%hd|%hu", 70000, 70000), L"4464|4464"},
      {"hh changes nothing; l takes a long", F(L"%hhd|%ld", 300, 5000000000L), L"300|5000000000"},
      {"unsigned bases and #", F(L"%o|%#o|%x|%#X|%#x|%u", 8, 8, 255, 255, 0, 4294967295u), L"10|010|ff|0XFF|0|4294967295"},
      {"zero with precision zero has no digits", F(L"[%.0d][%#.0o]", 0, 0), L"[][0]"},
      {"floating defaults", F(L"%e|%f|%g|%G", 1.0, 0.5, 0.0001, 1e20), L"1.000000e+00|0.500000|0.0001|1E+20"},
      {"g precision 0 is 1; L long double", F(L"%.0g|%.2Lf", 123.0, 2.5L), L"1e+02|2.50"},
      {"infinities and NaN", F(L"%G|%e|%f|%5F", HUGE_VAL, -HUGE_VAL, std::nan(""), -std::nan("")),
       L"INF|-inf|NaN|  NaN"},
      {"zero fill after the sign of a float", F(L"%08.2f", -1.5), L"-0001.50"},
      {"strings: precision, null, counted", F(L"%.3s|%s|%#s|%-4ls|", L"abcdef", (const wchar_t*)nullptr, counted, L"ab"),
       L"abc||xyz|ab  |"},
      {"characters", F(L"%c%lc%3c", L'a', L'\u00e9', L'z'), L"a\u00e9  z"},
      {"%p is 0x and 16 digits", F(L"%p", reinterpret_cast<void*>(0xabcdef)), L"0x0000000000abcdef"},
      {"%% and %n", F(L"ab%%c%n|%hn", &written, &shortWritten), L"ab%c|"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got.text, c.expected) << c.rule;
    EXPECT_EQ(c.got.count, int(std::wstring(c.expected).size())) << c.rule;
  }
  // "ab%c" is 4 characters, for %% yields one; the bar after it makes 5 for %hn.
  EXPECT_EQ(written, 4);
  EXPECT_EQ(shortWritten, 5);
}

// From the first conversion that is refused, the format is copied as it stands to its end. Later
// conversions are copied too, even valid ones, so the second row prints its last %d literally.
TEST(WideOutput, AnInvalidConversionWritesTheRestAsItStands) {
  // In the last row the precision 500 is itself allowed, but 1e300 has 301 digits before the
  // point, so the result would be 301 + 1 + 500 = 802 characters.
  const struct {
    const char* rule;
    SOut got;
    const wchar_t* expected;
  } cases[] = {
      {"a width over 509", F(L"%600d", 1), L"%600d"},
      {"text before stays, the rest is literal", F(L"x=%d %600d %d", 1, 2, 3), L"x=1 %600d %d"},
      {"a precision over 509", F(L"%.510f", 1.0), L"%.510f"},
      {"ll is no modifier", F(L"%lld", 1LL), L"%lld"},
      {"L with an integer", F(L"%Ld", 1), L"%Ld"},
      {"h with a float, hh with e", F(L"%hf", 1.0), L"%hf"},
      {"hh with e", F(L"%hhe", 1.0), L"%hhe"},
      {"a precision with c", F(L"%.1c", L'a'), L"%.1c"},
      {"an unknown conversion", F(L"ok %y", 1), L"ok %y"},
      {"a number over 509 characters", F(L"%.500f", 1e300), L"%.500f"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got.text, c.expected) << c.rule;
    EXPECT_EQ(c.got.count, int(std::wstring(c.expected).size())) << c.rule;
  }
  // The sink answers null on its first call, which the engine must report as -1 and not as a
  // count.
  SWideText failing;
  failing.failSink = true;
  EXPECT_EQ([&] {
    // The engine takes a va_list, so a variadic function is needed to make one. It is written in
    // place because Format offers no way to set failSink.
    return [](SWideText* sink, const wchar_t* format, ...) {
      va_list arguments;
      va_start(arguments, format);
      const int n = __wpformatter(&SWideText::Sink, sink, format, arguments);
      va_end(arguments);
      return n;
    }(&failing, L"%d", 1);
  }(), -1) << "a failing sink";
}

// The result is the number of values assigned, or -1 when the input ends before the first
// conversion.
TEST(WideInput, ConversionsAssignAndStopAsIsoC) {
  int a = 0, b = 0;
  EXPECT_EQ(Scan(L"12345", L"%2d%d", &a, &b), 2);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 345);

  wchar_t word[16] = {};
  char bytes[16] = {};
  // With l the set stores wide characters; without it, as in the next calls, it stores bytes.
  EXPECT_EQ(Scan(L"abcd", L"%l[a-c]", word), 1);
  EXPECT_EQ(std::wstring(word), L"abc");
  // A ] directly after ^ belongs to the set and does not close it, so reading stops at the ] in
  // the input.
  EXPECT_EQ(Scan(L"ab]c", L"%[^]x]", bytes), 1);
  EXPECT_STREQ(bytes, "ab");
  EXPECT_EQ(Scan(L"]-a-", L"%[]-]", bytes), 1) << "] first and - last are members";
  EXPECT_STREQ(bytes, "]-");
  EXPECT_EQ(Scan(L"x\U0001F600y", L"%l[^q]", word), 1) << "above 65,535 is never a member, even negated";
  EXPECT_EQ(std::wstring(word), L"x");

  EXPECT_EQ(Scan(L"5 6", L"%0d", &a), 0) << "a width of 0 fails at once";
  EXPECT_EQ(Scan(L"", L"%d", &a), -1) << "the end before any conversion";
  // The x does not fit the second %d, and the one value already assigned still counts.
  EXPECT_EQ(Scan(L"7 x", L"%d %d", &a, &b), 1);

  signed char tiny = 0;
  short small = 0;
  long big = 0;
  int count = 0;
  unsigned u = 0;
  // Six values count, as %n adds nothing to the result. 300 keeps its low 8 bits, 300 - 256 = 44,
  // and 70000 becomes 4464. %i takes its base from the prefix, so 0x1f is 31 and 017 is 15. The
  // text up to %n is 3 + 5 + 11 + 4 + 3 characters and 4 spaces, 30 in all.
  EXPECT_EQ(Scan(L"300 70000 -5000000000 0x1f 017 0x10", L"%hhd %hd %ld %i %i%n %x", &tiny, &small, &big, &a, &b,
                 &count, &u),
            6);
  EXPECT_EQ(tiny, 44);
  EXPECT_EQ(small, 4464);
  EXPECT_EQ(big, -5000000000L);
  EXPECT_EQ(a, 31);
  EXPECT_EQ(b, 15);
  EXPECT_EQ(count, 30);
  EXPECT_EQ(u, 16u);
  big = 1;
  EXPECT_EQ(Scan(L"9 8", L"%lld %d", &big, &a), 2) << "ll reads and counts, stores nothing";
  EXPECT_EQ(big, 1);
  EXPECT_EQ(a, 8);
  EXPECT_EQ(Scan(L"9", L"%Ld", &a), 0) << "L is refused with integers";

  float f = 0;
  double d = 0;
  long double ld = 0;
  EXPECT_EQ(Scan(L"1.5 -2.25e2 3e-1", L"%f %lf %Lg", &f, &d, &ld), 3);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, -225.0);
  // 0.3 has no exact binary form, so a small difference is allowed; 1.5 and -225 are exact.
  EXPECT_NEAR(double(ld), 0.3, 1e-15);
  EXPECT_EQ(Scan(L"1.5", L"%hf", &f), 0) << "h is refused with floating conversions";

  wchar_t chars[4] = {};
  wchar_t text[8] = {};
  EXPECT_EQ(Scan(L"  xy\tz", L"%2lc%ls", chars, text), 2);
  // %2lc writes no terminator, so the length has to be given.
  EXPECT_EQ(std::wstring(chars, 2), L"  ") << "c reads its width without skipping";
  EXPECT_EQ(std::wstring(text), L"xy");
  EXPECT_EQ(Scan(L"a%b", L"a%%%*lc", chars), 0) << "%% matches; * assigns nothing";
}

// The used count includes leading spaces, sign and prefix, and the limit applies to characters
// read. The sign is reported apart from the value: "-0x1F" gives 0x1F with negative set. A base of
// 1 or 37, a limit of 0 or a sign alone gives no number and 0 used.
TEST(WideNumbers, UnsignedAndFloatingParsers) {
  struct {
    const wchar_t* input;
    int base;
    int max;
    unsigned long value;
    int used, negative, overflow;
  } cases[] = {
      {L"  123x", 10, 100, 123, 5, 0, 0},
      {L"-0x1F", 0, 100, 0x1F, 5, 1, 0},
      {L"0777", 0, 100, 0777, 4, 0, 0},
      {L"12345", 10, 3, 123, 3, 0, 0},
      {L"zz", 36, 100, 35 * 36 + 35, 2, 0, 0},
      {L"99999999999999999999999", 10, 100, ULONG_MAX, 23, 0, 1},
      {L"12", 1, 100, 0, 0, 0, 0},
      {L"12", 37, 100, 0, 0, 0, 0},
      {L"12", 10, 0, 0, 0, 0, 0},
      {L"+", 10, 100, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SWideText source{c.input};
    // Starting at -1 shows that the outputs are written even when no number is found.
    int used = -1, negative = -1, overflow = -1;
    EXPECT_EQ(__wcstoul(c.base, c.max, &SWideText::Source, &source, &used, &negative, &overflow), c.value) << c.input;
    EXPECT_EQ(used, c.used) << c.input;
    EXPECT_EQ(negative, c.negative) << c.input;
    EXPECT_EQ(overflow, c.overflow) << c.input;
  }
  // " -1.25e+2!" uses 9 characters, the space included and the ! left. "3.75" cut to 3 characters
  // is 3.7. "inf" is not accepted, and "0x1p3" stops after its 0, as hexadecimal floats are not
  // read.
  struct {
    const wchar_t* input;
    int max;
    long double value;
    int used, overflow;
  } floats[] = {
      {L" -1.25e+2!", 100, -125.0L, 9, 0},
      {L"3.75", 3, 3.7L, 3, 0},
      {L"1e40000", 100, 0, 7, 1},
      {L"inf", 100, 0, 0, 0},
      {L"0x1p3", 100, 0, 1, 0},
  };
  for (const auto& c : floats) {
    SWideText source{c.input};
    int used = -1, overflow = -1;
    const long double value = __wcstold(c.max, &SWideText::Source, &source, &used, &overflow);
    // On overflow the value is not compared; the 0 in that row is a filler.
    if (!c.overflow) {
      EXPECT_EQ(value, c.value) << c.input;
    }
    EXPECT_EQ(used, c.used) << c.input;
    EXPECT_EQ(overflow, c.overflow) << c.input;
  }
}
