// The chance text of a diplomatic confirmation at the edges of each band, and the ruler line.
#include <gtest/gtest.h>

#include <string>

#include "game/screens/diplomacyview.h"

TEST(DiplomaticChance, EachBandStartsAtItsEdge)
{
  struct
  {
    int acceptance;
    char const* key;
  } const cases[] = {
    {-40, "DIPCHANCE_IMPOSSIBLE"}, {0, "DIPCHANCE_IMPOSSIBLE"}, {1, "DIPCHANCE_VUNLIKELY"},
    {9, "DIPCHANCE_VUNLIKELY"},    {10, "DIPCHANCE_UNLIKELY"},  {19, "DIPCHANCE_UNLIKELY"},
    {20, "DIPCHANCE_MAYBE"},       {49, "DIPCHANCE_MAYBE"},     {50, "DIPCHANCE_LIKELY"},
    {74, "DIPCHANCE_LIKELY"},      {75, "DIPCHANCE_VLIKELY"},   {300, "DIPCHANCE_VLIKELY"},
  };
  for (auto const& c : cases)
    EXPECT_EQ(std::string(DiplomaticChanceKey(c.acceptance)), c.key) << c.acceptance;
}

// The ruler's line holds the title and the name up to 32 characters, the name alone past that.
TEST(DiplomacyRulerLine, NameAloneWhenTooLong)
{
  std::string const name20(20, 'n'), name21(21, 'n');
  EXPECT_EQ(RulerLine(CString("High Priest"), CString(name20.c_str())).GetString(),
            "High Priest " + name20);  // 32 characters
  EXPECT_EQ(RulerLine(CString("High Priest"), CString(name21.c_str())).GetString(), name21);  // 33
}
