// Conditions on forces, relations and rule entries, read from texts and asked in scopes of the
// sample rules and map; their tooltip lines byte for byte; the rule names as condition keys and
// their order; every condition keyword of the language known to the reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/system.h"
#include "game/country/policy.h"
#include "game/rules/building.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/country/construction.h"
#include "game/rules/advisor.h"
#include "game/rules/advisortype.h"
#include "game/rules/religion.h"
#include "game/rules/ruledatabases.h"
#include "game/script/rulelookuptriggers.h"
#include "tests/game/script/provinceconditionworld.h"

namespace
{
// Marks at the head of a tooltip line, green for a condition that holds and red for one that
// fails. A hex escape runs on over all the hex digits that follow it; G, R and W are none, so each
// escape ends after A7. A colour letter from A to F would be swallowed and would need a split
// literal.
#define MET "(\xA7G*\xA7W)"
#define UNMET "(\xA7R*\xA7W)"

// One question and its expected answer. There is no province column: the tests call Scope with a
// country alone, which leaves the province at 0. The country "---" asks with no country.
struct SCase
{
  char const* text;
  char const* country;
  bool holds;
};

// Every keyword of the condition language with a value of its kind.
char const* const KEYWORDS[] = {
    "accepted_culture = 1", "ADM = 1", "admiral = 1", "advisor = 1", "ai = 1", "alliance_with = 1",
    "and = { }", "any_neighbor_country = { }", "any_neighbor_province = { }", "army_size_percentage = 1",
    "army_tradition = 1", "artillery = 1", "artillery_fraction = 1", "at_war_with_religious_enemy = 1",
    "badboy = 1", "big_ship = 1", "big_ship_fraction = 1", "blockade = 1", "can_create_vassals = 1",
    "casus_belli = 1", "cavalry = 1", "cavalry_fraction = 1", "citysize = 1", "colonists = 1",
    "conquistador = 1", "continent = 1", "controlled_by = 1", "controls = 1", "cot = 1", "culture_group = 1",
    "defender_of_faith = 1", "DIP = 1", "diplomats = 1", "elector = 1", "exists = 1", "explorer = 1",
    "free_ideas = 1", "galley = 1", "galley_fraction = 1", "galleys_in_province = 1", "general = 1",
    "gold_income_percentage = 1", "government = 1", "has_advisor = 1", "has_border_with_religious_enemy = 1",
    "has_building = 1", "has_country_flag = 1", "has_country_modifier = 1", "has_discovered = 1",
    "has_empty_adjacent_province = 1", "has_leader = 1", "has_province_flag = 1",
    "has_province_modifier = 1", "has_ruler = 1", "has_siege = 1", "hre = 1", "idea = 1", "infantry = 1",
    "infantry_fraction = 1", "infantry_in_province = 1", "inflation = 1", "is_bankrupt = 1", "is_colony = 1",
    "is_core = 1", "is_emperor = 1", "is_monarch_leader = 1", "is_papal_controller = 1",
    "is_possible_vassal = 1", "is_religion_enabled = 1", "is_revolution_target = 1", "junior_union_with = 1",
    "knows_country = 1", "land_maintenance = 1", "light_ship = 1", "light_ship_fraction = 1", "luck = 1",
    "manpower = 1", "manpower_percentage = 1", "marriage_with = 1", "max_manpower = 1",
    "max_manpower_greater_than = 1", "merchants = 1", "MIL = 1", "missionaries = 1", "month = 1",
    "monthly_income = 1", "native_ferocity = 1", "native_hostileness = 1", "native_size = 1",
    "naval_maintenance = 1", "navy_size_percentage = 1", "navy_tradition = 1", "neighbour = 1", "not = { }",
    "num_of_allies = 1", "num_of_cities = 1", "num_of_cots = 1", "num_of_electors = 1",
    "num_of_monopolys = 1", "num_of_ports = 1", "num_of_religion = { }", "num_of_revolts = 1",
    "num_of_royal_marriages = 1", "num_of_trade_agreements = 1", "num_of_trade_embargos = 1",
    "num_of_unions = 1", "num_of_vassals = 1", "number_of_colonies = 1", "number_of_loans = 1", "or = { }",
    "overseas_provinces_percentage = 1", "owned_by = 1", "owns = 1", "placed_merchants = 1", "port = 1",
    "prestige = 1", "primary_culture = 1", "production_efficiency = 1", "province_id = 1",
    "pure_revolt_risk = 1", "regency = 1", "relation = { }", "religion = 1", "religion_group = 1",
    "revolt_percentage = 1", "revolt_risk = 1", "revolution_target_exists = 1", "senior_union_with = 1",
    "spies = 1", "stability = 1", "tag = 1", "technology_group = 1", "total_ideas = 1",
    "total_merchants = 1", "trade_agreement_with = 1", "trade_efficiency = 1", "trade_embargo_by = 1",
    "trade_goods = 1", "trade_income_percentage = 1", "transport = 1", "transport_fraction = 1",
    "treasury = 1", "truce_with = 1", "unit_has_leader = 1", "unit_in_battle = 1", "unit_in_siege = 1",
    "units_in_province = 1", "vassal_of = 1", "war = 1", "war_exhaustion = 1", "war_with = 1", "wartax = 1",
    "year = 1",
};

// Adds armies, city size, neighbours, relations and religions to the base's map and owners. Armies
// made with AddUnit are listed in m_Units and deleted by the base's TearDown; what a test itself
// puts into a court or a province's constructions it takes out again before it ends.
class RelationConditionsTest : public ProvinceConditionTest
{
protected:
  void SetUp() override
  {
    // Must come first: it loads the map and the rules and sets the owners, and everything below
    // looks up countries, provinces or rule entries in them.
    ProvinceConditionTest::SetUp();
    // Infantry: AAA six regiments at half strength, CCC five, BBB 0.4 of one, DDD one full
    // regiment (its force limit, the least there is).
    AddUnit<CArmy>("AAA", 1, "militia", 6, 0.5f);
    // Five at half strength make 2.5, just short of the 3 that AAA's six reach, so the same
    // question `infantry = 3` splits the two countries.
    AddUnit<CArmy>("CCC", 6, "militia", 5, 0.5f);
    AddUnit<CArmy>("BBB", 4, "militia", 1, 0.4f);
    // DDD owns no province, so its regiment stands on BBB's land. The army does not make the
    // country exist: `exists = DDD` is still expected to fail.
    AddUnit<CArmy>("DDD", 4, "militia", 1, 1.0f);
    // AAA's Vardholm is its one city. The knowledge refresh gives the neighbours from the map:
    // AAA borders CCC, BBB and itself (1 and 2 touch), BBB itself (4 and 5 touch).
    Province(1).SetCitySize(CFixedPoint(5000), false, false);
    // Runs after the owners and the city size are set, because the refresh works from them. A test
    // that changes a province later has to refresh the country again before it asks about the
    // totals.
    for (char const* letters : {"AAA", "BBB", "CCC", "DDD"})
      Country(letters).RefreshKnowledge();
    // A value of exactly zero puts `value = 0` on the boundary, where it holds, and makes `value =
    // 1` fail.
    Relation("AAA", "BBB").SetValue(CFixedPoint());
    // Belongs with the 1453.5.30 that the table test sets as the game's date. Moving only one of
    // the two changes the length of the truce and may turn the `truce_with = CCC` row.
    Relation("AAA", "CCC").SetLastWar(CQRVDate(CString("1448.6.1")));
    Country("AAA").SetReligion(CReligionDataBase::AccessInstance()->GetReligion(CString("dawnfaith")), false);
    Country("CCC").SetReligion(CReligionDataBase::AccessInstance()->GetReligion(CString("starwatch")), false);
    // Raw values are thousandths, so 500 is 0.5: `starwatch = 0.5` holds on equality and
    // `starwatch = 0.501` fails by the smallest step. The slot is chosen by the religion's index.
    Country("AAA").GetTolerance()[CReligionDataBase::AccessInstance()->GetReligion(CString("starwatch"))->GetIndex()] =
        CFixedPoint::FromRaw(500);
  }

  // Gives the owner's status towards the target by reference, so a setter called on it changes the
  // game's relation in place. The pointer from GetRelation is not checked, so both tags must name
  // countries that have a status.
  static CDiplomacyStatus& Relation(char const* owner, char const* target)
  {
    return *Country(owner).GetRelation(Tag(target));
  }
};

SCase const CASES[] = {
    // Strength, not head count: six regiments at half strength are three.
    {"infantry = 3", "AAA", true},
    {"infantry = 4", "AAA", false},
    {"infantry = 3", "CCC", false},
    {"infantry = this", "CCC", true},
    {"infantry_fraction = 1", "AAA", true},
    {"infantry_fraction = 0.4", "BBB", true},   // divided by 1.000, not by its 0.4
    {"infantry_fraction = 0.401", "BBB", false},
    {"galley_fraction = 0", "AAA", true},
    {"galley_fraction = 0.1", "AAA", false},
    {"army_size_percentage = 1", "DDD", true},  // exactly at its force limit
    {"army_size_percentage = 1.001", "DDD", false},
    {"overseas_provinces_percentage = 0", "DDD", false},  // no province: -0.001
    {"overseas_provinces_percentage = -0.001", "DDD", true},
    {"revolt_percentage = 0", "DDD", false},  // no city
    {"revolt_percentage = 0", "AAA", true},
    {"revolt_percentage = -1", "DDD", false},
    {"num_of_cities = 0", "---", true},
    // Relations.
    {"relation = { who = BBB value = 0 }", "AAA", true},
    {"relation = { value = 1 who = BBB }", "AAA", false},
    {"relation = { who = BBB value = 201 }", "AAA", false},
    {"war_with = REB", "AAA", true},
    {"war_with = BBB", "AAA", false},
    {"war_with = ZZZ", "AAA", false},
    {"truce_with = CCC", "AAA", true},  // 1,824 days after the last day of war
    {"alliance_with = BBB", "AAA", false},
    {"can_create_vassals = no", "AAA", false},
    {"can_create_vassals = yes", "AAA", false},
    {"is_possible_vassal = this", "AAA", false},
    {"at_war_with_religious_enemy = no", "AAA", false},
    {"has_border_with_religious_enemy = yes", "AAA", true},
    {"has_border_with_religious_enemy = no", "AAA", true},
    {"any_neighbor_country = { }", "AAA", true},
    {"any_neighbor_country = { }", "DDD", false},
    {"any_neighbor_country = { tag = CCC }", "AAA", true},
    {"any_neighbor_country = { tag = AAA }", "AAA", true},
    {"any_neighbor_country = { tag = DDD }", "AAA", false},
    {"any_neighbor_country = { tag = BBB }", "BBB", true},  // its own provinces border each other
    {"exists = AAA", "---", true},
    {"exists = DDD", "---", false},
    {"exists = this", "AAA", false},
    {"num_of_allies = 0", "AAA", true},
    // Rule entries by keyword and as keys.
    {"centralization = -5", "AAA", true},
    {"centralization = 1", "AAA", false},
    {"land_tech = 0", "AAA", true},
    {"temple = 1", "AAA", false},
    {"temple = 0", "AAA", true},
    {"grain = 0", "AAA", true},
    {"starwatch = 0.5", "AAA", true},
    {"starwatch = 0.501", "AAA", false},
    {"has_advisor = no", "AAA", false},
    {"technology_group = no_such_group", "AAA", false},
    {"advisor = anybody", "AAA", false},
};
} // namespace

TEST_F(RelationConditionsTest, EachConditionHoldsAsItsRuleSays)
{
  // Has to precede the loop, since Scope copies the game's date into each scope it makes.
  State().SetDate(CQRVDate(CString("1453.5.30")));
  for (SCase const& c : CASES)
    EXPECT_EQ(Holds(c.text, Scope(c.country)), c.holds) << c.text << " in " << c.country;
}

TEST_F(RelationConditionsTest, TruceEndsOnThe1825thDay)
{
  // War ended today, so the days counted below start from zero and the test does not depend on the
  // date in the fixture.
  Relation("AAA", "CCC").SetLastWar(State().GetDate());
  CQRVDate day = State().GetDate();
  // Dates advance in units of nMySecondsInDay; the cast makes the multiplication at least 64 bits
  // wide.
  day += static_cast<long long>(1824) * CQRVDate::nMySecondsInDay;
  State().SetDate(day);
  EXPECT_TRUE(Holds("truce_with = CCC", Scope("AAA")));
  // One day more makes 1825. The truce held at 1824, so the limit itself is already outside it.
  day += CQRVDate::nMySecondsInDay;
  State().SetDate(day);
  EXPECT_FALSE(Holds("truce_with = CCC", Scope("AAA")));
}

// The table expects `has_advisor = no` to fail with an empty court; here the same text holds once
// the court has an entry. The two together show that the answer follows the court and not the yes
// or no.
TEST_F(RelationConditionsTest, HasAdvisorReadsTheCourtWhateverItsValue)
{
  // Only its address is used, as a court entry that must not be looked into. This works while the
  // condition asks no more than whether the court has entries; one that reads type or skill needs
  // real advisors, as in the next test.
  int stand_in = 0;
  Country("AAA").GetCourt().Append(reinterpret_cast<CAdvisor*>(&stand_in));
  EXPECT_TRUE(Holds("has_advisor = no", Scope("AAA")));
  EXPECT_FALSE(Holds("not = { has_advisor = yes }", Scope("AAA")));
  // The court holds a bare pointer to a local variable, so it is emptied before that variable goes
  // and before TearDown.
  Country("AAA").GetCourt().RemoveAll();
}

TEST_F(RelationConditionsTest, AdvisorTypesAskTheCourtForTypeAndSkill)
{
  // The null system finds no file, so the rules left the types out.
  CAdvisorTypeDataBase* types = CAdvisorTypeDataBase::AccessInstance();
  // The types must be loaded before GetAdvisorType is asked for them, and before any condition
  // text uses their names as keys.
  types->InitFromFile(OpenRuleFile("advisortypes.txt").get());
  CAdvisor low;
  CAdvisor high;
  CAdvisor other;
  low.SetType(types->GetAdvisorType(CString("treasurer")));
  low.SetSkill(2);
  high.SetType(types->GetAdvisorType(CString("treasurer")));
  high.SetSkill(5);
  other.SetType(types->GetAdvisorType(CString("theologian")));
  other.SetSkill(6);
  // The treasurer of skill 2 goes in ahead of the one of skill 5, so a search that stopped at the
  // first treasurer would fail `treasurer = 4`.
  for (CAdvisor* advisor : {&low, &high, &other})
    Country("AAA").GetCourt().Append(advisor);
  // A type that is missing from the court fails even at 0, as `quartermaster = 0` shows, so
  // absence does not count as skill 0.
  SCase const cases[] = {
      {"treasurer = 4", "AAA", true},   // the one of skill 5
      {"treasurer = 6", "AAA", false},  // the theologian of 6 is another type
      {"theologian = 6", "AAA", true},
      {"quartermaster = 0", "AAA", false},
      {"treasurer = this", "AAA", true},
      {"treasurer = 0", "BBB", false},  // an empty court
      {"advisor = treasurer", "AAA", true},
      {"advisor = quartermaster", "AAA", false},
      {"advisor = theologian", "BBB", false},
  };
  for (SCase const& c : cases)
    EXPECT_EQ(Holds(c.text, Scope(c.country)), c.holds) << c.text << " in " << c.country;
  EXPECT_EQ(Lines("treasurer = 4", Scope("AAA")), MET "ADVISOR_HAVE_HIGHER_SKILL_THAN4\n");
  // Under `not` both the key and the mark turn: no treasurer reaches 6, so the LOWER line is shown
  // as met.
  EXPECT_EQ(Lines("not = { treasurer = 6 }", Scope("AAA")), MET "ADVISOR_HAVE_LOWER_SKILL_THAN6\n");
  EXPECT_EQ(Lines("advisor = treasurer", Scope("AAA")), MET "HAVE_Atreasurer\n");
  EXPECT_EQ(Lines("not = { advisor = treasurer }", Scope("AAA")), UNMET "DO_NOT_HAVE_Atreasurer\n");
  // An unknown key is dropped and leaves the root block without a child, so the answers alone do
  // not prove that the type names were recognised. The log does.
  EXPECT_EQ(CountLines("Unknown trigger-type"), 0);
  Country("AAA").GetCourt().RemoveAll();
}

// Goes through two states of one province: first a temple only being built, then a finished one
// with the construction still in place. Only the second may satisfy `temple = 1`.
TEST_F(RelationConditionsTest, ABuildingUnderConstructionDoesNotCount)
{
  CBuilding* temple = CBuildingDataBase::AccessInstance()->GetBuilding(CString("temple"));
  auto* construction = new CBuildingConstruction();
  construction->SetBuilding(temple);
  Province(2).AddConstruction(construction);
  Country("AAA").RefreshKnowledge();
  // Stops the test if the construction was not counted; otherwise the failing `temple = 1` below
  // would prove nothing.
  ASSERT_EQ(Country("AAA").GetNumOfBuildingsUnderConstruction(temple), 1);
  EXPECT_FALSE(Holds("temple = 1", Scope("AAA")));
  Province(2).AddBuilding(temple, false);
  Country("AAA").RefreshKnowledge();
  EXPECT_TRUE(Holds("temple = 1", Scope("AAA")));
  Province(2).DeleteConstructions();
}

TEST_F(RelationConditionsTest, ANameInTwoDatabasesMakesTheEarlierLookupsTrigger)
{
  // A later lookup that would also take "temple" and "grain" never sees them.
  CTrigger::SetNameLookup(CTrigger::LOOKUP_RELIGION, [](CString const&) -> CTrigger* { return new CAndTrigger(); });
  auto condition = Condition("temple = 1 grain = 1");
  // Puts the regular religion lookup back, as the replaced one is shared by all conditions read
  // later. It stands before the ASSERT, which leaves the test at once on failure. The triggers
  // were already made while the text was read, so the checks below are unaffected.
  InstallRuleNameLookup(CTrigger::LOOKUP_RELIGION);
  // Guards the indexing below, where children[1] needs two entries.
  ASSERT_EQ(condition->GetSize(), 2);
  std::vector<CTrigger*> children;
  for (CTrigger* child : *condition)
    children.push_back(child);
  // Had the replaced lookup been asked first, both children would be plain CAndTrigger objects and
  // these casts would give null.
  EXPECT_NE(dynamic_cast<CBuildingCountTrigger*>(children[0]), nullptr);
  EXPECT_NE(dynamic_cast<CTradeGoodsCountTrigger*>(children[1]), nullptr);
}

TEST_F(RelationConditionsTest, RuleNamesMakeTheTriggerOfTheirDatabase)
{
  // One name from each kind of rule entry. The children keep the order of the text, so each index
  // below matches the name in the same place.
  auto condition = Condition("centralization = 1 land_tech = 1 temple = 1 grain = 1 dawnfaith = 0.5");
  ASSERT_EQ(condition->GetSize(), 5);
  std::vector<CTrigger*> children;
  for (CTrigger* child : *condition)
    children.push_back(child);
  EXPECT_NE(dynamic_cast<CPoliciesTrigger*>(children[0]), nullptr);
  EXPECT_NE(dynamic_cast<CTechnologyTrigger*>(children[1]), nullptr);
  EXPECT_NE(dynamic_cast<CBuildingCountTrigger*>(children[2]), nullptr);
  EXPECT_NE(dynamic_cast<CTradeGoodsCountTrigger*>(children[3]), nullptr);
  EXPECT_NE(dynamic_cast<CToleranceTrigger*>(children[4]), nullptr);
  // A database that goes takes its names with it.
  CBuildingDataBase::UninitialiseInstance();
  // The same name that made a building trigger above now makes no child and one log line, so names
  // are looked up afresh whenever a text is read.
  auto after = Condition("temple = 1");
  EXPECT_EQ(after->GetSize(), 0);
  EXPECT_EQ(CountLines("Unknown trigger-type temple in"), 1);
}

TEST_F(RelationConditionsTest, EveryKeywordIsKnown)
{
  // Only the reading is tested. Many of the values name nothing, such as `accepted_culture = 1`,
  // yet the condition must still become a child of the root.
  for (char const* text : KEYWORDS)
  {
    auto condition = Condition(text);
    EXPECT_EQ(condition->GetSize(), 1) << text;
  }
  EXPECT_EQ(CountLines("Unknown trigger-type"), 0);
}

TEST_F(RelationConditionsTest, AskingDrawsNothing)
{
  // The counter is compared across the whole loop, so a single draw by any answer or tooltip line,
  // in either form of the flag, shows up at the end.
  int const draws = CSystem::_nRandomCount;
  for (SCase const& c : CASES)
  {
    CEventScope scope = Scope(c.country);
    auto condition = Condition(c.text);
    condition->Evaluate(scope);
    condition->BuildToolTip(scope, false, 0);
    condition->BuildToolTip(scope, true, 0);
  }
  EXPECT_EQ(CSystem::_nRandomCount, draws);
}

TEST_F(RelationConditionsTest, LinesAreGoldenByteForByte)
{
  // Has no country column, because every line is asked for AAA.
  struct SLines
  {
    char const* text;
    char const* lines;
  };
  // Some lines show something other than the value in the text: `num_of_cities = 5` prints 1,
  // AAA's own count, and the relation line names AAA. In the neighbour block the header carries
  // the block's result and the indented child its own, so an unmet child can stand under a met
  // header. An advisor type that does not exist gives no line.
  SLines const LINES[] = {
      {"infantry = 3", MET "HAVE_MORE_INFANTRY_THAN3\n"},
      {"light_ship_fraction = 0.5", UNMET "HAVE_MORE_LIGHT_SHIPS_FRACTION_THAN0.5%\n"},
      {"not = { army_size_percentage = 2 }", UNMET "HAVE_A_ARMY_SMALLER_THAN2.0%\n"},
      {"revolt_percentage = 0", MET "THE_NUMBER_OF_REVOLT_FRACTION_IS_MORE_THAN\n"},
      {"num_of_cities = 5", UNMET "HAVE_MORE_CITIES_THAN1\n"},
      {"relation = { who = BBB value = 0 }", MET "HAVE_DIPLOMATIC_RELATION_WITHAAA\n"},
      {"trade_agreement_with = BBB", UNMET "HAVE_TRADE_AGREEMENT_WITHBBB\n"},
      {"not = { alliance_with = BBB }", MET "HAVE_N0T_ALLIANCE_WITHBBB\n"},
      {"war_with = REB", MET "IS_AT_WAR_WITHREB\n"},
      {"is_possible_vassal = BBB", UNMET "BBBIS_A_POSSIBLE_VASSAL\n"},
      {"has_border_with_religious_enemy = yes", MET "HAVE_BORDER_WITH_RELIGIOUS_ENEMY%\n"},
      {"not = { at_war_with_religious_enemy = yes }", MET "AT_PEACE_WITH_RELIGIOUS_ENEMY%\n"},
      {"exists = AAA", MET "AAAEXISTS\n"},
      {"any_neighbor_country = { tag = CCC }", MET "NEIGHBOR_COUNTRY_STARTS\n   " UNMET "ISCCC\nNEIGHBOR_COUNTRY_ENDS\n"},
      {"centralization = -5", MET "centralizationPOLICIESTRIGGER_GREATER_THAN-5\n"},
      {"temple = 1", UNMET "HAVE_MORE_BULDINGS_THEN1\n"},
      {"starwatch = 0.5", MET "TOLERANCE_TOWARDS_AT_LEAST0.5\n"},
      {"not = { has_advisor = yes }", MET "DO_NOT_HAVE_ADVISOR\n"},
      {"advisor = anybody", ""},
      {"num_of_trade_agreements = 2", UNMET "HAVE_MORE_TRADE_ARGEEMENTS_THAN2\n"},
  };
  for (SLines const& l : LINES)
    EXPECT_EQ(Lines(l.text, Scope("AAA")), std::string(l.lines)) << l.text;
}
