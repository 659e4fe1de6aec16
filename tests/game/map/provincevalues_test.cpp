// The economy and military values of a province: settlement thresholds, production size, the
// tax factor, incomes that an occupation or a siege stops, manufactories, the garrison, winter
// attrition, the supply-limit table and the war value.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/map/ownerarea.h"
#include "game/rules/continent.h"
#include "game/rules/timedmodifier.h"
#include "tests/game/map/provinceworld.h"

namespace
{
// Adds nothing to ProvinceWorld but a suite name. Each test gets new provinces and countries, so
// values left on them do not reach the next one. Areas, alliances and modifiers that a test keeps
// on its stack are lent by address, though, and are detached or cleared before they go out of
// scope.
class ProvinceValuesTest : public ProvinceWorld
{
};

TEST_F(ProvinceValuesTest, SettlementClassesBySize)
{
  struct SCase
  {
    int32_t raw;  // thousandths
    bool settlement, colony, city;
    // The size divided by 100, rounded down and at least 1: 950 gives 9, 101000 gives 1010, and an
    // empty province still gives 1.
    int level;
    // A colony yields a tenth per level, so level 9 gives 0.9. The city rows fit 1 + (size - 1000)
    // / 200000, which makes 1.5 at 101000 and is held at 2.
    int32_t production;  // thousandths
  } const cases[] = {
      {0, false, false, false, 1, 1000},            // no settlement: production size 1
      {998, false, false, false, 1, 1000},          // 0.998 is no settlement
      {999, true, true, false, 1, 100},             // 0.999 is a colony of level 1
      {950000, true, true, false, 9, 900},          // a colony of 950: level 9, production 0.9
      {999000, true, true, false, 9, 900},          // 999 is still level 9
      {1000000, true, false, true, 10, 1000},       // 1000 is a city
      {101000000, true, false, true, 1010, 1500},   // 100000 above 1000: production 1.5
      {500000000, true, false, true, 5000, 2000},   // production size stops at 2
  };
  for (SCase const& test : cases)
  {
    CProvince& province = Province(1);
    // Each row overwrites the size of the row before. The last argument is false, so a size may
    // fall below 1000.
    province.SetCitySize(CFixedPoint::FromRaw(test.raw), false, false);
    SCOPED_TRACE(test.raw);
    EXPECT_EQ(province.HasSettlement(), test.settlement);
    EXPECT_EQ(province.IsColony(), test.colony);
    EXPECT_EQ(province.IsCity(), test.city);
    EXPECT_EQ(province.GetColonyLevel(), test.level);
    EXPECT_EQ(province.GetProductionSize(), CFixedPoint::FromRaw(test.production));
  }
}

TEST_F(ProvinceValuesTest, CitySizeIsHeldToItsRangeAndACityCanBeKept)
{
  CProvince& province = Province(1);
  province.SetCitySize(CFixedPoint(2000000), false, false);
  EXPECT_EQ(province.GetCitySize(), CFixedPoint(999999));
  province.SetCitySize(CFixedPoint(1500), false, false);
  // With true as the last argument a city stays a city: from 1500, a request for 10 ends at 1000.
  province.SetCitySize(CFixedPoint(10), false, true);
  EXPECT_EQ(province.GetCitySize(), CFixedPoint(1000));
  // With false there is no such floor, and a negative size ends at 0.
  province.SetCitySize(CFixedPoint(-5), false, false);
  EXPECT_EQ(province.GetCitySize(), CFixedPoint(0));
}

TEST_F(ProvinceValuesTest, TaxFactorHasNoOneAddedAndNeverGoesNegative)
{
  Own(1, "AAA");
  CProvince& province = Province(1);
  // provincial_tax_income adds the base tax again as tax income: (6 + 6) x factor.
  province.SetBaseTax(CFixedPoint(6), false);
  struct SCase
  {
    char const* name;
    float local;
    float expected;
  } const cases[] = {
      {"no modifier, no income", 0.0f, 0.0f},
      {"the factor alone scales base tax and tax income", 0.5f, 6.0f},
      {"a negative factor gives nothing", -0.5f, 0.0f},
  };
  for (SCase const& test : cases)
  {
    // Lives for one row only, while the timed modifier made from it keeps its address.
    CStaticModifier bonus;
    bonus.SetValue(MT_local_tax_modifier, CFixedPoint(test.local));
    // The sums are built before the timed modifier is added. Income is read straight after adding,
    // so AddTemporaryModifier itself must bring the bonus in.
    province.CalculateModifier();
    auto* timed = new CTimedModifier(&bonus, CQRVDate(CString("1600.1.1")));
    province.AddTemporaryModifier(timed);
    // With base tax 6 and tax income 6, a factor of 0.5 gives 12 x 0.5 = 6. A factor of 0 gives 0,
    // which shows that no 1 is added to it.
    EXPECT_EQ(province.GetCurrentTaxIncome(), CFixedPoint(test.expected)) << test.name;
    // Drops the timed modifier before the bonus it points to is gone. Owner and base tax are then
    // set again for the next row.
    province.Clear();
    Own(1, "AAA");
    province.SetBaseTax(CFixedPoint(6), false);
  }
}

TEST_F(ProvinceValuesTest, OverseasTaxBonusCountsOnlyAwayFromBothCapitals)
{
  // Declared here and lent to the provinces by address, hence the loop at the end that takes the
  // areas off again.
  COwnerArea home, away;
  CContinent europe("europe"), america("america");
  Own(1, "AAA");
  Own(2, "AAA");
  Own(3, "BBB");
  // Both capitals start in the home area. Province 2 is the one under test, and only its area,
  // continent and controller vary.
  Country("AAA").SetCapital(1);
  Country("BBB").SetCapital(3);
  Province(1).SetOwnerArea(&home);
  Province(3).SetOwnerArea(&home);
  CProvince& province = Province(2);
  province.SetBaseTax(CFixedPoint(6), false);
  struct SCase
  {
    char const* name;
    float overseas;  // the controller's bonus
    bool awayArea;   // outside the area of the owner's capital
    bool otherLand;  // off the continent of the controller's capital
    bool occupied;   // held by BBB
    // True only when both tests pass: the province is outside the area of the owner's capital and
    // off the continent of the controller's capital. Failing either one is enough to lose the
    // bonus.
    bool counted;    // the bonus joins the factor
  } const cases[] = {
      {"no bonus, overseas", 0.0f, true, true, true, true},
      {"bonus, overseas", 0.5f, true, true, true, true},
      {"a malus takes the factor below zero", -0.5f, true, true, true, true},
      {"bonus, in the home area", 0.5f, false, true, true, false},
      {"bonus, on the controller's continent", 0.5f, true, false, true, false},
      {"the owner's own bonus, overseas", 0.5f, true, true, false, true},
      {"the owner's own bonus, at home", 0.5f, false, false, false, false},
  };
  for (SCase const& test : cases)
  {
    SCOPED_TRACE(test.name);
    CCountry& controller = Country(test.occupied ? "BBB" : "AAA");
    province.SetController(controller.GetTag(), CQRVDate(), false);
    // The getter hands out a const reference. The cast lets the test write the country's sums
    // directly, without setting up rules that would produce them.
    CModifier& bonus = const_cast<CModifier&>(controller.GetGlobalModifier());
    // A small tax modifier keeps the factor above zero in the rows where the bonus is not counted,
    // so a bonus wrongly left out or added shows in the income.
    bonus.SetValue(MT_global_tax_modifier, CFixedPoint(0.1f));
    bonus.SetValue(MT_overseas_income, CFixedPoint(test.overseas));
    province.SetOwnerArea(test.awayArea ? &away : &home);
    province.SetContinent(test.otherLand ? &america : &europe);
    // Puts the capital of whichever country controls the province in Europe, so otherLand alone
    // decides whether the continents differ.
    Province(test.occupied ? 3 : 1).SetContinent(&europe);
    // The plain sum: the bonus joins the factor wherever the province is taxed overseas.
    CModifier const& local = province.GetModifier();
    CFixedPoint factor = local.GetValue(MT_local_tax_modifier) + CFixedPoint(0.1f);
    if (test.counted)
      factor += CFixedPoint(test.overseas);
    // With no local tax modifier, the malus row gives 0.1 - 0.5 = -0.4, which is raised to 0
    // before it multiplies the tax.
    factor = std::max(factor, CFixedPoint());
    CFixedPoint const plain =
        std::max((province.GetBaseTax() + local.GetValue(MT_tax_income)) * factor, CFixedPoint());
    EXPECT_EQ(province.GetCurrentTaxIncome(), plain);
    // The form that is told owner and controller must agree with the one that finds them itself.
    EXPECT_EQ(province.GetCurrentTaxIncome(&Country("AAA"), &controller), plain);
    // The rows reuse the same two countries, so the values written into their sums are taken out
    // again.
    bonus.SetValue(MT_global_tax_modifier, CFixedPoint());
    bonus.SetValue(MT_overseas_income, CFixedPoint());
  }
  for (int id = 1; id <= 3; ++id)
    Province(id).SetOwnerArea(nullptr);
}

TEST_F(ProvinceValuesTest, OccupationAndSiegeStopExportDutiesAndHarbourFees)
{
  Own(1, "AAA");
  Province(1).SetCitySize(CFixedPoint(5000), false, false);
  Province(1).SetController(Tag("BBB"), CQRVDate(), false);
  EXPECT_EQ(Province(1).GetExportDuties(), CFixedPoint(0));
  EXPECT_EQ(Province(1).GetHarborFees(), CFixedPoint(0));
  // Control goes back to the owner first, so that the siege is the only thing left to stop the
  // income.
  Province(1).SetController(Tag("AAA"), CQRVDate(), false);
  // A shared_ptr made from null with a deleter still has a control block, so a weak_ptr to it does
  // not expire while this one lives. The deleter does nothing, and no CCombat has to be built.
  std::shared_ptr<CCombat> const siege(static_cast<CCombat*>(nullptr), [](CCombat*) {});  // a combat alive while held
  Province(1).SetSiege(siege);
  EXPECT_EQ(Province(1).GetExportDuties(), CFixedPoint(0));
  Province(1).ResetSiege();
}

TEST_F(ProvinceValuesTest, OnlyTheFirstManufactoryInBuildingOrderEarns)
{
  CProvince& province = Province(1);
  province.SetTradeGoods(Goods("cloth"), false);
  EXPECT_EQ(province.GetManufactoryIncome(), CFixedPoint(0));
  province.AddBuilding(Building("weaver"), false);
  EXPECT_EQ(province.GetManufactoryIncome(), CFixedPoint(12));  // its bonus good
  // The order that counts is that of the building rules, where the mill stands before the weaver,
  // not the order of adding. The mill makes grain, so cloth earns it no bonus: 6 instead of 12,
  // and not 18 for both.
  province.AddBuilding(Building("mill"), false);
  EXPECT_EQ(province.GetManufactoryIncome(), CFixedPoint(6));  // the mill comes first
}

TEST_F(ProvinceValuesTest, GarrisonFractionOfAProvinceWithoutFort)
{
  Own(1, "AAA");
  Province(1).CalculateModifier();
  EXPECT_EQ(Province(1).GetFortLevel(), 0);
  // With no fort there is no garrison to wait for, so the fraction reads as full.
  EXPECT_EQ(Province(1).GetGarrisonFraction(), CFixedPoint(1));
  EXPECT_FALSE(Province(1).NeedWaitForGarrison(Tag("AAA")));
  Province(1).AddBuilding(Building("fort"), true);
  // The level comes from the rule text, fort_level = 2, and is read without another
  // CalculateModifier.
  EXPECT_EQ(Province(1).GetFortLevel(), 2);
}

TEST_F(ProvinceValuesTest, WinterHurtsOnlyTheOwnersEnemies)
{
  Own(1, "AAA");
  // AAA owns the province, BBB is its enemy and CCC stands outside the war, so the three tags
  // cover the three cases.
  DeclareWar("AAA", "BBB");
  Province(1).SetWinterLevel(1);
  // The winter level is set first, so that the recalculated sums include the winter.
  Province(1).CalculateModifier();
  // land_province 1 + mild_winter 100
  EXPECT_EQ(Province(1).GetAppliedAttrition(Tag("BBB")), CFixedPoint(101));
  EXPECT_EQ(Province(1).GetAppliedAttrition(Tag("AAA")), CFixedPoint(1));
  EXPECT_EQ(Province(1).GetAppliedAttrition(Tag("CCC")), CFixedPoint(1));
  // No `normal_winter` in the files: no current winter, no winter share.
  Province(1).SetWinterLevel(2);
  Province(1).CalculateModifier();
  EXPECT_EQ(Province(1).GetCurrentWinter(), nullptr);
  EXPECT_EQ(Province(1).GetAppliedAttrition(Tag("BBB")), CFixedPoint(1));
}

TEST_F(ProvinceValuesTest, SupplyLimitByRelationToTheProvince)
{
  Own(1, "AAA");
  Province(1).CalculateModifier();
  // The checks below are multiples of this base, so they hold whatever the static modifiers add to
  // the supply limit.
  CFixedPoint const base = CFixedPoint(1) + Province(1).GetModifier().GetValue(MT_supply_limit);
  // Alliances as each side's relation holds them.
  CAlliance alliance;
  // Only one side's relation holds the alliance at a time. That separates the two lookups, 4
  // through the asking country's own relation and 3 through the controller's. Each pointer is
  // reset before the alliance goes out of scope.
  Country("CCC").GetRelation(Tag("AAA"))->SetAlliance(&alliance);
  EXPECT_EQ(Province(1).GetSupplyLimit(Tag("AAA")), base * CFixedPoint(5));  // owner and controller
  EXPECT_EQ(Province(1).GetSupplyLimit(Tag("CCC")), base * CFixedPoint(4));  // allied with the controller
  Country("CCC").GetRelation(Tag("AAA"))->SetAlliance(nullptr);
  Country("AAA").GetRelation(Tag("CCC"))->SetAlliance(&alliance);
  EXPECT_EQ(Province(1).GetSupplyLimit(Tag("CCC")), base * CFixedPoint(3));  // the controller's ally
  Country("AAA").GetRelation(Tag("CCC"))->SetAlliance(nullptr);
  EXPECT_EQ(Province(1).GetSupplyLimit(Tag("BBB")), base);
  Province(1).SetController(Tag("BBB"), CQRVDate(), false);
  EXPECT_EQ(Province(1).GetSupplyLimit(Tag("BBB")), base * CFixedPoint(3));  // the controller alone
  std::shared_ptr<CCombat> const siege(static_cast<CCombat*>(nullptr), [](CCombat*) {});  // a combat alive while held
  Province(1).SetSiege(siege);
  // AAA still owns the province but no longer controls it. Under siege its multiple is 2, against
  // 5 when it held both.
  EXPECT_EQ(Province(1).GetSupplyLimit(Tag("AAA")), base * CFixedPoint(2));  // besieging its own
  Province(1).ResetSiege();
}

TEST_F(ProvinceValuesTest, WarValueIsHalvedOverseas)
{
  COwnerArea home, away;
  COwnerArea* homeArea = &home;
  COwnerArea* awayArea = &away;
  CContinent europe("europe"), america("america");
  Own(1, "AAA");
  Own(2, "AAA");
  Country("AAA").SetCapital(1);
  Province(1).SetOwnerArea(homeArea);
  Province(1).SetContinent(&europe);
  Province(2).SetCitySize(CFixedPoint(5000), false, false);
  Province(2).SetBaseTax(CFixedPoint(7.9f), false);
  Province(2).SetManpower(CFixedPoint(2.5f), false);
  Province(2).SetOwnerArea(homeArea);
  Province(2).SetContinent(&america);
  // Tax and manpower are cut to whole numbers one by one: 7.9 gives 7, 2.5 gives 2, and the city
  // adds 1, which makes 10. Adding first would give 11. The other continent alone does not halve
  // it, as the area is still that of the capital.
  EXPECT_EQ(Province(2).GetWarValue(), 7 + 2 + 1);
  Province(2).SetOwnerArea(awayArea);
  // Now the area differs as well, and 10 is halved to 5.
  EXPECT_EQ(Province(2).GetWarValue(), 5);
  EXPECT_EQ(Province(2).GetPeaceCost(Tag("BBB")), CFixedPoint(5));
  // A core of the country asking doubles its cost, from 5 to 10.
  Province(2).AddAsCore(Tag("BBB"), false);
  EXPECT_EQ(Province(2).GetPeaceCost(Tag("BBB")), CFixedPoint(10));
  Province(2).SetCitySize(CFixedPoint(500), false, false);
  EXPECT_EQ(Province(2).GetWarValue(), 1);  // a colony is worth 2, halved overseas
  EXPECT_EQ(Province(3).GetWarValue(), 1);  // no owner
  EXPECT_EQ(Province(2).GetOccupationValue(0), CFixedPoint(1));
  // Both areas are on this test's stack, so the provinces let go of them first.
  Province(1).SetOwnerArea(nullptr);
  Province(2).SetOwnerArea(nullptr);
}

TEST_F(ProvinceValuesTest, StrategicValueCountsForeignLandNeighbours)
{
  // 1 borders 2 and 3 on land and nothing else; 2 borders 1, 4 and the sea.
  Own(1, "AAA");
  Own(2, "BBB");
  // Province 3 goes to the same owner as 1, so of the two land neighbours only 2 counts.
  Own(3, "AAA");
  EXPECT_EQ(Province(1).GetStrategicValue(), 1 + 1);  // only 2 is foreign
  Country("AAA").SetCapital(1);
  // The capital lifts the first term from 1 to 6; the neighbour's share is unchanged.
  EXPECT_EQ(Province(1).GetStrategicValue(), 6 + 1);
  EXPECT_TRUE(Province(1).IsAdjacentToOwned(Tag("BBB")));
  EXPECT_FALSE(Province(1).IsAdjacentToOwned(Tag("CCC")));
  // A foreign neighbour alone does not make a front. It takes the war declared below.
  EXPECT_FALSE(Province(1).IsFrontProvince(false));
  DeclareWar("AAA", "BBB");
  EXPECT_TRUE(Province(1).IsFrontProvince(false));
  EXPECT_FALSE(Province(1).IsFrontProvince(true));  // nobody stands in 2
  EXPECT_TRUE(Province(1).HasAdjacentEnemy(Tag("AAA")));
}

TEST_F(ProvinceValuesTest, RevoltRiskIsRaisedToItsMinimum)
{
  Own(1, "AAA");
  Province(1).SetBaseRevoltRisk(CFixedPoint(2), false);
  Province(1).CalculateModifier();
  // The pure risk is the base before any minimum is applied.
  EXPECT_EQ(Province(1).GetPureRevoltRisk(), CFixedPoint(2));
  CStaticModifier floor;
  floor.SetValue(MT_minimum_revolt_risk, CFixedPoint(4));
  Province(1).AddTemporaryModifier(new CTimedModifier(&floor, CQRVDate(CString("1600.1.1"))));
  // The minimum replaces the lower risk and is not added to it: 2 with a minimum of 4 gives 4, not
  // 6.
  EXPECT_EQ(Province(1).GetRevoltRisk(), CFixedPoint(4));
  Province(1).Clear();  // before the floor goes
}
} // namespace
