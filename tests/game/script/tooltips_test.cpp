// Condition tooltips byte for byte: markers (0xA7 'G' / 'R'), indentation, negation through
// `not`, the frames of `or` and of scope switches, the value formats and suffixes, and the
// texts of the leaves. No localisation table is loaded, so every key shows as itself.
#include <gtest/gtest.h>

#include "tests/game/script/conditionworld.h"

namespace
{
#define MET "(\xA7G*\xA7W)"
#define UNMET "(\xA7R*\xA7W)"

struct STooltip
{
  char const* text;
  char const* country;
  char const* lines;
};

STooltip const TOOLTIPS[] = {
    // Leaves of the root block stand at level 0; a nested `and` adds no line and no level.
    {"treasury = 100", "AAA", MET "HAVE_MORE_THAN100.0\xA4\n"},
    {"and = { luck = yes war = yes }", "AAA", MET "IS_LUCKY\n" UNMET "ATWAR\n"},
    // `not` flips the text and the sense of the marker; twice restores both.
    {"not = { treasury = 100 }", "AAA", UNMET "HAVE_LESS_THAN100.0\xA4\n"},
    {"not = { not = { treasury = 100 } }", "AAA", MET "HAVE_MORE_THAN100.0\xA4\n"},
    {"not = { luck = no }", "BBB", UNMET "IS_LUCKY\n"},
    {"luck = no", "BBB", MET "ISNT_LUCKY\n"},
    // `or` frames its children one level deeper; its own marker judges the whole block.
    {"or = { luck = yes war = yes }", "AAA",
     MET "OR_TRIGGER_STARTS\n   " MET "IS_LUCKY\n   " UNMET "ATWAR\nOR_TRIGGER_ENDS\n"},
    {"not = { or = { luck = yes war = yes } }", "AAA",
     UNMET "OR_TRIGGER_STARTS\n   " UNMET "ISNT_LUCKY\n   " MET "ATPEACE\nOR_TRIGGER_ENDS\n"},
    {"or = { }", "AAA", UNMET "OR_TRIGGER_STARTS\nOR_TRIGGER_ENDS\n"},
    {"or = { or = { war = no } }", "AAA",
     MET "OR_TRIGGER_STARTS\n   " MET "OR_TRIGGER_STARTS\n      " MET "ATPEACE\n   OR_TRIGGER_ENDS\nOR_TRIGGER_ENDS\n"},
    // Scope switches: a tag names nothing in the header; children one level deeper, in the
    // switched scope; a switch inside a switch gives six blanks.
    {"BBB = { luck = no }", "AAA", MET " {\n   " MET "ISNT_LUCKY\nOR_TRIGGER_ENDS\n"},
    {"not = { BBB = { luck = no } }", "AAA", UNMET " {\n   " UNMET "IS_LUCKY\nOR_TRIGGER_ENDS\n"},
    {"BBB = { CCC = { war = no } }", "AAA",
     MET " {\n   " MET " {\n      " MET "ATPEACE\n   OR_TRIGGER_ENDS\nOR_TRIGGER_ENDS\n"},
    {"ally = { war = no }", "AAA", UNMET "TRIGGER_ALLY {\n   " MET "ATPEACE\nOR_TRIGGER_ENDS\n"},
    {"from = { }", "AAA", MET "TRIGGER_FROM {\nOR_TRIGGER_ENDS\n"},
    // Formats: one decimal, truncation toward zero, the hundredfold share, percent without
    // scaling, the two leaves whose keys are their own text, and `max_manpower`'s swapped keys.
    {"stability = -1.5", "BBB", MET "STABILITY_MORE_THAN-1\n"},
    {"inflation = 5", "AAA", MET "INFLATION_MORE_THAN5.0%\n"},
    {"land_maintenance = 0.5", "AAA", MET "HAVE_LAND_MAINTENANCE_OVER0.5%\n"},
    {"trade_income_percentage = 0.25", "AAA", UNMET "HAVE_TRADE_INCOME_MORE_THAN25.0%\n"},
    {"gold_income_percentage = 0.5", "AAA", MET "HAVE_GOLD_INCOME_MORE_THAN0.5%\n"},
    {"manpower_percentage = 0.5", "AAA", UNMET "HAVE_MORE_MANPOWERPERCENT_THAN0.5%\n"},
    {"not = { manpower_percentage = 0.5 }", "AAA", MET "HAVE_LESS_MANPOWERPERCENT_THAN0.5%\n"},
    {"max_manpower = 2", "AAA", UNMET "HAVE_LESS_MANPOWER_THEN_MAXIMUM_2.0%\n"},
    {"not = { max_manpower = 2 }", "AAA", MET "HAVE_MORE_MANPOWER_THEN_MAXIMUM_2.0%\n"},
    {"monthly_income = 12.25", "AAA", UNMET "HAVE_MORE_MONEY_THAN12.2\xA4\n"},
    // `month` reads like `year`: the year.
    {"month = 6", "AAA", MET "THE_YEAR_IS_AFTER6\n"},
    {"not = { year = 1500 }", "AAA", MET "THE_YEAR_IS_BEFORE1500\n"},
    // Counts: the leader kinds show the country's number, the others the value.
    {"general = 3", "AAA", UNMET "HAVE_MORE_GENERALS_THAN0\n"},
    {"total_merchants = 2", "AAA", UNMET "HAVE_MORE_MERCHANTS_THAN2%\n"},
    {"spies = 1", "AAA", UNMET "NUMBER_OF_SPY_ENVYOS_MORE_THAN1\n"},
    // Names, flags, modifiers; a modifier that bound nothing shows its name as written.
    {"has_ruler = \"Karl der Grosse\"", "AAA", MET "THE_RULER_ISKarl der Grosse\n"},
    {"has_country_flag = reformed", "AAA", MET "HAVE_COUNTRY_FLAGreformed\n"},
    {"not = { has_country_modifier = no_such_modifier }", "AAA", MET "DONT_HAVE_THE_MODIFIERno_such_modifier\n"},
    // The tag line names the compared country (its letters while no name is localised).
    {"tag = BBB", "AAA", UNMET "ISBBB\n"},
};

class TooltipsTest : public ::testing::Test
{
protected:
  CConditionWorld m_World;
};
}

TEST_F(TooltipsTest, EachConditionShowsItsGoldenLines)
{
  for (STooltip const& t : TOOLTIPS)
  {
    auto condition = CConditionWorld::Condition(t.text);
    CEventScope scope = CConditionWorld::Scope(t.country);
    EXPECT_EQ(condition->BuildToolTip(scope, false, 0).GetStdString(), std::string(t.lines)) << t.text;
  }
}

TEST_F(TooltipsTest, TheBaseClassesShowTheirDefaultTexts)
{
  class CBareValue : public CValueTrigger
  {
  public:
    bool Evaluate(CEventScope&) const override { return true; }
  };
  class CBareInt : public CIntTrigger
  {
  public:
    bool Evaluate(CEventScope&) const override { return false; }
  };
  CAndTrigger root;
  root.Append(new CBareValue());
  root.Append(new CBareInt());
  CEventScope scope = CConditionWorld::Scope("AAA");
  EXPECT_EQ(root.BuildToolTip(scope, false, 2).GetStdString(),
            "      " MET "No ToolTip defined for Value Trigger\n      " UNMET "No ToolTip defined for Int Trigger\n");
}
