/*
 * Checks the Windows-1252 conversions: single bytes to Unicode and back, the five bytes without a
 * character, and whole strings to UTF-8.
 */
#include "platform/win32/codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, HighBytesMapBothWays) {
  struct Case { uint8_t byte; uint16_t unicode; };
  const Case cases[] = {{0x41, 0x41}, {0x80, 0x20AC}, {0x8A, 0x0160}, {0x9F, 0x0178},
                        {0xA0, 0xA0}, {0xE9, 0xE9}, {0xFF, 0xFF}};
  for (const Case& c : cases) {
    // Printed as an int, since a uint8_t would appear as a character in a failure message.
    EXPECT_EQ(Halvik::Cp1252ToUnicode(c.byte), c.unicode) << int(c.byte);
    EXPECT_EQ(Halvik::UnicodeToCp1252(c.unicode), c.byte) << int(c.byte);
  }
}

TEST(CodePage, UndefinedBytesStandForTheirControls) {
  for (uint8_t byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    EXPECT_TRUE(Halvik::IsCp1252Undefined(byte));
    EXPECT_EQ(Halvik::Cp1252ToUnicode(byte), byte);
  }
  EXPECT_FALSE(Halvik::IsCp1252Undefined(0x80));
  EXPECT_EQ(Halvik::UnicodeToCp1252(0x0100), -1);  // no byte for A with macron
  // Going back is therefore not symmetric for control codes: 0x81 keeps its value, 0x85 has no
  // byte.
  EXPECT_EQ(Halvik::UnicodeToCp1252(0x85), -1);    // 0x85 is the ellipsis here, not a control
}

TEST(CodePage, TextBecomesUtf8) {
  // The accented letter becomes two bytes and the euro sign three.
  EXPECT_EQ(Halvik::Cp1252ToUtf8("Gen\xe8ve \x80"), "Gen\xc3\xa8ve \xe2\x82\xac");
  EXPECT_EQ(Halvik::Cp1252ToUtf8(""), "");
}

}  // namespace
