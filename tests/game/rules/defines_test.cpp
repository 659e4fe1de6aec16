// Game constants: the 84 defaults, overrides by position from "defines.txt", surplus numbers
// dropped, unknown keys passed over whole, divisors held at 1 or more.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "game/rules/defines.h"
#include "game/rules/gamelog.h"
#include "tests/game/rules/rulestestsupport.h"

namespace
{
// Each case works on the CDefines singleton, either untouched for the defaults or after Load has
// written a text to disk and read it back.
class DefinesTest : public RulesTest
{
protected:
  // Dropping the instance puts the next case back on the defaults. Cases that never call Load have
  // no file, and std::remove then merely returns an error that is ignored. The base class is torn
  // down last.
  void TearDown() override
  {
    CDefines::UninitialiseInstance();
    std::remove(m_Path.c_str());
    RulesTest::TearDown();
  }
  CDefines* Load(std::string const& text)
  {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Init opens it.
    std::ofstream(m_Path, std::ios::binary) << text;
    CDefines::AccessInstance()->Init(m_Path.c_str());
    return CDefines::AccessInstance();
  }

  // ctest runs every case in a process of its own, side by side: one file per process.
  std::string m_Path = std::string(TEST_BINARY_DIR) + "/defines_test_" + std::to_string(getpid()) + ".txt";
};

// Raw values count thousandths: 0.2 in a file equals Raw(200), and the default of 20 years equals
// Raw(20000). Small defaults can so be compared exactly, without a float.
CFixedPoint Raw(int raw)
{
  return CFixedPoint::FromRaw(raw);
}
}

TEST_F(DefinesTest, EverySectionStartsAtItsDefaults)
{
  // Init is not called here, so the values come from the new instance alone.
  CDefines* defines = CDefines::AccessInstance();
  struct SRow
  {
    char const* what;
    CFixedPoint value;
    int raw;
  };
  // The number in each label is the position within its section. Entries without an enumerator of
  // their own are reached by an offset: big ship days is MILITARY_BUILD_TIME_FIRST + 3, position
  // 23. The last row asks for position 7 of a section with positions 0 to 6 and gets 0.
  SRow const rows[] = {
      {"country 0, advisor service years", defines->GetValue(COUNTRY_ADVISOR_SERVICE_YEARS), 20000},
      {"country 10, research bonus per level", defines->GetValue(COUNTRY_RESEARCH_BONUS_PER_LEVEL), 125},
      {"country 12, city growth", defines->GetValue(COUNTRY_CITY_BASE_GROWTH), 30},
      {"economy 1, stagnation", defines->GetValue(ECONOMY_MERCHANT_STAGNATION), -10},
      {"economy 7, gold inflation", defines->GetValue(ECONOMY_GOLD_INFLATION), 3},
      {"economy 17, sale price", defines->GetValue(ECONOMY_PROVINCE_SALE_PRICE), 0},
      {"economy 24, missionary days", defines->GetValue(ECONOMY_MISSIONARY_DAYS), 720000},
      {"economy 31, destroy prestige", defines->GetValue(ECONOMY_COT_DESTROY_PRESTIGE), 200},
      {"military 0, garrison", defines->GetValue(MILITARY_GARRISON_PER_FORT_LEVEL), 1000000},
      {"military 16, big ship cost", defines->GetValue(static_cast<MilitaryDefines>(MILITARY_BUILD_COST_FIRST + 3)), 50000},
      {"military 23, big ship days", defines->GetValue(static_cast<MilitaryDefines>(MILITARY_BUILD_TIME_FIRST + 3)), 365000},
      {"military 31, leader tradition", defines->GetValue(MILITARY_LEADER_TRADITION_COST), 200},
      {"diplomacy 6, cardinal death roll", defines->GetValue(DIPLOMACY_CARDINAL_DEATH_ROLL), 3000000},
      {"outside a section", defines->GetValue(static_cast<DiplomacyDefines>(7)), 0},
  };
  for (SRow const& row : rows)
    EXPECT_EQ(row.value, Raw(row.raw)) << row.what;
  // The rows above are samples; this loop compares the whole economy section with GetDefault.
  for (int i = 0; i < ECONOMY_DEFINES_COUNT; ++i)
    EXPECT_EQ(defines->GetValue(static_cast<EconomyDefines>(i)), CDefines::GetDefault(static_cast<EconomyDefines>(i)));
}

TEST_F(DefinesTest, AListReplacesByPositionAndKeepsTheRest)
{
  CDefines* defines = Load("economy = { 0.2 }\n"
                           "diplomacy = { 1 2 3 4 5 6 7 8 9 10 }\n"
                           "military = { 5 }  military = { 6 7 }\n"
                           "unknown = { country = { 99 } }\n"
                           "country = { 11 }\n");
  EXPECT_EQ(defines->GetValue(ECONOMY_ADVISOR_COST_PER_SKILL), Raw(200));
  // Starts at 1 because only position 0 was given a number.
  for (int i = 1; i < ECONOMY_DEFINES_COUNT; ++i)
    EXPECT_EQ(defines->GetValue(static_cast<EconomyDefines>(i)), CDefines::GetDefault(static_cast<EconomyDefines>(i))) << i;
  // Ten numbers set the seven and the last three are dropped.
  for (int i = 0; i < DIPLOMACY_DEFINES_COUNT; ++i)
    EXPECT_EQ(defines->GetValue(static_cast<DiplomacyDefines>(i)), CFixedPoint(i + 1)) << i;
  // A section given twice starts again from position 0.
  EXPECT_EQ(defines->GetValue(MILITARY_GARRISON_PER_FORT_LEVEL), CFixedPoint(6));
  EXPECT_EQ(defines->GetValue(MILITARY_ASSAULT_GARRISON_DAMAGE), CFixedPoint(7));
  // The second military block has two numbers, so position 2 keeps its default of 0.01.
  EXPECT_EQ(defines->GetValue(MILITARY_ASSAULT_BESIEGER_DAMAGE), Raw(10));
  // The block of an unknown key is passed over whole: its inner "country" is no section.
  EXPECT_EQ(defines->GetValue(COUNTRY_ADVISOR_SERVICE_YEARS), CFixedPoint(11));
  // The single number in "country" fills position 0, and position 1 stays at 30.
  EXPECT_EQ(defines->GetValue(COUNTRY_ADVISOR_POOL_YEARS), CFixedPoint(30));
}

TEST_F(DefinesTest, DivisorsAreHeldAtOneOrMore)
{
  // Each list is long enough to reach the divisors by position: the last diplomacy number, economy
  // positions 5 and 20, and military positions 20 to 22. The other numbers are there mainly to
  // fill the places before them.
  CDefines* defines = Load("diplomacy = { 1000 0.01 0.01 50 10 5 0 }\n"
                           "economy = { 0.1 -0.01 6 20 100 -3 0.4 0.003 5 12 5 0.1 0.025 10 0.25 0.35 0.5 0 6 50 0 }\n"
                           "military = { 1000 0.1 0.01 4 1 2 1 1.5 0.75 1 1.5 0.75 1 9 21 30 50 20 10 12 0 90 0.5 }\n");
  EXPECT_EQ(defines->GetValue(DIPLOMACY_CARDINAL_DEATH_ROLL), CFixedPoint(1));
  EXPECT_EQ(defines->GetValue(ECONOMY_PROVINCES_PER_COT), CFixedPoint(1));
  EXPECT_EQ(defines->GetValue(ECONOMY_COLONIST_DISTANCE_UNIT), CFixedPoint(1));
  EXPECT_EQ(defines->GetValue(MILITARY_BUILD_TIME_FIRST), CFixedPoint(1));
  // 90 is already at least 1 and passes unchanged, between two neighbours that are raised.
  EXPECT_EQ(defines->GetValue(static_cast<MilitaryDefines>(MILITARY_BUILD_TIME_FIRST + 1)), CFixedPoint(90));
  // The file gives 0.5, so the bound is 1 and not merely above zero.
  EXPECT_EQ(defines->GetValue(static_cast<MilitaryDefines>(MILITARY_BUILD_TIME_FIRST + 2)), CFixedPoint(1));
  // Values that are no divisors keep what the file says, even 0.
  EXPECT_EQ(defines->GetValue(ECONOMY_PROVINCE_SALE_PRICE), CFixedPoint());
  // One line per raised value: one in diplomacy, two in economy and two in military.
  EXPECT_EQ(CountLines("is used as a divisor; taken as 1", LOG_ERROR), 5);
}

TEST_F(DefinesTest, ANewInstanceAfterUninitialiseHasTheDefaults)
{
  // Sets 1 where the default is 20, so a surviving instance would show up in the comparison.
  Load("country = { 1 }");
  CDefines::UninitialiseInstance();
  EXPECT_EQ(CDefines::AccessInstance()->GetValue(COUNTRY_ADVISOR_SERVICE_YEARS), CFixedPoint(20));
}
