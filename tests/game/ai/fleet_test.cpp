// Fleets at sea on the sample world: Ossmeria (OSS) holds the port of Ossgard (2) on the sea 7,
// the island Kelwood (3, KEL) lies across it, Vardemark (VAR) and Solmarine (SOL) share the sea 8.
// Every country knows every coast. The admiral under test is made under OSS's king with the fleets each case gives it; every
// order an agent posts is noted as it goes, then the session executes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/foundation/referenceobject.h"
#include "engine/session/session.h"
#include "game/ai/aiking.h"
#include "game/ai/aiministers.h"
#include "game/ai/ainavalplans.h"
#include "game/ai/aiseacoasts.h"
#include "game/ai/aiundiscoveredcoasts.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/war.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/organisationorders.h"
#include "game/military/subunit.h"
#include "game/military/transportorder.h"
#include "game/military/unit.h"
#include "game/military/unitorders.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/tradegoods.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"
#include "tools/headless/headlessgame.h"

namespace
{
struct SOrder
{
  std::string kind;
  CUnit const* unit = nullptr;
  int province = 0;
};

std::vector<SOrder> g_Orders;

void Watch(CCommand const& order)
{
  auto* command = const_cast<CCommand*>(&order);
  if (auto* move = dynamic_cast<CMoveOrderCommand*>(command))
    g_Orders.push_back({"move", move->GetUnitRef().GetPtr(), move->GetTarget()});
  else if (dynamic_cast<CCreateUnitCommand*>(command) != nullptr)
    g_Orders.push_back({"create", nullptr, 0});
  else if (dynamic_cast<CTransferSubUnitCommand*>(command) != nullptr)
    g_Orders.push_back({"transfer", nullptr, 0});
  else if (dynamic_cast<CMergeCommand*>(command) != nullptr)
    g_Orders.push_back({"merge", nullptr, 0});
  else if (auto* disband = dynamic_cast<CDisbandCommand*>(command))
    g_Orders.push_back({"disband", disband->GetUnitRef().GetPtr(), 0});
  else if (auto* cancel = dynamic_cast<CCancelMovementCommand*>(command))
    g_Orders.push_back({"cancel", cancel->GetUnitRef().GetPtr(), 0});
  else if (auto* transport = dynamic_cast<CSetTransportCommand*>(command))
    g_Orders.push_back({"transport", transport->GetUnitRef().GetPtr(), transport->GetTargetProvince()});
  else
    g_Orders.push_back({"other", nullptr, 0});
}

int Count(std::string const& kind)
{
  int count = 0;
  for (SOrder const& order : g_Orders)
    count += order.kind == kind ? 1 : 0;
  return count;
}

// Where the unit was last ordered to; 0 when it was not.
int MovedTo(CUnit const* unit)
{
  int to = 0;
  for (SOrder const& order : g_Orders)
    if (order.kind == "move" && order.unit == unit)
      to = order.province;
  return to;
}

// How many draws lead from one state of a generator to another (up to 64; -1 beyond).
int DrawsSince(CSimpleRandom const& from, CSimpleRandom const& to)
{
  CSimpleRandom step = from;
  for (int draws = 0; draws <= 64; ++draws)
  {
    CSimpleRandom a = step;
    CSimpleRandom b = to;
    if (a.GetInteger31() == b.GetInteger31() && a.GetInteger31() == b.GetInteger31())
      return draws;
    step.GetInteger31();
  }
  return -1;
}

// The admiral's role lists, opened for the cases.
class CTestAdmiral : public CAIAdmiral
{
public:
  using CAIAdmiral::CAIAdmiral;
  using CAIAdmiral::m_AttackFleets;
  using CAIAdmiral::m_BaseFleets;
  using CAIAdmiral::m_BlockadeFleets;
};

class Fleets : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SHeadlessOptions options;
    options.dataFolder = PROJECT_SOURCE_DIR "/data";
    options.idleOpponents = true;
    m_pGame = std::make_unique<CHeadlessGame>(options);
    ASSERT_TRUE(m_pGame->Start()) << m_pGame->Error();
    // Every coast known, so that fleets may sail anywhere.
    for (int id = 1; id < State().GetMaxNumberOfProvinces(); ++id)
      for (char const* tag : {"OSS", "KEL", "VAR", "SOL", "TIR"})
        Province(id)->SetDiscoveredBy(Tag(tag), true);
    g_Orders.clear();
    CAIAgent::SetOrderWatch(&Watch);
    m_pKing = Country("OSS")->GetAI()->GetKing();
    m_pAdmiral = new CTestAdmiral(*m_pKing);
    m_pAdmiral->Create(*m_pKing);
    m_pKing->AddAgent(*m_pAdmiral);
    m_pAdmiral->Start();
  }
  void TearDown() override
  {
    CAIAgent::SetOrderWatch(nullptr);
    g_Orders.clear();
    m_pGame.reset();
  }

  static CCurrentGameState& State() { return CCurrentGameState::AccessInstance(); }
  static CCountryTag Tag(char const* letters) { return CCountryDataBase::AccessInstance()->GetTag(letters); }
  static CCountry* Country(char const* letters) { return Tag(letters).GetCountry(); }
  static CProvince* Province(int id) { return State().GetProvince(id); }
  CAITransportMinister* Minister() const { return m_pKing->GetTransportMinister(); }
  void Run() { m_pGame->GetSession()->Update(); }

  static void StartWar(char const* a, char const* b)
  {
    CWar* war = new CWar();
    war->SetName("War");
    State().GetCurrentWars().Append(war);
    war->AddAttacker(Tag(a), false, false);
    war->AddDefender(Tag(b), false, false);
    Country(a)->UpdateWarStatus();
    Country(b)->UpdateWarStatus();
  }
  // The war between the two removed as a peace removes it; the first is then at peace.
  static void EndWar(char const* a, char const* b)
  {
    CDiplomacyStatus* status = Country(a)->GetRelation(Tag(b));
    CWar* war = status != nullptr ? status->GetWar() : nullptr;
    ASSERT_NE(war, nullptr);
    State().GetCurrentWars().Remove(war);
    war->Disband();
    delete war;
    ASSERT_FALSE(Country(a)->IsAtWar());
  }
  // A unit of the country in the province with one sub-unit of each type named, counted by the
  // opponent, at that strength.
  template <class Unit>
  static Unit* NewUnit(char const* tag, int province, std::vector<char const*> const& types, float strength = 1.0f)
  {
    Unit* unit = new Unit();
    unit->Create(CUnit::GetNextID(), "");
    unit->SetName(CString(tag) + " test unit");
    Country(tag)->AddUnit(unit);
    for (char const* name : types)
    {
      CSubUnitDefinition const* type = CSubUnitDataBase::AccessInstance()->GetSubUnit(name);
      CSubUnit* subUnit = type->IsRegiment() ? static_cast<CSubUnit*>(new CRegiment()) : new CShip();
      subUnit->Create(CUnit::GetNextID(), "");
      subUnit->SetSubUnitType(type);
      subUnit->SetCountry(Tag(tag));
      subUnit->SetHome(Province(province));
      subUnit->SetMorale(subUnit->GetDefaultMorale());
      subUnit->SetStrength(CFixedPoint(strength));
      unit->AddSubUnit(subUnit);
    }
    unit->SetLocation(Province(province));
    unit->SetAICounts();
    return unit;
  }
  static CNavy* Fleet(char const* tag, int province, int heavy, int transports = 0, float strength = 1.0f)
  {
    std::vector<char const*> types(static_cast<std::size_t>(heavy), "carrack");
    types.insert(types.end(), static_cast<std::size_t>(transports), "cog");
    return NewUnit<CNavy>(tag, province, types, strength);
  }
  static CArmy* Army(char const* tag, int province, int regiments)
  {
    return NewUnit<CArmy>(tag, province, std::vector<char const*>(static_cast<std::size_t>(regiments), "militia"));
  }
  // The army on board the fleet, in the fleet's sea zone, as boarding leaves it.
  static void Board(CArmy& army, CNavy& navy)
  {
    navy.Load(&army);
    army.SetLocation(navy.GetLocation());
  }

  std::unique_ptr<CHeadlessGame> m_pGame;
  CAIKing* m_pKing = nullptr;
  CTestAdmiral* m_pAdmiral = nullptr;
};
} // namespace

TEST_F(Fleets, TheMeasuresOfShipsAndFleets)
{
  // Well formed: 0 without ships, L / H up to balance, 1 just above, (H + 2) / L beyond.
  struct SForm
  {
    int heavy, light;
    float value;
  } const forms[] = {{0, 0, 0.0f}, {4, 2, 0.5f}, {3, 3, 1.0f}, {3, 4, 1.0f}, {2, 4, 1.0f}, {2, 8, 0.5f}, {0, 3, 2.0f / 3.0f}};
  for (SForm const& c : forms)
    EXPECT_FLOAT_EQ(CAIAdmiral::WellFormedValue(c.heavy, c.light), c.value) << c.heavy << " " << c.light;
  // Fewer than 8 ships: always many weak ships; 16 ships need 2 weak ones.
  CNavy* small = Fleet("OSS", 7, 3);
  EXPECT_TRUE(CAIAdmiral::HasManyWeakShips(*small));
  EXPECT_FALSE(CAIAdmiral::HasWeakShips(*small));
  CNavy* large = Fleet("OSS", 7, 16);
  EXPECT_FALSE(CAIAdmiral::HasManyWeakShips(*large));
  large->GetSubUnits().GetHeadData()->SetStrength(CFixedPoint(0.5f));
  EXPECT_FALSE(CAIAdmiral::HasManyWeakShips(*large));
  large->GetSubUnits().GetTailData()->SetStrength(CFixedPoint(0.74f));
  EXPECT_TRUE(CAIAdmiral::HasManyWeakShips(*large));
  // A carrack: (24 cannons + 30 hull) x strength; x morale / naval morale when morale counts,
  // and x 1 when the owner's naval morale is not above 0.
  CSubUnit* ship = small->GetSubUnits().GetHeadData();
  ship->SetStrength(CFixedPoint(0.5f));
  EXPECT_FLOAT_EQ(CAIAdmiral::ShipValue(*ship, false), 27.0f);
  ship->SetMorale(ship->GetDefaultMorale() * 0.5f);
  EXPECT_NEAR(CAIAdmiral::ShipValue(*ship, true), 13.5f, 0.01f);
  ship->SetCountry(CCountryTag());
  EXPECT_FLOAT_EQ(CAIAdmiral::ShipValue(*ship, true), 27.0f) << "no owner, no naval morale: factor 1";
}

TEST_F(Fleets, AFleetOfFewerThanEightShipsAtSeaGoesToItsBaseInsteadOfAttacking)
{
  StartWar("OSS", "VAR");
  CNavy* enemy = Fleet("VAR", 8, 1);
  CNavy* attacker = Fleet("OSS", 7, 6);
  ASSERT_TRUE(m_pAdmiral->AssignFleet(*attacker));
  ASSERT_TRUE(m_pAdmiral->m_AttackFleets.Contains(attacker));
  m_pAdmiral->ComputeBase();
  ASSERT_EQ(m_pAdmiral->GetBases().GetSize(), 1);
  EXPECT_EQ(m_pAdmiral->GetBases().GetHeadData(), 2);
  m_pAdmiral->DetermineNeeds();
  m_pAdmiral->UpdateAttack();
  EXPECT_EQ(MovedTo(attacker), 2) << "home, not to the enemy in 8";
  EXPECT_EQ(MovedTo(enemy), 0);
}

TEST_F(Fleets, AFleetInPortNeverLeavesWhileAnEnemyFleetIsAtSeaInItsZone)
{
  CNavy* strong = Fleet("OSS", 2, 20);
  ASSERT_TRUE(m_pAdmiral->AssignFleet(*strong));
  EXPECT_EQ(m_pAdmiral->MoveFleetSafely(*strong, *Province(8)), CAIAgent::MOVE_POSTED) << "nobody in the way";
  g_Orders.clear();
  Run();
  strong->CancelMovement();
  StartWar("OSS", "VAR");
  Fleet("VAR", 7, 1, 0, 0.1f);
  EXPECT_EQ(m_pAdmiral->MoveFleetSafely(*strong, *Province(8)), CAIAgent::MOVE_CANNOT_MOVE_NOW);
  EXPECT_EQ(Count("move"), 0);
}

TEST_F(Fleets, WithoutAPortOfBaseTaxOneThereIsNoBaseAndOnlyTheFirstStepsRun)
{
  StartWar("OSS", "VAR");
  Province(2)->SetBaseTax(CFixedPoint(0.9f), false);
  CNavy* fleet = Fleet("OSS", 7, 3);
  ASSERT_TRUE(m_pAdmiral->AssignFleet(*fleet));
  m_pAdmiral->NotifyTick();
  EXPECT_TRUE(m_pAdmiral->GetBases().IsEmpty());
  EXPECT_TRUE(m_pAdmiral->GetProtectList().IsEmpty()) << "the protect list is not built";
  EXPECT_TRUE(g_Orders.empty());
  int const days = m_pAdmiral->GetTickCountdown();
  EXPECT_TRUE(days >= 2 && days <= 5) << days;
  Province(2)->SetBaseTax(CFixedPoint(1), false);
  m_pAdmiral->ComputeBase();
  EXPECT_EQ(m_pAdmiral->GetBases().GetSize(), 1);
}

TEST_F(Fleets, TheNeedsFollowTheLargestEnemyFleetRoundedHalvesToEven)
{
  ASSERT_TRUE(m_pAdmiral->AssignFleet(*Fleet("OSS", 7, 12, 3)));
  m_pAdmiral->DetermineNeeds();
  EXPECT_EQ(m_pAdmiral->GetShipsPerAttackFleet(), 0) << "nobody at war with us";
  EXPECT_EQ(m_pAdmiral->GetAttackFleetsNeeded(), 1);
  StartWar("OSS", "VAR");
  for (int i = 0; i < 3; ++i)
    Fleet("VAR", 8, 3);
  m_pAdmiral->DetermineNeeds();
  // 1.5 x 3 = 4.5 goes to 4; min(12 warships, 9 + 1 enemy ships) / 4.5 = 2.2 gives 2.
  EXPECT_EQ(m_pAdmiral->GetShipsPerAttackFleet(), 4);
  EXPECT_EQ(m_pAdmiral->GetAttackFleetsNeeded(), 2);
  EXPECT_EQ(m_pAdmiral->GetBlockadeFleetsNeeded(), 1);
}

TEST_F(Fleets, OnlyATaskForceOfTwoToFourSoundShipsTakesABlockadePlan)
{
  StartWar("OSS", "VAR");
  m_pAdmiral->ComputeBase();
  struct SCase
  {
    int ships;
    float weakest;
    bool plan;
  } const cases[] = {{2, 1.0f, true}, {4, 0.75f, true}, {3, 0.7f, false}, {5, 1.0f, false}, {1, 1.0f, false}};
  for (SCase const& c : cases)
  {
    CNavy* fleet = Fleet("OSS", 2, c.ships);
    fleet->GetSubUnits().GetTailData()->SetStrength(CFixedPoint(c.weakest));
    ASSERT_TRUE(m_pAdmiral->AssignFleet(*fleet));
    m_pAdmiral->m_AttackFleets.Remove(fleet);
    m_pAdmiral->m_BlockadeFleets.Append(fleet);
    m_pAdmiral->BuildProtectList();
    ASSERT_FALSE(m_pAdmiral->GetProtectList().IsEmpty());
    EXPECT_EQ(m_pAdmiral->GetProtectList().GetHeadData().province->GetID(), 7) << "the strait beside the enemy";
    m_pAdmiral->UpdateBlockades();
    auto* plan = dynamic_cast<CAINavalBlockadePlan*>(fleet->GetAgent());
    EXPECT_EQ(plan != nullptr, c.plan) << c.ships << " ships, weakest " << c.weakest;
    if (plan != nullptr)
    {
      EXPECT_EQ(plan->GetTarget(), Province(7));
      EXPECT_GT(plan->GetValue(), 0.0f);
      plan->Cancel();
      EXPECT_EQ(fleet->GetAgent(), m_pAdmiral) << "the fleet comes back";
    }
    m_pAdmiral->DetachFleet(*fleet);
    m_pAdmiral->m_BlockadeFleets.RemoveAll();
  }
}

TEST_F(Fleets, ABlockadeEndsAtPeaceOrWhenItsFleetIsSunk)
{
  StartWar("OSS", "VAR");
  for (bool sunk : {false, true})
  {
    CNavy* fleet = Fleet("OSS", 7, 3);
    auto* plan = new CAINavalBlockadePlan(*m_pKing);
    plan->Create(*m_pAdmiral);
    plan->Evaluate(*Province(7), nullptr);
    plan->Start();
    m_pAdmiral->AddAgent(*plan);
    ASSERT_TRUE(plan->AssignFleet(*fleet));
    plan->NotifyTick();
    ASSERT_FALSE(plan->IsCancelled()) << "at war with its fleet";
    EXPECT_EQ(plan->GetTickCountdown(), 2);
    if (sunk)
    {
      fleet->ClearAICounts();
      CList<CSubUnit*> const ships = fleet->GetSubUnits();
      for (CSubUnit* ship : ships)
      {
        fleet->RemoveSubUnit(ship);
        delete ship;
      }
    }
    else
      ASSERT_NO_FATAL_FAILURE(EndWar("OSS", "VAR"));
    plan->NotifyTick();
    EXPECT_TRUE(plan->IsCancelled()) << (sunk ? "sunk" : "peace");
    EXPECT_EQ(fleet->GetAgent(), m_pAdmiral);
    if (!sunk)
      StartWar("OSS", "VAR");
  }
}

TEST_F(Fleets, BaseFleetsJoinAScrambleOnlyAtMoraleThirty)
{
  StartWar("OSS", "VAR");
  m_pAdmiral->ComputeBase();
  // An empty fleet at the base is filed as its base fleet; then it is given ships.
  CNavy* base = Fleet("OSS", 2, 0);
  ASSERT_TRUE(m_pAdmiral->AssignFleet(*base));
  ASSERT_TRUE(m_pAdmiral->m_BaseFleets.Contains(base));
  CNavy* ships = Fleet("OSS", 2, 6);
  CList<CSubUnit*> const moving = ships->GetSubUnits();
  for (CSubUnit* ship : moving)
  {
    ships->RemoveSubUnit(ship);
    base->AddSubUnit(ship);
  }
  ships->ClearAICounts();
  base->ClearAICounts();
  base->SetAICounts();
  // A raider without morale weighs nothing, so power never holds the base fleet back.
  CNavy* raider = Fleet("VAR", 7, 1);
  raider->GetSubUnits().GetHeadData()->SetMorale(CFixedPoint(0));
  m_pAdmiral->ScrambleAttackFleet(7, true);
  EXPECT_EQ(MovedTo(base), 0) << "a naval morale of 3 is below 30";
  for (CSubUnit* ship : base->GetSubUnits())
    ship->SetMorale(CFixedPoint(30));
  m_pAdmiral->ScrambleAttackFleet(7, false);
  EXPECT_EQ(MovedTo(base), 0) << "not asked";
  m_pAdmiral->ScrambleAttackFleet(7, true);
  EXPECT_EQ(MovedTo(base), 7);
  EXPECT_EQ(MovedTo(raider), 0);
}

TEST_F(Fleets, LosingTheLastPortDisbandsEveryFleetAndSlowsTheTickToAMonth)
{
  CNavy* first = Fleet("OSS", 7, 2);
  CNavy* second = Fleet("OSS", 2, 2);
  ASSERT_TRUE(m_pAdmiral->AssignFleet(*first));
  ASSERT_TRUE(m_pAdmiral->AssignFleet(*second));
  Province(2)->SetOwner(Tag("KEL"), State().GetDate(), false);
  Province(2)->SetController(Tag("KEL"), State().GetDate(), false);
  Country("OSS")->RefreshKnowledge();
  ASSERT_EQ(Country("OSS")->GetNumOfTotalPorts(), 0);
  m_pAdmiral->NotifyTick();
  EXPECT_EQ(m_pAdmiral->GetTickCountdown(), 30);
  EXPECT_EQ(Count("disband"), m_pAdmiral->GetFleetList()->GetSize());
  bool firstGone = false, secondGone = false;
  for (SOrder const& order : g_Orders)
  {
    firstGone = firstGone || (order.kind == "disband" && order.unit == first);
    secondGone = secondGone || (order.kind == "disband" && order.unit == second);
  }
  EXPECT_TRUE(firstGone && secondGone);
}

TEST_F(Fleets, AnExplorerValuesOnlySeaZonesBesideUnknownLand)
{
  auto* plan = new CAIExploreSeaZonePlan(*m_pKing);
  plan->Create(*m_pKing, 7);
  m_pKing->AddAgent(*plan);
  plan->Start();
  EXPECT_EQ(plan->GetTargetProvince(), 7);
  // Everything known: 0, even with the zone itself unknown.
  Province(7)->SetDiscoveredBy(Tag("OSS"), false);
  EXPECT_EQ(plan->Evaluate(*Province(7))->GetValue(), 0.0f);
  EXPECT_FALSE(CAIExploreSeaZonePlan::BordersUndiscoveredLand(*Province(7), Tag("OSS")));
  // Kelwood unknown: tax 0 and a good worth 0 still add 1, the unknown zone 1 more, the
  // known sea 8 adds 5.
  Province(3)->SetDiscoveredBy(Tag("OSS"), false);
  Province(3)->SetBaseTax(CFixedPoint(0), false);
  EXPECT_TRUE(CAIExploreSeaZonePlan::BordersUndiscoveredLand(*Province(7), Tag("OSS")));
  EXPECT_FALSE(CAIExploreSeaZonePlan::BordersUndiscoveredLand(*Province(7), Tag("KEL"))) << "its own";
  float const distance = Country("OSS")->GetEffectiveDistanceFromCapital(Province(7)).Get();
  ASSERT_GT(distance, 0.0f);
  float const value = plan->Evaluate(*Province(7))->GetValue();
  CTradeGoods const* goods = Province(3)->GetTradeGoods();
  if (goods == nullptr || goods->GetBasePrice() == CFixedPoint())
    EXPECT_FLOAT_EQ(value, (1.0f + 1.0f + 5.0f) / (distance / 100.0f));
  else
    EXPECT_GT(value, (1.0f + 1.0f + 5.0f) / (distance / 100.0f) - 1e-3f);
  // The fleet given to it is ordered into the zone.
  Province(7)->SetDiscoveredBy(Tag("OSS"), true);
  CNavy* explorer = Fleet("OSS", 2, 1);
  ASSERT_TRUE(plan->AssignFleet(*explorer));
  plan->NotifyTick();
  EXPECT_EQ(MovedTo(explorer), 7);
  EXPECT_EQ(plan->GetTickCountdown(), 8);
  EXPECT_FALSE(plan->AtDestination());
}

TEST_F(Fleets, TheKeptCoastsAnswerAsTheAdjacenciesThroughDiscoveriesOwnersAndANewGame)
{
  // Some land across an adjacency (id above 0, below the first sea) is unknown to the tag.
  auto walked = [](CProvince const& sea, CCountryTag const& tag) {
    CProvinceTemplate const* shape = sea.GetTemplate();
    for (int i = 0; shape != nullptr && i < shape->GetNumberOfAdjacencies(); ++i)
    {
      int const id = shape->GetAdjacency(i).neighbour;
      CProvince const* neighbour = id > 0 && id < State().GetMaxNumberOfProvinces() ? Province(id) : nullptr;
      if (neighbour != nullptr && neighbour->GetID() < CMap::_pMap->GetSeaStart() && !neighbour->IsDiscovered(tag))
        return true;
    }
    return false;
  };
  // The kept list of each country's provinces beside unknown land is asked at every step, so
  // each step must also find it read again.
  auto expectSame = [&](char const* step) {
    int unknown = 0;
    for (char const* letters : {"OSS", "KEL", "VAR", "SOL"})
    {
      std::vector<int> beside;
      for (int id = 0; id < State().GetMaxNumberOfProvinces(); ++id)
        if (CProvince const* province = Province(id))
        {
          bool const expected = walked(*province, Tag(letters));
          unknown += expected ? 1 : 0;
          if (expected)
            beside.push_back(id);
          EXPECT_EQ(CAIExploreSeaZonePlan::BordersUndiscoveredLand(*province, Tag(letters)), expected)
              << step << " " << id << " " << letters;
        }
      std::span<int const> const kept =
          CAIUndiscoveredCoasts::Of(Tag(letters), CAISeaCoasts::Of(State()), 0, State().GetMaxNumberOfProvinces());
      EXPECT_EQ(std::vector<int>(kept.begin(), kept.end()), beside) << step << " " << letters;
    }
    return unknown;
  };
  EXPECT_EQ(expectSame("every coast known"), 0);
  Province(3)->SetDiscoveredBy(Tag("OSS"), false);
  Province(2)->SetDiscoveredBy(Tag("VAR"), false);
  EXPECT_GT(expectSame("two coasts unknown"), 0);
  Province(3)->SetOwner(Tag("OSS"), State().GetDate(), false);
  expectSame("Kelwood changed hands");
  Province(3)->Discover(Tag("OSS"), State().GetDate(), false, false);
  expectSame("Kelwood discovered");
  Province(3)->UnDiscover(Tag("OSS"));
  EXPECT_GT(expectSame("Kelwood forgotten"), 0);
  CProvince::s_bTI = false;
  EXPECT_EQ(expectSame("no terra incognita"), 0);
  CProvince::s_bTI = true;
  EXPECT_GT(expectSame("terra incognita again"), 0);
  m_pGame.reset();
  SHeadlessOptions options;
  options.dataFolder = PROJECT_SOURCE_DIR "/data";
  options.idleOpponents = true;
  m_pGame = std::make_unique<CHeadlessGame>(options);
  ASSERT_TRUE(m_pGame->Start()) << m_pGame->Error();
  expectSame("a new game");
}

TEST_F(Fleets, TheTransportOrderComesOnlyFromTheHostForAComputerArmy)
{
  CArmy* army = Army("OSS", 2, 2);
  CSetTransportCommand order(army, 3, true, 2);
  EXPECT_TRUE(order.IsAllowedFrom(CGameCommand::HOST_MACHINE));
  EXPECT_FALSE(order.IsAllowedFrom(2));
  ASSERT_TRUE(order.IsValid());
  order.Execute();
  EXPECT_EQ(army->GetTarget(), 3);
  EXPECT_TRUE(army->IsInvasion());
  EXPECT_EQ(army->GetStagingProvince(), 2);
  // A province outside the world or a fleet is refused.
  EXPECT_FALSE(CSetTransportCommand(army, 99999, false, 0).IsValid());
  EXPECT_FALSE(CSetTransportCommand(Fleet("OSS", 2, 1), 3, false, 0).IsValid());
}

TEST_F(Fleets, TheMinisterRefusesATargetWithoutASeaNeighbourOrWithoutCapacity)
{
  CAITransportMinister* minister = Minister();
  ASSERT_NE(minister, nullptr);
  CArmy* army = Army("OSS", 2, 2);
  EXPECT_FALSE(minister->CanAccept(*army, 3)) << "no transports";
  ASSERT_TRUE(minister->AssignFleet(*Fleet("OSS", 7, 0, 3)));
  EXPECT_TRUE(minister->CanAccept(*army, 3));
  for (int target : {0, 7, 9, -4})
    EXPECT_FALSE(minister->CanAccept(*army, target)) << target;
  EXPECT_EQ(CAITransportMinister::LoadZone(3), 7);
  EXPECT_EQ(CAITransportMinister::LoadZone(6), 8);
}

TEST_F(Fleets, ASeaThatNoSeaPathReachesIsNoRouteAndItsCrossingIsRefused)
{
  CAITransportMinister* minister = Minister();
  ASSERT_NE(minister, nullptr);
  // The lake 9 beside Solmarine's port 5 has no way out to the seas 7 and 8.
  struct SCase
  {
    int from, to;
    bool route;
  } const cases[] = {{7, 7, true}, {7, 8, true}, {2, 6, true}, {2, 4, true}, {9, 7, false}, {8, 9, false}, {5, 9, false}};
  for (SCase const& c : cases)
    EXPECT_EQ(minister->HasSeaRoute(c.from, c.to), c.route) << c.from << " to " << c.to;
  // An army aboard a fleet on the lake cannot be carried to Kelwood across the sea 7, while one
  // aboard a fleet on the sea 8 can.
  ASSERT_TRUE(minister->AssignFleet(*Fleet("OSS", 8, 0, 3)));
  CNavy* lake = Fleet("OSS", 9, 0, 2);
  CArmy* stranded = Army("OSS", 5, 2);
  Board(*stranded, *lake);
  EXPECT_FALSE(minister->CanAccept(*stranded, 3));
  CNavy* sea = Fleet("OSS", 8, 0, 2);
  CArmy* aboard = Army("OSS", 5, 2);
  Board(*aboard, *sea);
  EXPECT_TRUE(minister->CanAccept(*aboard, 3));
}

TEST_F(Fleets, AnArmyTooLargeForItsStopIsSplitAndThePartThatFitsBoards)
{
  StartWar("OSS", "KEL");
  CAITransportMinister* minister = Minister();
  CNavy* fleet = Fleet("OSS", 7, 0, 3);
  ASSERT_TRUE(minister->AssignFleet(*fleet));
  CArmy* army = Army("OSS", 2, 5);
  ASSERT_TRUE(minister->Carry(*army, 3, true));
  EXPECT_EQ(minister->TargetOf(*army), 3) << "its own copy, read at once";
  minister->MainLoop();
  ASSERT_NE(minister->GetStop(7), nullptr);
  EXPECT_EQ(minister->GetStop(7)->capacity, 3);
  EXPECT_EQ(minister->GetStop(7)->demand, 5);
  EXPECT_EQ(army->GetNumAISubUnits(), 3);
  EXPECT_EQ(Count("create"), 1);
  EXPECT_EQ(Count("transfer"), 2);
  EXPECT_EQ(MovedTo(army), 0) << "the fleet cannot take 5 before the split has run";
  ASSERT_EQ(minister->GetArmiesBeingCreated().GetSize(), 1);
  EXPECT_EQ(minister->GetArmiesBeingCreated().GetHeadData().target, 3);
  EXPECT_TRUE(minister->GetArmiesBeingCreated().GetHeadData().invasion);
  CID const id = minister->GetArmiesBeingCreated().GetHeadData().id;
  Run();
  EXPECT_EQ(army->GetTarget(), 3) << "the order set the saved field";
  auto* rest = dynamic_cast<CArmy*>(CReferenceObject::GetObjectFromID(id));
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->GetNumSubUnits(), 2);
  g_Orders.clear();
  minister->NotifyTick();
  EXPECT_EQ(MovedTo(army), 7) << "3 board";
  EXPECT_EQ(rest->GetAgent(), minister);
  EXPECT_EQ(minister->TargetOf(*rest), 3);
  EXPECT_TRUE(minister->IsInvasionOf(*rest));
  Run();
  EXPECT_EQ(rest->GetTarget(), 3);
  EXPECT_TRUE(rest->IsInvasion());
}

TEST_F(Fleets, AFleetSentToAStopLeavesItsSpareTransportsAndAShareOfEscortsBehind)
{
  StartWar("OSS", "KEL");
  CAITransportMinister* minister = Minister();
  // Escorts first, so that they are met before the transports run out.
  CNavy* fleet = Fleet("OSS", 8, 3, 10);
  ASSERT_TRUE(minister->AssignFleet(*fleet));
  CArmy* army = Army("OSS", 2, 4);
  ASSERT_TRUE(minister->Carry(*army, 3, true));
  minister->MainLoop();
  ASSERT_NE(minister->GetStop(7), nullptr);
  ASSERT_NE(minister->GetStop(8), nullptr);
  EXPECT_EQ(minister->GetStop(7)->capacity, 4);
  EXPECT_EQ(minister->GetStop(8)->capacity, 6);
  EXPECT_EQ(Count("create"), 1);
  // 6 transports and 1 of the 3 escorts (kept 1 of 7 > moved 0 of 6, then 1/7 < 1/6).
  EXPECT_EQ(Count("transfer"), 7);
  EXPECT_EQ(MovedTo(fleet), 7);
  EXPECT_EQ(fleet->GetNumAISubUnits(), 6);
  EXPECT_EQ(MovedTo(army), 0) << "no fleet lies in 7 yet";
}

TEST_F(Fleets, ALandingFacingOverwhelmingEnemiesEverywhereGoesBackToTheKing)
{
  StartWar("OSS", "KEL");
  CAITransportMinister* minister = Minister();
  CNavy* fleet = Fleet("OSS", 7, 0, 4);
  ASSERT_TRUE(minister->AssignFleet(*fleet));
  CArmy* army = Army("OSS", 2, 2);
  ASSERT_TRUE(minister->Carry(*army, 3, true));
  Board(*army, *fleet);
  Army("KEL", 3, 5);
  CArmy* raiders = Army("KEL", 2, 5);
  minister->MainLoop();
  EXPECT_EQ(army->GetAgent(), m_pKing) << "5 is at least 1.5 x 2 in 3 and 1.5 x 3 in 2";
  // With fewer enemies beside, the army lands there.
  raiders->ClearAICounts();
  for (int i = 0; i < 2; ++i)
  {
    CSubUnit* regiment = raiders->GetSubUnits().GetHeadData();
    raiders->RemoveSubUnit(regiment);
    delete regiment;
  }
  raiders->SetAICounts();
  ASSERT_TRUE(minister->Carry(*army, 3, true));
  g_Orders.clear();
  minister->MainLoop();
  EXPECT_EQ(army->GetAgent(), minister);
  EXPECT_EQ(MovedTo(army), 2) << "3 below 1.5 x (2 + 1) in 2";
}

TEST_F(Fleets, ALoadedFleetWaitsForAnArmyBesideThatFitsItsFreeCapacity)
{
  StartWar("OSS", "KEL");
  CAITransportMinister* minister = Minister();
  CNavy* fleet = Fleet("OSS", 8, 0, 10);
  ASSERT_TRUE(minister->AssignFleet(*fleet));
  CArmy* army = Army("OSS", 2, 2);
  ASSERT_TRUE(minister->Carry(*army, 3, false));
  Board(*army, *fleet);
  // Tirena (4) lies beside 8; an army of 3 there would fit the 8 transports left.
  Province(4)->SetController(Tag("OSS"), State().GetDate(), false);
  CArmy* waiting = Army("OSS", 4, 3);
  ASSERT_TRUE(minister->Carry(*waiting, 3, false));
  minister->MainLoop();
  EXPECT_EQ(MovedTo(fleet), 0) << "waits";
  minister->DetachArmy(*waiting);
  g_Orders.clear();
  minister->MainLoop();
  EXPECT_EQ(MovedTo(fleet), 7) << "sails to the zone beside the target";
}

TEST_F(Fleets, AnEscortGoingHomeWithTheLastFleetOfTheMinisterLeavesNothingToMerge)
{
  StartWar("OSS", "KEL");
  CAITransportMinister* minister = Minister();
  CAIAdmiral* admiral = m_pKing->GetAdmiral();
  ASSERT_NE(admiral, nullptr);
  // An invasion of Kelwood on board at 8, away from its zone 7: the admiral's attack fleet
  // there becomes its escort.
  CNavy* transports = Fleet("OSS", 8, 0, 4);
  ASSERT_TRUE(minister->AssignFleet(*transports));
  CArmy* army = Army("OSS", 2, 2);
  ASSERT_TRUE(minister->Carry(*army, 3, true));
  Board(*army, *transports);
  CNavy* escort = Fleet("OSS", 8, 3);
  ASSERT_TRUE(admiral->AssignFleet(*escort));
  minister->MainLoop();
  ASSERT_TRUE(minister->GetEscorts().Contains(escort));
  EXPECT_EQ(MovedTo(escort), 7);
  // The king lists the escort among the minister's fleets again, the transports go back to the
  // king and the war ends: the escort goes home, and with it the last fleet of the list.
  m_pKing->UpdateUnitBuilds();
  ASSERT_TRUE(minister->GetFleetList()->Contains(escort));
  ASSERT_TRUE(m_pKing->AssignFleet(*transports));
  ASSERT_NO_FATAL_FAILURE(EndWar("OSS", "KEL"));
  minister->MainLoop();
  EXPECT_EQ(escort->GetAgent(), m_pKing);
  EXPECT_TRUE(minister->GetFleetList()->IsEmpty());
  EXPECT_TRUE(minister->GetEscorts().IsEmpty());
}

TEST_F(Fleets, TransportsTakeEscortsFromTheBaseFleetUntilNoneIsLeftThenGoToTheMinister)
{
  m_pAdmiral->ComputeBase();
  CNavy* base = Fleet("OSS", 2, 0);
  ASSERT_TRUE(m_pAdmiral->AssignFleet(*base));
  ASSERT_TRUE(m_pAdmiral->m_BaseFleets.Contains(base));
  CNavy* one = Fleet("OSS", 2, 1);
  CSubUnit* warship = one->GetSubUnits().GetHeadData();
  one->ClearAICounts();
  one->RemoveSubUnit(warship);
  base->AddSubUnit(warship);
  base->ClearAICounts();
  base->SetAICounts();
  // Six transports want two escorts; the base fleet has one.
  CNavy* transports = Fleet("OSS", 2, 0, 6);
  ASSERT_TRUE(m_pAdmiral->AssignFleet(*transports));
  EXPECT_TRUE(m_pAdmiral->GetTransportFleets().Contains(transports));
  m_pAdmiral->SortFleets();
  EXPECT_EQ(Count("transfer"), 1);
  EXPECT_EQ(transports->GetNumAISubUnits(), 7);
  EXPECT_EQ(transports->GetAgent(), Minister());
  EXPECT_FALSE(m_pAdmiral->GetTransportFleets().Contains(transports));
}

TEST_F(Fleets, AnInvasionPlanDrawsAsWithTheFreeArmiesByAPortCountedFirst)
{
  // At war with Solmarine, its port 5 needs 3 regiments. The plan counts our free armies by a
  // port only when a port's need is weighed against them; the plain rule counts them first and
  // hands the count to FindInvasionTarget. From the same generator both draw for the port or
  // neither does.
  struct SCase
  {
    bool war;
    std::vector<int> ours;  // regiments of each of our armies in Ossgard
    bool busy;              // our first army is retreating (not free)
    bool found;
  } const cases[] = {
      {false, {3}, false, false},   {true, {3}, false, true},    {true, {}, false, false},
      {true, {2}, false, false},    {true, {1, 1}, false, false}, {true, {1, 2}, false, true},
      {true, {2, 1, 1}, true, false}, {true, {3, 1}, true, false}, {true, {1, 3}, true, true},
  };
  CAITransportMinister* minister = Minister();
  ASSERT_NE(minister, nullptr);
  ASSERT_TRUE(minister->AssignFleet(*Fleet("OSS", 7, 0, 3)));
  int const capacity = minister->GetFleetList()->GetTPC() + m_pKing->GetAdmiral()->GetFleetList()->GetTPC();
  // Only the armies of the cases stand for Ossmeria.
  std::vector<CUnit*> const standing = Country("OSS")->UnitsInOrder();
  for (CUnit* unit : standing)
    if (unit->IsArmy())
    {
      if (unit->GetAgent() != nullptr)
        unit->GetAgent()->DetachArmy(*unit->GetArmy());
      State().DeleteUnit(unit);
    }
  CQRVAI& opponent = *Country("OSS")->GetAI();
  CAIRandomScope const scope(opponent);
  bool atWar = false;
  for (SCase const& c : cases)
  {
    if (c.war && !atWar)
    {
      StartWar("OSS", "SOL");
      // Solmarine holds our ally's 6 beside its port 5, which would otherwise drop 5.
      Province(6)->SetController(Tag("SOL"), State().GetDate(), false);
    }
    atWar = atWar || c.war;
    std::vector<CArmy*> armies;
    for (int regiments : c.ours)
    {
      armies.push_back(Army("OSS", 2, regiments));
      m_pKing->AssignArmy(*armies.back());
    }
    if (c.busy)
      armies.front()->SetRetreat(true);
    m_pKing->RebuildEnemies();
    int plain = 0;
    for (std::size_t at = c.busy ? 1 : 0; at < armies.size(); ++at)
      plain += armies[at]->GetNumSubUnits();
    CSimpleRandom const start = opponent.AccessRandom();
    CProvince const* expected = m_pKing->FindInvasionTarget(plain, capacity, minister->GetCurrentInvasions(), 2);
    EXPECT_EQ(expected != nullptr, c.found) << "the plain rule, case " << (&c - cases);
    int const plainDraws = DrawsSince(start, opponent.AccessRandom());
    opponent.AccessRandom() = start;
    m_pKing->PlanInvasions();
    // A plan that found its target goes on to draw for the armies it sends.
    int const planDraws = DrawsSince(start, opponent.AccessRandom());
    EXPECT_EQ(planDraws == 0, plainDraws == 0) << "case " << (&c - cases);
    EXPECT_GE(planDraws, plainDraws) << "case " << (&c - cases);
    // The next case starts without these armies.
    for (CArmy* army : armies)
    {
      if (army->GetAgent() != nullptr)
        army->GetAgent()->DetachArmy(*army);
      State().DeleteUnit(army);
    }
  }
}
