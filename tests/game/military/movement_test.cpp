// Unit movement on the sample map: speeds and arrival days, undiscovered land, boarding and
// leaving fleets, stale paths, the retreat province, right-clicks and the draws of an arrival.
//
// The map: land 1 to 6 (1 - 6, 1 - 2, 2 - 4 by sea through 7, 4 - 5, 5 - 6), sea zones 7 and 8,
// the lake 9 behind 5; ports: 2 onto 7, 5 and 6 onto 8. AAA owns 1 to 3, BBB 4 to 6.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/country/leader.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/provincetemplate.h"
#include "game/map/visiblepath.h"
#include "game/state/qrvidler.h"
#include "tests/game/military/militaryworld.h"

namespace
{
class CClickIdler : public CQRVIdler
{
public:
  void Idle() override {}
  void InitInput(CMouse*, CKeyBoard*) override {}
  void RestoreDeviceObjects() override {}
  void FreeDeviceObjects() override {}
  CSession* GetSession() override { return nullptr; }
  void ShowInfoDialog(CString const&, CString const&, CString const&) override {}
  void PlaySoundOnce(CString const& name) override { m_Sounds.push_back(name.GetStdString()); }
  std::vector<std::string> m_Sounds;
};

class Movement : public ::testing::Test
{
protected:
  CMilitaryWorld m_World;

  // Every leg out of and into the province costs the same.
  void SetCost(int from, int to, CFixedPoint cost)
  {
    for (auto [a, b] : {std::pair{from, to}, std::pair{to, from}})
    {
      CProvinceTemplate* map = m_World.Province(a)->GetTemplate();
      int const index = map->GetNeighbourIndex(b);
      ASSERT_GE(index, 0);
      map->GetVisiblePath(index)->SetCost(cost);
    }
  }

  static CPath Path(std::vector<int> const& ids)
  {
    CPath path;
    for (int id : ids)
      path.Append(id);
    return path;
  }

  // Days until the unit stands in the province (0 when it never does within the limit).
  static int DaysUntilIn(CUnit& unit, CProvince* province, int limit = 30)
  {
    for (int day = 1; day <= limit; ++day)
    {
      unit.ProgressMovementOneDay();
      if (unit.GetLocation() == province)
        return day;
    }
    return 0;
  }

  // The call-site codes of the draws since the last call, in order.
  std::vector<int> DrawCodes()
  {
    std::vector<int> codes;
    std::string const prefix = "Random called from ";
    for (auto const& line : m_World.m_pLogger->m_Lines)
      if (line.first == LogCategory::RANDOM && line.second.compare(0, prefix.size(), prefix) == 0)
        codes.push_back(std::atoi(line.second.c_str() + prefix.size()));
    m_World.m_pLogger->m_Lines.clear();
    return codes;
  }

};
} // namespace

TEST_F(Movement, SpeedsFollowTheHeaviestKindAndTheLeader)
{
  CArmy* cavalry = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_CAVALRY, 2);
  CArmy* mixed = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 2);
  mixed->AddSubUnit(CMilitaryWorld::NewSubUnit(SUBUNIT_ARTILLERY, m_World.Province(1)));
  CArmy* infantry = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  infantry->AddSubUnit(CMilitaryWorld::NewSubUnit(SUBUNIT_CAVALRY, m_World.Province(1)));
  EXPECT_EQ(cavalry->GetMovementSpeed(), CFixedPoint::FromRaw(1500));
  EXPECT_EQ(mixed->GetMovementSpeed(), CFixedPoint::FromRaw(750));
  EXPECT_EQ(infantry->GetMovementSpeed(), CFixedPoint(1));
  CLeader general;
  general.SetManuever(4);
  mixed->SetLeader(&general);
  EXPECT_EQ(mixed->GetMovementSpeed(), CFixedPoint::FromRaw(900));
  mixed->SetLeader(nullptr);

  CNavy* galleys = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_GALLEY, 1);
  galleys->AddSubUnit(CMilitaryWorld::NewSubUnit(SUBUNIT_BIG_SHIP, m_World.Province(7)));
  EXPECT_EQ(galleys->GetMovementSpeed(), CFixedPoint::FromRaw(750));
  EXPECT_EQ(m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_LIGHT_SHIP, 1)->GetMovementSpeed(), CFixedPoint::FromRaw(1500));
  EXPECT_EQ(m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_TRANSPORT, 1)->GetMovementSpeed(), CFixedPoint(1));
}

TEST_F(Movement, ALegIsLeftOnlyWhenTheProgressExceedsItsCost)
{
  struct Case
  {
    int32_t costRaw;
    int day;
  };
  for (Case const c : {Case{3000, 3}, Case{2900, 2}})
  {
    SetCost(1, 2, CFixedPoint::FromRaw(c.costRaw));
    CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_CAVALRY, 1);
    army->AddMovement(Path({2, 1}), true);
    army->ProgressMovementOneDay();
    // 1.4 or 1.5 still to go at 1.5 a day: tomorrow.
    CQRVDate tomorrow = CMilitaryWorld::State().GetDate();
    tomorrow.AddDay();
    EXPECT_EQ(army->GetEstimatedArrival().GetQrvString(), tomorrow.GetQrvString());
    EXPECT_EQ(DaysUntilIn(*army, m_World.Province(2)) + 1, c.day) << c.costRaw;
    // The leftover progress is dropped: the way back starts from nothing.
    EXPECT_EQ(army->GetMovementProgress(), CFixedPoint());
    EXPECT_EQ(army->GetPath().GetSize(), 1);
  }
}

TEST_F(Movement, UndiscoveredLandTriplesTheLegAndStopsThePlayersArmiesOnly)
{
  SetCost(1, 2, CFixedPoint::FromRaw(2500));
  SetCost(1, 6, CFixedPoint::FromRaw(2500));
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  EXPECT_EQ(army->GetEstimatedMovementTime(m_World.Province(1), m_World.Province(2)), 2) << "2.5 truncated";
  m_World.Province(2)->SetDiscoveredBy(CMilitaryWorld::Tag("AAA"), false);
  EXPECT_EQ(army->GetEstimatedMovementTime(m_World.Province(1), m_World.Province(2)), 0) << "no path";
  army->AddMovement(Path({2}), true);
  EXPECT_EQ(army->GetNextTargetCost(), CFixedPoint::FromRaw(7500));

  // The computer's army goes on and discovers the province on arrival.
  EXPECT_EQ(DaysUntilIn(*army, m_World.Province(2)), 8);
  EXPECT_TRUE(m_World.Province(2)->IsDiscovered(CMilitaryWorld::Tag("AAA")));

  // The player's army stops before undiscovered land, unless an enemy owns it.
  m_World.Province(6)->SetDiscoveredBy(CMilitaryWorld::Tag("AAA"), false);
  CMilitaryWorld::State().SetController(CMilitaryWorld::Tag("AAA"), CGameState::CONTROLLER_LOCAL);
  CArmy* player = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  player->AddMovement(Path({6}), true);
  player->ProgressMovementOneDay();
  EXPECT_FALSE(player->IsMoving());
  EXPECT_EQ(player->GetLocation(), m_World.Province(1));

  CMilitaryWorld::StartWar("AAA", "BBB");
  player->AddMovement(Path({6}), true);
  EXPECT_EQ(DaysUntilIn(*player, m_World.Province(6)), 8);
}

TEST_F(Movement, AStalePathIsCancelledWithoutMoving)
{
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  army->AddMovement(Path({5, 4}), true);
  EXPECT_EQ(army->GetNextTargetCost(), CFixedPoint(1)) << "no neighbour";
  army->ProgressMovementOneDay();
  EXPECT_FALSE(army->IsMoving());
  EXPECT_EQ(army->GetLocation(), m_World.Province(1));
  EXPECT_EQ(army->GetMovementProgress(), CFixedPoint());
  // A path of ids outside the map is stale as well.
  army->AddMovement(Path({4000}), true);
  army->ProgressMovementOneDay();
  EXPECT_FALSE(army->IsMoving());
}

TEST_F(Movement, ArmiesBoardFleetsWithRoomAndLandAtTheirDestination)
{
  SetCost(2, 7, CFixedPoint::FromRaw(500));
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 2, SUBUNIT_INFANTRY, 2);
  // No fleet: the army stays ashore.
  army->AddMovement(Path({7}), true);
  army->ProgressMovementOneDay();
  EXPECT_EQ(army->GetLocation(), m_World.Province(2));
  EXPECT_FALSE(army->IsMoving());
  // A fleet without room is no fleet.
  CNavy* small = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_TRANSPORT, 1);
  ASSERT_LT(small->GetTPC(), 2);
  EXPECT_FALSE(army->CanMoveTo(m_World.Province(7)));
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_TRANSPORT, 3);
  ASSERT_GE(fleet->GetTPC(), 2);
  army->AddMovement(Path({7, 2}), true);
  army->ProgressMovementOneDay();
  EXPECT_EQ(army->GetLoadedOn(), fleet);
  EXPECT_EQ(army->GetLocation(), m_World.Province(7));
  EXPECT_TRUE(army->GetPath().IsEmpty()) << "the army travels with the fleet";
  EXPECT_EQ(army->GetPrevious(), m_World.Province(2));

  // The fleet passing through a port keeps the army; at its destination port it lands it.
  fleet->AddMovement(Path({2, 7, 2}), true);
  fleet->ProgressMovementOneDay();
  EXPECT_EQ(army->GetLocation(), m_World.Province(2));
  EXPECT_TRUE(army->IsLoaded()) << "passing through";
  fleet->ProgressMovementOneDay();
  EXPECT_EQ(army->GetLocation(), m_World.Province(7));
  fleet->ProgressMovementOneDay();
  EXPECT_EQ(fleet->GetLocation(), m_World.Province(2));
  EXPECT_FALSE(army->IsLoaded()) << "the destination";
  EXPECT_EQ(army->GetLocation(), m_World.Province(2));
  EXPECT_FALSE(fleet->HasTroopsOn());
}

TEST_F(Movement, AFleetWaitsWhileAnArmyOnBoardMoves)
{
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_TRANSPORT, 3);
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 7, SUBUNIT_INFANTRY, 1);
  fleet->Load(army);
  EXPECT_TRUE(fleet->CanMoveTo(m_World.Province(8)));
  EXPECT_TRUE(army->CanMoveTo(m_World.Province(2))) << "a coast of the fleet's sea";
  EXPECT_FALSE(army->CanMoveTo(m_World.Province(5))) << "no coast of it";
  army->AddMovement(Path({2}), true);
  EXPECT_FALSE(fleet->CanMoveTo(m_World.Province(8)));
}

TEST_F(Movement, RetreatsPreferOwnLandThenTheSeaThenFewEnemies)
{
  // A fleet of BBB in 8: its ports 5 and 6 (own, 16; the first wins) before the sea zone 7 (3.0).
  CNavy* fleet = m_World.NewUnit<CNavy>("BBB", 8, SUBUNIT_BIG_SHIP, 1);
  EXPECT_EQ(fleet->GetRetreatProvince(), m_World.Province(5));
  // Rebel regiments there leave 1/2 and 1/3: the sea wins.
  CArmy* rebels = m_World.NewUnit<CArmy>("REB", 5, SUBUNIT_INFANTRY, 2);
  EXPECT_EQ(fleet->GetRetreatProvince(), m_World.Province(6));
  m_World.NewUnit<CArmy>("REB", 6, SUBUNIT_INFANTRY, 3);
  EXPECT_EQ(fleet->GetRetreatProvince(), m_World.Province(7));

  // An army of BBB in 4 with a fleet in each sea zone: 7 and 8 score 3.0 alike, the first wins.
  CArmy* army = m_World.NewUnit<CArmy>("BBB", 4, SUBUNIT_INFANTRY, 1);
  CNavy* other = m_World.NewUnit<CNavy>("BBB", 7, SUBUNIT_TRANSPORT, 2);
  CNavy* third = m_World.NewUnit<CNavy>("BBB", 8, SUBUNIT_TRANSPORT, 2);
  ASSERT_GE(other->GetTPC(), 1);
  ASSERT_GE(third->GetTPC(), 1);
  EXPECT_EQ(army->GetRetreatProvince(), m_World.Province(7));
  // Without the rebels, 5 is its own land again.
  CMilitaryWorld::State().DeleteUnit(rebels);
  EXPECT_EQ(army->GetRetreatProvince(), m_World.Province(5));

  // Not a real country: nowhere.
  EXPECT_EQ(m_World.NewUnit<CArmy>("REB", 4, SUBUNIT_INFANTRY, 1)->GetRetreatProvince(), nullptr);
}

TEST_F(Movement, RightClicksOnTheOwnProvinceCancelOrMarchBack)
{
  CClickIdler idler;
  CMilitaryWorld::State().SetController(CMilitaryWorld::Tag("AAA"), CGameState::CONTROLLER_LOCAL);
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  army->SetGraphicsOwner(&idler);
  struct Case
  {
    bool moving;
    bool append;
    char const* posted;
    char const* rest;
  };
  std::string const id = std::to_string(army->GetID().GetNumber());
  for (Case const c : {Case{true, false, "cancel_movement AAA unit ", ""},
                       Case{true, true, "move_order AAA unit ", " to 1 append"},
                       Case{false, false, "cancel_movement AAA unit ", ""},
                       Case{false, true, "cancel_movement AAA unit ", ""}})
  {
    army->CancelMovement();
    if (c.moving)
      army->AddMovement(Path({2}), true);
    m_World.m_pLogger->m_Lines.clear();
    army->PerformAction(m_World.Province(1), c.append);
    EXPECT_TRUE(m_World.m_pLogger->Contains(c.posted + id + c.rest)) << c.moving << c.append;
  }
  EXPECT_EQ(idler.m_Sounds, std::vector<std::string>{"army_move"}) << "the march back";

  m_World.m_pLogger->m_Lines.clear();
  army->PerformAction(m_World.Province(2), false);
  EXPECT_TRUE(m_World.m_pLogger->Contains("move_order AAA unit " + id + " to 2 replace"));
  army->PerformAction(m_World.Province(6), false);
  EXPECT_FALSE(m_World.m_pLogger->Contains("to 6")) << "BBB's land at peace";
  EXPECT_EQ(idler.m_Sounds, (std::vector<std::string>{"army_move", "army_move", "illegal_moveorder"}));

  // A retreating unit ignores clicks.
  army->SetRetreat(true);
  m_World.m_pLogger->m_Lines.clear();
  army->PerformAction(m_World.Province(2), false);
  EXPECT_FALSE(m_World.m_pLogger->Contains("move_order"));
  army->SetGraphicsOwner(nullptr);
}

TEST_F(Movement, AnExplorersArrivalDrawsForEachNeighbourThenTheNativesThenAttrition)
{
  CCountryTag const aaa = CMilitaryWorld::Tag("AAA");
  SetCost(1, 2, CFixedPoint::FromRaw(500));
  // 2 and its neighbours 7, 3 and 4 are unknown; 1 is known; natives live in 2.
  for (int id : {2, 3, 4, 7})
    m_World.Province(id)->SetDiscoveredBy(aaa, false);
  m_World.Province(2)->SetNativeSize(CFixedPoint(3), false);
  m_World.Province(2)->SetNativeHostileness(0, false);
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  CLeader explorer;
  explorer.SetType(LEADER_EXPLORER);
  explorer.SetManuever(9);
  army->SetLeader(&explorer);
  army->AddMovement(Path({2}), true);
  DrawCodes();
  army->ProgressMovementOneDay();
  EXPECT_EQ(DrawCodes(), std::vector<int>{}) << "no draw before the arrival";
  army->ProgressMovementOneDay();
  ASSERT_EQ(army->GetLocation(), m_World.Province(2));
  // Three neighbours unknown (7, 3, 4: 1 is known), each found at chance 10 in 10; the
  // native roll; the attrition draw last.
  EXPECT_EQ(DrawCodes(), (std::vector<int>{30, 30, 30, 30, 29}));
  for (int id : {2, 3, 4, 7})
    EXPECT_TRUE(m_World.Province(id)->IsDiscovered(aaa)) << id;
  army->SetLeader(nullptr);
}

TEST_F(Movement, AnArrivalIsJournalledWhenTheLoggerKeepsUnitLines)
{
  // The line is built only for a logger that keeps it: this one keeps everything.
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  army->AddMovement(Path({2}), true);
  ASSERT_GT(DaysUntilIn(*army, m_World.Province(2)), 0);
  std::string const expected =
      army->GetLogName().GetStdString() + " enters 2 " + m_World.Province(2)->GetName().GetStdString() + ", its destination\n";
  int lines = 0;
  for (auto const& [category, text] : m_World.m_pLogger->m_Lines)
    if (category == LogCategory::UNITS && text.find(" enters ") != std::string::npos)
    {
      EXPECT_EQ(text, expected);
      ++lines;
    }
  EXPECT_EQ(lines, 1);
}
