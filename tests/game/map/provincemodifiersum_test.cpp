// The modifier sum of a province: which roles a province's situation adds, an occupied province
// judged by its occupier, the revolt risk scaled on the partial sum, the scaled settlement
// roles, timed modifiers that expire, and capital-only buildings outside the capital.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "game/country/controlledsum.h"
#include "game/rules/timedmodifier.h"
#include "tests/game/map/provinceworld.h"

namespace
{
// Shared ground for the tests: one well-known province whose stored sum each test disturbs,
// rebuilds and reads. Apart from AddTemporaryModifier, after which the tests read at once, a
// change shows in the sum only after CalculateModifier.
class ProvinceModifierSumTest : public ProvinceWorld
{
protected:
  // The base set-up runs first because the countries and provinces used here come from it. The
  // three countries are chosen against a Swedish catholic province: AAA matches it, BBB differs
  // within the same groups, CCC differs in both groups.
  void SetUp() override
  {
    ProvinceWorld::SetUp();
    SetCountry("AAA", "swedish", "catholic");
    SetCountry("BBB", "danish", "protestant");
    SetCountry("CCC", "french", "sunni");
    // Province 1: a Swedish catholic city of AAA with its core, alone among its neighbours.
    Own(1, "AAA");
    // The false arguments keep these settings out of the province's history. The palace test
    // relies on this: it expects the pulled-down building to be the one entry there.
    Province(1).AddAsCore(Tag("AAA"), false);
    Province(1).SetCulture(Culture("swedish"), false);
    Province(1).SetReligion(Religion("catholic"), false);
    // The three amounts below are the factors of the scaled roles: size 5000 gives trade 0.5 x 5 =
    // 2.5, base tax 4 gives tax income 4, and manpower 2 gives 0.1 x 2 = 0.2.
    Province(1).SetCitySize(CFixedPoint(5000), false, false);
    Province(1).SetBaseTax(CFixedPoint(4), false);
    Province(1).SetManpower(CFixedPoint(2), false);
  }
  void TearDown() override
  {
    // The provinces are emptied while the countries still stand, since clearing a province also
    // changes what its controller sums. The base tear-down must therefore come last.
    for (int id = 0; id <= 5; ++id)
      Province(id).Clear();
    ProvinceWorld::TearDown();
  }
  // Reads the sum as last built and builds nothing itself, so a test that forgets to rebuild sees
  // the old values.
  CFixedPoint Value(int id, ModifierType type) { return Province(id).GetModifier().GetValue(type); }
};

// Most roles mark a modifier type of their own, so a value of 1 shows that the role was added. The
// rows expecting 0 matter as much: they show that the penalties for culture, religion, occupation
// and distance stay out.
TEST_F(ProvinceModifierSumTest, APlainCityAddsItsReligionCoreLandTaxManpowerAndCity)
{
  Province(1).CalculateModifier();
  struct SCase
  {
    ModifierType type;
    float expected;
    char const* source;
  } const cases[] = {
      {MT_local_revolt_risk, 1.0f, "the religion's local modifier"},
      {MT_land_morale, 1.0f, "core"},
      {MT_naval_morale, 1.0f, "non_coastal"},
      {MT_attrition, 1.0f, "land_province"},
      {MT_spies, 1.0f, "no_adjacent_controlled"},
      {MT_local_tax_modifier, -0.1f, "revolt_risk scaled by the risk 1"},
      {MT_tax_income, 4.0f, "provincial_tax_income scaled by the base tax"},
      {MT_local_manpower, 0.2f, "manpower scaled by the manpower"},
      {MT_build_cost, 1.0f, "city"},
      {MT_trade_income, 2.5f, "city_population scaled by the size in thousands"},
      {MT_missionaries, 0.0f, "no culture penalty"},
      {MT_merchants, 0.0f, "no religion penalty"},
      {MT_colonists, 0.0f, "not occupied"},
      {MT_diplomats, 0.0f, "not overseas"},
      {MT_local_spy_defence, 0.0f, "tolerance scaled by a tolerance of 0"},
  };
  // The expected floats become CFixedPoint before the comparison, so equality is exact in fixed
  // point and needs no tolerance.
  for (SCase const& test : cases)
    EXPECT_EQ(Value(1, test.type), CFixedPoint(test.expected)) << test.source;
}

// The plain city expects 1 for the same type; one neighbour held by AAA is enough to bring it to
// 0.
TEST_F(ProvinceModifierSumTest, ANeighbourUnderTheSameControllerTakesAwayNoAdjacentControlled)
{
  // Only province 1 is summed afterwards. It looks at its neighbour's controller while summing, so
  // province 2 needs no sum of its own.
  Own(2, "AAA");
  Province(1).CalculateModifier();
  EXPECT_EQ(Value(1, MT_spies), CFixedPoint(0));
}

// The owner AAA shares the province's culture and religion, so judging by the owner would give 0
// in both columns. The values 1 and 10 tell the two degrees of difference apart.
TEST_F(ProvinceModifierSumTest, AnOccupiedProvinceIsJudgedByItsOccupier)
{
  struct SCase
  {
    char const* occupier;
    float culture, religion;
  } const cases[] = {
      {"CCC", 1.0f, 1.0f},    // another culture group, another religion group
      {"BBB", 10.0f, 10.0f},  // the same groups
  };
  for (SCase const& test : cases)
  {
    // Control passes straight from CCC to BBB without going back to AAA, so the second row also
    // shows that the first occupier's penalties do not linger.
    Province(1).SetController(Tag(test.occupier), CQRVDate(), false);
    Province(1).CalculateModifier();
    EXPECT_EQ(Value(1, MT_missionaries), CFixedPoint(test.culture)) << test.occupier;
    EXPECT_EQ(Value(1, MT_merchants), CFixedPoint(test.religion)) << test.occupier;
    EXPECT_EQ(Value(1, MT_colonists), CFixedPoint(1)) << "occupied";
  }
  // An accepted culture is no penalty.
  Country("CCC").AddAcceptedCulture(Culture("swedish"), false);
  Province(1).SetController(Tag("CCC"), CQRVDate(), false);
  Province(1).CalculateModifier();
  EXPECT_EQ(Value(1, MT_missionaries), CFixedPoint(0));
}

// With the partial risk 2 + 1 = 3, the tax share is -0.1 x 3 = -0.3. Scaling by the full risk of
// 10 would give -1 instead, so the order in which the roles are summed is part of the result.
TEST_F(ProvinceModifierSumTest, RevoltRiskIsTakenFromThePartialSum)
{
  // Base 2 and the religion's 1 scale `revolt_risk`; the plague and nationalism come later and
  // do not.
  State().SetDate(CQRVDate(CString("1510.1.1")));
  // Nationalism needs a province without the owner's core, so the core from the set-up has to go
  // first.
  Province(1).RemoveAsCore(Tag("AAA"), false);
  CRecordingHistory& history = History(Province(1));
  // The history makes AAA a conqueror: BBB held the province at the start and AAA took it in 1500,
  // ten years before the current date. That gives the nationalism of 20 checked below.
  history.AddTopLevel(KW_owner).tag = Tag("BBB");
  history.AddDated(KW_owner, CQRVDate(CString("1500.1.1"))).tag = Tag("AAA");
  Province(1).SetBaseRevoltRisk(CFixedPoint(2), false);
  // Added last on purpose: adding a timed modifier brings the sum up to date, so the new base risk
  // and the history are counted without a call to CalculateModifier. The end date lies far ahead,
  // so the plague is still active.
  Province(1).AddTemporaryModifier(new CTimedModifier(Static("plague"), CQRVDate(CString("1600.1.1"))));
  EXPECT_EQ(Province(1).GetNationalism(), 20);
  EXPECT_EQ(Value(1, MT_local_tax_modifier), CFixedPoint(-0.3f));
  // Religion 1, nationalism 2 and plague 5 make 8 in the sum. The base risk of 2 is not part of
  // the modifier; GetRevoltRisk adds it and arrives at 10.
  EXPECT_EQ(Value(1, MT_local_revolt_risk), CFixedPoint(1) + CFixedPoint(2) + CFixedPoint(5));  // 0.1 x 20
  EXPECT_EQ(Province(1).GetRevoltRisk(), CFixedPoint(10));
}

// 1000 is the edge: it still counts as a city and gives 0.5 x 1 trade. At 950 the province is a
// colony, so trade drops to 0 and growth comes from level 9 instead, 0.01 x 9 = 0.09.
TEST_F(ProvinceModifierSumTest, CityPopulationScalesByThousandsAndAtLeastOne)
{
  struct SCase
  {
    int size;
    float trade;
    float growth;
  } const cases[] = {{500000, 250.0f, 0.0f}, {1000, 0.5f, 0.0f}, {950, 0.0f, 0.09f}};
  for (SCase const& test : cases)
  {
    Province(1).SetCitySize(CFixedPoint(test.size), false, false);
    Province(1).CalculateModifier();
    EXPECT_EQ(Value(1, MT_trade_income), CFixedPoint(test.trade)) << test.size;
    EXPECT_EQ(Value(1, MT_population_growth), CFixedPoint(test.growth)) << test.size;  // colony_level x 9
  }
}

// A province keeps each scaled role's copy while the role's set, the rules and the factor stay
// the same; every change below must reach the sum all the same, the one after it as well.
TEST_F(ProvinceModifierSumTest, TheKeptScaledRolesFollowEveryChange)
{
  // The first sum fills the kept copies, so that even the first row is checked against something
  // already kept.
  Province(1).CalculateModifier();
  // The rows build on each other and must stay in this order. The tax of 8, for example, is the
  // base tax 4 put back by the row before, times the set's new value 2.
  struct SCase
  {
    char const* change;
    std::function<void()> apply;
    ModifierType type;
    float expected;
  } const cases[] = {
      {"nothing changed", [] {}, MT_tax_income, 4.0f},
      {"the base tax", [&] { Province(1).SetBaseTax(CFixedPoint(9), false); }, MT_tax_income, 9.0f},
      {"the base tax back", [&] { Province(1).SetBaseTax(CFixedPoint(4), false); }, MT_tax_income, 4.0f},
      {"the role's set changed and the rules read again",
       [&] {
         // The set is changed in place, under the same name. The rules read next mention only an
         // unrelated role, so the value 2 survives the reading and the result is 4 x 2 = 8.
         Static("provincial_tax_income")->SetValue(MT_tax_income, CFixedPoint(2));
         ReadRules("unrelated = { spies = 1 }\n", [](CReader* r) { CStaticModifierDataBase::AccessInstance()->InitFromFile(r); });
       },
       MT_tax_income, 8.0f},
      {"the role bound to another set",
       [&] {
         // This time the reading names the role itself, so the factor 4 meets a newly read value:
         // 4 x 3 = 12. A copy kept from the former set would still give 8.
         ReadRules("provincial_tax_income = { tax_income = 3 }\n",
                   [](CReader* r) { CStaticModifierDataBase::AccessInstance()->InitFromFile(r); });
       },
       MT_tax_income, 12.0f},
      {"the manpower", [&] { Province(1).SetManpower(CFixedPoint(5), false); }, MT_local_manpower, 0.5f},
      {"the city's size", [&] { Province(1).SetCitySize(CFixedPoint(7000), false, false); }, MT_trade_income, 3.5f},
      {"the city turned colony (the slot's other role)",
       [&] { Province(1).SetCitySize(CFixedPoint(950), false, false); }, MT_trade_income, 0.0f},
      {"the colony's level in the same slot", [] {}, MT_population_growth, 0.09f},
      {"the colony a city again", [&] { Province(1).SetCitySize(CFixedPoint(2000), false, false); }, MT_trade_income, 1.0f},
  };
  for (SCase const& test : cases)
  {
    test.apply();
    // The first pass must notice the change; the second sums again with nothing changed and must
    // get the same value from the copy just kept.
    for (int pass = 0; pass < 2; ++pass)
    {
      Province(1).CalculateModifier();
      EXPECT_EQ(Value(1, test.type), CFixedPoint(test.expected)) << test.change << ", pass " << pass;
    }
  }
}

// The factor is the hostileness, not the number of natives: 0.1 x 4 = 0.4. The size of 3 differs
// on purpose, as scaling by it would give 0.3.
TEST_F(ProvinceModifierSumTest, NativesScaleByTheirHostileness)
{
  Province(1).SetNativeSize(CFixedPoint(3), false);
  Province(1).SetNativeHostileness(4, false);
  Province(1).CalculateModifier();
  EXPECT_EQ(Value(1, MT_local_colonist_cost), CFixedPoint(0.4f));
}

// The end date is inclusive. On the day itself the sum is religion 1 + plague 5 = 6; one day later
// it is back to 1.
TEST_F(ProvinceModifierSumTest, ATimedModifierEndingTodayCountsTodayAndGoesTomorrow)
{
  Province(1).AddTemporaryModifier(new CTimedModifier(Static("plague"), State().GetDate()));
  EXPECT_EQ(Value(1, MT_local_revolt_risk), CFixedPoint(6));
  CQRVDate tomorrow = State().GetDate();
  tomorrow.AddDay();
  State().SetDate(tomorrow);
  // Rebuilding after the date has moved must not only leave out the ended modifier but also take
  // it off the province's list, as the size of 0 checks.
  Province(1).CalculateModifier();
  EXPECT_EQ(Value(1, MT_local_revolt_risk), CFixedPoint(1));
  EXPECT_EQ(Province(1).GetTemporaryModifiers().GetSize(), 0);
}

TEST_F(ProvinceModifierSumTest, ACapitalOnlyBuildingOutsideTheCapitalIsPulledDownAndRecorded)
{
  // Added without a history entry, so the entry found below can only come from the removal.
  Province(1).AddBuilding(Building("palace"), false);
  Province(1).CalculateModifier();
  EXPECT_FALSE(Province(1).HasBuilding(Building("palace")));
  EXPECT_EQ(Value(1, MT_local_tax_modifier), CFixedPoint(-0.1f));  // only the revolt-risk share
  // Asserted rather than expected, because the lines after it read the last entry and need one to
  // exist.
  ASSERT_EQ(History(Province(1)).Tokens(), std::vector<int>{KW_building});
  EXPECT_EQ(History(Province(1)).Last().GetBuilding(), Building("palace"));
  EXPECT_FALSE(History(Province(1)).Last().IsBuilt());

  // The first sum removed the palace, so it has to be added again once province 1 is the capital.
  // It then stays and brings 0.5: -0.1 + 0.5 = 0.4.
  Country("AAA").SetCapital(1);
  Province(1).AddBuilding(Building("palace"), false);
  Province(1).CalculateModifier();
  EXPECT_TRUE(Province(1).HasBuilding(Building("palace")));
  EXPECT_EQ(Value(1, MT_local_tax_modifier), CFixedPoint(0.4f));
}

TEST_F(ProvinceModifierSumTest, WinterLevelsPickTheirRoleAndASeaZoneIsNoLand)
{
  Province(1).SetWinterLevel(3);
  Province(1).CalculateModifier();
  EXPECT_EQ(Province(1).GetCurrentWinter(), Static("severe_winter"));
  // Land gives 1 and the severe winter 300. The sea zone below gets 10 alone; counting it as land
  // too would make it 11.
  EXPECT_EQ(Value(1, MT_attrition), CFixedPoint(301));
  Province(5).CalculateModifier();
  EXPECT_EQ(Value(5, MT_attrition), CFixedPoint(10));    // sea_zone
  EXPECT_EQ(Value(5, MT_naval_morale), CFixedPoint(0));  // not marked coastal
}

// The sums of the situation roles are kept by combination: through a table of situations, each
// sum met again under a warm store (values and sources) is the one summed afresh, with the store
// emptied by the rules read again, before every situation the first time round.
TEST_F(ProvinceModifierSumTest, TheKeptSumsOfSituationRolesAreTheFreshOnes)
{
  // The last situation repeats the first, so the same combination is also met again after all the
  // others. The rest vary controller, culture, religion, looting, blockade and winter, alone and
  // together.
  struct SSituation
  {
    char const* controller;
    char const* culture;
    char const* religion;
    bool looted, blockaded;
    int winter;
  } const situations[] = {
      {"AAA", "swedish", "catholic", false, false, 0}, {"AAA", "swedish", "catholic", true, false, 0},
      {"AAA", "swedish", "catholic", false, true, 0},  {"AAA", "swedish", "catholic", true, true, 2},
      {"BBB", "swedish", "catholic", false, false, 0}, {"CCC", "swedish", "catholic", false, false, 1},
      {"AAA", "danish", "catholic", false, false, 0},  {"AAA", "french", "sunni", false, false, 3},
      {"AAA", "swedish", "protestant", true, false, 0}, {"AAA", "swedish", "catholic", false, false, 0},
  };
  // Sets every field a situation has, even those that stay the same, so nothing is left over from
  // the situation before and the order of visits cannot matter.
  auto const enter = [&](SSituation const& situation) {
    Province(1).SetController(Tag(situation.controller), CQRVDate(), false);
    Province(1).SetCulture(Culture(situation.culture), false);
    Province(1).SetReligion(Religion(situation.religion), false);
    Province(1).SetLooted(State().GetDate(), situation.looted);
    Province(1).SetBlockaded(situation.blockaded);
    Province(1).SetWinterLevel(situation.winter);
    Province(1).CalculateModifier();
  };
  struct SSum
  {
    std::vector<CFixedPoint> values;
    std::vector<CModifier const*> sources;
  };
  // Takes copies, since the province's own modifier is rebuilt for the next situation. Sources are
  // compared as pointers and in order, so the same values reached from other roles would still
  // fail.
  auto const sum = [&] {
    SSum taken;
    for (int type = 0; type < CModifier::GetNumberOfDefinitions(); ++type)
      taken.values.push_back(Value(1, static_cast<ModifierType>(type)));
    taken.sources = Province(1).GetModifier().GetSources();
    return taken;
  };
  std::vector<SSum> fresh;
  for (SSituation const& situation : situations)
  {
    // Reading the rules empties the store, and the unrelated role leaves the situation roles as
    // they were. Each fresh sum is thus built without help from an earlier situation.
    ReadRules("unrelated = { spies = 1 }\n", [](CReader* r) { CStaticModifierDataBase::AccessInstance()->InitFromFile(r); });
    enter(situation);
    fresh.push_back(sum());
  }
  // When the first round starts, the store holds only what the last fresh sum left, so this round
  // also fills it. In the second round every situation has been met since the last reading.
  for (int round = 0; round < 2; ++round)
    for (size_t index = 0; index < std::size(situations); ++index)
    {
      enter(situations[index]);
      SSum const kept = sum();
      EXPECT_EQ(kept.values, fresh[index].values) << "situation " << index << ", round " << round;
      EXPECT_EQ(kept.sources, fresh[index].sources) << "situation " << index << ", round " << round;
    }
}

TEST_F(ProvinceModifierSumTest, SituationRolesOfAProvinceUnderStress)
{
  // A shared pointer made from null with a deleter still counts as one owner, so a weak pointer to
  // it does not expire although it points at no combat. The empty deleter leaves nothing to
  // destroy.
  std::shared_ptr<CCombat> const siege(static_cast<CCombat*>(nullptr), [](CCombat*) {});  // a combat alive while held
  Province(1).SetLooted(State().GetDate(), true);
  Province(1).SetBlockaded(true);
  Province(1).SetSiege(siege);
  Province(1).CalculateModifier();
  EXPECT_EQ(Value(1, MT_interest), CFixedPoint(1));
  EXPECT_EQ(Value(1, MT_leader_shock), CFixedPoint(1));
  EXPECT_EQ(Value(1, MT_leader_fire), CFixedPoint(1));
  // The province lets go of the siege before the local pointer that keeps it alive goes out of
  // scope.
  Province(1).ResetSiege();
}
} // namespace

// The sum a country keeps of its controlled provinces' modifiers, asked before each change and
// after it, equals one summed afresh (values and sources) for every kind of change to what it
// sums; two countries are watched, as a change of control moves a province between them.
TEST_F(ProvinceModifierSumTest, TheKeptSumOfControlledProvincesFollowsEveryChange)
{
  // Each country starts with one province whose modifier is built, so both sums have something in
  // them before the first change.
  Own(2, "BBB");
  for (int id = 1; id <= 2; ++id)
    Province(id).CalculateModifier();
  // The changes add up from row to row: province 3 is taken, then built, then cleared, and
  // province 1 goes to BBB and back.
  struct SCase
  {
    char const* change;
    std::function<void()> apply;
  } const cases[] = {
      {"a province's modifier rebuilt",
       [&] {
         Province(1).SetBaseTax(CFixedPoint(9), false);
         Province(1).CalculateModifier();
       }},
      {"a timed modifier added", [&] { Province(1).AddTemporaryModifier(new CTimedModifier(Static("plague"), State().GetDate())); }},
      {"a province taken into control", [&] { Own(3, "AAA"); }},
      {"the new province's modifier built", [&] { Province(3).CalculateModifier(); }},
      {"a province occupied", [&] { Province(1).SetController(Tag("BBB"), CQRVDate(), false); }},
      {"control handed back", [&] { Province(1).SetController(Tag("AAA"), CQRVDate(), false); }},
      {"a province listed by both countries, then rebuilt",
       [&] {
         Country("BBB").AddControlledProvince(1);
         // Asking here makes BBB keep a sum that includes province 1 as well. The rebuild that
         // follows must then reach both countries that list the province, not just its controller.
         ControlledSum::Of(Country("BBB"));
         Province(1).SetBaseTax(CFixedPoint(2), false);
         Province(1).CalculateModifier();
       }},
      {"a province no longer listed", [&] { Country("BBB").RemoveControlledProvince(1); }},
      {"a province cleared", [&] { Province(3).Clear(); }},
      {"the provinces assigned again", [&] { State().AssignProvincesFromMap(CArray<CProvince*>()); }},
  };
  for (SCase const& test : cases)
  {
    // Both sums are asked for before the change so that each country really holds a kept one;
    // otherwise the later call might simply sum afresh and prove nothing.
    for (char const* tag : {"AAA", "BBB"})
      ControlledSum::Of(Country(tag));
    test.apply();
    for (char const* tag : {"AAA", "BBB"})
    {
      CModifier const& kept = ControlledSum::Of(Country(tag));
      // Summed anew from the country's provinces, this is the yardstick. Both countries are
      // compared after every change, including the one the change should leave alone.
      CModifier const fresh = ControlledSum::Fresh(Country(tag));
      EXPECT_EQ(kept.GetSources(), fresh.GetSources()) << test.change << ", " << tag;
      for (int type = 0; type < CModifier::GetNumberOfDefinitions(); ++type)
        EXPECT_EQ(kept.GetValue(static_cast<ModifierType>(type)), fresh.GetValue(static_cast<ModifierType>(type)))
            << test.change << ", " << tag << ", type " << type;
    }
  }
  // The last change assigned an empty list of provinces, so AAA controls nothing and its sum has
  // no sources left.
  EXPECT_TRUE(ControlledSum::Of(Country("AAA")).GetSources().empty());
}
