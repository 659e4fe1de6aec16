// Conditions read from texts and asked in country scopes of a small world: the logical
// blocks, scope switches, the country values, states, counts, names and flags, and that
// asking changes nothing (no draw, no saved state) but for the cleared flag a test enters.
#include <gtest/gtest.h>

#include "engine/foundation/random.h"
#include "engine/foundation/system.h"
#include "engine/foundation/writer.h"
#include "game/rules/gamelog.h"
#include "tests/engine/foundation/scriptfixture.h"
#include "tests/game/script/conditionworld.h"

namespace
{
struct SCondition
{
  char const* text;
  char const* country;  // the scope's country; "---" for none
  bool holds;
};

// AAA: treasury 100, stability 1, prestige 0.5, inflation 5, badboy 30 (the limit), war
// exhaustion 2, manpower 10 (maximum never computed), army tradition 0.5, lucky, flag
// "reformed", last month 10 in taxes and 30 in gold, ruler "Karl der Grosse", modifier
// my_mod, played by the local player. BBB: stability -1, treasury 99.999. CCC: nothing.
SCondition const CONDITIONS[] = {
    // Logical blocks.
    {"and = { }", "AAA", true},
    {"or = { }", "AAA", false},
    {"not = { }", "AAA", true},
    {"or = { luck = no treasury = 100 }", "AAA", true},
    {"not = { luck = yes war = yes }", "AAA", false},  // NOR: one child holds
    {"not = { luck = yes war = yes }", "BBB", true},
    {"not = { not = { luck = yes } }", "AAA", true},
    {"AND = { luck = yes } Or = { war = yes luck = yes }", "AAA", true},
    // The country tag.
    {"tag = AAA", "AAA", true},
    {"tag = BBB", "AAA", false},
    {"tag = ZZZ", "AAA", false},
    {"tag = ZZZ", "---", true},
    // Scope switches: a tag, "this", an ally of a country without allies, a province id.
    {"BBB = { stability = -1 luck = no }", "AAA", true},
    {"BBB = { tag = this }", "AAA", false},
    {"BBB = { CCC = { this = { tag = AAA } } }", "AAA", true},
    {"ally = { }", "AAA", false},
    {"3 = { tag = ZZZ }", "AAA", true},
    // Fixed-point values hold at equality, compared on raw numbers.
    {"treasury = 100", "AAA", true},
    {"treasury = 100.001", "AAA", false},
    {"treasury = 100", "BBB", false},
    {"stability = 1", "AAA", true},
    {"stability = -1.5", "BBB", true},
    {"prestige = 0.5", "AAA", true},
    {"inflation = 5.001", "AAA", false},
    {"war_exhaustion = 2", "AAA", true},
    {"army_tradition = 0.5", "AAA", true},
    {"badboy = 1", "AAA", true},
    {"badboy = 1.001", "AAA", false},
    {"max_manpower_greater_than = 10", "AAA", true},  // the current manpower, not the maximum
    {"manpower_percentage = 0", "AAA", true},          // a maximum of 0 gives the share 0
    {"manpower_percentage = 0.001", "AAA", false},
    {"gold_income_percentage = 0.75", "AAA", true},
    {"gold_income_percentage = 0.751", "AAA", false},
    {"gold_income_percentage = 0", "CCC", false},     // no income last month
    {"trade_income_percentage = 0", "AAA", true},
    // States.
    {"luck = yes", "AAA", true},
    {"luck = no", "BBB", true},
    {"luck = 1", "AAA", false},
    {"war = no", "AAA", true},
    {"is_bankrupt = no", "AAA", true},
    {"wartax = no", "AAA", true},
    {"ai = no", "AAA", true},
    {"ai = yes", "BBB", true},
    {"is_monarch_leader = no", "AAA", true},
    {"regency = no", "AAA", true},
    // The year of the scope's date; `month` tests the year too.
    {"year = 1453", "AAA", true},
    {"year = 1454", "AAA", false},
    {"month = 6", "AAA", true},
    {"month = 1454", "AAA", false},
    {"year = this", "AAA", true},
    {"ADM = 3", "AAA", true},
    {"ADM = 4", "AAA", false},
    // Counts.
    {"number_of_loans = 0", "CCC", true},
    {"num_of_cots = 0", "AAA", false},  // strictly more than the value
    {"total_ideas = 0", "AAA", true},
    {"merchants = 1", "AAA", false},
    {"general = 0", "AAA", true},
    {"placed_merchants = 0", "AAA", false},  // no province in the scope
    // Names, flags and modifiers.
    {"has_ruler = \"Karl der Grosse\"", "AAA", true},
    {"has_ruler = \"karl der grosse\"", "AAA", false},
    {"has_leader = Somebody", "AAA", false},
    {"has_country_flag = reformed", "AAA", true},
    {"has_country_flag = REFORMED", "AAA", true},
    {"has_country_flag = reformed", "BBB", false},
    {"has_country_modifier = my_mod", "AAA", true},
    {"has_country_modifier = other_mod", "AAA", false},
    {"has_country_modifier = my_mod", "BBB", false},
};

class ConditionsTest : public ::testing::Test
{
protected:
  CConditionWorld m_World;
};

std::string SaveBlock(CCountry& country)
{
  return WriteWith(false, [&](CWriter& writer) { country.WriteMembers(writer); });
}
}

TEST_F(ConditionsTest, EachConditionHoldsAsItsRuleSays)
{
  for (SCondition const& c : CONDITIONS)
  {
    auto condition = CConditionWorld::Condition(c.text);
    CEventScope scope = CConditionWorld::Scope(c.country);
    EXPECT_EQ(condition->Evaluate(scope), c.holds) << c.text << " in " << c.country;
  }
}

TEST_F(ConditionsTest, AskingDrawsNothingAndChangesNoSavedState)
{
  CRandom::SynchronisedSeed();
  int const draws = CSystem::_nRandomCount;
  std::string const before = SaveBlock(*CConditionWorld::Country("AAA"));
  for (SCondition const& c : CONDITIONS)
  {
    auto condition = CConditionWorld::Condition(c.text);
    CEventScope scope = CConditionWorld::Scope(c.country);
    condition->Evaluate(scope);
    condition->BuildToolTip(scope, false, 0);
  }
  EXPECT_EQ(CSystem::_nRandomCount, draws);
  EXPECT_EQ(SaveBlock(*CConditionWorld::Country("AAA")), before);
}

// A condition asks; it never enters the name (a tooltip would otherwise pick the saved spelling).
TEST_F(ConditionsTest, AFlagTestOfAnUnknownNameIsFalseAndEntersNothing)
{
  CFlags& flags = CConditionWorld::Country("AAA")->GetFlags();
  auto condition = CConditionWorld::Condition("has_country_flag = never_set");
  CEventScope scope = CConditionWorld::Scope("AAA");
  EXPECT_FALSE(condition->Evaluate(scope));
  EXPECT_EQ(flags.Get("never_set"), nullptr);
}

TEST_F(ConditionsTest, PlacedMerchantsWithoutACentreOfTradeIsFalse)
{
  auto condition = CConditionWorld::Condition("placed_merchants = 0");
  CEventScope scope = CConditionWorld::Scope("AAA", 3);
  EXPECT_FALSE(condition->Evaluate(scope));
}

TEST_F(ConditionsTest, AnUnknownModifierIsLoggedAndNeverHolds)
{
  auto condition = CConditionWorld::Condition("has_country_modifier = no_such_modifier");
  CEventScope scope = CConditionWorld::Scope("AAA");
  EXPECT_FALSE(condition->Evaluate(scope));
  EXPECT_TRUE(m_World.m_pLogger->Contains(
      "Unknown modifier 'no_such_modifier' referred to in has_country_modifier trigger.", LOG_ERROR));
}
