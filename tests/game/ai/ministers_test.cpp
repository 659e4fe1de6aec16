// The builder, religion, expansion and financial ministers on the sample world (five
// one-province countries, province 6 empty beside 1 and 5, centres of trade in 2 and 5): their
// weighted draws from the opponent's own generator, what they pay and post, and when they wait
// or give up. Orders are counted by holding them, as the game state does for a split day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/foundation/array.h"
#include "engine/session/session.h"
#include "game/ai/aibuilder.h"
#include "game/ai/aiexpansion.h"
#include "game/ai/aiinboundneighbours.h"
#include "game/ai/aifinancial.h"
#include "game/ai/aiking.h"
#include "game/ai/ailandowners.h"
#include "game/ai/aireligion.h"
#include "game/ai/aiweighteddraw.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/country/trademanagement.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/map/provincemodifier.h"
#include "game/map/provincetemplate.h"
#include "game/rules/building.h"
#include "game/rules/continent.h"
#include "game/rules/defines.h"
#include "game/rules/modifiertypes.h"
#include "game/rules/papacy.h"
#include "game/rules/religion.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/rules/tradegoods.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"
#include "game/country/controlledsum.h"
#include "tools/headless/headlessgame.h"

namespace
{
// Every test runs against a freshly started headless game that is reached through process-wide
// singletons, so the lookups are static and take a tag or an id. A test writes the situation it
// needs straight into provinces and countries, finds one minister below the king and calls a
// single step of it. OrdersOf tells what that step posted, and can also let the session execute
// it. Pointers into the state belong to the game they were taken from and have to be fetched again
// after StartNewGame.
class Ministers : public ::testing::Test
{
protected:
  void SetUp() override
  {
    StartNewGame();
    // Checked here because King, Opponent and MinisterOf dereference the country and its opponent
    // without looking.
    ASSERT_NE(Country("VAR"), nullptr);
    ASSERT_NE(Country("VAR")->GetAI(), nullptr);
  }
  void TearDown() override
  {
    // Holding is switched by static calls and not through the game object, so it is turned off and
    // emptied here, before the session goes; otherwise the next test could start with orders held.
    CQRVAI::HoldOrders(false);
    CQRVAI::DiscardHeldOrders();
    m_pGame.reset();
  }

  // A fresh game of the sample in place of the one running.
  void StartNewGame()
  {
    // The old game has to be gone before the next one is built: assigning make_unique alone would
    // construct the second while the first is still alive, and both work on the same singletons.
    m_pGame.reset();
    SHeadlessOptions options;
    options.dataFolder = PROJECT_SOURCE_DIR "/data";
    m_pGame = std::make_unique<CHeadlessGame>(options);
    ASSERT_TRUE(m_pGame->Start()) << m_pGame->Error();
  }

  static CCurrentGameState& State() { return CCurrentGameState::AccessInstance(); }
  static CCountryTag Tag(char const* letters) { return CCountryDataBase::AccessInstance()->GetTag(letters); }
  static CCountry* Country(char const* letters) { return Tag(letters).GetCountry(); }
  static CQRVAI& Opponent(char const* letters) { return *Country(letters)->GetAI(); }
  static CAIKing& King(char const* letters) { return *Opponent(letters).GetKing(); }
  static CProvince* Province(int id) { return State().GetProvince(id); }
  template <class Minister>
  static Minister* MinisterOf(char const* letters)
  {
    // Looks at the king's direct children only and returns the first whose dynamic type fits, or
    // null; callers assert the result before using it.
    CAIKing& king = King(letters);
    for (int i = 0; i < king.GetNumberOfChildren(); ++i)
      if (auto* minister = dynamic_cast<Minister*>(king.GetChild(i)))
        return minister;
    return nullptr;
  }
  // The orders a step posts, counted and dropped (or kept for the session when `run`).
  template <class Step>
  int OrdersOf(Step step, bool run = false)
  {
    // The step runs entirely under the hold, so nothing it posts takes effect while it is still
    // running. The count is read before the held orders are released or dropped.
    CQRVAI::HoldOrders(true);
    step();
    CQRVAI::HoldOrders(false);
    int const posted = CQRVAI::GetHeldOrders();
    if (run)
    {
      // One session update follows the release, so a caller can check the effect on the world
      // straight after OrdersOf returns.
      CQRVAI::ReleaseHeldOrders();
      m_pGame->GetSession()->Update();
    }
    else
      CQRVAI::DiscardHeldOrders();
    return posted;
  }
  // Direct taxes far above every minister's threshold: the province keeps nearly all its tax.
  static void GiveDirectTaxes(int province)
  {
    // The getter only gives read access, so the value is written past it. Nothing else learns of
    // such a write, which is why the kept sum is told by hand below.
    auto& modifier = const_cast<CProvinceModifier&>(Province(province)->GetModifier());
    modifier.SetValue(MT_direct_tax_percentage, CFixedPoint(100000));
    // The owner's kept sum of its provinces hears of it, as of any rebuilt modifier (orders the
    // start's first month posted recompute the country's modifier).
    ControlledSum::ProvinceChanged(*Province(province));
  }
  // The province goes back to nobody (Eastmarch is Vardemark's in the sample's history).
  static void LeaveEmpty(int id)
  {
    Province(id)->SetOwner(CCountryTag(), State().GetDate(), false);
    Province(id)->SetController(CCountryTag(), State().GetDate(), false);
  }
  // A land province that names the province among its neighbours from now on, one way only
  // (neither named the other before); null where the map has none.
  static CProvince* NameOneWay(int id)
  {
    CProvinceTemplate const* named = Province(id)->GetTemplate();
    for (int from = 1; from < State().GetMaxNumberOfProvinces(); ++from)
    {
      CProvince* province = Province(from);
      CProvinceTemplate* shape = province != nullptr ? province->GetTemplate() : nullptr;
      // Skips the province itself, gaps in the map, sea, and any pair that is already adjacent in
      // either direction; without the last two tests the new adjacency would not be one-way.
      if (from == id || shape == nullptr || !province->IsLand() || shape->IsAdjacent(id) ||
          named->IsAdjacent(from))
        continue;
      // Only the finder's template gets the entry. Afterwards shape->IsAdjacent(id) holds while
      // named->IsAdjacent(from) still does not.
      shape->AddAdjacency({ADJACENCY_PLAIN, id, 0});
      return province;
    }
    return nullptr;
  }
  static void SetYearly(CCountry& country, ModifierType type, int value)
  {
    // Overwrites one entry of the country's global modifier in place, for any modifier type and
    // not just yearly gains: the bribe price test sets the missionary cost with it.
    const_cast<CModifier&>(country.GetGlobalModifier()).SetValue(type, CFixedPoint(value));
  }
  static void SetEnvoys(CCountry& country, EnvoyType type, CFixedPoint amount)
  {
    // AddEnvoy takes a change and not a level, so the difference is passed: with 2 in stock and
    // 0.9 wanted it adds -1.1.
    country.AddEnvoy(type, amount - country.GetAmountOfEnvoys(type));
  }
  static CWar* StartWar(CCountry& a, CCountry& b)
  {
    // The war joins the state's list, then gets one country on each side, and only then do both
    // countries refresh their war status, so the refresh sees the finished war.
    CWar* war = new CWar();
    war->SetName("War");
    State().GetCurrentWars().Append(war);
    war->AddAttacker(a.GetTag(), false, false);
    war->AddDefender(b.GetTag(), false, false);
    a.UpdateWarStatus();
    b.UpdateWarStatus();
    return war;
  }

  // Owned by the fixture alone. OrdersOf needs it alive, since released orders are executed by its
  // session.
  std::unique_ptr<CHeadlessGame> m_pGame;
};

// --- weighted draws

TEST_F(Ministers, EachRollPicksTheRecordThatMakesTheRemainderNegative)
{
  CAIWeightedDraw draw;
  draw.Add(Province(1), 1);
  draw.Add(Province(2), 2);
  draw.Add(Province(3), 0);  // not listed
  draw.Add(Province(4), 7);
  EXPECT_EQ(draw.GetSize(), 3);
  EXPECT_EQ(draw.GetTotal(), 10);
  // The listed weights are 1, 2 and 7. Roll 2 goes 2-1=1, 1-2=-1 and stops at province 2; roll 3
  // goes 2, 0, -7 and stops at province 4, as zero is not yet negative. Roll 10 ends at 0 after
  // the last record, so nothing is picked, and a roll below zero picks nothing either.
  struct Case
  {
    int64_t roll;
    int province;  // 0: none
  } const cases[] = {{-1, 0}, {0, 1}, {1, 2}, {2, 2}, {3, 4}, {9, 4}, {10, 0}};
  for (Case const& c : cases)
    EXPECT_EQ(draw.Pick(c.roll), c.province > 0 ? Province(c.province) : nullptr) << "roll " << c.roll;
}

TEST_F(Ministers, TenThousandDrawsOfTheOpponentsGeneratorLandInProportion)
{
  CAIWeightedDraw draw;
  draw.Add(Province(1), 1);
  draw.Add(Province(2), 2);
  draw.Add(Province(3), 7);
  CQRVAI& opponent = Opponent("VAR");
  // A fixed seed makes the counts repeatable, so the tolerances below cannot fail now and then by
  // chance.
  opponent.AccessRandom().Seed(1234);
  // Indexed by province id, so slot 0 stays unused for provinces 1 to 3.
  int counts[4] = {};
  {
    // Draw takes no generator as an argument; the scope is what ties it to this opponent's. It is
    // closed again before the generator is reseeded for the second run.
    CAIRandomScope const scope(opponent);
    for (int i = 0; i < 10000; ++i)
      ++counts[draw.Draw()->GetID()];
  }
  // A tolerance of 0.02 is 200 draws out of 10000. The widest spread is that of the 0.7 record,
  // with a standard deviation of about 0.0046, so the margin is more than four deviations.
  EXPECT_NEAR(counts[1] / 10000.0, 0.1, 0.02);
  EXPECT_NEAR(counts[2] / 10000.0, 0.2, 0.02);
  EXPECT_NEAR(counts[3] / 10000.0, 0.7, 0.02);
  // The same seed, the same draws.
  opponent.AccessRandom().Seed(1234);
  int again[4] = {};
  {
    CAIRandomScope const scope(opponent);
    for (int i = 0; i < 10000; ++i)
      ++again[draw.Draw()->GetID()];
  }
  // Arrays do not compare by content, hence the vectors; all four slots must match, not just the
  // proportions.
  EXPECT_EQ(std::vector<int>(counts, counts + 4), std::vector<int>(again, again + 4));
}

TEST_F(Ministers, HugeWeightsAreHeldAndTotalsPastOneDrawStillLandInTheList)
{
  // Conversion cuts off the fraction (3.9 gives 3), caps at 10000000 and turns negative values and
  // NaN into 0. The odd inputs have to be caught before the cast, since converting a float that
  // does not fit into an int is undefined.
  struct Case
  {
    float value;
    int weight;
  } const cases[] = {{std::numeric_limits<float>::infinity(), 10000000},
                     {3.0e9f, 10000000},
                     {std::numeric_limits<float>::quiet_NaN(), 0},
                     {-5.0f, 0},
                     {3.9f, 3}};
  for (Case const& c : cases)
    EXPECT_EQ(CAIWeightedDraw::ToWeight(c.value), c.weight) << c.value;

  // 300 records of the cap: 3e9 in all, past a 31-bit draw; records past 2^31 are reached too.
  CAIWeightedDraw draw;
  // Ids run through 1 to 6, so each province is added 50 times. 300 times 10000000 is 3000000000,
  // while 2^31 is 2147483648, so the total needs 64 bits.
  for (int i = 0; i < 300; ++i)
    draw.Add(Province(1 + i % 6), CAIWeightedDraw::ToWeight(1.0e12f));
  EXPECT_EQ(draw.GetTotal(), int64_t(3000000000));
  CAIRandomScope const scope(Opponent("VAR"));
  int beyond = 0;
  // About 28 percent of the range lies at or above 2^31, so some 570 of the 2000 rolls should land
  // there; a generator used for only 31 bits would give none.
  for (int i = 0; i < 2000; ++i)
  {
    int64_t const roll = CAIWeightedDraw::Roll(draw.GetTotal());
    ASSERT_GE(roll, 0);
    ASSERT_LT(roll, draw.GetTotal());
    // Each roll from 0 up to but not including the total must find a record, which is what allows
    // Draw's result to be used without a null check when the list is not empty.
    ASSERT_NE(draw.Pick(roll), nullptr);
    if (roll >= (int64_t(1) << 31))
      ++beyond;
  }
  EXPECT_GT(beyond, 0);
}

// --- the builder

TEST_F(Ministers, ABuildingIsPaidOnlyWhenTheMoneyExceedsItsCostLongTermMoneyFirst)
{
  CCountry& country = *Country("VAR");
  CAIBuilder* builder = MinisterOf<CAIBuilder>("VAR");
  ASSERT_NE(builder, nullptr);
  CProvince* province = nullptr;
  CBuilding* building = nullptr;
  float value = 0.0f;
  // The choice comes back through the three reference arguments, and the result tells whether
  // there was one. Province and building are then used for each hand-made plan below.
  ASSERT_TRUE(builder->ChooseBuilding(province, building, value));
  float const cost = country.GetBuildCost(building).Get();
  CAIKing& king = King("VAR");
  // In the second case the two purses hold cost + 1: the 40 of long-term money goes first, the
  // remaining cost - 40 comes from spendable money, and 1 is left. In the third, long-term money
  // covers the whole price and keeps 10, so spendable money is not touched.
  struct Case
  {
    float spendable;
    float longterm;
    int orders;
    float spendableAfter;
    float longtermAfter;
  } const cases[] = {
      {cost - 40.0f, 40.0f, 0, cost - 40.0f, 40.0f},  // the sum only equals the cost: waits
      {cost - 39.0f, 40.0f, 1, 1.0f, 0.0f},           // built: long-term first, the rest spendable
      {cost + 5.0f, cost + 10.0f, 1, cost + 5.0f, 10.0f},
  };
  for (Case const& c : cases)
  {
    // Cancelling a plan takes it out of its minister's children, so the next one moves to index 0
    // and the loop ends. It also removes the plan that the start itself opened.
    while (builder->GetNumberOfChildren() > 0)
      builder->GetChild(0)->Cancel();
    // The steps each hand-made plan goes through: constructed for the king, bound to its minister
    // and target by Create, handed to the minister as a child, then started. After AddAgent the
    // test no longer frees it.
    auto* plan = new CAIBuildBuildingPlan(king);
    plan->Create(*builder, province, building);
    builder->AddAgent(*plan);
    plan->Start();
    // Both purses are set anew for each case, because a built case has spent from them.
    king.SetSpendableMoney(c.spendable);
    king.SetLongtermMoney(c.longterm);
    bool built = false;
    // The order is dropped and not executed, so the province stays free and the next case can ask
    // for the same building there again.
    EXPECT_EQ(OrdersOf([&] { built = plan->CheckForExecute(); }), c.orders) << c.spendable;
    EXPECT_EQ(built, c.orders == 1);
    EXPECT_FLOAT_EQ(king.GetSpendableMoney(), c.spendableAfter) << c.spendable;
    EXPECT_FLOAT_EQ(king.GetLongtermMoney(), c.longtermAfter) << c.spendable;
    EXPECT_EQ(builder->GetNumberOfChildren(), built ? 0 : 1);
  }
}

// The builder's day asks every open plan, one alone or several: each paid plan posts its
// order and leaves; with none left a new one is chosen.
TEST_F(Ministers, TheBuildersDayAsksEachOfItsPlansOneOrSeveral)
{
  CAIBuilder* builder = MinisterOf<CAIBuilder>("VAR");
  ASSERT_NE(builder, nullptr);
  CAIKing& king = King("VAR");
  CProvince* province = nullptr;
  CBuilding* building = nullptr;
  float value = 0.0f;
  ASSERT_TRUE(builder->ChooseBuilding(province, building, value));
  float const cost = Country("VAR")->GetBuildCost(building).Get();
  // With three plans and 2.5 times the cost, the first leaves 1.5, the second 0.5 and the third
  // waits, so the child left over is an old plan and no new one is opened. With two plans and 3
  // times the cost both leave, and the one child counted is the newly chosen plan.
  struct Case
  {
    int plans;
    float money;
    int orders;
    int childrenAfter;
  } const cases[] = {
      {1, cost - 1.0f, 0, 1},   // one plan short of money: it waits
      {1, cost + 1.0f, 1, 1},   // paid, and a new plan is opened in its place
      {2, cost - 1.0f, 0, 2},
      {2, cost * 3.0f, 2, 1},   // both paid
      {3, cost * 2.5f, 2, 1},   // the third one waits for the money
  };
  for (Case const& c : cases)
  {
    while (builder->GetNumberOfChildren() > 0)
      builder->GetChild(0)->Cancel();
    // All plans name the same building in the same province. That works because orders stay held
    // during the tick: the first payment starts no construction that would bar the second.
    for (int i = 0; i < c.plans; ++i)
    {
      auto* plan = new CAIBuildBuildingPlan(king);
      plan->Create(*builder, province, building);
      builder->AddAgent(*plan);
      plan->Start();
    }
    king.SetSpendableMoney(c.money);
    // With no long-term money the whole price has to come out of spendable money, which keeps the
    // amounts in the table simple.
    king.SetLongtermMoney(0.0f);
    EXPECT_EQ(OrdersOf([&] { builder->NotifyTick(); }), c.orders) << c.plans << " " << c.money;
    EXPECT_EQ(builder->GetNumberOfChildren(), c.childrenAfter) << c.plans << " " << c.money;
  }
}

TEST_F(Ministers, TheBuilderPostsItsChoiceOrderedAndExecutedAndAWarCancelsThePlan)
{
  CCountry& country = *Country("VAR");
  CAIBuilder* builder = MinisterOf<CAIBuilder>("VAR");
  CAIKing& king = King("VAR");
  ASSERT_NE(builder, nullptr);
  ASSERT_EQ(builder->GetNumberOfChildren(), 1) << "a plan opened at the start";
  // The plan from the start is removed so that the one looked at below is known to come from
  // StartBuildPlan.
  builder->GetChild(0)->Cancel();
  builder->StartBuildPlan();
  ASSERT_EQ(builder->GetNumberOfChildren(), 1);
  auto* plan = dynamic_cast<CAIBuildBuildingPlan*>(builder->GetChild(0));
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->GetPlanType(), 26);
  // Above zero in peace; the same call made during a war gives exactly 0 further down.
  EXPECT_GT(plan->GetValue(), 0.0f);
  // The choice is the best value per cost of all that is allowed.
  CProvince* province = nullptr;
  CBuilding* building = nullptr;
  float value = 0.0f;
  // Asks the chooser again with the world unchanged, so it has to name the same building and
  // province as the plan that was just opened.
  ASSERT_TRUE(builder->ChooseBuilding(province, building, value));
  EXPECT_EQ(plan->GetBuilding(), building);
  EXPECT_EQ(plan->GetLocation(), province);
  EXPECT_FLOAT_EQ(value, building->GetAIQuality() / country.GetBuildCost(building).Get());

  // A war for the country cancels it; the builder then has none.
  CCountry& other = *Country("OSS");
  // Only the notice is given at this point. The country is not yet in a war of the state's list;
  // StartWar adds one afterwards for the second half.
  plan->NotifyWar(other, country);
  EXPECT_TRUE(plan->IsCancelled());
  EXPECT_EQ(builder->GetNumberOfChildren(), 0);

  // Opened at war: priority 0, and still paid and built when the money is there.
  StartWar(country, other);
  builder->StartBuildPlan();
  ASSERT_EQ(builder->GetNumberOfChildren(), 1);
  plan = dynamic_cast<CAIBuildBuildingPlan*>(builder->GetChild(0));
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->GetValue(), 0.0f);
  king.SetSpendableMoney(10000.0f);
  king.SetLongtermMoney(0.0f);
  // Executed this time, since the checks below need the construction to be really under way in the
  // province.
  EXPECT_EQ(OrdersOf([&] { plan->CheckForExecute(); }, true), 1);
  EXPECT_EQ(builder->GetNumberOfChildren(), 0);
  EXPECT_TRUE(province->HasNonMilitaryConstruction()) << "the order was executed";
  // Nothing more is allowed there while it is under way: a plan for it is cancelled unpaid.
  auto* again = new CAIBuildBuildingPlan(king);
  again->Create(*builder, province, building);
  builder->AddAgent(*again);
  again->Start();
  // The king still has far more than the price, so a lack of money cannot be the reason that
  // nothing is posted.
  EXPECT_EQ(OrdersOf([&] { again->CheckForExecute(); }), 0);
  EXPECT_TRUE(again->IsCancelled());
  // Exactly one price is missing: the built plan paid and the cancelled one did not.
  EXPECT_FLOAT_EQ(king.GetSpendableMoney(), 10000.0f - country.GetBuildCost(building).Get());
}

TEST_F(Ministers, AManufactoryIsChosenOnlyWhereItsBonusGoodsAreMadeAndWeighsPerOneMoreOwned)
{
  CCountry& country = *Country("VAR");
  CAIBuilder* builder = MinisterOf<CAIBuilder>("VAR");
  ASSERT_NE(builder, nullptr);
  CBuilding* weavery = CBuildingDataBase::AccessInstance()->GetBuilding(CString("weavery"));
  ASSERT_NE(weavery, nullptr);
  ASSERT_TRUE(weavery->IsManufactory());
  // The technology that allows it, and the qualities valued at this country's capital.
  CTechnologyTable const* production = nullptr;
  // The table is searched by key, so the test does not depend on the order in which the technology
  // tables are loaded.
  for (CTechnologyTable const* table : CTechnologyDataBase::AccessInstance()->GetTables())
    if (table->GetKey() == CString("production_tech"))
      production = table;
  ASSERT_NE(production, nullptr);
  // Setting the level and applying the technology are two separate calls; the assertion on
  // IsBuildingAllowed below confirms that together they open the building.
  country.GetTechnologyStatus()->SetLevel(production, 1, false);
  country.GetTechnologyStatus()->ApplyTechnology(production->GetTech(1));
  // CalculateAIQuality takes no country, so the country is made the player just for this loop.
  // Taking the player away again afterwards leaves it with its computer opponent only.
  State().SetPlayer(country.GetTag());
  for (CBuilding* building : CBuildingDataBase::AccessInstance()->GetBuildings())
    building->CalculateAIQuality();
  State().SetPlayer(CCountryTag());
  CProvince* home = Province(1);
  // Without this the grain case would prove nothing: a building that is not allowed could not be
  // chosen whatever the province makes.
  ASSERT_TRUE(country.IsBuildingAllowed(weavery, home));
  CTradeGoodsDataBase const* goods = CTradeGoodsDataBase::AccessInstance();
  struct Case
  {
    char const* goods;
    bool candidate;
  } const cases[] = {{"grain", false}, {"cloth", true}, {"wool", true}};
  for (Case const& c : cases)
  {
    // Only the goods of province 1 change between the cases, so a different outcome comes from
    // them.
    home->SetTradeGoods(goods->GetTradeGoods(CString(c.goods)), false);
    CProvince* province = nullptr;
    CBuilding* building = nullptr;
    float value = 0.0f;
    ASSERT_TRUE(builder->ChooseBuilding(province, building, value)) << c.goods;
    // Quality per cost, divided by the number owned plus one: with none owned the value stands as
    // it is, with one it is halved, with two it is a third.
    float const weaveryValue = weavery->GetAIQuality() / country.GetBuildCost(weavery).Get() /
                               static_cast<float>(country.GetNumOfBuildings(weavery) + 1);
    if (!c.candidate)
    {
      EXPECT_NE(building, weavery) << c.goods;
    }
    else
    {
      // Chosen when it is worth most, else something worth at least as much.
      EXPECT_TRUE(building == weavery ? value == weaveryValue : value >= weaveryValue) << c.goods;
    }
  }
}

// --- the religion minister

TEST_F(Ministers, MissionariesArePlannedFromAQuarterAndSentOnceAWholeOneIsInStock)
{
  CCountry& country = *Country("VAR");
  CAIReligionMinister* minister = MinisterOf<CAIReligionMinister>("VAR");
  ASSERT_NE(minister, nullptr);
  EXPECT_EQ(minister->GetPlanType(), 52);
  CReligion* duskfaith = CReligionDataBase::AccessInstance()->GetReligion(CString("duskfaith"));
  ASSERT_NE(duskfaith, nullptr);
  // The province now differs from the state religion, which makes it a possible target for a
  // missionary.
  Province(1)->SetReligion(duskfaith, false);
  GiveDirectTaxes(1);
  ASSERT_GE(country.GetDirectTaxes().Get(), 100.0f);
  SetYearly(country, MT_missionaries, 0);
  CAIKing& king = King("VAR");
  // Raw values are thousandths, so the cases are 0.2 and 0.3 missionaries on either side of the
  // quarter. The order of the cases matters: the second one leaves open the plan that the rest of
  // the test uses.
  struct Case
  {
    CFixedPoint stock;
    int plans;
  } const cases[] = {{CFixedPoint::FromRaw(200), 0}, {CFixedPoint::FromRaw(300), 1}};
  for (Case const& c : cases)
  {
    while (minister->GetNumberOfChildren() > 0)
      minister->GetChild(0)->Cancel();
    SetEnvoys(country, ENVOY_MISSIONARY, c.stock);
    minister->StartMissionaryPlan();
    EXPECT_EQ(minister->GetNumberOfChildren(), c.plans) << c.stock.Get();
  }
  auto* plan = dynamic_cast<CAISendMissionaryPlan*>(minister->GetChild(0));
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->GetPlanType(), 23);
  EXPECT_EQ(plan->GetProvince(), Province(1));
  EXPECT_EQ(plan->GetValue(), 85.0f);
  // The king's spendable money and the country's treasury are both filled, so the missing part of
  // a missionary is the only thing left to wait for.
  king.SetSpendableMoney(10000.0f);
  country.ChangeTreasury(CFixedPoint(10000));
  EXPECT_EQ(OrdersOf([&] { plan->CheckForExecute(); }), 0) << "0.3 missionaries: waits";
  EXPECT_FALSE(plan->IsCancelled());
  SetEnvoys(country, ENVOY_MISSIONARY, CFixedPoint(1));
  EXPECT_EQ(OrdersOf([&] { plan->CheckForExecute(); }, true), 1);
  // The price leaves the king's spendable money as the order is posted, by the amount the plan
  // itself names.
  EXPECT_FLOAT_EQ(king.GetSpendableMoney(), 10000.0f - static_cast<float>(plan->GetCost()));
  EXPECT_TRUE(Province(1)->HasNonMilitaryConstruction()) << "the missionary is on his way";
  // The minister goes on without a plan, and only its own faith's province is no target.
  EXPECT_EQ(minister->GetNumberOfChildren(), 0);
  EXPECT_FALSE(minister->IsCancelled());
  // Drawn up again because the list is not renewed by the order; the province is still of the
  // other faith, yet the missionary under way keeps it out.
  minister->EvaluateList();
  EXPECT_EQ(minister->GetTargets().GetSize(), 0) << "a missionary already there";
}

// A realm whose direct taxes fall short of a missionary's cost plans none, though its list
// holds a target; with the taxes it plans one for that target.
TEST_F(Ministers, AMissionaryWaitsForDirectTaxesAboveItsCostWhateverTheList)
{
  CCountry& country = *Country("VAR");
  CAIReligionMinister* minister = MinisterOf<CAIReligionMinister>("VAR");
  ASSERT_NE(minister, nullptr);
  Province(1)->SetReligion(CReligionDataBase::AccessInstance()->GetReligion(CString("duskfaith")), false);
  SetYearly(country, MT_missionaries, 0);
  SetEnvoys(country, ENVOY_MISSIONARY, CFixedPoint(1));
  CFixedPoint const cost = CDefines::AccessInstance()->GetValue(ECONOMY_MISSIONARY_COST);
  // Guards the first half of the test: if the sample's taxes already covered the cost, finding no
  // plan would say nothing about the threshold.
  ASSERT_LT(country.GetDirectTaxes(), cost);
  minister->StartMissionaryPlan();
  EXPECT_EQ(minister->GetNumberOfChildren(), 0);
  // The list is drawn up separately to show that a target did exist, so it was the taxes and not
  // an empty list that stopped the plan.
  minister->EvaluateList();
  EXPECT_GT(minister->GetTargets().GetSize(), 0) << "a target there";
  GiveDirectTaxes(1);
  ASSERT_GE(country.GetDirectTaxes(), cost);
  minister->StartMissionaryPlan();
  ASSERT_EQ(minister->GetNumberOfChildren(), 1);
  // Province 1 is the only one that was given another faith, so the drawn target can be named.
  auto const* plan = dynamic_cast<CAISendMissionaryPlan const*>(minister->GetChild(0));
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->GetProvince(), Province(1));
}

TEST_F(Ministers, AMissionaryThatCannotGoCancelsItsPlanButNotTheMinister)
{
  CCountry& country = *Country("VAR");
  CAIReligionMinister* minister = MinisterOf<CAIReligionMinister>("VAR");
  ASSERT_NE(minister, nullptr);
  // The province is of our own faith: no missionary may go.
  auto* plan = new CAISendMissionaryPlan(King("VAR"));
  plan->Create(*minister, Province(1));
  minister->AddAgent(*plan);
  plan->Start();
  // Missionaries and money are both plentiful, so the plan cannot simply wait: it has to reach the
  // check of its target and give up.
  SetEnvoys(country, ENVOY_MISSIONARY, CFixedPoint(2));
  King("VAR").SetSpendableMoney(10000.0f);
  // A value below 1 is cut to weight 0 by ToWeight, and a record of weight 0 is not listed.
  EXPECT_LT(minister->EvaluateMissionaryTo(Province(1)), 1.0f);
  EXPECT_EQ(OrdersOf([&] { plan->CheckForExecute(); }), 0);
  EXPECT_TRUE(plan->IsCancelled());
  EXPECT_FLOAT_EQ(King("VAR").GetSpendableMoney(), 10000.0f);
  EXPECT_TRUE(minister->IsStarted());
  EXPECT_FALSE(minister->IsCancelled());
}

TEST_F(Ministers, ACardinalIsBribedFromAThirtyThreePercentChanceOnly)
{
  CCountry& country = *Country("VAR");
  CAIReligionMinister* minister = MinisterOf<CAIReligionMinister>("VAR");
  ASSERT_NE(minister, nullptr);
  ASSERT_TRUE(country.GetReligion()->CanPlayWithPapacy());
  CList<CCardinal*> const& cardinals = State().GetPapacy().GetCardinals();
  ASSERT_FALSE(cardinals.IsEmpty());
  SetYearly(country, MT_missionaries, 4);
  // Every cardinal's chance for us moves by one per point of our badboy: the best one is held
  // at 33, then at 32.
  country.SetBadboy(CFixedPoint());
  int best = 0;
  for (CCardinal* cardinal : cardinals)
    if (cardinal->GetController() != country.GetTag())
      best = std::max(best, cardinal->GetBribeChance(country.GetTag()));
  // The difference has to be positive for badboy to push the chance down. With a best chance of
  // 50, for example, badboy 17 gives 33 and badboy 18 gives 32.
  ASSERT_GT(best, 33);
  struct Case
  {
    int chance;
    int orders;
  } const cases[] = {{33, 1}, {32, 0}};
  for (Case const& c : cases)
  {
    country.SetBadboy(CFixedPoint(best - c.chance));
    // Measured again instead of trusted: the case only counts if the best chance really moved one
    // for one and no other cardinal is now ahead.
    int highest = 0;
    for (CCardinal* cardinal : cardinals)
      if (cardinal->GetController() != country.GetTag())
        highest = std::max(highest, cardinal->GetBribeChance(country.GetTag()));
    ASSERT_EQ(highest, c.chance);
    King("VAR").SetSpendableMoney(10000.0f);
    // The order is dropped, so no cardinal changes hands and the second case faces the same
    // college as the first.
    EXPECT_EQ(OrdersOf([&] { minister->GetCardinals(); }), c.orders) << c.chance;
    EXPECT_EQ(King("VAR").GetSpendableMoney() < 10000.0f, c.orders == 1) << "the price is set aside";
  }
}

// Money at or below the least price skips the walk: over changes of the college and of the
// terms, no cardinal's price falls below it, and money there buys nobody while a little more
// than the cheapest price buys one.
TEST_F(Ministers, NoCardinalIsPricedBelowTheLeastBribePrice)
{
  CCountry& country = *Country("VAR");
  CAIReligionMinister* minister = MinisterOf<CAIReligionMinister>("VAR");
  ASSERT_NE(minister, nullptr);
  CList<CCardinal*> const& cardinals = State().GetPapacy().GetCardinals();
  ASSERT_GE(cardinals.GetSize(), 2);
  SetYearly(country, MT_missionaries, 4);
  // Far below zero, which raises the chances by the same one per point, so that price alone
  // decides whether a cardinal is bought.
  country.SetBadboy(CFixedPoint(-100));
  CCardinal* first = cardinals.GetHeadData();
  // The list has no index access; stepping once from the head is valid because at least two
  // cardinals were asserted above.
  CCardinal* second = *++cardinals.GetHead();
  struct SCase
  {
    char const* name;
    std::function<void()> change;
  };
  // The changes add up, since nothing is undone between the cases: once both cardinals are ours
  // they drop out of the price search, and the next case frees the first of them, who then counts
  // again.
  SCase const cases[] = {
      {"as the game starts", [] {}},
      {"a cardinal changed hands", [&] {
         for (char const* owner : {"VAR", "VAR", "VAR"})
           first->SetNewController(Tag(owner));
         second->SetNewController(Tag("VAR"));
       }},
      {"a cardinal held by nobody", [&] { first->SetNewController(CCountryTag()); }},
      {"a dearer missionary", [&] { SetYearly(country, MT_missionary_cost, 3); }},
  };
  for (SCase const& c : cases)
  {
    c.change();
    CCardinal::SBribeTerms const terms = CCardinal::GetBribeTerms(country.GetTag());
    std::optional<CFixedPoint> const least = CAIReligionMinister::LeastBribePrice(terms, cardinals);
    ASSERT_TRUE(least.has_value()) << c.name;
    // Starts above any price expected here, so the first cardinal who is not ours replaces it.
    CFixedPoint cheapest = CFixedPoint(1000000);
    for (CCardinal const* cardinal : cardinals)
      if (cardinal->GetController() != country.GetTag())
      {
        // The bound may equal a price but not exceed one; a bound set too high would make the
        // minister skip a cardinal it could afford.
        EXPECT_FALSE(cardinal->GetBribePrice(terms) < *least) << c.name << ": " << cardinal->GetName().GetCharPtr();
        cheapest = std::min(cheapest, cardinal->GetBribePrice(terms));
      }
    // Money exactly at the bound must buy nobody: the skip covers equality, and as no price lies
    // below the bound nothing affordable is missed.
    King("VAR").SetSpendableMoney(least->Get());
    EXPECT_EQ(OrdersOf([&] { minister->GetCardinals(); }), 0) << c.name;
    // One above the cheapest price and not the price itself, because a purchase needs more money
    // than it costs.
    King("VAR").SetSpendableMoney(cheapest.Get() + 1.0f);
    EXPECT_EQ(OrdersOf([&] { minister->GetCardinals(); }), 1) << c.name;
  }
  // Terms that could wrap or turn a step about give no bound.
  CCardinal::SBribeTerms terms = CCardinal::GetBribeTerms(country.GetTag());
  // Each pair names one member of the terms and the value to put there: a negative step, factor or
  // home price, and one factor that is very large. Each is tried alone on otherwise good terms.
  for (auto const& bad : {std::pair{&CCardinal::SBribeTerms::perChange, CFixedPoint(-1)},
                          std::pair{&CCardinal::SBribeTerms::factor, CFixedPoint(-1)},
                          std::pair{&CCardinal::SBribeTerms::homePrice, CFixedPoint(-1)},
                          std::pair{&CCardinal::SBribeTerms::factor, CFixedPoint(2000000)}})
  {
    CCardinal::SBribeTerms odd = terms;
    // The member access binds before the pointer-to-member operator, so this writes the field that
    // bad.first points to.
    odd.*bad.first = bad.second;
    EXPECT_FALSE(CAIReligionMinister::LeastBribePrice(odd, cardinals).has_value()) << bad.second.GetRaw();
  }
}

TEST_F(Ministers, ToleranceIsPlusFiveForTheFaithsHeldAndPostedOnlyWhenAValueDiffers)
{
  CCountry& country = *Country("VAR");
  CAIReligionMinister* minister = MinisterOf<CAIReligionMinister>("VAR");
  ASSERT_NE(minister, nullptr);
  // Executed, so that the country really holds the new values; the second call at the end can only
  // find nothing to post because of that.
  EXPECT_EQ(OrdersOf([&] { minister->SetTolerance(); }, true), 1);
  for (CReligion* religion : CReligionDataBase::AccessInstance()->GetReligions())
    EXPECT_EQ(country.GetTolerance(religion).GetTruncated(), religion == Province(1)->GetReligion() ? 5 : -5)
        << religion->GetName().GetCharPtr();
  EXPECT_EQ(OrdersOf([&] { minister->SetTolerance(); }), 0);
}

// --- the expansion minister

TEST_F(Ministers, ColoniesWeighByOwnershipAndNeighbourhoodAndDistanceZeroDoesNotOverflow)
{
  CCountry& country = *Country("VAR");
  CAIExpansionMinister* minister = MinisterOf<CAIExpansionMinister>("VAR");
  ASSERT_NE(minister, nullptr);
  CProvince* empty = Province(6);
  LeaveEmpty(6);
  // The value before the neighbourhood factor.
  auto base = [&](CProvince* province) {
    // Base tax per 100 of distance, times the colonist's chance, and never below 1. Tax 6 at
    // distance 150 with a chance of 0.5 gives 6 / 1.5 * 0.5 = 2.
    float distance = country.GetEffectiveDistanceFromCapital(province).Get();
    // The capital lies at distance 0 from itself. Without the replacement by 1 the float division
    // would give infinity, or NaN with a base tax of 0.
    if (distance <= 0.0f)
      distance = 1.0f;
    return std::max(1.0f, province->GetBaseTax().Get() / (distance / 100.0f) * country.GetColonistChance(province).Get());
  };
  ASSERT_TRUE(country.IsPotentialColonistDestination(empty));
  EXPECT_FLOAT_EQ(minister->EvaluateColonistTo(empty), base(empty) * 1000.0f) << "beside our land";
  // Our own colony, by its level.
  empty->SetOwner(country.GetTag(), State().GetDate(), false);
  empty->SetController(country.GetTag(), State().GetDate(), false);
  // Size 300 makes the province a colony and 5000 further down makes it a city; the tests use
  // these two sizes throughout to switch between them.
  empty->SetCitySize(CFixedPoint(300), false, false);
  ASSERT_TRUE(empty->IsColony());
  ASSERT_TRUE(country.IsPotentialColonistDestination(empty));
  // The level is counted from zero, so the added one keeps a colony of level 0 at the factor 5000
  // instead of wiping out its weight.
  EXPECT_FLOAT_EQ(minister->EvaluateColonistTo(empty),
                  base(empty) * 5000.0f * static_cast<float>(empty->GetColonyLevel() + 1));
  // The capital itself a colony beside a city of ours: distance 0, a finite weight within the
  // cap.
  empty->SetCitySize(CFixedPoint(5000), false, false);
  CProvince* capital = Province(1);
  capital->SetCitySize(CFixedPoint(300), false, false);
  ASSERT_TRUE(country.IsPotentialColonistDestination(capital));
  EXPECT_EQ(country.GetEffectiveDistanceFromCapital(capital), CFixedPoint());
  float const atHome = minister->EvaluateColonistTo(capital);
  EXPECT_TRUE(std::isfinite(atHome));
  minister->EvaluateList();
  EXPECT_GT(minister->GetTargets().GetSize(), 0);
  // Weight 1 is the least that can be listed and 10000000 is the cap of ToWeight, which the large
  // factors for our own colonies could otherwise pass.
  for (SAIWeightedProvince const& record : minister->GetTargets().GetRecords())
  {
    EXPECT_GE(record.weight, 1);
    EXPECT_LE(record.weight, 10000000);
  }
  // A remote province counts by itself alone: not beside us, nor ours.
  CCountry& island = *Country("KEL");
  CAIExpansionMinister* remote = MinisterOf<CAIExpansionMinister>("KEL");
  ASSERT_NE(remote, nullptr);
  CProvince* far = Province(6);
  far->SetOwner(CCountryTag(), State().GetDate(), false);
  far->SetController(CCountryTag(), State().GetDate(), false);
  // The weight is compared only if this country may colonise the province at all; here neither the
  // factor 1000 nor 5000 applies.
  if (island.IsPotentialColonistDestination(far))
  {
    float distance = island.GetEffectiveDistanceFromCapital(far).Get();
    float const alone = std::max(1.0f, far->GetBaseTax().Get() / (distance / 100.0f) * island.GetColonistChance(far).Get());
    EXPECT_FLOAT_EQ(remote->EvaluateColonistTo(far), alone);
  }
}

TEST_F(Ministers, TheColonyListIsTheWalkOverEveryProvinceThroughOwnershipCitiesAndPortsChanging)
{
  // Every land province nobody else owns that we have discovered, weighed alone, by id.
  auto everyProvince = [](CAIExpansionMinister const& minister) {
    // The plain reference for the minister's list: it walks each id and keeps nothing between
    // calls, so it cannot go stale when an owner or a city size changes.
    std::vector<SAIWeightedProvince> records;
    for (int id = 0; id < State().GetMaxNumberOfProvinces(); ++id)
    {
      CProvince* province = Province(id);
      if (province == nullptr || (province->GetOwner().IsCountry() && province->GetOwner() != minister.GetCountry()) ||
          !province->IsLand() || !province->IsDiscoveredBy(minister.GetCountry()))
        continue;
      float const value = minister.EvaluateColonistTo(province);
      // The same threshold and conversion as for the list, in ascending id. The order counts as
      // well as the contents, because a draw walks the records in sequence and another order would
      // turn the same roll into another province.
      if (value >= 1.0f)
        records.push_back({province, CAIWeightedDraw::ToWeight(value)});
    }
    return records;
  };
  auto expectSame = [&](char const* step) {
    // Checked for two countries each time, so a change made for one that wrongly reaches the
    // other's list shows up too.
    for (char const* letters : {"VAR", "KEL"})
    {
      CAIExpansionMinister* minister = MinisterOf<CAIExpansionMinister>(letters);
      ASSERT_NE(minister, nullptr);
      minister->EvaluateList();
      std::vector<SAIWeightedProvince> const expected = everyProvince(*minister);
      std::vector<SAIWeightedProvince> const& listed = minister->GetTargets().GetRecords();
      // Fatal, because the loop below indexes both lists by the same counter.
      ASSERT_EQ(listed.size(), expected.size()) << step << " " << letters;
      for (std::size_t i = 0; i < listed.size(); ++i)
      {
        EXPECT_EQ(listed[i].province, expected[i].province) << step << " " << letters << " " << i;
        EXPECT_EQ(listed[i].weight, expected[i].weight) << step << " " << letters << " " << i;
      }
    }
  };
  expectSame("start");
  LeaveEmpty(6);
  expectSame("an empty province");
  CCountry& country = *Country("VAR");
  // The neighbouring city is a colony now: nothing borders a city of ours there.
  CProvince* capital = Province(1);
  // Kept so that the capital can be put back exactly as it was; later steps shrink it a second
  // time.
  CFixedPoint const size = capital->GetCitySize();
  capital->SetCitySize(CFixedPoint(300), false, false);
  expectSame("the capital a colony");
  capital->SetCitySize(size, false, false);
  // Our own colony, then a city again.
  CProvince* empty = Province(6);
  empty->SetOwner(country.GetTag(), State().GetDate(), false);
  empty->SetController(country.GetTag(), State().GetDate(), false);
  empty->SetCitySize(CFixedPoint(300), false, false);
  ASSERT_TRUE(empty->IsColony());
  expectSame("our colony");
  empty->SetCitySize(CFixedPoint(5000), false, false);
  expectSame("our city");
  LeaveEmpty(6);
  expectSame("empty again");
  // Reads the list as it was last drawn up and does not renew it, so it has to be called after
  // expectSame.
  auto listsSix = [] {
    for (SAIWeightedProvince const& record : MinisterOf<CAIExpansionMinister>("VAR")->GetTargets().GetRecords())
      if (record.province == Province(6))
        return true;
    return false;
  };
  ASSERT_TRUE(listsSix());
  // Forgotten while the list is drawn up again for other reasons, then discovered once more.
  empty->UnDiscover(country.GetTag());
  // Land without a port, and neighbours of a country without ports at home: only beside a
  // city of ours.
  LeaveEmpty(4);
  LeaveEmpty(2);
  expectSame("more empty land, one forgotten");
  EXPECT_FALSE(listsSix());
  empty->Discover(country.GetTag(), State().GetDate(), false, false);
  expectSame("more empty land");
  EXPECT_TRUE(listsSix());
  // Makes sure the comparisons above were not merely between empty lists.
  std::size_t const beside = MinisterOf<CAIExpansionMinister>("VAR")->GetTargets().GetSize() +
                             MinisterOf<CAIExpansionMinister>("KEL")->GetTargets().GetSize();
  capital->SetCitySize(CFixedPoint(300), false, false);
  expectSame("more empty land, the capital a colony");
  capital->SetCitySize(size, false, false);
  EXPECT_GT(beside, 1u);
  // Inland land beside a city of ours that a port does not reach.
  CProvince* city = Province(2);
  // Owner, controller and city size together turn the province into a city of ours, which gives
  // province 4 its neighbour.
  city->SetOwner(country.GetTag(), State().GetDate(), false);
  city->SetController(country.GetTag(), State().GetDate(), false);
  city->SetCitySize(CFixedPoint(5000), false, false);
  ASSERT_TRUE(country.IsPotentialColonistDestination(Province(4)));
  expectSame("inland beside our city");
  // Land that names our city among its neighbours borders it, though the city does not name it.
  CProvince* far = NameOneWay(2);
  ASSERT_NE(far, nullptr);
  // The province found may belong to somebody or be unknown to us. Either would keep it off the
  // list, so it is emptied and discovered before the comparison.
  LeaveEmpty(far->GetID());
  far->Discover(country.GetTag(), State().GetDate(), false, false);
  expectSame("beside our city one way");
}

// For every province, the provinces that name it among their neighbours.
TEST_F(Ministers, TheNamersOfAProvinceAreTheWalkOverEveryAdjacencyThroughAOneWayAdjacencyAndANewGame)
{
  auto expectSame = [](char const* step) {
    CCurrentGameState const& state = State();
    CAIInboundNeighbours const& neighbours = CAIInboundNeighbours::Of(state);
    int const provinces = state.GetMaxNumberOfProvinces();
    // Runs one step past both ends on purpose: for -1 and for the count itself the lookup has to
    // return an empty list and not read outside its data.
    for (int id = -1; id <= provinces; ++id)
    {
      std::vector<int> namers;
      // The range test on id sits in the loop condition, so an id outside the map leaves the
      // expected list empty.
      for (int from = 0; id >= 0 && id < provinces && from < provinces; ++from)
        if (CProvince const* province = state.GetProvince(from);
            province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsAdjacent(id))
          namers.push_back(from);
      std::span<int const> const listed = neighbours.GetNamers(id);
      EXPECT_EQ(std::vector<int>(listed.begin(), listed.end()), namers) << step << " province " << id;
    }
  };
  expectSame("start");
  CProvince const* far = NameOneWay(1);
  ASSERT_NE(far, nullptr);
  // Asked for again after the change and not reused from before; the new adjacency must be in what
  // is returned now.
  std::span<int const> const namers = CAIInboundNeighbours::Of(State()).GetNamers(1);
  EXPECT_NE(std::find(namers.begin(), namers.end(), far->GetID()), namers.end());
  expectSame("a one-way adjacency");
  // The province pointer from above belongs to the game that ends here and is not used again.
  StartNewGame();
  expectSame("a new game");
}

TEST_F(Ministers, TheLandByOwnerIsTheWalkOverEveryProvinceThroughOwnerChangesAndANewGame)
{
  auto expectSame = [](char const* step) {
    CCurrentGameState const& state = State();
    CAILandOwners const& owners = CAILandOwners::Of(state);
    std::vector<int> unowned;
    // One slot more than the number of countries, as the vector is indexed directly by the tag's
    // index. Countries without land keep an empty slot and are compared as well.
    std::vector<std::vector<int>> owned(static_cast<std::size_t>(state.GetMaxNumberOfCountries()) + 1);
    for (int id = 0; id < state.GetMaxNumberOfProvinces(); ++id)
      if (CProvince const* province = state.GetProvince(id); province != nullptr)
      {
        // Owned provinces count whether land or sea, while those without an owner count only if
        // they are land.
        if (province->GetOwner().IsCountry())
          owned[static_cast<std::size_t>(province->GetOwner().GetIndex())].push_back(id);
        else if (province->IsLand())
          unowned.push_back(id);
      }
    EXPECT_EQ(owners.GetUnownedLand(), unowned) << step;
    for (std::size_t index = 0; index < owned.size(); ++index)
    {
      std::span<int const> const listed = owners.GetOwnedBy(static_cast<int>(index));
      EXPECT_EQ(std::vector<int>(listed.begin(), listed.end()), owned[index]) << step << " country " << index;
    }
  };
  expectSame("start");
  CCountryTag const var = Tag("VAR");
  CCountryTag const kel = Tag("KEL");
  LeaveEmpty(6);
  expectSame("an empty province");
  Province(6)->SetOwner(var, State().GetDate(), false);
  expectSame("ours");
  // The one owner change here that passes the fourth argument; the lookup has to follow the owner
  // on this way too.
  Province(6)->SetOwner(kel, State().GetDate(), false, true);
  expectSame("another's, the lists kept");
  Province(1)->SetOwner(CCountryTag(), State().GetDate(), false);
  expectSame("the capital nobody's");
  Province(1)->SetOwner(var, State().GetDate(), false);
  Province(6)->SetOwner(var, State().GetDate(), false);
  expectSame("both ours again");
  // A fresh game in the same process reads its own provinces.
  LeaveEmpty(6);
  expectSame("empty before the new game");
  StartNewGame();
  expectSame("a new game");
  // Province 6 was empty just before the restart and is owned just after it, so a lookup carried
  // over from the old game would have failed the comparison.
  EXPECT_EQ(Province(6)->GetOwner(), var) << "the new game's history gives it back";
}

TEST_F(Ministers, AColonistPlanWaitsForAColonistAndTheTreasuryAndAPaganStateNeverColonises)
{
  CCountry& country = *Country("VAR");
  CAIExpansionMinister* minister = MinisterOf<CAIExpansionMinister>("VAR");
  ASSERT_NE(minister, nullptr);
  // The taxes are lifted out of the way so that the state religion decides whether a plan is
  // opened.
  GiveDirectTaxes(1);
  LeaveEmpty(6);
  SetEnvoys(country, ENVOY_COLONIST, CFixedPoint(2));
  // Any plan from the start is removed, since the counts below are meant to show only what
  // StartColonistPlan adds.
  while (minister->GetNumberOfChildren() > 0)
    minister->GetChild(0)->Cancel();
  // A pagan state religion: nothing.
  CReligion* const faith = country.GetReligion();
  CReligion* pagan = nullptr;
  // Takes the last religion for which CanBeAnnexed holds; which one it is does not matter to the
  // test.
  for (CReligion* religion : CReligionDataBase::AccessInstance()->GetReligions())
    if (religion->CanBeAnnexed())
      pagan = religion;
  ASSERT_NE(pagan, nullptr);
  country.SetReligion(pagan, false);
  minister->StartColonistPlan();
  EXPECT_EQ(minister->GetNumberOfChildren(), 0);
  // The old faith is put back with nothing else changed, so the plan that now appears shows that
  // the religion alone had blocked it.
  country.SetReligion(faith, false);
  minister->StartColonistPlan();
  ASSERT_EQ(minister->GetNumberOfChildren(), 1);
  auto* plan = dynamic_cast<CAISendColonistPlan*>(minister->GetChild(0));
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->GetProvince(), Province(6)) << "the one empty province";
  EXPECT_EQ(plan->GetNotedCost(), plan->GetCost());
  // No colonist: waits, never cancels.
  SetEnvoys(country, ENVOY_COLONIST, CFixedPoint::FromRaw(900));
  country.ChangeTreasury(CFixedPoint(10000));
  EXPECT_EQ(OrdersOf([&] { plan->CheckForExecute(); }), 0);
  EXPECT_FALSE(plan->IsCancelled());
  // No money in the treasury: waits too.
  SetEnvoys(country, ENVOY_COLONIST, CFixedPoint(1));
  CFixedPoint const treasury = country.GetTreasury();
  // Adds the negative of what is there and so brings the treasury to exactly zero; the saved
  // amount is given back below for the run that succeeds.
  country.ChangeTreasury(CFixedPoint() - treasury);
  EXPECT_EQ(OrdersOf([&] { plan->CheckForExecute(); }), 0);
  EXPECT_FALSE(plan->IsCancelled());
  country.ChangeTreasury(treasury);
  EXPECT_EQ(OrdersOf([&] { plan->CheckForExecute(); }, true), 1);
  EXPECT_EQ(minister->GetNumberOfChildren(), 0);
  EXPECT_TRUE(Province(6)->HasNonMilitaryConstruction()) << "the colonist is on his way";
}

// --- the financial minister

TEST_F(Ministers, CentresWithFewerThanTwoFreePlacesAreDrawnOnlyWhenNoCentreHasTwo)
{
  CAIFinancialMinister* minister = MinisterOf<CAIFinancialMinister>("VAR");
  ASSERT_NE(minister, nullptr);
  // A second centre beside the sample's, in a member of the sample's (every province joins a
  // centre at the start's first month).
  int const seat = 6;
  ASSERT_FALSE(Province(seat)->IsCenterOfTradeLocation());
  // Adding the centre does not by itself settle which provinces belong to it; AssignAll shares
  // them out again, and both centres are read only after that.
  State().GetTradeManagement().AddCenter(Province(seat), true);
  State().GetTradeManagement().AssignAll();
  CCenterOfTrade* first = Province(2)->GetCenterOfTrade();
  CCenterOfTrade* second = Province(seat)->GetCenterOfTrade();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  int const places = CDefines::AccessInstance()->GetValue(ECONOMY_MERCHANT_PLACES).GetTruncated();
  // Some other country's merchants fill the centre up to `free` places.
  auto fill = [&](CCenterOfTrade* center, int free) {
    CCoTMerchant* merchant = center->AccessMerchant(Tag("KEL"));
    ASSERT_NE(merchant, nullptr);
    // The merchant is first set to 0 and the total recomputed, so the total then holds only what
    // the others occupy. With 20 places, 5 to stay free and 8 taken by others, the level becomes
    // 20 - 5 - 8 = 7.
    merchant->SetLevel(0);
    center->CalculateTotalLevel();
    merchant->SetLevel(places - free - center->GetTotalLevel());
    // The total is a stored figure, so it has to be recomputed once more before the minister reads
    // the free places.
    center->CalculateTotalLevel();
  };
  auto listed = [&] {
    minister->EvaluateList();
    std::vector<CProvince*> provinces;
    for (SAIWeightedProvince const& record : minister->GetTargets().GetRecords())
      provinces.push_back(record.province);
    return provinces;
  };
  fill(first, 5);
  fill(second, 5);
  EXPECT_EQ(listed(), (std::vector<CProvince*>{Province(2), Province(seat)}));
  // In the first pass the value is multiplied by 5 before it is converted, so the fraction is cut
  // off after the multiplication.
  EXPECT_EQ(minister->GetTargets().GetRecords().front().weight,
            CAIWeightedDraw::ToWeight(5.0f * minister->EvaluateMerchantTo(Province(2))));
  // One free place is below the two needed, so this centre drops out while the other still
  // qualifies.
  fill(first, 1);
  EXPECT_EQ(listed(), (std::vector<CProvince*>{Province(seat)}));
  fill(second, 0);
  // None has two: every centre, without the factor 5.
  EXPECT_EQ(listed(), (std::vector<CProvince*>{Province(2), Province(seat)}));
  EXPECT_EQ(minister->GetTargets().GetRecords().front().weight,
            CAIWeightedDraw::ToWeight(minister->EvaluateMerchantTo(Province(2))));
}

TEST_F(Ministers, ATechnologyGroupBelowFourFifthsTradesOnItsCapitalsContinentOnly)
{
  CCountry& country = *Country("VAR");
  CAIFinancialMinister* minister = MinisterOf<CAIFinancialMinister>("VAR");
  ASSERT_NE(minister, nullptr);
  CTechnologyDataBase const* technologies = CTechnologyDataBase::AccessInstance();
  CProvince* seat = Province(2);
  ASSERT_NE(seat->GetCenterOfTrade(), nullptr);
  // The seat must be worth a merchant to begin with, or a refusal in the table could have another
  // cause than the continent.
  ASSERT_GE(minister->EvaluateMerchantTo(seat), 1.0f);
  ASSERT_NE(country.GetCapitalLocation(), seat) << "the capital's continent stays";
  CContinent* home = seat->GetContinent();
  CContinent overseas(CString("overseas"));
  // The steppe group keeps the seat while it shares the capital's continent and loses it once the
  // seat is moved. The eastern and western groups keep it even overseas.
  struct Case
  {
    char const* group;
    bool otherContinent;
    bool listed;
  } const cases[] = {{"steppe", false, true}, {"steppe", true, false}, {"eastern", true, true}, {"western", true, true}};
  for (Case const& c : cases)
  {
    CTechnologyGroup const* group = technologies->GetGroup(CString(c.group));
    ASSERT_NE(group, nullptr) << c.group;
    country.SetTechnologyGroup(group, false);
    seat->SetContinent(c.otherContinent ? &overseas : home);
    EXPECT_EQ(minister->EvaluateMerchantTo(seat) >= 1.0f, c.listed) << c.group << " " << c.otherContinent;
  }
  // The other continent is a local object of this test, so the province must not go on pointing to
  // it once the test ends.
  seat->SetContinent(home);
}

TEST_F(Ministers, MerchantWeightsStayWithinTheirBoundsAndAPlacementRefusedWhenDueCancels)
{
  CCountry& country = *Country("VAR");
  CAIFinancialMinister* minister = MinisterOf<CAIFinancialMinister>("VAR");
  ASSERT_NE(minister, nullptr);
  minister->EvaluateList();
  ASSERT_GT(minister->GetTargets().GetSize(), 0);
  for (SAIWeightedProvince const& record : minister->GetTargets().GetRecords())
  {
    // The least value of 1 times the factor 5 gives 5; the upper bound of 50000 is likewise 5
    // times 10000.
    EXPECT_GE(record.weight, 5) << "the first pass weighs 5 at least";
    EXPECT_LE(record.weight, 50000);
  }
  // The sea belongs to no centre (the land joined Ossgard's at the start's first month).
  int const sea = 8;
  ASSERT_EQ(Province(sea)->GetCenterOfTrade(), nullptr);
  EXPECT_EQ(minister->EvaluateMerchantTo(Province(sea)), -1.0f) << "no centre there";
  // A plan whose centre is gone when a merchant and money are there: cancelled, unpaid.
  auto* plan = new CAISendMerchantPlan(King("VAR"));
  plan->Create(*minister, Province(sea));
  minister->AddAgent(*plan);
  plan->Start();
  // Merchants and money are both there, so the plan has nothing left to wait for and has to decide
  // about its target.
  SetEnvoys(country, ENVOY_MERCHANT, CFixedPoint(2));
  King("VAR").SetSpendableMoney(10000.0f);
  EXPECT_EQ(OrdersOf([&] { plan->CheckForExecute(); }), 0);
  EXPECT_TRUE(plan->IsCancelled());
  EXPECT_FLOAT_EQ(King("VAR").GetSpendableMoney(), 10000.0f);
  // A centre that takes one: sent and paid.
  SAIWeightedProvince const& first = minister->GetTargets().GetRecords().front();
  auto* sent = new CAISendMerchantPlan(King("VAR"));
  sent->Create(*minister, first.province);
  minister->AddAgent(*sent);
  sent->Start();
  // Noted before the order goes out, so the check compares with the price as it stood when the
  // merchant was sent.
  int const cost = sent->GetCost();
  EXPECT_EQ(OrdersOf([&] { sent->CheckForExecute(); }, true), 1);
  EXPECT_TRUE(sent->IsFinished());
  // The count starts from the full 10000 because the cancelled plan before it took nothing.
  EXPECT_FLOAT_EQ(King("VAR").GetSpendableMoney(), 10000.0f - static_cast<float>(cost));
}
} // namespace
