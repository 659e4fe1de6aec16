// The recruit minister on the sample world: what it thinks the army should be, what one run
// may order, the rotation of regiments, transports and warships, and its leaders. Orders are
// counted by holding them, as the game state does for a split day, and dropped unless a case
// runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/session/command.h"
#include "engine/session/session.h"
#include "game/ai/aiking.h"
#include "game/ai/airecruit.h"
#include "game/country/country.h"
#include "game/country/mercenarypool.h"
#include "game/country/countrydatabase.h"
#include "game/country/leader.h"
#include "game/country/monarch.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "engine/foundation/random.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/defines.h"
#include "game/rules/technology.h"
#include "game/state/constructionorders.h"
#include "game/state/gamestate.h"
#include "game/state/leaderorders.h"
#include "game/state/qrvai.h"
#include "tools/headless/headlessgame.h"

namespace
{
// The orders an agent posts, by their keys, while a watch is set.
std::vector<std::string>* g_pWatched = nullptr;
std::vector<int> g_BuiltIn;  // the province of each unit ordered while a watch is set
std::vector<CSubUnitDefinition const*> g_BuiltTypes;  // and its definition
void Watch(CCommand const& order)
{
  if (g_pWatched == nullptr)
    return;
  if (auto const* build = dynamic_cast<CConstructUnitCommand const*>(&order))
  {
    g_BuiltIn.push_back(build->GetProvinceId());
    g_BuiltTypes.push_back(build->GetType());
    g_pWatched->push_back(build->GetMercenaryProvince() > 0 ? "mercenary"
                          : build->GetType() != nullptr && build->GetType()->IsShip() ? "ship"
                                                                                      : "regiment");
  }
  else if (dynamic_cast<CCreateLeaderCommand const*>(&order) != nullptr)
    g_pWatched->push_back("create_leader");
  else if (dynamic_cast<CConvertKingCommand const*>(&order) != nullptr)
    g_pWatched->push_back("convert_king");
  else
    g_pWatched->push_back("other");
}

class Recruit : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SHeadlessOptions options;
    options.dataFolder = PROJECT_SOURCE_DIR "/data";
    m_pGame = std::make_unique<CHeadlessGame>(options);
    ASSERT_TRUE(m_pGame->Start()) << m_pGame->Error();
    ASSERT_NE(Minister(), nullptr);
    g_pWatched = &m_Orders;
    CAIAgent::SetOrderWatch(Watch);
  }
  void TearDown() override
  {
    CAIAgent::SetOrderWatch(nullptr);
    g_pWatched = nullptr;
    CQRVAI::HoldOrders(false);
    CQRVAI::DiscardHeldOrders();
    m_pGame.reset();
  }

  static CCurrentGameState& State() { return CCurrentGameState::AccessInstance(); }
  static CCountryTag Tag(char const* letters) { return CCountryDataBase::AccessInstance()->GetTag(letters); }
  static CCountry* Country(char const* letters = "VAR") { return Tag(letters).GetCountry(); }
  static CAIKing& King(char const* letters = "VAR") { return *Country(letters)->GetAI()->GetKing(); }
  static CAIRecruitMinister* Minister(char const* letters = "VAR") { return King(letters).GetRecruitMinister(); }
  // The orders the step posts (the agents' by kind, then "held" for each order held), run or
  // dropped.
  template <class Step>
  std::vector<std::string> OrdersOf(Step step, bool run = false)
  {
    m_Orders.clear();
    CQRVAI::HoldOrders(true);
    step();
    CQRVAI::HoldOrders(false);
    std::vector<std::string> orders = m_Orders;
    EXPECT_EQ(CQRVAI::GetHeldOrders(), static_cast<int>(orders.size())) << "every order held";
    if (run)
    {
      CQRVAI::ReleaseHeldOrders();
      m_pGame->GetSession()->Update();
    }
    else
      CQRVAI::DiscardHeldOrders();
    return orders;
  }
  static int Count(std::vector<std::string> const& orders, char const* key)
  {
    return static_cast<int>(std::count(orders.begin(), orders.end(), std::string(key)));
  }
  static CWar* StartWar(CCountry& a, CCountry& b)
  {
    CWar* war = new CWar();
    war->SetName("War");
    State().GetCurrentWars().Append(war);
    war->AddAttacker(a.GetTag(), false, false);
    war->AddDefender(b.GetTag(), false, false);
    a.UpdateWarStatus();
    b.UpdateWarStatus();
    return war;
  }

  static CProvince* Province(int id) { return State().GetProvince(id); }
  // VAR earns for 40 days with 1 worth 40, then holds 1 to 6, has 20 recruits and prepares a
  // war on SOL: it wants regiments.
  void ArmForWar()
  {
    Province(1)->SetBaseTax(CFixedPoint(40), false);
    m_pGame->RunDays(40);
    for (int id = 2; id <= 6; ++id)
    {
      Province(id)->SetOwner(Tag("VAR"), State().GetDate(), false);
      Province(id)->SetController(Tag("VAR"), State().GetDate(), false);
    }
    Country()->SetManpower(CFixedPoint(20));
    King().PrepareWar(Tag("SOL"), 1.0f);
  }
  static void DeleteArmies(char const* letters)
  {
    CUnitList const units = *Country(letters)->GetUnits();
    for (CUnit* unit : units)
      if (unit->IsArmy())
        State().DeleteUnit(unit);
  }

  std::unique_ptr<CHeadlessGame> m_pGame;
  std::vector<std::string> m_Orders;
};
} // namespace

TEST_F(Recruit, DesiredRegimentsAreAQuarterAtPeaceWithinTheForceLimit)
{
  for (int id = 1; id <= 5; ++id)
    Province(id)->SetBaseTax(CFixedPoint(40), false);  // incomes worth recruiting from
  m_pGame->RunDays(40);
  for (char const* letters : {"VAR", "OSS", "KEL", "TIR", "SOL"})
  {
    CCountry& country = *Country(letters);
    CAIKing& king = King(letters);
    float const upkeep = CDefines::AccessInstance()->GetValue(ECONOMY_LAND_UPKEEP).Get() / 12.0f *
                         country.GetBuildCost(SUBUNIT_INFANTRY, false).Get();
    int const kept = static_cast<int>(country.GetEstimatedMonthlyIncome().Get() * 0.3f / upkeep);
    int const bound = static_cast<int>(1.25f * country.GetLandForceLimit().Get());
    if (kept < 4)
      continue;  // a quarter would not differ from the whole
    king.RebuildEnemies();
    bool const quiet = king.GetEnemyList().IsEmpty() && !king.IsPreparingWar() && !country.IsAtWar();
    EXPECT_EQ(Minister(letters)->GetDesiredAmountOfRegiments(), std::max(std::min(quiet ? kept / 4 : kept, bound), 1))
        << letters << (quiet ? " fears nobody" : " has enemies");
    king.PrepareWar(Tag(letters == std::string("SOL") ? "VAR" : "SOL"), 1.0f);
    EXPECT_EQ(Minister(letters)->GetDesiredAmountOfRegiments(), std::max(std::min(kept, bound), 1)) << letters;
  }
}

TEST_F(Recruit, OneRunRaisesAtMostAFifthOfTheProvincesPlusOneAndNeverPastDesired)
{
  ArmForWar();
  ASSERT_EQ(Country()->GetOwnedProvinces().GetSize(), 6);  // two tries a run
  King().SetSpendableMoney(1000.0f);
  int const missing = Minister()->GetDesiredAmountOfRegiments() - Minister()->GetCurrentAmountofRegiments();
  ASSERT_GT(missing, 0);
  std::vector<std::string> const orders = OrdersOf([&] { Minister()->MaintainTrooplevels(); });
  EXPECT_EQ(Count(orders, "regiment"), std::min(2, missing));
  EXPECT_LT(King().GetSpendableMoney(), 1000.0f) << "paid as ordered";
  // With the recruits of one regiment the second try orders none: its order would find the
  // pool empty when carried out.
  Country()->SetManpower(CFixedPoint(1.5f));
  EXPECT_EQ(Count(OrdersOf([&] { Minister()->MaintainTrooplevels(); }), "regiment"), 1);
}

TEST_F(Recruit, TheRegimentGoesWhereItIsWorthMostAndAProvinceThatRaisesNoneCountsAThousandth)
{
  // VAR holds 1 to 6; 3 and 4 are worth far more than the rest. Without cores 3 can raise no
  // regiment: a thousandth of its worth falls below 4's.
  ArmForWar();
  Province(3)->SetBaseTax(CFixedPoint(1000), false);
  Province(4)->SetBaseTax(CFixedPoint(400), false);
  auto firstRaisedIn = [&] {
    King().SetSpendableMoney(1000.0f);
    g_BuiltIn.clear();
    EXPECT_GT(Count(OrdersOf([&] { Minister()->MaintainTrooplevels(); }), "regiment"), 0);
    return g_BuiltIn.empty() ? 0 : g_BuiltIn.front();
  };
  Province(3)->AddAsCore(Tag("VAR"), false);
  Province(4)->AddAsCore(Tag("VAR"), false);
  EXPECT_EQ(firstRaisedIn(), 3);
  CCountryList const cores = Province(3)->GetCores();
  for (CCountryTag const& core : cores)
    Province(3)->RemoveAsCore(core, false);
  ASSERT_TRUE(Province(3)->GetBuildableUnits().IsEmpty());
  EXPECT_EQ(firstRaisedIn(), 4);
}

// The room of one recruitment is kept for the next but none of its answers: the same state
// recruits alike however often it is asked, and after the cores, and with them the regiments
// a province can raise, changed.
TEST_F(Recruit, EachRecruitmentStartsAfresh)
{
  ArmForWar();
  Province(3)->SetBaseTax(CFixedPoint(1000), false);
  Province(4)->SetBaseTax(CFixedPoint(5000), false);
  Province(3)->AddAsCore(Tag("VAR"), false);
  Province(4)->AddAsCore(Tag("VAR"), false);
  auto raisedIn = [&] {
    King().SetSpendableMoney(1000.0f);
    g_BuiltIn.clear();
    OrdersOf([&] { Minister()->MaintainTrooplevels(); });
    return g_BuiltIn;
  };
  // 4 is worth most; given a regiment it counts half, and 3 gets the next.
  std::vector<int> const first = raisedIn();
  EXPECT_EQ(first, (std::vector<int>{4, 3}));
  for (int again = 1; again <= 2; ++again)
    EXPECT_EQ(raisedIn(), first) << "asked again " << again;
  CCountryList const cores = Province(4)->GetCores();
  for (CCountryTag const& core : cores)
    Province(4)->RemoveAsCore(core, false);
  std::vector<int> const without = raisedIn();
  ASSERT_FALSE(without.empty());
  EXPECT_EQ(without.front(), 3) << "4 raises nothing now";
}

// The regiments a province can raise are read once a run and kept for the passes after: each
// order names one of those the province's own list gives, also when the first candidate
// walked (the capital) raises none or others.
TEST_F(Recruit, EveryRegimentOrderedIsOneItsProvinceCanRaise)
{
  ArmForWar();
  struct SCase
  {
    char const* name;
    bool capitalCores;
    bool solCoreIn3;
  } const cases[] = {{"as armed", true, false}, {"the capital raises none", false, false},
                     {"3 raises Solmarine's", true, true}, {"the capital none, 3 Solmarine's", false, true}};
  for (SCase const& c : cases)
  {
    for (int id = 1; id <= 6; ++id)
    {
      CCountryList const cores = Province(id)->GetCores();
      for (CCountryTag const& core : cores)
        Province(id)->RemoveAsCore(core, false);
      Province(id)->SetBaseTax(CFixedPoint(id == 3 ? 1000 : id == 4 ? 400 : 5), false);
    }
    if (c.capitalCores)
      Province(1)->AddAsCore(Tag("VAR"), false);
    Province(3)->AddAsCore(Tag(c.solCoreIn3 ? "SOL" : "VAR"), false);
    Province(4)->AddAsCore(Tag("VAR"), false);
    Country()->SetManpower(CFixedPoint(20));
    King().SetSpendableMoney(1000.0f);
    g_BuiltIn.clear();
    g_BuiltTypes.clear();
    std::vector<std::string> const orders = OrdersOf([&] { Minister()->MaintainTrooplevels(); });
    ASSERT_EQ(g_BuiltIn.size(), orders.size()) << c.name;
    EXPECT_EQ(Count(orders, "regiment"), 2) << c.name;
    ASSERT_FALSE(g_BuiltIn.empty()) << c.name;
    EXPECT_EQ(g_BuiltIn.front(), 3) << c.name;
    for (std::size_t i = 0; i < orders.size(); ++i)
    {
      if (orders[i] != "regiment")
        continue;
      bool listed = false;
      for (CSubUnitDefinition const* definition : Province(g_BuiltIn[i])->GetBuildableUnits())
        listed = listed || (definition->IsRegiment() && definition == g_BuiltTypes[i]);
      EXPECT_TRUE(listed) << c.name << ": order " << i << " in " << g_BuiltIn[i];
    }
  }
}

TEST_F(Recruit, WithoutRegimentsEvenAnIncomeOfNothingRaisesTheFirst)
{
  King().SetSpendableMoney(1000.0f);
  ASSERT_LT(Country()->GetEstimatedMonthlyIncome(), CFixedPoint(1)) << "the start's one month earned next to nothing";
  EXPECT_EQ(Count(OrdersOf([&] { Minister()->MaintainTrooplevels(); }), "regiment"), 0) << "upkeep over nothing";
  DeleteArmies("VAR");
  EXPECT_EQ(Minister()->GetCurrentAmountofRegiments(), 0);
  EXPECT_EQ(Minister()->GetDesiredAmountOfRegiments(), 1);
  EXPECT_EQ(Count(OrdersOf([&] { Minister()->MaintainTrooplevels(); }), "regiment"), 1);
  King().SetSpendableMoney(Country()->GetBuildCost(SUBUNIT_INFANTRY, false).Get() - 0.5f);
  EXPECT_TRUE(OrdersOf([&] { Minister()->MaintainTrooplevels(); }).empty()) << "cannot pay";
}

TEST_F(Recruit, ACountryThatMayNotBuildShipsRaisesRegimentsEveryDay)
{
  DeleteArmies("VAR");
  struct SCase
  {
    bool ships;
    int regimentsAtMost;
  } const cases[] = {{false, 3}, {true, 1}};
  for (SCase const& c : cases)
  {
    CTechnologyGroup landlocked(CString("landbound"), 0, CFixedPoint::FromRaw(300));
    CTechnologyGroup const* own = Country()->GetTechnologyGroup();
    if (!c.ships)
      Country()->SetTechnologyGroup(&landlocked, false);
    ASSERT_EQ(Country()->AllowedToBuildShips(), c.ships);
    int const before = Minister()->GetTickCount();
    int regiments = 0;
    int ships = 0;
    for (int day = 0; day < 3; ++day)
    {
      King().SetSpendableMoney(1000.0f);
      std::vector<std::string> const orders = OrdersOf([&] { Minister()->NotifyTick(); });
      regiments += Count(orders, "regiment");
      ships += Count(orders, "ship");
    }
    Country()->SetTechnologyGroup(own, false);
    EXPECT_EQ(Minister()->GetTickCount(), before + 3);
    if (c.ships)
      EXPECT_LE(regiments, c.regimentsAtMost) << "one day in three";
    else
    {
      EXPECT_EQ(regiments, c.regimentsAtMost);
      EXPECT_EQ(ships, 0);
    }
  }
}

TEST_F(Recruit, WithoutManpowerOnlyMercenariesCouldBeRaised)
{
  DeleteArmies("VAR");
  Country()->SetManpower(CFixedPoint());
  King().SetSpendableMoney(1000.0f);
  EXPECT_TRUE(OrdersOf([&] { Minister()->MaintainTrooplevels(); }).empty()) << "at peace";
  StartWar(*Country("VAR"), *Country("SOL"));
  ASSERT_EQ(CMercenaryGenerator::AccessInstance()->GetNoAvailableSubunit(Country()->GetTechnologyGroup()), 0);
  EXPECT_TRUE(OrdersOf([&] { Minister()->MaintainTrooplevels(); }).empty()) << "at war, no offers";
}

TEST_F(Recruit, LeadersAndTheRulerAsGeneral)
{
  CCountry& var = *Country();
  float const price = CLeader::GetRecruitPrice(LEADER_GENERAL, var.GetTag()).Get();
  ASSERT_EQ(var.GetAmountOf(LEADER_GENERAL), 0);
  ASSERT_TRUE(var.CanConvertRuler());
  int const skill = var.GetCurrentMonarch()->GetMilitarySkill();
  ASSERT_GT(skill, 1);
  struct SCase
  {
    bool war;
    int tradition;
    float money;
    char const* order;
  } const cases[] = {
      {false, 0, price + 1.0f, "create_leader"},
      {false, 0, price, nullptr},  // strictly above the price
      {true, 0, price + 1.0f, "convert_king"},
      {true, 0, 0.0f, "convert_king"},  // without money for any hire
      {true, skill, price + 1.0f, "create_leader"},  // skill not above 10 x the tradition
  };
  for (SCase const& c : cases)
  {
    if (c.war && !var.IsAtWar())
      StartWar(var, *Country("SOL"));
    var.SetArmyTradition(CFixedPoint(c.tradition) / CFixedPoint(10));
    King().SetSpendableMoney(c.money);
    std::vector<std::string> const orders = OrdersOf([&] { Minister()->RecruitLeaders(); });
    if (c.order == nullptr)
      EXPECT_TRUE(orders.empty());
    else
      EXPECT_EQ(orders, std::vector<std::string>{c.order}) << c.war << " " << c.tradition;
  }
}

// Whether a general or an admiral is hired follows the plain counts of the active leaders by
// kind, whatever kinds come first in the list and however many of each there are.
TEST_F(Recruit, TheLeadersHiredFollowThePlainCountsByKind)
{
  CCountry& var = *Country();
  ASSERT_EQ(var.GetAmountOf(LEADER_GENERAL), 0);
  ASSERT_EQ(var.GetAmountOf(LEADER_ADMIRAL), 0);
  auto add = [&](LeaderType type) {
    CLeader* leader = new CLeader();
    leader->SetHistoricalID();
    leader->SetType(type);
    var.AddLeader(leader, State().GetDate(), false);
    var.AdoptLeader(leader);
  };
  int regiments = 0;
  int ships = 0;
  for (CUnit const* unit : *var.GetUnits())
    if (unit->IsArmy())
      regiments += unit->GetNumSubUnits();
    else if (unit->IsNavy())
      ships += unit->GetNumSubUnits();
  // The leaders added before each look, in the list's order.
  std::vector<LeaderType> const steps[] = {
      {},
      {LEADER_ADMIRAL, LEADER_ADMIRAL, LEADER_CONQUISTADOR},
      {LEADER_GENERAL},
      {LEADER_EXPLORER, LEADER_GENERAL, LEADER_ADMIRAL},
  };
  int step = 0;
  for (std::vector<LeaderType> const& added : steps)
  {
    for (LeaderType type : added)
      add(type);
    King().SetSpendableMoney(100000.0f);
    int const generals = var.GetAmountOf(LEADER_GENERAL);
    int const admirals = var.GetAmountOf(LEADER_ADMIRAL);
    bool const hires = generals < regiments / 40 || generals == 0 ||
                       ((admirals < ships / 40 || admirals == 0) && var.GetNumOfPorts() > 0);
    std::vector<std::string> const orders = OrdersOf([&] { Minister()->RecruitLeaders(); });
    EXPECT_EQ(Count(orders, "create_leader"), hires ? 1 : 0) << "step " << step;
    ++step;
  }
}

// A general is hired exactly when the money is above its price, however inflation raises it,
// and never for money the least price could not meet.
TEST_F(Recruit, AHireIsWeighedAgainstTheWholePriceAtAnyInflation)
{
  CCountry& var = *Country();
  ASSERT_EQ(var.GetAmountOf(LEADER_GENERAL), 0);
  int const inflations[] = {0, 300, 1500};
  for (int inflation : inflations)
  {
    var.AddInflation(CFixedPoint(inflation) - var.GetInflation());
    ASSERT_EQ(var.GetInflation(), CFixedPoint(inflation));
    float const price = CLeader::GetRecruitPrice(LEADER_GENERAL, var.GetTag()).Get();
    ASSERT_GE(price, 5.0f);
    for (float money : {4.0f, 5.0f, price, price + 0.5f})
    {
      King().SetSpendableMoney(money);
      std::vector<std::string> const orders = OrdersOf([&] { Minister()->RecruitLeaders(); });
      EXPECT_EQ(Count(orders, "create_leader"), money > price ? 1 : 0) << "inflation " << inflation << " money " << money;
    }
  }
}

// The fleet check goes past its regiment test, to the draw of the kind of ship, only with a
// land regiment standing and, nothing being raised, a quarter of the wish: whether the income's
// wish or the force limit's bound sets it.
TEST_F(Recruit, TheFleetCheckGoesOnOnlyWithRegimentsForAQuarterOfTheWish)
{
  ArmForWar();
  CCountry& var = *Country();
  ASSERT_FALSE(var.CalcInlandSeaPortRatio() > CFixedPoint::FromRaw(750)) << "the kind of ship is drawn";
  CSubUnitDefinition const* militia = CSubUnitDataBase::AccessInstance()->GetSubUnit(CString("militia"));
  ASSERT_NE(militia, nullptr);
  CQRVAI& opponent = *var.GetAI();
  CAIRandomScope const scope(opponent);
  struct SCase
  {
    char const* setter;
    bool bounded;  // a month of rich provinces, then poor ones: the income is the month's
  } const cases[] = {{"the income", false}, {"the force limit", true}};
  for (SCase const& c : cases)
  {
    if (c.bounded)
    {
      for (int id = 1; id <= 6; ++id)
        Province(id)->SetBaseTax(CFixedPoint(300), false);
      m_pGame->RunDays(31);
      for (int id = 1; id <= 6; ++id)
      {
        Province(id)->SetBaseTax(CFixedPoint(1), false);
        Province(id)->CalculateModifier();
      }
    }
    DeleteArmies("VAR");
    float const upkeep = CDefines::AccessInstance()->GetValue(ECONOMY_LAND_UPKEEP).Get() / 12.0f *
                         var.GetBuildCost(SUBUNIT_INFANTRY, false).Get();
    int const income = static_cast<int>(var.GetEstimatedMonthlyIncome().Get() * 0.3f / upkeep);
    int const bound = static_cast<int>(1.25f * var.GetLandForceLimit().Get());
    ASSERT_EQ(bound < income, c.bounded) << c.setter << " sets the wish: income " << income << " bound " << bound;
    int const quarter = Minister()->GetDesiredAmountOfRegiments() / 4;
    ASSERT_GE(quarter, 2) << c.setter;
    // Armies of one regiment, every third of two.
    int standing = 0;
    auto raiseTo = [&](int regiments) {
      while (standing < regiments)
      {
        auto* army = new CArmy();
        army->Create(CUnit::GetNextID(), "");
        for (int n = standing % 3 == 2 && standing + 2 <= regiments ? 2 : 1; n > 0; --n, ++standing)
        {
          CSubUnit* regiment = new CRegiment();
          regiment->Create(CUnit::GetNextID(), "");
          regiment->SetSubUnitType(militia);
          regiment->SetHome(Province(1));
          army->AddSubUnit(regiment);
        }
        var.AddUnit(army);
        army->SetLocation(Province(1));
      }
    };
    for (int regiments : {0, 1, quarter - 1, quarter, quarter + 2})
    {
      raiseTo(regiments);
      ASSERT_EQ(Minister()->GetCurrentAmountofRegiments(), regiments);
      King().SetSpendableMoney(0.0f);  // no ship is paid for
      opponent.AccessRandom().Seed(7);
      OrdersOf([&] { Minister()->MaintainFleet(); });
      CSimpleRandom fresh;
      fresh.Seed(7);
      bool const drew = CQRVAI::Rand() != fresh.GetInteger31();
      EXPECT_EQ(drew, regiments >= 1 && regiments >= quarter)
          << c.setter << ": " << regiments << " regiments, a quarter " << quarter;
    }
  }
}
