/*
 * Checks a number stored as a 32-bit count of thousandths: its arithmetic, its conversion from
 * float and its text form. Products and quotients go through 64 bits and truncate toward zero,
 * sums wrap around, and reading text clamps to the range instead. Most tests work on raw counts,
 * so the expected values are exact and need no tolerance.
 */
#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/string.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
// Takes the count of thousandths itself: Raw(1500) is 1.5, while CFixedPoint(1500) would be one
// thousand five hundred.
CFixedPoint Raw(int32_t raw)
{
  return CFixedPoint::FromRaw(raw);
}
}

TEST(FixedPoint, ProductTruncatesIn64Bits)
{
  struct Case { int32_t a, b, product; };
  Case const cases[] = {
    {1500, 1500, 2250},          // 1.5 x 1.5 = 2.25
    {1, 1, 0},                   // 0.001 x 0.001 truncates to 0
    {-1, 500, 0},                // -0.001 x 0.5 truncates toward zero
    {1000000, 1000000, 1000000000}, // 1000 x 1000 needs 64 bits on the way
    {-1500, 1500, -2250},
    {2000000, 2000000, static_cast<int32_t>(4000000000u)}, // 4000 x 4000 keeps the low 32 bits
  };
  for (Case const& c : cases)
  {
    EXPECT_EQ((Raw(c.a) * Raw(c.b)).GetRaw(), c.product) << c.a << " x " << c.b;
    CFixedPoint inPlace = Raw(c.a);
    // The operator and its in-place form are checked against the same expected value, so the two
    // cannot drift apart.
    inPlace *= Raw(c.b);
    EXPECT_EQ(inPlace.GetRaw(), c.product);
  }
}

TEST(FixedPoint, QuotientTruncatesAndDivisorZeroGivesMinusOneThousandth)
{
  // The dividend is scaled by 1000 before dividing: 1000 * 1000 / 3000 = 333. That is why
  // INT32_MIN over 1.0 needs the wide intermediate to come back unchanged.
  struct Case { int32_t a, b, quotient; };
  Case const cases[] = {
    {1000, 3000, 333},            // 1 / 3
    {2000, 3000, 666},            // 2 / 3 does not round
    {-1000, 3000, -333},          // toward zero
    {7000, 0, -1},                // divisor zero
    {0, 0, -1},
    {-3000000, 2000, -1500000},   // -3000 / 2: the intermediate -3,000,000,000 needs 64 bits
    {INT32_MIN, 1000, INT32_MIN},
  };
  for (Case const& c : cases)
  {
    EXPECT_EQ((Raw(c.a) / Raw(c.b)).GetRaw(), c.quotient) << c.a << " / " << c.b;
    CFixedPoint inPlace = Raw(c.a);
    inPlace /= Raw(c.b);
    EXPECT_EQ(inPlace.GetRaw(), c.quotient);
  }
}

TEST(FixedPoint, RemainderHasTheSignOfTheDividend)
{
  EXPECT_EQ((Raw(5500) % Raw(2000)).GetRaw(), 1500);
  EXPECT_EQ((Raw(-5500) % Raw(2000)).GetRaw(), -1500);
  EXPECT_EQ((Raw(5500) % Raw(-2000)).GetRaw(), 1500);
  // Neither a zero divisor nor INT32_MIN % -1 may trap.
  EXPECT_EQ((Raw(5500) % Raw(0)).GetRaw(), 0);
  EXPECT_EQ((Raw(INT32_MIN) % Raw(-1)).GetRaw(), 0);
}

TEST(FixedPoint, SumsWrapInsteadOfOverflowing)
{
  EXPECT_EQ((Raw(INT32_MAX) + Raw(1)).GetRaw(), INT32_MIN);
  EXPECT_EQ((Raw(INT32_MIN) - Raw(1)).GetRaw(), INT32_MAX);
  EXPECT_EQ((-Raw(INT32_MIN)).GetRaw(), INT32_MIN);
  // The constructor scales by 1000 and wraps too: 3,000,000,000 - 2^32 = -1,294,967,296.
  EXPECT_EQ(CFixedPoint(3000000).GetRaw(), static_cast<int32_t>(3000000000u));
}

TEST(FixedPoint, FloatConversionRoundsToTheNearestThousandthTiesUp)
{
  // A tie goes up, not away from zero: 0.5 thousandths become 1, but -1.5 become -1.
  struct Case { float value; int32_t raw; };
  Case const cases[] = {
    {0.1f, 100}, {0.0004f, 0}, {0.0005f, 1}, {-0.0015f, -1}, {1.5f, 1500}, {-2.25f, -2250}, {0.0f, 0},
  };
  for (Case const& c : cases)
    EXPECT_EQ(CFixedPoint(c.value).GetRaw(), c.raw) << c.value;
  EXPECT_EQ((Raw(2000) * 0.25f).GetRaw(), 500);
  EXPECT_FLOAT_EQ(Raw(1500).Get(), 1.5f);
}

TEST(FixedPoint, IntegerPartAndComparisons)
{
  EXPECT_EQ(Raw(2999).GetTruncated(), 2);
  // Cuts toward zero: -2.999 gives -2, where rounding down would give -3.
  EXPECT_EQ(Raw(-2999).GetTruncated(), -2);
  EXPECT_EQ(Raw(-1999).GetTruncated(), -1);
  EXPECT_EQ(CFixedPoint(-7).Abs().GetRaw(), 7000);
  EXPECT_TRUE(Raw(-1) < CFixedPoint());
  EXPECT_TRUE(Raw(1000) == CFixedPoint(1));
  EXPECT_TRUE(CFixedPoint(2) >= 2);
  EXPECT_TRUE(1 < CFixedPoint(2));
  EXPECT_EQ((2 + CFixedPoint(1.5f)).GetRaw(), 3500);
}

TEST(FixedPoint, TextFormHasExactlyThreeDecimals)
{
  // For -500 the integer part is 0 and carries no sign, so the minus must be written separately.
  // INT32_MIN has no positive counterpart in 32 bits, so its digits cannot come from a plain
  // negation.
  struct Case { int32_t raw; char const* text; };
  Case const cases[] = {
    {-500, "-0.500"}, {-1500, "-1.500"}, {0, "0.000"}, {1234500, "1234.500"}, {12050, "12.050"},
    {-1, "-0.001"}, {INT32_MIN, "-2147483.648"}, {INT32_MAX, "2147483.647"},
  };
  for (Case const& c : cases)
    EXPECT_EQ(Raw(c.raw).ToText().GetString(), c.text);
}

TEST(FixedPoint, TextFormReading)
{
  // Reading may change the text it is given: with a decimal point it is rewritten to three
  // decimals, so "1." becomes "1.000". Without one it stays as it was, like "0x10".
  struct Case { char const* text; int32_t raw; char const* rewritten; };
  Case const cases[] = {
    {"1", 1000, "1"},
    {"1.", 1000, "1.000"},
    {"0.5", 500, "0.500"},
    {"0.05", 50, "0.050"},
    {"1.2345", 1234, "1.234"},   // further decimals are dropped, not rounded
    {"-0.001", -1, "-0.001"},
    {"-0.25", -250, "-0.250"},   // the sign comes from the text when the integer is 0
    {"-2.25", -2250, "-2.250"},
    {"2.008", 2008, "2.008"},    // leading zeros of the decimals are not octal
    {"0x10", 16000, "0x10"},     // the integer part reads like %i
    {"010", 8000, "010"},
    {"", 0, ""},
  };
  for (Case const& c : cases)
  {
    CString text(c.text);
    // Starts from an unrelated value, so the empty text shows that 0 is really stored and not just
    // left over.
    CFixedPoint value = Raw(12345);
    ASSERT_TRUE(CFixedPoint::FromText(text, value)) << c.text;
    EXPECT_EQ(value.GetRaw(), c.raw) << c.text;
    EXPECT_EQ(text.GetString(), c.rewritten);
  }
}

TEST(FixedPoint, TextNotStartingWithAnIntegerFailsAndKeepsTheValue)
{
  for (char const* bad : {".5", "x", "-", "abc1.5"})
  {
    CString text(bad);
    CFixedPoint value = Raw(42);
    EXPECT_FALSE(CFixedPoint::FromText(text, value)) << bad;
    EXPECT_EQ(value.GetRaw(), 42);
    EXPECT_EQ(text.GetString(), bad);
  }
}

TEST(FixedPoint, WrittenTextReadsBackUnchanged)
{
  // The ends of the range are included because a detour through float would lose their last
  // digits.
  for (int32_t raw : {0, 1, -1, 999, -999, 1000, -1000, 123456789, -500, INT32_MAX, INT32_MIN + 1})
  {
    CString text = Raw(raw).ToText();
    CFixedPoint back;
    ASSERT_TRUE(CFixedPoint::FromText(text, back));
    EXPECT_EQ(back.GetRaw(), raw) << text;
  }
}

TEST(FixedPoint, NumbersBeyondTheRangeReadAsItsNearestEnd)
{
  // The positive end is 2147483.647, so 2147483.648 is one thousandth too large and is clamped,
  // while the same digits with a minus are exactly INT32_MIN and fit. 0x7FFFFFFF fits an int but
  // not once it is scaled by 1000.
  struct Case { char const* text; int32_t raw; bool clamped; };
  Case const cases[] = {
    {"99999999999", INT32_MAX, true},
    {"-99999999999", INT32_MIN, true},
    {"2147483.648", INT32_MAX, true},
    {"5000000", INT32_MAX, true},
    {"999999999999999999999999", INT32_MAX, true},
    {"0x7FFFFFFF", INT32_MAX, true},
    {"2147483.647", INT32_MAX, false},
    {"-2147483.648", INT32_MIN, false},
    {"123.456", 123456, false},
    {"-0.5", -500, false},
  };
  for (Case const& c : cases)
  {
    CString text(c.text);
    CFixedPoint value = Raw(12345);
    // Starts as the opposite of the expected answer, so FromText has to write the flag in both
    // cases, not only when it clamps.
    bool clamped = !c.clamped;
    ASSERT_TRUE(CFixedPoint::FromText(text, value, &clamped)) << c.text;
    EXPECT_EQ(value.GetRaw(), c.raw) << c.text;
    EXPECT_EQ(clamped, c.clamped) << c.text;
  }
}
