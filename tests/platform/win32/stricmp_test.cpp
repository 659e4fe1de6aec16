/*
 * Runs string pairs through both spellings of the case-blind comparison, pinning results to
 * exactly -1, 0 or 1.
 */
#include "platform/win32/stricmp.h"

#include <gtest/gtest.h>

TEST(Stricmp, FoldsOnlyAToZ) {
  // "[" is 0x5B, between 'A' (0x41) and 'a' (0x61), so its -1 holds only if folding goes to lower
  // case.
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"Map", "mAP", 0}, {"", "", 0}, {"abc", "abd", -1}, {"b", "A", 1},
      {"ab", "abc", -1}, {"\xC9", "\xE9", -1}, {"[", "a", -1},  // "[" sits between Z and a
      {"Apple", "apple", 0}, {"app", "apple", -1}, {"apple", "app", 1}, {"z", "A", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Windows::_stricmp(c.a, c.b), c.sign) << c.a << " / " << c.b;
    EXPECT_EQ(Windows::stricmp(c.a, c.b), c.sign) << c.a << " / " << c.b;
  }
  EXPECT_EQ(Windows::strnicmp("GAMEplay", "gamesettings", 4), 0);
  EXPECT_EQ(Windows::_strnicmp("GAMEplay", "gamesettings", 5), -1);
}
