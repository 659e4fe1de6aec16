// Unit type files: the ten values with the cap on morale, fire and shock, the kind words, the
// technology group, the null type and the written form.
#include <gtest/gtest.h>

#include "game/rules/gamelog.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technology.h"
#include "tests/game/rules/rulestestsupport.h"

namespace
{
// Unit types are read one at a time from text, without a unit database. Only the technology
// database is shared, so it is built and dropped around each test.
class SubUnitDefinitionTest : public RulesTest
{
protected:
  void SetUp() override
  {
    RulesTest::SetUp();
    // Unit types look up their group by name while being read, so the groups must exist first.
    // "western" is the only real one here.
    CTechnologyDataBase::AccessInstance()->InitFromFile(&ReaderOver("groups = { western = 1 }\n"));
  }
  void TearDown() override
  {
    // Dropped while the capturing logger is still installed, since the base class removes it.
    CTechnologyDataBase::UninitialiseInstance();
    RulesTest::TearDown();
  }
  std::unique_ptr<CSubUnitDefinition> Read(std::string const& text)
  {
    // Index 1 is used because 0 belongs to the null type. The text passed in is the inside of a
    // unit's block, without braces.
    auto type = std::make_unique<CSubUnitDefinition>("pikemen", 1);
    type->Read(ReaderOver(text));
    return type;
  }
};
} // namespace

TEST_F(SubUnitDefinitionTest, MoraleFireAndShockAreCutAtElevenOtherValuesAreKept)
{
  struct
  {
    char const* text;
    // A member pointer lets one loop check a different getter for each row.
    int (CSubUnitDefinition::*get)() const;
    int expected;
  } const cases[] = {
      {"offensive_fire = 15", &CSubUnitDefinition::GetOffensiveFire, 11},
      {"offensive_fire = -2", &CSubUnitDefinition::GetOffensiveFire, -2},
      {"defensive_fire = 12", &CSubUnitDefinition::GetDefensiveFire, 11},
      {"offensive_morale = 11", &CSubUnitDefinition::GetOffensiveMorale, 11},
      {"defensive_morale = 30", &CSubUnitDefinition::GetDefensiveMorale, 11},
      {"offensive_shock = 99", &CSubUnitDefinition::GetOffensiveShock, 11},
      {"defensive_shock = 3", &CSubUnitDefinition::GetDefensiveShock, 3},
      {"maneuver = 15", &CSubUnitDefinition::GetManeuver, 15},
      {"hull_size = 40", &CSubUnitDefinition::GetHullSize, 40},
      {"base_cannons = 60", &CSubUnitDefinition::GetBaseCannons, 60},
      {"sail_speed = -4", &CSubUnitDefinition::GetSailSpeed, -4},
  };
  // The unit that Read returns is a temporary, which lives until the end of the full expression,
  // long enough for the getter call.
  for (auto const& c : cases)
    EXPECT_EQ(((*Read(c.text)).*c.get)(), c.expected) << c.text;
}

TEST_F(SubUnitDefinitionTest, KindWordsAndTheirTests)
{
  EXPECT_EQ(Read("maneuver = 1")->GetType(), SUBUNIT_INFANTRY) << "no type";
  // An unknown word gives the same kind as no word, so a misspelt type turns into infantry.
  EXPECT_EQ(Read("type = dragoons")->GetType(), SUBUNIT_INFANTRY) << "an unknown word";
  EXPECT_EQ(Read("type = transport")->GetType(), SUBUNIT_TRANSPORT);
  EXPECT_TRUE(Read("type = artillery")->IsRegiment());
  EXPECT_TRUE(Read("type = big_ship")->IsShip());
  EXPECT_FALSE(Read("type = big_ship")->IsRegiment());
  EXPECT_EQ(CString(CSubUnitDefinition::GetTypeTextKey(SUBUNIT_LIGHT_SHIP)), CString("LIGHT_SHIP"));
  EXPECT_EQ(CString(CSubUnitDefinition::GetTypeTextKey(static_cast<SubUnitType>(9))), CString("INFANTRY"))
      << "a kind out of range names infantry";

  CNullSubUnitDefinition const* null = CNullSubUnitDefinition::GetNullSubUnitDefinition();
  EXPECT_EQ(null->GetKey(), CString("---"));
  EXPECT_EQ(null->GetIndex(), 0);
  // The null type counts as a regiment like any infantry, so IsRegiment cannot tell it from a real
  // unit; IsValid can.
  EXPECT_TRUE(null->IsRegiment());
  EXPECT_FALSE(null->IsValid());
}

TEST_F(SubUnitDefinitionTest, AnUnknownTechnologyGroupIsLoggedAndKeepsTheNullGroup)
{
  // With no group named the getter still returns an object, the null group, so callers test
  // IsValid and not the pointer.
  EXPECT_FALSE(Read("maneuver = 1")->GetTechnologyGroup()->IsValid());
  EXPECT_EQ(Read("technology_group = western")->GetTechnologyGroup()->GetKey(), CString("western"));
  // Counted before the bad name is read, this shows that neither a missing group nor a known one
  // is logged.
  EXPECT_EQ(CountLines("unknown technology_group", LOG_ERROR), 0);
  EXPECT_FALSE(Read("technology_group = martian")->GetTechnologyGroup()->IsValid());
  EXPECT_EQ(CountLines("unknown technology_group 'martian' in file", LOG_ERROR), 1);
}

TEST_F(SubUnitDefinitionTest, TheWrittenFormReadsBackTheSameValues)
{
  // The ten numbers all differ, so two members swapped in writing or reading would show. Those
  // under the cap stay at 8 or less and are not cut.
  std::string const text = "type = galley\ntechnology_group = western\nmaneuver = 2\noffensive_morale = 3\n"
                           "defensive_morale = 4\noffensive_fire = 5\ndefensive_fire = 6\noffensive_shock = 7\n"
                           "defensive_shock = 8\nhull_size = 9\nbase_cannons = 10\nsail_speed = 12\n";
  std::unique_ptr<CSubUnitDefinition> type = Read(text);
  std::string const written = WriteWith(false, [&](CWriter& writer) { type->WriteMembers(writer); });
  std::unique_ptr<CSubUnitDefinition> again = Read(written);
  // Comparing the two texts covers each member written, but one the writer left out would be
  // absent from both; the checks below look at values directly.
  EXPECT_EQ(WriteWith(false, [&](CWriter& writer) { again->WriteMembers(writer); }), written);
  EXPECT_EQ(again->GetType(), SUBUNIT_GALLEY);
  EXPECT_EQ(again->GetSailSpeed(), 12);
  EXPECT_NE(written.find("technology_group=\"western\""), std::string::npos) << written;

  std::string const plain = WriteWith(false, [&](CWriter& writer) { Read("maneuver = 1")->WriteMembers(writer); });
  EXPECT_EQ(plain.find("technology_group"), std::string::npos) << "the null group is not written";
}
