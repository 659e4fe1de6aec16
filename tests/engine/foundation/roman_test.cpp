/*
 * Checks conversion between integers and Roman numerals that use no symbol above L.
 */
#include "engine/foundation/roman.h"

#include <gtest/gtest.h>

TEST(RomanNumeral, BuildsFromLXVIOnly)
{
  struct Case { int n; char const* text; };
  // Zero and negative numbers give empty text. Without C, 90 becomes L + XL, and 100 becomes LL.
  Case const cases[] = {
    {0, ""}, {-3, ""}, {1, "I"}, {4, "IV"}, {9, "IX"}, {14, "XIV"}, {19, "XIX"},
    {40, "XL"}, {49, "XLIX"}, {50, "L"}, {90, "LXL"}, {100, "LL"},
  };
  for (Case const& c : cases)
    EXPECT_EQ(CRomanNumeral(c.n).GetStdString(), c.text) << c.n;
}

TEST(RomanNumeral, ReadsBackEveryBuiltNumeral)
{
  for (int n = 1; n <= 120; ++n)
    EXPECT_EQ(CRomanNumeral(n).GetArabic(), n) << n;
}

// Digits before the foreign character still count, though IsRoman then rejects the text.
TEST(RomanNumeral, ReadingStopsAtTheFirstForeignCharacter)
{
  EXPECT_EQ(CRomanNumeral(CString("XIV")).GetArabic(), 14);
  EXPECT_EQ(CRomanNumeral(CString("A")).GetArabic(), 0);
  EXPECT_EQ(CRomanNumeral(CString("XIVa")).GetArabic(), 14);
  EXPECT_FALSE(CRomanNumeral(CString("XIVa")).IsRoman());
  EXPECT_TRUE(CRomanNumeral(CString("")).IsRoman());
  EXPECT_TRUE(CRomanNumeral(CString("LXL")).IsRoman());
}
