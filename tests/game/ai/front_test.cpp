// War fronts on the sample map: a front built through its own API under a king, at war with
// a neighbour. AAA holds 1, 2, 4 and 6, BBB holds 5, so the front is 4 and 6 (both border 5)
// and its rear 1 and 2. Orders are held while the front plans, counted, and run by the
// session where their effect is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <map>

#include "game/ai/front.h"
#include "game/ai/frontmap.h"
#include "game/ai/frontprovince.h"
#include "game/ai/frontquiet.h"
#include "game/map/alliedarea.h"
#include "game/map/ownerarea.h"
#include "game/map/provincetemplate.h"
#include "game/military/combatmanager.h"
#include "game/military/siegecombat.h"
#include "game/rules/modifier.h"
#include "game/state/qrvai.h"
#include "tests/game/ai/agents.h"
#include "tests/game/ai/aiworld.h"

namespace
{
// A king that notes the divisions its fronts ask for and sends none.
class CFrontKing : public CTestKing
{
public:
  using CTestKing::CTestKing;
  int RequestDivisions(int count, CFront&, int province) override
  {
    m_Requests.push_back({count, province});
    return 0;
  }
  std::vector<std::pair<int, int>> m_Requests;
};

class Fronts : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_World.Hold("AA-ABA");
    COwnerArea::InitAllOwnerAreas();
  }
  void TearDown() override
  {
    CQRVAI::HoldOrders(false);
    CQRVAI::DiscardHeldOrders();
  }

  // A front of AAA over its provinces that face the enemy.
  CFront* OpenFront()
  {
    CFront* front = CFront::Open(m_King, m_World.Province(4)->GetOwnerArea());
    for (int id : {4, 6})
      front->AddProvince(*m_World.Province(id));
    return front;
  }
  // An army whose sub-units the opponent counts, at that share of its full morale.
  CArmy* Army(char const* tag, int province, int count, float morale = 1.0f)
  {
    CArmy* army = m_World.NewUnit<CArmy>(tag, province, count);
    for (CSubUnit* subUnit : army->GetSubUnits())
      subUnit->SetMorale(subUnit->GetDefaultMorale() * morale);
    army->SetAICounts();
    return army;
  }
  // The orders a step posts, counted; then they run.
  template <class Step>
  int Orders(Step step)
  {
    CQRVAI::HoldOrders(true);
    step();
    CQRVAI::HoldOrders(false);
    int const posted = CQRVAI::GetHeldOrders();
    CQRVAI::ReleaseHeldOrders();
    m_World.Run();
    return posted;
  }
  static void Move(CUnit& unit, std::vector<int> const& steps)
  {
    CPath path;
    for (int id : steps)
      path.Append(id);
    unit.AddMovement(path, true);
  }

  std::map<int, CStaticModifier> m_Forts;  // outlives the world, whose provinces point at them
  CAIWorld m_World;
  CFrontKing m_King{CAIWorld::Tag("AAA")};
};
} // namespace

TEST_F(Fronts, TheRulesNumbers)
{
  struct SAsk
  {
    int subUnits, provinces, asked;
  } const asks[] = {{6, 10, 4}, {0, 1, 2}, {10, 4, 2}, {30, 4, 8}, {18, 4, 4}, {2, 10, 8}};
  for (SAsk const& c : asks)
    EXPECT_EQ(CFront::DivisionsToAsk(c.subUnits, c.provinces), c.asked) << c.subUnits << " over " << c.provinces;
  struct SRatio
  {
    int offensives;
    bool shared;
    float needed;
  } const ratios[] = {{0, false, 1.5f}, {1, false, 1.35f}, {2, false, 1.25f}, {9, false, 1.25f},
                      {2, true, 1.2f},  {5, true, 0.75f},  {40, true, 0.75f}};
  for (SRatio const& c : ratios)
    EXPECT_NEAR(CFront::NeededRatio(c.offensives, c.shared), c.needed, 1e-5f) << c.offensives << " " << c.shared;
}

TEST_F(Fronts, AFrontWithoutProvincesTicksTakesItsNewArmiesAndPlansNothing)
{
  CFront* front = CFront::Open(m_King, nullptr);
  EXPECT_EQ(front->GetValue(), 1000.0f);
  EXPECT_EQ(front->GetTickCountdown(), 1);
  EXPECT_EQ(front->CalcMainEnemy(), CCountryTag()) << "borders no enemy";
  EXPECT_EQ(front->GetCurrentForceRatio(), CFront::NO_DIVISIONS_RATIO);
  Army("AAA", 1, 1);
  CID id;
  EXPECT_EQ(Orders([&] { id = front->CreateNewArmy(1, nullptr); }), 1) << "create_unit";
  ASSERT_NE(CReferenceObject::GetObjectFromID(id), nullptr);
  int const days = front->MainLoop();
  EXPECT_TRUE(days == 1 || days == 2) << days;
  EXPECT_TRUE(front->GetPendingArmies().IsEmpty());
  EXPECT_EQ(front->GetArmyList()->GetSize(), 1);
  EXPECT_EQ(front->GetTickCount(), 0);
  EXPECT_TRUE(front->GetTargets().IsEmpty());
}

TEST_F(Fronts, ProvincesNameTheirFrontUntilItGoesByAnyPath)
{
  CFront* front = OpenFront();
  CFront* other = CFront::Open(m_King, nullptr);
  other->AddProvince(*m_World.Province(1));
  EXPECT_EQ(m_World.Province(4)->GetFront(), front);
  EXPECT_EQ(front->GetFrontName(), "PROV4-PROV6");
  EXPECT_TRUE(front->RemoveProvince(6));
  EXPECT_EQ(m_World.Province(6)->GetFront(), nullptr);
  // Joined: the other's province moves over and the other is cancelled.
  front->JoinFront(*other);
  EXPECT_EQ(m_World.Province(1)->GetFront(), front);
  EXPECT_TRUE(other->IsCancelled());
  EXPECT_EQ(m_King.GetFrontList().GetSize(), 1);
  // A front of another country is not joined.
  CFrontKing stranger(CAIWorld::Tag("CCC"));
  CFront* foreign = CFront::Open(stranger, nullptr);
  foreign->AddProvince(*m_World.Province(3));
  front->JoinFront(*foreign);
  EXPECT_EQ(m_World.Province(3)->GetFront(), foreign);
  // Cancelled, then deleted by the kill list.
  front->Cancel();
  EXPECT_EQ(m_World.Province(4)->GetFront(), nullptr);
  EXPECT_EQ(m_World.Province(1)->GetFront(), nullptr);
  EXPECT_TRUE(m_King.GetFrontList().IsEmpty());
  m_King.DeleteKilledAgents();
  stranger.DeleteKilledAgents();
  // Deleted with its king while still holding a province.
  {
    auto king = std::make_unique<CFrontKing>(CAIWorld::Tag("AAA"));
    CFront::Open(*king, nullptr)->AddProvince(*m_World.Province(2));
  }
  EXPECT_EQ(m_World.Province(2)->GetFront(), nullptr);
  (void)foreign;
}

TEST_F(Fronts, ArmiesTakenOverMarchingOutsideTheFrontStopAndDeferredMovesWaitForTheirDay)
{
  CFront* front = OpenFront();
  CArmy* outward = Army("AAA", 1, 1);
  CArmy* inward = Army("AAA", 1, 1);
  Move(*outward, {2});
  Move(*inward, {6});
  EXPECT_EQ(Orders([&] { front->AssignArmy(*outward); }), 1) << "cancel_movement";
  EXPECT_FALSE(outward->IsMoving());
  EXPECT_EQ(Orders([&] { front->AssignArmy(*inward); }), 0);
  EXPECT_TRUE(inward->IsMoving());
  EXPECT_EQ(front->GetFinalDestination(*inward), m_World.Province(6));

  // Province 0 for an army without a record changes nothing.
  front->SetMoving(*outward, 0, 0);
  EXPECT_TRUE(front->GetDeferredMoves().IsEmpty());
  // Deferred three days: nothing moves; a record that falls due moves; one whose army
  // retreats first is dropped without an order.
  CArmy* later = Army("AAA", 1, 1);
  front->AssignArmy(*later);
  EXPECT_EQ(front->MoveArmy(*later, 6, 3), 0);
  EXPECT_EQ(front->MoveArmy(*outward, 6, 3), 0);
  EXPECT_EQ(front->GetFinalDestination(*later), m_World.Province(6));
  EXPECT_EQ(Orders([&] { front->UpdateMoves(); }), 0);
  CQRVDate date = CAIWorld::State().GetDate();
  for (int day = 0; day < 3; ++day)
    date.AddDay();
  CAIWorld::State().SetDate(date);
  outward->SetRetreat(true);
  EXPECT_GT(Orders([&] { front->UpdateMoves(); }), 0);
  EXPECT_EQ(later->GetFinalDestination(), m_World.Province(6));
  EXPECT_FALSE(outward->IsMoving());
  EXPECT_EQ(front->GetDeferredMoves().GetSize(), 1) << "the due record stays until the army moves";
  EXPECT_EQ(Orders([&] { front->UpdateMoves(); }), 0);
  EXPECT_TRUE(front->GetDeferredMoves().IsEmpty());
}

TEST_F(Fronts, AtWarArmiesFaceTheEnemyAndATiredOneRestsBehindTheLines)
{
  CAIWorld::StartWar("AAA", "BBB");
  CFront* front = OpenFront();
  CArmy* idle = Army("AAA", 1, 4);
  CArmy* fresh = Army("AAA", 6, 8);
  CArmy* tired = Army("AAA", 6, 2, 0.2f);
  Army("BBB", 5, 3);
  for (CArmy* army : {idle, fresh, tired})
    front->AssignArmy(*army);
  EXPECT_GT(Orders([&] { front->PlanDeployment(); }), 0);
  EXPECT_EQ(front->GetTargets().GetSize(), 1);
  EXPECT_EQ(front->CalcMainEnemy(), CAIWorld::Tag("BBB"));
  // The idle army in the rear marches to the front province next to it.
  EXPECT_EQ(idle->GetFinalDestination(), m_World.Province(6));
  // The tired one rests in the rear; the fresh one holds the border.
  EXPECT_TRUE(front->IsReserve(*tired));
  ASSERT_EQ(front->GetRearProvinces().GetSize(), 1);
  ASSERT_NE(tired->GetFinalDestination(), nullptr);
  EXPECT_EQ(tired->GetFinalDestination()->GetID(), front->GetRearProvinces().GetHeadData());
  EXPECT_FALSE(front->IsReserve(*fresh));
  // Rested to 0.95 of its morale it returns to duty.
  tired->CancelMovement();
  for (CSubUnit* subUnit : tired->GetSubUnits())
    subUnit->SetMorale(subUnit->GetDefaultMorale() * 0.95f);
  Orders([&] { front->AllocateReserves(); });
  EXPECT_FALSE(front->IsReserve(*tired));
}

TEST_F(Fronts, TheOffensiveSendsEnoughAttackersTimedToArriveTogether)
{
  CAIWorld::StartWar("AAA", "BBB");
  CFront* front = OpenFront();
  CArmy* south = Army("AAA", 4, 4);
  CArmy* east = Army("AAA", 6, 4);
  Army("BBB", 5, 4);
  front->AssignArmy(*south);
  front->AssignArmy(*east);
  Orders([&] { front->PlanDeployment(); });
  ASSERT_EQ(front->GetTargets().GetSize(), 1);
  EXPECT_EQ(front->GetOffensiveCounter(), 0);
  // One army alone is too weak (1.5 needed at the first offensive); both together attack.
  EXPECT_GT(Orders([&] { front->LaunchOffensive(); }), 0);
  EXPECT_EQ(front->GetOffensiveCounter(), 1);
  CFrontProvince const* target = front->GetTargets().GetHeadData();
  EXPECT_EQ(target->m_Attackers.GetSize(), 2);
  CProvince* five = m_World.Province(5);
  int const times[] = {south->GetEstimatedMovementTime(m_World.Province(4), five),
                       east->GetEstimatedMovementTime(m_World.Province(6), five)};
  int const longest = std::max(times[0], times[1]);
  ASSERT_GT(times[0], 0);
  ASSERT_GT(times[1], 0);
  long long const today = CAIWorld::State().GetDate().GetJulianDay();
  CArmy* const armies[] = {south, east};
  for (int i = 0; i < 2; ++i)
  {
    EXPECT_EQ(front->GetFinalDestination(*armies[i]), five) << i;
    if (times[i] == longest)
      EXPECT_TRUE(armies[i]->IsMoving()) << "the farthest leaves at once";
    else
    {
      EXPECT_FALSE(armies[i]->IsMoving());
      bool deferred = false;
      for (SUnitProv const* move : front->GetDeferredMoves())
        if (move->m_Unit == armies[i]->GetID())
          deferred = move->m_Date.GetJulianDay() - today == longest - times[i];
      EXPECT_TRUE(deferred) << "leaves " << longest - times[i] << " days later";
    }
  }
}

TEST_F(Fronts, AnOutnumberedFrontAsksOnEveryPlanAgainstAHumanAndEverySecondAgainstAComputer)
{
  CAIWorld::StartWar("AAA", "BBB");
  Army("BBB", 5, 5);
  for (bool computer : {false, true})
  {
    if (computer)
      CAIWorld::State().StartAI();
    CFront* front = OpenFront();
    CArmy* army = Army("AAA", 6, 1);
    front->AssignArmy(*army);
    m_King.m_Requests.clear();
    for (int tick = 0; tick < 14; ++tick)
      Orders([&] { front->MainLoop(); });
    EXPECT_EQ(front->IsFacingHuman(), !computer);
    std::vector<std::pair<int, int>> const expected(computer ? 2 : 4, {2, 4});
    EXPECT_EQ(m_King.m_Requests, expected) << (computer ? "computer" : "human");
    front->Cancel();
    m_King.DeleteKilledAgents();
  }
}

TEST_F(Fronts, AnEmptyBesiegedFortIsStormed)
{
  CAIWorld::StartWar("AAA", "BBB");
  CStaticModifier& fort = m_Forts[5];
  fort.SetValue(MT_fort_level, CFixedPoint(2));
  m_World.Province(5)->AddTemporaryModifier(&fort, 100000);
  m_World.Province(5)->SetGarrison(CFixedPoint());
  CFront* front = OpenFront();
  CArmy* army = Army("AAA", 5, 3);
  front->AssignArmy(*army);
  CAIWorld::State().GetCombatManager().NewUnitArrived(army, m_World.Province(5));
  auto siege = std::dynamic_pointer_cast<CSiegeCombat>(m_World.Province(5)->GetSiege());
  ASSERT_NE(siege, nullptr);
  ASSERT_FALSE(siege->IsAssault());
  EXPECT_GE(siege->GetAssaultOdds(), CFixedPoint::FromRaw(1330));
  EXPECT_EQ(Orders([&] { front->CheckForAssaults(); }), 1);
  EXPECT_TRUE(siege->IsAssault());
  EXPECT_EQ(Orders([&] { front->CheckForAssaults(); }), 0) << "already storming";
  Orders([&] { front->MainLoop(); });
}

// The owner area a front was made for goes when the areas change (here all are built anew):
// the front's plans then take the area its first province lies in, never the gone one.
TEST_F(Fronts, AFrontWhoseOwnerAreaIsGonePlansOverItsProvincesArea)
{
  CAIWorld::StartWar("AAA", "BBB");
  CFront* front = OpenFront();
  front->AssignArmy(*Army("AAA", 6, 8));
  Army("BBB", 5, 1);
  COwnerArea::InitAllOwnerAreas();
  CAlliedArea::RebuildAlliedAreas();
  ASSERT_NE(front->GetOwnerArea(), nullptr);
  Orders([&] { front->PlanDeployment(); });
  EXPECT_EQ(front->GetTargets().GetSize(), 1);
  EXPECT_EQ(front->CalcMainEnemy(), CAIWorld::Tag("BBB"));
  Orders([&] { front->LaunchOffensive(); });
}

TEST_F(Fronts, AFrontProvinceBordersAnEnemyOverAPassableLandBorderAsTheTemplateGivesIt)
{
  // The rule over the template's borders, asked of every province of the map after each step.
  auto const plain = [](CProvince const& province, bool withUnits) {
    if (!province.GetOwner().IsCountry() || province.GetTemplate() == nullptr)
      return false;
    CProvinceTemplate const& shape = *province.GetTemplate();
    for (int i = 0; i < shape.GetNumberOfAdjacencies(); ++i)
    {
      SAdjacency const& adjacency = shape.GetAdjacency(i);
      if (adjacency.type == ADJACENCY_IMPASSABLE || adjacency.neighbour <= 0 ||
          adjacency.neighbour >= CAIWorld::State().GetMaxNumberOfProvinces())
        continue;
      CProvince const* neighbour = CAIWorld::State().GetProvince(adjacency.neighbour);
      if (neighbour == nullptr || !neighbour->IsLand() || !neighbour->GetOwner().IsCountry())
        continue;
      CCountry const* theirs = neighbour->GetController().IsCountry() ? neighbour->GetController().GetCountry() : nullptr;
      if (theirs != nullptr && theirs->IsEnemy(province.GetController()) && (!withUnits || !neighbour->GetUnits().IsEmpty()))
        return true;
    }
    return false;
  };
  auto const expect = [&](char const* when, int fronts) {
    int found = 0;
    for (int id = 1; id < CAIWorld::State().GetMaxNumberOfProvinces(); ++id)
      if (CProvince const* province = CAIWorld::State().GetProvince(id))
        for (bool withUnits : {false, true})
        {
          EXPECT_EQ(province->IsFrontProvince(withUnits), plain(*province, withUnits))
              << when << ", province " << id << (withUnits ? " with units" : "");
          found += province->IsFrontProvince(withUnits) ? 1 : 0;
        }
    EXPECT_EQ(found, fronts) << when;
  };
  expect("at peace", 0);
  CWar* war = CAIWorld::StartWar("AAA", "BBB");
  expect("at war: 4 and 6 border 5, and 5 borders them, where nobody stands", 3);
  Army("BBB", 5, 1);
  Army("AAA", 4, 1);
  expect("with an army in 5 and one in 4", 6);
  CQRVDate const date = CAIWorld::State().GetDate();
  m_World.Province(1)->SetController(CAIWorld::Tag("BBB"), date, false);
  expect("BBB holds 1 of AAA's: 1, 2 and 6 face each other", 8);
  CAIWorld::EndWar(war);
  m_World.Province(3)->SetOwner(CAIWorld::Tag("AAA"), date, false);
  m_World.Province(3)->SetController(CAIWorld::Tag("AAA"), date, false);
  m_World.Province(1)->SetController(CAIWorld::Tag("REB"), date, false);
  expect("after the peace, rebels in 1 face 2 and 6, and are faced by them; the island faces nobody", 3);
}

TEST_F(Fronts, OneWalkCountsTheEnemyDivisionsAndNamesTheMainEnemyAsTheTwoWalksDo)
{
  CFront* front = OpenFront();
  CCountry const* own = CAIWorld::Country("AAA");
  auto enemy = [&](CCountryTag const& tag) { return tag.GetIndex() > 0 && own->IsEnemy(tag); };
  // The plain rule: the enemy regiments in each front province and in each owned neighbour
  // an enemy controls, a neighbour of two front provinces counted for each.
  auto plainDivisions = [&] {
    auto regiments = [&](CProvince const& province) {
      int count = 0;
      for (CUnit const* unit : province.GetUnits())
        if (unit->IsArmy() && enemy(unit->GetCountry()))
          count += unit->GetNumSubUnits();
      return count;
    };
    int total = 0;
    for (CFrontProvince const* record : front->GetProvinces())
    {
      CProvince const* province = record->GetProvince();
      total += regiments(*province);
      for (CProvince const* neighbour : frontmap::Neighbours(*province))
        if (frontmap::IsOwned(*neighbour) && enemy(neighbour->GetAreaController()))
          total += regiments(*neighbour);
    }
    return total;
  };
  // The plain main enemy: the first of the most counted controllers of those neighbours.
  auto plainMain = [&] {
    std::vector<std::pair<CCountryTag, int>> counts;
    for (CFrontProvince const* record : front->GetProvinces())
      for (CProvince const* neighbour : frontmap::Neighbours(*record->GetProvince()))
        if (CCountryTag const controller = neighbour->GetAreaController();
            frontmap::IsOwned(*neighbour) && enemy(controller))
        {
          auto it = std::find_if(counts.begin(), counts.end(), [&](auto const& c) { return c.first == controller; });
          if (it == counts.end())
            counts.emplace_back(controller, 1);
          else
            ++it->second;
        }
    std::pair<CCountryTag, int> best{CCountryTag(), 0};
    for (auto const& c : counts)
      if (c.second > best.second)
        best = c;
    return best.first;
  };
  CQRVDate const date = CAIWorld::State().GetDate();
  CWar* war = nullptr;
  std::vector<std::pair<char const*, std::function<void()>>> const steps = {
      {"at peace", [] {}},
      {"at war", [&] { war = CAIWorld::StartWar("AAA", "BBB"); }},
      {"their army beside both front provinces", [&] { Army("BBB", 5, 2); }},
      {"their army in a front province", [&] { Army("BBB", 4, 1); }},
      {"our army across the border", [&] { Army("AAA", 5, 3); }},
      {"their land taken", [&] { m_World.Province(5)->SetController(CAIWorld::Tag("AAA"), date, false); }},
      {"their land taken back", [&] { m_World.Province(5)->SetController(CAIWorld::Tag("BBB"), date, false); }},
  };
  for (auto const& [name, step] : steps)
  {
    step();
    CCountryTag const main = front->CalcEnemyDivsAndMainEnemy();
    EXPECT_EQ(main, front->CalcMainEnemy()) << name;
    EXPECT_EQ(main, plainMain()) << name;
    EXPECT_EQ(front->GetEnemyDivisions(), plainDivisions()) << name;
  }
  EXPECT_EQ(front->GetEnemyDivisions(), 5) << "2 beside both, 1 inside";
  EXPECT_EQ(front->CalcEnemyDivsAndMainEnemy(), CAIWorld::Tag("BBB"));
  // Each walk counts afresh: at peace again none of the earlier walks' counts is left.
  CAIWorld::EndWar(war);
  EXPECT_EQ(front->CalcEnemyDivsAndMainEnemy(), CCountryTag());
  EXPECT_EQ(front->CalcMainEnemy(), CCountryTag());
}

// The quiet marks hold only for the very walk that weighed them: the same provinces in the
// same order under the same key. Any other list, one province off anywhere, asks afresh.
TEST_F(Fronts, QuietMarksHoldForTheSameProvincesInTheSameOrderOnly)
{
  std::vector<CProvince*> const walked = {m_World.Province(1), m_World.Province(2), m_World.Province(4),
                                          m_World.Province(6)};
  CQuietProvinces marks;
  CQuietProvinces::SKey const key;
  EXPECT_FALSE(marks.Holds(walked, key)) << "never weighed";
  marks.Start(walked, key);
  EXPECT_FALSE(marks.Holds(walked, key)) << "still weighing";
  marks.Finish();
  auto with = [&](std::size_t at, int id) {
    std::vector<CProvince*> changed = walked;
    changed[at] = m_World.Province(id);
    return changed;
  };
  struct SCase
  {
    char const* what;
    std::vector<CProvince*> provinces;
  };
  std::vector<SCase> const cases = {
      {"the same", walked},
      {"first differs", with(0, 5)},
      {"middle differs", with(2, 5)},
      {"last differs", with(3, 5)},
      {"two swapped", {walked[1], walked[0], walked[2], walked[3]}},
      {"one short", {walked[0], walked[1], walked[2]}},
      {"one more", {walked[0], walked[1], walked[2], walked[3], m_World.Province(5)}},
      {"none", {}},
  };
  for (SCase const& c : cases)
  {
    bool const plain = c.provinces == walked;
    EXPECT_EQ(marks.Holds(c.provinces, key), plain) << c.what;
  }
  CQuietProvinces::SKey other;
  other.king = 2;
  EXPECT_FALSE(marks.Holds(walked, other)) << "another key";
}
