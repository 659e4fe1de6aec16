/*
 * Reads trade goods tables, from text or from files, and checks the supply, demand and price
 * worked out from them. Buildings are loaded before goods in each test, because a good may use a
 * building's name as a key and its demand then follows how many of that building the world has.
 * Production is booked on the goods, an update turns it into supply, demand and price, and the
 * results are compared. Both databases are global instances, so they are dropped and built again
 * between reads.
 */
#include <gtest/gtest.h>

#include "game/rules/building.h"
#include "game/rules/tradegoods.h"
#include "tablefixture.h"

namespace
{
class TradeGoodsTest : public ::testing::Test
{
protected:
  void SetUp() override { CModifier::InitDefinitions(); }
  void TearDown() override
  {
    CTradeGoodsDataBase::UninitialiseInstance();
    CBuildingDataBase::UninitialiseInstance();
  }

  // Replaces both tables and returns the new goods database. Pointers to goods or buildings from
  // an earlier call must not be used afterwards, so callers with a loop look them up again. The
  // default mill and port give the goods two building keys to name.
  CTradeGoodsDataBase& Read(std::string const& goods, std::string const& buildings = "mill = { }\nport = { }\n")
  {
    CTextSource buildingSource(buildings);
    CBuildingDataBase::UninitialiseInstance();
    CBuildingDataBase::AccessInstance()->InitFromFile(buildingSource.Get());
    CTextSource source(goods);
    CTradeGoodsDataBase::UninitialiseInstance();
    CTradeGoodsDataBase::AccessInstance()->InitFromFile(source.Get());
    return *CTradeGoodsDataBase::AccessInstance();
  }

  // Being a member, the capture starts before SetUp and also holds the lines logged while the
  // buildings are read.
  CLogCapture m_Log;
};

// Inputs and expected values go through the same conversion from float, so both sides of a
// comparison are rounded alike.
CFixedPoint Fixed(float value)
{
  return CFixedPoint(value);
}
} // namespace

// Supply is a hundredth of the production, held between 0.01 and 1.75. With demand at 1 the price
// is the base price x (2 - supply): 175 produced gives 2 x (2 - 1.75) = 0.5, and so does 1000,
// because its supply of 10 is cut to 1.75.
TEST_F(TradeGoodsTest, SupplyIsClampedAboveThenBelow)
{
  struct Case
  {
    float produced;
    float supply;
    float price;  // base price 2, demand 1
  } const cases[] = {
      {0, 0.01f, 3.98f},      // nobody produces it: 2 x 1.99
      {0.5f, 0.01f, 3.98f},   // 0.005 is below the lower bound
      {100, 1, 2},
      {175, 1.75f, 0.5f},     // 2 x 0.25
      {1000, 1.75f, 0.5f},
  };
  // A minimum of 1 meets the default maximum of 1 and pins demand there, so the price moves with
  // supply alone.
  CTradeGoodsDataBase& db = Read("g = { base_price = 2 min_demand = 1 }\n");
  CTradeGoods* g = db.GetTradeGoods("g");
  for (Case const& c : cases)
  {
    // AddTotalProduced adds to what is already booked, so the total is cleared before each case.
    g->ClearTotalProduced();
    g->AddTotalProduced(Fixed(c.produced));
    g->CalculateSupplyAndDemand(0);
    EXPECT_EQ(g->GetSupply(), Fixed(c.supply)) << c.produced;
    EXPECT_EQ(g->GetCurrentPrice(), Fixed(c.price)) << c.produced;
  }
}

TEST_F(TradeGoodsTest, DemandBoundsWithTheMinimumLast)
{
  struct Case
  {
    char const* block;
    int wars;
    int mills;  // provinces of the world with the mill
    float demand;
  } const cases[] = {
      {"min_demand = 0.5 max_demand = 0.3", 0, 0, 0.5f},  // the lower bound wins when they cross
      {"war = 0.1 min_demand = 0.2", 3, 0, 0.5f},          // three wars add 0.3 before the bounds
      {"war = 0.1 min_demand = 0.2 max_demand = 0.4", 3, 0, 0.4f},
      {"mill = 0.05", 0, 4, 0.21f},                        // 0.01 + 4 x 0.05
      {"mill = 0.05 mill = 0.05", 0, 4, 0.41f},            // a building named twice counts twice
      {"mill = 0.5", 0, 4, 1},                             // the maximum demand defaults to 1
      {"", 0, 0, 0.01f},                                   // the minimum demand defaults to 0.01
  };
  for (Case const& c : cases)
  {
    CTradeGoodsDataBase& db = Read(std::string("g = { ") + c.block + " }\n");
    // Read has just rebuilt the building table, so the mill is fetched anew for each case.
    CBuilding* mill = CBuildingDataBase::AccessInstance()->GetBuilding("mill");
    mill->ClearTotalCountInWorld();
    // Each call counts one more mill. Four of them at 0.5 would bring demand to 2.01, which the
    // default maximum holds at 1.
    for (int i = 0; i < c.mills; ++i)
      mill->IncreaseTotalCountInWorld();
    CTradeGoods* g = db.GetTradeGoods("g");
    // Until the first monthly update demand and supply are 1: the price is the base price.
    EXPECT_EQ(g->GetCurrentPrice(), CFixedPoint(1)) << c.block;
    g->CalculateSupplyAndDemand(c.wars);
    EXPECT_EQ(g->GetDemand(), Fixed(c.demand)) << c.block;
  }
}

// One total over all plantation goods, 20 + 30 = 50, serves each good that asks for plantation
// demand. The maximum of 5 on spice leaves room to notice a wrong total: if its own 500 were
// counted, its demand would be 5 and not 0.5.
TEST_F(TradeGoodsTest, PlantationDemandCountsEveryPlantationGoodItselfIncluded)
{
  CTradeGoodsDataBase& db = Read("cane = { plantation = yes plantation_demand = yes min_demand = 0 }\n"
                                 "dye = { plantation = yes }\n"
                                 "spice = { plantation_demand = yes min_demand = 0 max_demand = 5 }\n"
                                 "salt = { min_demand = 0 }\n");
  struct Production
  {
    char const* name;
    float amount;
  } const production[] = {{"cane", 20}, {"dye", 30}, {"spice", 500}, {"salt", 50}};
  for (Production const& p : production)
    db.GetTradeGoods(p.name)->AddTotalProduced(Fixed(p.amount));
  // The null good is skipped even when something was booked on it.
  CNullTradeGoods::GetNullTradeGoods()->ClearTotalProduced();
  // Counting these 1000 as plantation production would add 10 to the demand, which would lift cane
  // to its maximum of 1 and spice to 5.
  CNullTradeGoods::GetNullTradeGoods()->AddTotalProduced(Fixed(1000));
  db.MonthlyUpdate(0);
  EXPECT_EQ(db.GetTradeGoods("cane")->GetDemand(), Fixed(0.5f));   // 0.01 x (20 + 30)
  EXPECT_EQ(db.GetTradeGoods("spice")->GetDemand(), Fixed(0.5f));  // its own production is no plantation
  EXPECT_EQ(db.GetTradeGoods("salt")->GetDemand(), CFixedPoint());
  EXPECT_EQ(db.GetTradeGoods("dye")->GetDemand(), Fixed(0.01f));   // no plantation demand of its own
  // The null good takes part in the update like any good.
  EXPECT_EQ(CNullTradeGoods::GetNullTradeGoods()->GetSupply(), Fixed(1.75f));
  // The null good is reached through its own static accessor and not through db, so its total is
  // set back by hand and cannot carry over into another test.
  CNullTradeGoods::GetNullTradeGoods()->ClearTotalProduced();
}

// A repeated flag takes its last value: gold ends on yes and lead on no. A flag that stayed set
// after the first yes would fail on lead.
TEST_F(TradeGoodsTest, KeysFlagsAndReport)
{
  CTradeGoodsDataBase& db = Read("gold = { goldtype = yes goldtype = no goldtype = yes base_price = 8 }\n"
                                 "lead = { goldtype = yes goldtype = no color = { 255 0 0 } port = 0.5 }\n"
                                 "odd = { weight = 3 mystery = { a = 1 } base_price = 1.5 }\n");
  EXPECT_TRUE(db.GetTradeGoods("gold")->IsGoldType());
  EXPECT_FALSE(db.GetTradeGoods("lead")->IsGoldType());
  EXPECT_FLOAT_EQ(db.GetTradeGoods("lead")->GetColor().GetRed(), 1.0f);
  EXPECT_FLOAT_EQ(db.GetTradeGoods("lead")->GetColor().GetGreen(), 0.0f);
  // A good without a color key is white.
  EXPECT_TRUE(db.GetTradeGoods("gold")->GetColor().IsWhite());
  ASSERT_EQ(db.GetTradeGoods("lead")->GetWeightedBuildings().size(), 1u);
  // port is a key because the building table has a building of that name. Its number becomes the
  // building's weight for this good.
  EXPECT_EQ(db.GetTradeGoods("lead")->GetWeightedBuildings()[0].GetValue(), Fixed(0.5f));
  // The key after an unknown block is still read.
  EXPECT_EQ(db.GetTradeGoods("odd")->GetBasePrice(), Fixed(1.5f));
  // A lookup by an unknown name gives the null good, while the checked lookup by index gives a
  // null pointer past the end. The null good holds index 0, so three goods make 3 the last valid
  // index.
  EXPECT_EQ(db.GetTradeGoods("nogoods"), CNullTradeGoods::GetNullTradeGoods());
  EXPECT_EQ(db.GetTradeGoodsChecked(4), nullptr);
  EXPECT_EQ(db.GetTradeGoodsChecked(3), db.GetTradeGoods("odd"));

  // The whole list is compared, so the key inside the mystery block must not add a line of its
  // own. Memfile is the name a reader over text reports.
  EXPECT_EQ(m_Log.Lines(ERROR_LINES), (std::vector<std::string>{
                                          "unknown trade-goods command 'weight' in file Memfile",
                                          "unknown trade-goods command 'mystery' in file Memfile",
                                      }));
  std::vector<std::string> setup = m_Log.Lines(SETUP_LINES);
  ASSERT_GE(setup.size(), 4u);
  // Counted from the end, since other setup lines may come before those of the goods.
  EXPECT_EQ(setup[setup.size() - 4], "TradeGoods #0 tag = nogoods name = nogoods base_price = 1");
  EXPECT_EQ(setup[setup.size() - 3], "TradeGoods #1 tag = gold name = gold base_price = 8");
  EXPECT_EQ(setup[setup.size() - 1], "TradeGoods #3 tag = odd name = odd base_price = 1.5");
}

TEST_F(TradeGoodsTest, DamagedFileNamesItselfAndKeepsTheRest)
{
  CBuildingDataBase::UninitialiseInstance();
  // The sample buildings are used here with a goods file made for the test. A new bonus good in
  // buildings.txt that the fixture lacks adds an error line and changes the count below.
  CBuildingDataBase::AccessInstance()->InitFromFile(FileReader("data/common/buildings.txt").get());
  CTradeGoodsDataBase::UninitialiseInstance();
  CTradeGoodsDataBase& db = *CTradeGoodsDataBase::AccessInstance();
  db.InitFromFile(FileReader("tests/game/rules/fixtures/tradegoods_broken.txt").get());
  ASSERT_EQ(db.GetSize(), 3);
  EXPECT_EQ(db.GetTradeGoods("grain")->GetBasePrice(), CFixedPoint(2));
  EXPECT_EQ(db.GetTradeGoods("cloth")->GetWeightedBuildings().size(), 1u);
  std::vector<std::string> errors = m_Log.Lines(ERROR_LINES);
  // The lines of the goods file; the buildings' bonus goods this file lacks follow them.
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_NE(errors[0].find("expected a block after 'loose'"), std::string::npos);
  EXPECT_NE(errors[1].find("unknown trade-goods command 'prise' in file "), std::string::npos);
  EXPECT_NE(errors[1].find("tradegoods_broken.txt"), std::string::npos);
  // A building that is not in the building table reads as an unknown key.
  EXPECT_NE(errors[2].find("unknown trade-goods command 'loom'"), std::string::npos);
  EXPECT_EQ(errors[3], "Unknown tradegoods for buildingdatabase wool");
  EXPECT_EQ(errors[4], "Unknown tradegoods for buildingdatabase gold");
}

TEST_F(TradeGoodsTest, SampleDataReachesEveryFlag)
{
  CBuildingDataBase::UninitialiseInstance();
  CBuildingDataBase::AccessInstance()->InitFromFile(FileReader("data/common/buildings.txt").get());
  CTradeGoodsDataBase::UninitialiseInstance();
  CTradeGoodsDataBase& db = *CTradeGoodsDataBase::AccessInstance();
  db.InitFromFile(FileReader("data/common/tradegoods.txt").get());
  // Each flag needs just one good in the sample file that sets it, so removing the last such good
  // from the data fails the test.
  bool gold = false, plantation = false, plantationDemand = false;
  for (CTradeGoods const* goods : db.GetTradeGoodsArray())
  {
    gold |= goods->IsGoldType();
    plantation |= goods->IsPlantation();
    plantationDemand |= goods->IsPlantationDemand();
  }
  EXPECT_TRUE(gold && plantation && plantationDemand);
  EXPECT_TRUE(m_Log.Lines(ERROR_LINES).empty());
  // The manufactories' bonus goods resolved against the goods just read.
  EXPECT_TRUE(CBuildingDataBase::AccessInstance()->GetBuilding("weavery")->IsBonus(db.GetTradeGoods("wool")));
}
