// The game state's own steps of the monthly and yearly passes: the world's production and
// building counts and the goods' prices, the yearly statistics, and the revolution target.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/rules/building.h"
#include "game/state/gamestate.h"
#include "tests/game/map/provinceworld.h"
#include "tests/game/state/stateworld.h"

namespace
{
class StatePasses : public ProvinceWorld
{
};

TEST_F(StatePasses, MonthlyCountsSumEveryProvinceAndMoveThePrices)
{
  // Province 0 counts like any other.
  for (int id : {0, 1, 2})
    Province(id).SetTradeGoods(Goods("grain"), false);
  Province(3).SetTradeGoods(Goods("cloth"), false);
  Province(0).AddBuilding(Building("mill"), false);
  Province(2).AddBuilding(Building("mill"), false);
  Province(2).AddBuilding(Building("fort"), false);
  // Last month's counts must not add up.
  Goods("grain")->AddTotalProduced(CFixedPoint(50));
  Building("fort")->IncreaseTotalCountInWorld();
  CFixedPoint const grainBefore = Goods("grain")->GetCurrentPrice();

  State().MonthlyUpdate();
  CFixedPoint grain;
  for (int id : {0, 1, 2})
    grain += Province(id).GetProductionSize();
  EXPECT_EQ(Goods("grain")->GetTotalProduced(), grain);
  EXPECT_EQ(Goods("cloth")->GetTotalProduced(), Province(3).GetProductionSize());
  EXPECT_EQ(Goods("gold")->GetTotalProduced(), CFixedPoint());
  EXPECT_EQ(Building("mill")->GetTotalCountInWorld(), 2);
  EXPECT_EQ(Building("fort")->GetTotalCountInWorld(), 1);
  EXPECT_EQ(Building("palace")->GetTotalCountInWorld(), 0);
  // The price follows this month's supply: grain is scarce, so it rises above its start.
  EXPECT_EQ(Goods("grain")->GetSupply(), std::max(grain * CFixedPoint(0.01f), CFixedPoint(0.01f)));
  EXPECT_NE(Goods("grain")->GetCurrentPrice(), grainBefore);
}

// The counts are taken by the buildings' indices: after each change, each building's count is
// what asking every province HasBuilding gave as the month began, buildings added and pulled
// down meanwhile (a palace outside the capital is pulled down by the month itself).
TEST_F(StatePasses, TheBuildingCountsFollowEveryProvinceAsHasBuildingAnswers)
{
  struct SChange
  {
    int province;
    char const* building;
    bool add;
  };
  SChange const changes[] = {
      {0, "mill", true},    {1, "mill", true},    {1, "fort", true},   {3, "weaver", true},
      {0, "mill", false},   {2, "palace", true},  {3, "mill", true},   {1, "fort", false},
      {3, "weaver", false}, {2, "palace", false}, {1, "mill", false},  {3, "mill", false},
  };
  CArray<CBuilding*> const& buildings = CBuildingDataBase::AccessInstance()->GetBuildings();
  for (SChange const& change : changes)
  {
    SCOPED_TRACE(std::string(change.add ? "built " : "pulled down ") + change.building + " in " +
                 std::to_string(change.province));
    if (change.add)
      Province(change.province).AddBuilding(Building(change.building), false);
    else
      Province(change.province).RemoveBuilding(Building(change.building), false);
    // Asked before the month: the count comes first, and the month may pull a building down.
    std::vector<int> asked;
    for (CBuilding const* building : buildings)
    {
      asked.push_back(0);
      for (int id = 0; id < State().GetMaxNumberOfProvinces(); ++id)
        if (CProvince const* province = State().GetProvince(id); province != nullptr && province->HasBuilding(building))
          ++asked.back();
    }
    State().MonthlyUpdate();
    for (int i = 0; i < buildings.GetSize(); ++i)
      EXPECT_EQ(buildings[i]->GetTotalCountInWorld(), asked[static_cast<size_t>(i)]) << buildings[i]->GetKey().GetStdString();
  }
}

TEST_F(StatePasses, EveryWarGoingOnAddsTheGoodsWarDemand)
{
  std::vector<CFixedPoint> demand, grain;
  for (int wars = 0; wars < 3; ++wars)
  {
    if (wars > 0)
      State().GetCurrentWars().Append(new CWar());
    State().MonthlyUpdate();
    demand.push_back(Goods("cloth")->GetDemand());
    grain.push_back(Goods("grain")->GetDemand());
  }
  // Cloth wants 0.1 a war; grain wants nothing of wars.
  EXPECT_GT(demand[1], demand[0]);
  EXPECT_EQ(demand[2] - demand[1], demand[1] - demand[0]);
  EXPECT_EQ(grain[2], grain[0]);
}

TEST_F(StatePasses, TheRevolutionTargetCannotDefendItsFaith)
{
  SetCountry("AAA", "swedish", "catholic");
  SetCountry("BBB", "french", "protestant");
  Religion("catholic")->SetDefender(Tag("AAA"));
  Religion("protestant")->SetDefender(Tag("CCC"));
  State().SetRevolutionTarget(Tag("BBB"), false);  // defends nothing
  EXPECT_EQ(Religion("protestant")->GetDefender(), Tag("CCC"));
  State().SetRevolutionTarget(Tag("AAA"), false);
  EXPECT_EQ(State().GetRevolutionTarget(), Tag("AAA"));
  EXPECT_FALSE(Religion("catholic")->HasDefender());
  EXPECT_EQ(Religion("protestant")->GetDefender(), Tag("CCC"));
}

TEST(DailyPass, EveryOccupiedProvinceIsHandedBackWhereverItStandsInTheTable)
{
  // The pass fetches up to eight ids ahead: tables shorter and longer than that.
  for (int provinces : {6, 9, 21})
  {
    CStateWorld world("AAA = { }\nBBB = { }\nCCC = { }\nREB = { }\n", provinces);
    CCurrentGameState& state = world.State();
    for (int id = 0; id < provinces; ++id)
    {
      state.GetProvince(id)->SetOwner(world.Tag("AAA"), state.GetDate(), false);
      state.GetProvince(id)->SetController(world.Tag("BBB"), state.GetDate(), false);
    }
    state.DailyUpdate();
    for (int id = 0; id < provinces; ++id)
      EXPECT_EQ(state.GetProvince(id)->GetController(), world.Tag("AAA")) << "province " << id << " of " << provinces;
  }
}

TEST(YearlyStatistics, TheTurnOfTheYearGivesEveryCountryOnePointInEachSeries)
{
  CStateWorld world;
  CCurrentGameState& state = world.State();
  world.Country("AAA")->AddOwnedProvince(1);
  world.Country("AAA")->AddOwnedProvince(2);
  state.SetDate(CQRVDate(CString("1453.12.31")));
  state.HandleDailyTick(state.GetStoredSeed(), state.GetStoredRandomCount());
  ASSERT_EQ(state.GetDate().GetQrvString(), CString("1454.1.1"));

  std::vector<std::string> const keys = {"---", "AAA", "BBB", "CCC", "REB"};
  for (CGraphStatistics* series :
       {&state.GetIncomeStatistics(), &state.GetNationSizeStatistics(), &state.GetInflationStatistics()})
  {
    ASSERT_EQ(series->GetNumberOfItems(), static_cast<int>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i)
    {
      SGraphStatisticsItem const& item = series->GetItem(static_cast<int>(i));
      EXPECT_EQ(item.m_Name.GetStdString(), keys[i]);
      ASSERT_EQ(item.m_Dates.GetSize(), 1);
      EXPECT_EQ(item.m_Dates[0], 1454);
    }
  }
  EXPECT_EQ(state.GetNationSizeStatistics().GetValueByKey("AAA")[0], 2);
  EXPECT_EQ(state.GetNationSizeStatistics().GetValueByKey("BBB")[0], 0);

  // A day that turns no year adds nothing; Clear empties the series and keeps the date.
  state.HandleDailyTick(state.GetStoredSeed(), state.GetStoredRandomCount());
  EXPECT_EQ(state.GetNationSizeStatistics().GetItem(1).m_Values.GetSize(), 1);
  state.Clear();
  EXPECT_FALSE(state.GetIncomeStatistics().HasData());
  EXPECT_FALSE(state.GetNationSizeStatistics().HasData());
  EXPECT_FALSE(state.GetInflationStatistics().HasData());
  EXPECT_EQ(state.GetDate().GetQrvString(), CString("1454.1.2"));
}

TEST(YearlyStatistics, IncomeIsTheTruncatedMonthlyIncomeTimesTwelve)
{
  struct
  {
    int32_t raw;
    int yearly;
  } const cases[] = {
      {1999, 12}, {-1999, -12}, {999, 0}, {0, 0}, {0x7FFFFFFF, 2147483 * 12}, {-0x7FFFFFFF - 1, -2147483 * 12},
  };
  for (auto const& c : cases)
    EXPECT_EQ(CGameState::YearlyIncome(CFixedPoint::FromRaw(c.raw)), c.yearly) << c.raw;
}
} // namespace
