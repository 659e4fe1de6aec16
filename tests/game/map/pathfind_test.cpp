#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/country/controlserial.h"
#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/country/friendserial.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/path.h"
#include "game/map/pathfind.h"
#include "game/map/provincetemplate.h"
#include "game/map/steadypathfind.h"
#include "game/map/province.h"
#include "game/map/visiblepath.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/qrvdate.h"
#include "tests/game/map/pathworld.h"

// The sample world: land 1 to 6 (1 and 6 meet across the seam, 2 and 3 are split by an
// impassable border, 2 and 4 are joined by a crossing through sea zone 7), sea zones 7 and 8,
// the lake 9 behind 5; ports: 2 onto 7, 5 and 6 onto 8.
namespace
{
std::vector<int> Ids(CPath const& path)
{
  std::vector<int> ids;
  for (auto it = path.GetHead(); it.IsValid(); ++it)
    ids.push_back(*it);
  return ids;
}

// An army refused the provinces of its list (the route search asks it nothing else of them).
class CFencedArmy : public CMapTestArmy
{
public:
  using CMapTestArmy::CMapTestArmy;
  bool HaveAccess(CProvince const* province) const override
  {
    return CMapTestArmy::HaveAccess(province) && std::find(closed.begin(), closed.end(), province->GetID()) == closed.end();
  }
  std::vector<int> closed;
};

class Routes : public ::testing::Test
{
protected:
  CPathWorld m_World;
  CMapTestArmy m_Army{CPathWorld::Tag("AAA"), 5};
  CMapTestNavy m_Fleet{CPathWorld::Tag("AAA"), 1};
  CPathFind m_Finder;

  // The unit's route, or {-1} when there is none (the path must then stay as it was).
  std::vector<int> Route(CPathFind& finder, CUnit const& unit, int from, int to)
  {
    return RouteOf([&](CPath* path) { return finder.Find(&unit, m_World.Province(from), m_World.Province(to), path); });
  }
  std::vector<int> Route(CSteadySafePathFind& finder, CUnit const& unit, int from, int to)
  {
    return RouteOf(
        [&](CPath* path) { return finder.FindRemembering(&unit, m_World.Province(from), m_World.Province(to), path); });
  }
  template <class Search>
  std::vector<int> RouteOf(Search search)
  {
    CPath path;
    path.Append(99);
    if (!search(&path))
    {
      EXPECT_EQ(Ids(path), std::vector<int>{99});
      return {-1};
    }
    std::vector<int> ids = Ids(path);
    ids.erase(ids.begin());
    return ids;
  }
  std::vector<int> Route(CUnit const& unit, int from, int to) { return Route(m_Finder, unit, from, to); }

  // The path cost of the step from one province into its neighbour.
  void SetCost(int from, int to, int cost)
  {
    CProvinceTemplate* province = m_World.Province(from)->GetTemplate();
    int const index = province->GetNeighbourIndex(to);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, province->GetNumberOfVisiblePaths());
    province->GetVisiblePath(index)->SetCost(CFixedPoint(cost));
  }
};
}

TEST_F(Routes, ArmiesAndFleetsFollowTheirRules)
{
  EXPECT_EQ(Route(m_Army, 1, 1), std::vector<int>{});
  EXPECT_EQ(Route(m_Army, 2, 4), std::vector<int>{4}) << "the crossing";
  EXPECT_EQ(Route(m_Army, 1, 5), (std::vector<int>{6, 5})) << "across the seam";
  EXPECT_EQ(Route(m_Army, 2, 3), std::vector<int>{-1}) << "impassable, and the sea is closed to armies";
  EXPECT_EQ(Route(m_Army, 1, 7), std::vector<int>{-1}) << "no access to the destination";

  EXPECT_EQ(Route(m_Fleet, 2, 6), (std::vector<int>{7, 8, 6})) << "out of the port's own sea zone";
  EXPECT_EQ(Route(m_Fleet, 8, 2), (std::vector<int>{7, 2})) << "into a port only from its sea zone";
  EXPECT_EQ(Route(m_Fleet, 1, 7), std::vector<int>{-1}) << "a province without a port";
  EXPECT_EQ(Route(m_Fleet, 7, 4), std::vector<int>{-1}) << "4 has no port";
}

TEST_F(Routes, ASearchObjectUsedAgainAndAgainRoutesAsAFreshOne)
{
  // Hundreds of searches on one object and on fresh ones, the closed marks running through
  // their numbers: the fleet's sea zones are marked only every 256th round, the army's land
  // between them, so a mark left from a search long ago must not close a zone.
  CPathFind reused;
  for (int search = 0; search < 800; ++search)
  {
    bool const fleet = search % 256 == 0;
    CUnit const& unit = fleet ? static_cast<CUnit const&>(m_Fleet) : m_Army;
    int const from = fleet ? 2 : 5 - search % 2 * 4;
    int const to = fleet ? 6 : 4;
    CPathFind fresh;
    ASSERT_EQ(Route(reused, unit, from, to), Route(fresh, unit, from, to)) << "search " << search;
  }
}

// A step check that runs a search of its own, as an override may: the fleet's route from 2 to
// 6 asked at every step of the army's search.
class CSearchingStepCheck : public CPathFind
{
public:
  CSearchingStepCheck(CPathWorld& world, CUnit const& fleet) : m_World(world), m_Fleet(fleet) {}

  bool IsValidTarget(CUnit const* unit, CProvince const* to, CProvince const* current, CProvince const* next,
                     SAdjacency const& adjacency) override
  {
    CPath inner;
    CPathFind().Find(&m_Fleet, m_World.Province(2), m_World.Province(6), &inner);
    m_InnerRoutes.push_back(Ids(inner));
    return CPathFind::IsValidTarget(unit, to, current, next, adjacency);
  }

  std::vector<std::vector<int>> m_InnerRoutes;

private:
  CPathWorld& m_World;
  CUnit const& m_Fleet;
};

TEST_F(Routes, ASearchInsideAnotherSearchesApart)
{
  CSearchingStepCheck outer(m_World, m_Fleet);
  int const cases[][2] = {{1, 1}, {1, 5}, {2, 4}, {5, 1}, {2, 3}};
  for (auto const& c : cases)
  {
    outer.m_InnerRoutes.clear();
    EXPECT_EQ(Route(outer, m_Army, c[0], c[1]), Route(m_Army, c[0], c[1])) << c[0] << " to " << c[1];
    for (std::vector<int> const& inner : outer.m_InnerRoutes)
      EXPECT_EQ(inner, (std::vector<int>{7, 8, 6}));
  }
  EXPECT_FALSE(outer.m_InnerRoutes.empty());
}

TEST_F(Routes, AnEnemyFleetInTheSeaZoneClosesTheCrossing)
{
  CMapTestNavy pirates(CPathWorld::Tag("PIR"), 1);
  pirates.SetLocation(m_World.Province(7));
  SAdjacency const& crossing =
      m_World.Province(2)->GetTemplate()->GetAdjacency(m_World.Province(2)->GetTemplate()->GetNeighbourIndex(4));
  EXPECT_TRUE(CPathFind::IsStraitBlocked(&m_Army, crossing));
  EXPECT_EQ(Route(m_Army, 2, 4), (std::vector<int>{1, 6, 5, 4})) << "around the closed crossing";

  pirates.SetRetreat(true);
  EXPECT_FALSE(CPathFind::IsStraitBlocked(&m_Army, crossing)) << "retreating";
  pirates.SetRetreat(false);
  pirates.SetStrength(0);
  EXPECT_FALSE(CPathFind::IsStraitBlocked(&m_Army, crossing)) << "no ships";
  pirates.SetStrength(1);
  CMapTestNavy own(CPathWorld::Tag("BBB"), 1);
  pirates.SetLocation(nullptr);
  own.SetLocation(m_World.Province(7));
  EXPECT_FALSE(CPathFind::IsStraitBlocked(&m_Army, crossing)) << "not an enemy";
  EXPECT_FALSE(CPathFind::IsStraitBlocked(nullptr, crossing));
  own.SetLocation(nullptr);
}

TEST_F(Routes, UndiscoveredProvincesCostThreeTimesForUnitsAndCloseCountryRoutes)
{
  CProvince* const six = m_World.Province(6);
  CPath path;
  ASSERT_TRUE(m_Finder.Find(CPathWorld::Tag("AAA"), m_World.Province(1), m_World.Province(5), &path));
  EXPECT_EQ(Ids(path), (std::vector<int>{6, 5}));

  six->SetDiscoveredBy(CPathWorld::Tag("AAA"), false);
  path.RemoveAll();
  ASSERT_TRUE(m_Finder.Find(CPathWorld::Tag("AAA"), m_World.Province(1), m_World.Province(5), &path));
  EXPECT_EQ(Ids(path), (std::vector<int>{2, 4, 5})) << "a country's route never passes the undiscovered";
  path.RemoveAll();
  EXPECT_FALSE(m_Finder.Find(CPathWorld::Tag("AAA"), m_World.Province(1), six, &path));
  EXPECT_FALSE(m_Finder.Find(CPathWorld::Tag("BBB"), m_World.Province(1), m_World.Province(5), &path))
      << "BBB has discovered nothing";

  // For a unit the province only costs more: with these costs the tripled step into 6 makes
  // the search expand 2 first, and the first route offered into 5 then comes from 4.
  SetCost(1, 6, 30);
  SetCost(1, 2, 20);
  SetCost(2, 4, 0);
  SetCost(4, 5, 0);
  SetCost(6, 5, 0);
  EXPECT_EQ(Route(m_Army, 1, 5), (std::vector<int>{2, 4, 5}));
  six->SetDiscoveredBy(CPathWorld::Tag("AAA"), true);
  EXPECT_EQ(Route(m_Army, 1, 5), (std::vector<int>{6, 5}));

  SetCost(1, 6, -1);
  EXPECT_EQ(Route(m_Army, 1, 6), std::vector<int>{-1}) << "a negative cost closes the province for the search";
  EXPECT_EQ(Route(m_Army, 1, 5), (std::vector<int>{2, 4, 5}));
}

TEST_F(Routes, LandOnlySeaAndSafeRoutes)
{
  CPath path;
  EXPECT_TRUE(m_Finder.FindThroughLandOnly(CPathWorld::Tag("AAA"), m_World.Province(1), m_World.Province(7), &path))
      << "the sea may be the last step";
  EXPECT_EQ(Ids(path), std::vector<int>{7});
  path.RemoveAll();
  EXPECT_FALSE(
      m_Finder.FindThroughLandOnly(CPathWorld::Tag("AAA"), m_World.Province(2), m_World.Province(3), &path))
      << "3 is reached only over the sea";

  EXPECT_TRUE(m_Finder.FindSeaPath(m_World.Province(2), m_World.Province(6), &path));
  EXPECT_EQ(Ids(path), (std::vector<int>{7, 8, 6}));
  path.RemoveAll();
  EXPECT_TRUE(m_Finder.FindSeaPath(m_World.Province(5), m_World.Province(9), &path)) << "a lake as the destination";
  path.RemoveAll();
  EXPECT_FALSE(m_Finder.FindSeaPath(m_World.Province(9), m_World.Province(8), &path)) << "no way out of the lake";
  EXPECT_FALSE(m_Finder.FindSeaPath(m_World.Province(8), m_World.Province(9), &path)) << "the lake is never crossed";

  // A stronger enemy army in 6: the safe search goes round it but may still end there.
  CMapTestArmy rebels(CPathWorld::Tag("PIR"), 10);
  rebels.SetLocation(m_World.Province(6));
  CSafePathFind safe;
  EXPECT_EQ(Route(safe, m_Army, 1, 5), (std::vector<int>{2, 4, 5}));
  EXPECT_EQ(Route(safe, m_Army, 1, 6), std::vector<int>{6});
  rebels.SetStrength(5);
  EXPECT_EQ(Route(safe, m_Army, 1, 5), (std::vector<int>{6, 5})) << "equal strength does not stop it";
  EXPECT_EQ(Route(m_Army, 1, 5), (std::vector<int>{6, 5}));
  rebels.SetLocation(nullptr);
}

TEST_F(Routes, TheSteadySafeSearchAnswersAsThePlainOneUntilTheWorldMoves)
{
  CMapTestArmy rebels(CPathWorld::Tag("PIR"), 10);
  rebels.SetLocation(m_World.Province(6));
  CSafePathFind plain;
  CSteadySafePathFind steady;
  // 6 first as the destination (exempt from the enemy test), then as a step on the way; the
  // fleet's checks are its own.
  struct SCase
  {
    CUnit const* unit;
    int from, to;
  };
  SCase const cases[] = {{&m_Army, 1, 6}, {&m_Army, 1, 5}, {&m_Army, 1, 4}, {&m_Army, 5, 1}, {&m_Army, 2, 6},
                         {&m_Army, 1, 5}, {&m_Fleet, 2, 6}, {&m_Fleet, 8, 2}, {&m_Army, 2, 3}};
  for (SCase const& c : cases)
    EXPECT_EQ(Route(steady, *c.unit, c.from, c.to), Route(plain, *c.unit, c.from, c.to)) << c.from << " to " << c.to;
  EXPECT_EQ(Route(steady, m_Army, 1, 5), (std::vector<int>{2, 4, 5}));

  // The army grows to the rebels' strength: only failures are remembered, so a search that
  // found its way finds the new one.
  m_Army.SetStrength(10);
  EXPECT_EQ(Route(plain, m_Army, 1, 5), (std::vector<int>{6, 5}));
  EXPECT_EQ(Route(steady, m_Army, 1, 5), (std::vector<int>{6, 5}));
  steady.Forget();
  for (SCase const& c : cases)
    EXPECT_EQ(Route(steady, *c.unit, c.from, c.to), Route(plain, *c.unit, c.from, c.to)) << c.from << " to " << c.to;
  rebels.SetLocation(nullptr);
}

TEST_F(Routes, TheSteadySafeSearchKnowsAFailedSearchOnlyForWhatItNeverCameNear)
{
  // Stronger enemies in 2 and 6 shut the army in at 1.
  CMapTestArmy west(CPathWorld::Tag("PIR"), 10);
  CMapTestArmy east(CPathWorld::Tag("PIR"), 10);
  west.SetLocation(m_World.Province(2));
  east.SetLocation(m_World.Province(6));
  CSafePathFind plain;
  CSteadySafePathFind steady;
  EXPECT_EQ(Route(steady, m_Army, 1, 4), std::vector<int>{-1});
  for (int to = 1; to <= 9; ++to)
    EXPECT_EQ(Route(steady, m_Army, 1, to), Route(plain, m_Army, 1, to)) << to;
  EXPECT_EQ(Route(steady, m_Army, 1, 6), std::vector<int>{6}) << "next to the start: searched again";
  EXPECT_EQ(Route(steady, m_Army, 2, 5), Route(plain, m_Army, 2, 5)) << "another start";

  // The west opens: the failure holds until forgotten.
  west.SetLocation(nullptr);
  EXPECT_EQ(Route(plain, m_Army, 1, 5), (std::vector<int>{2, 4, 5}));
  EXPECT_EQ(Route(steady, m_Army, 1, 5), std::vector<int>{-1});
  steady.Forget();
  for (int to = 1; to <= 9; ++to)
    EXPECT_EQ(Route(steady, m_Army, 1, to), Route(plain, m_Army, 1, to)) << to;
  east.SetLocation(nullptr);
}

TEST_F(Routes, TheSteadySafeSearchAnswersEveryStartAndDestinationAsThePlainOne)
{
  // Each layout of stronger enemies holds still while every route of the army and the fleet
  // is asked in turn, the failures kept from one question to the next (and the same start
  // asked again for other destinations, so a kept failure answers most of them).
  CMapTestArmy west(CPathWorld::Tag("PIR"), 10);
  CMapTestArmy east(CPathWorld::Tag("PIR"), 10);
  struct SLayout
  {
    int west, east;  // 0: away
  };
  SLayout const layouts[] = {{0, 0}, {2, 0}, {0, 6}, {2, 6}, {4, 5}};
  CSafePathFind plain;
  CSteadySafePathFind steady;
  for (SLayout const& layout : layouts)
  {
    west.SetLocation(layout.west != 0 ? m_World.Province(layout.west) : nullptr);
    east.SetLocation(layout.east != 0 ? m_World.Province(layout.east) : nullptr);
    steady.Forget();
    for (CUnit const* unit : {static_cast<CUnit const*>(&m_Army), static_cast<CUnit const*>(&m_Fleet)})
      for (int from = 1; from <= 9; ++from)
        for (int to = 1; to <= 9; ++to)
          EXPECT_EQ(Route(steady, *unit, from, to), Route(plain, *unit, from, to))
              << "enemies in " << layout.west << " and " << layout.east << ", " << from << " to " << to
              << (unit == &m_Army ? " (army)" : " (fleet)");
  }
  west.SetLocation(nullptr);
  east.SetLocation(nullptr);
}

TEST_F(Routes, AFailureKeptPastForgetAnswersAsThePlainSearchAsTheWorldMoves)
{
  // The army stands at 1 while the world moves between stretches; every stretch asks each
  // destination twice (the kept failure answers the second time), and a failure found in one
  // stretch is doubted in the next: an enemy steps aside or in, the army grows or shrinks, a
  // border closes, or nothing changes at all. A stronger army of ours from the same start asks
  // after it, and finds its way where the other's failure is kept.
  CMapTestArmy strong(CPathWorld::Tag("AAA"), 20);
  CMapTestArmy west(CPathWorld::Tag("PIR"), 10);
  CMapTestArmy east(CPathWorld::Tag("PIR"), 10);
  struct SStretch
  {
    char const* change;
    int west, east;  // 0: away
    int strength;
    bool closed;     // the border from 1 into 6 impassable
  } const stretches[] = {
      {"shut in", 2, 6, 5, false},         {"nothing changes", 2, 6, 5, false}, {"the west opens", 0, 6, 5, false},
      {"the west shuts again", 2, 6, 5, false}, {"the army grows", 2, 6, 10, false}, {"it shrinks", 2, 6, 5, false},
      {"the east moves on to 5", 2, 5, 5, false}, {"the border closes", 2, 0, 5, true}, {"and opens", 2, 0, 5, false},
      {"shut in again", 2, 6, 5, false},
  };
  CProvinceTemplate* one = m_World.Province(1)->GetTemplate();
  int const toSix = one->GetNeighbourIndex(6);
  ASSERT_GE(toSix, 0);
  EAdjacencyType const open = one->GetAdjacency(toSix).type;
  CSafePathFind plain;
  CSteadySafePathFind steady;
  for (SStretch const& stretch : stretches)
  {
    west.SetLocation(stretch.west != 0 ? m_World.Province(stretch.west) : nullptr);
    east.SetLocation(stretch.east != 0 ? m_World.Province(stretch.east) : nullptr);
    m_Army.SetStrength(stretch.strength);
    // Only a change of the border is made: any call counts as a change of adjacency.
    if (EAdjacencyType const type = stretch.closed ? ADJACENCY_IMPASSABLE : open; one->GetAdjacency(toSix).type != type)
      one->SetAdjacency(toSix, type, one->GetAdjacency(toSix).through);
    steady.Forget();
    for (int ask = 0; ask < 2; ++ask)
      for (CMapTestArmy const* army : {&m_Army, &strong})
        for (int to = 1; to <= 9; ++to)
          EXPECT_EQ(Route(steady, *army, 1, to), Route(plain, *army, 1, to))
              << stretch.change << ", to " << to << (army == &strong ? " (the strong army)" : "");
  }
  one->SetAdjacency(toSix, open, one->GetAdjacency(toSix).through);
  west.SetLocation(nullptr);
  east.SetLocation(nullptr);
}

TEST_F(Routes, DoubtedFailuresAnswerAsThePlainSearchWhileEnemiesWalkThroughEveryProvince)
{
  // Two stronger enemies take every pair of places in turn, one stretch each: every failure
  // found in a stretch is doubted in the next, where the provinces it was refused may have
  // opened or closed, one neighbour of several of its provinces at a time.
  CMapTestArmy west(CPathWorld::Tag("PIR"), 10);
  CMapTestArmy east(CPathWorld::Tag("PIR"), 10);
  CSafePathFind plain;
  CSteadySafePathFind steady;
  for (int first = 0; first <= 6; ++first)
    for (int second = 0; second <= 6; ++second)
    {
      west.SetLocation(first != 0 ? m_World.Province(first) : nullptr);
      east.SetLocation(second != 0 ? m_World.Province(second) : nullptr);
      steady.Forget();
      for (CUnit const* unit : {static_cast<CUnit const*>(&m_Army), static_cast<CUnit const*>(&m_Fleet)})
        for (int from = 1; from <= 9; ++from)
          for (int to = 9; to >= 1; --to)
            EXPECT_EQ(Route(steady, *unit, from, to), Route(plain, *unit, from, to))
                << "enemies in " << first << " and " << second << ", " << from << " to " << to
                << (unit == &m_Army ? " (army)" : " (fleet)");
    }
  west.SetLocation(nullptr);
  east.SetLocation(nullptr);
}

TEST_F(Routes, AFailureRefusedForAccessAnswersAsThePlainSearchAsBordersOpenAndClose)
{
  // The army's access to 2 and 6 (the neighbours of 1) opens and closes between stretches, a
  // stronger enemy standing in one of them or not: a doubted failure is asked again where it
  // was refused for access, for strength, or both. Every start asks every destination twice.
  CFencedArmy army(CPathWorld::Tag("AAA"), 5);
  CMapTestArmy enemy(CPathWorld::Tag("PIR"), 10);
  struct SStretch
  {
    char const* change;
    std::vector<int> closed;
    int enemy;  // 0: away
  } const stretches[] = {
      {"fenced in", {2, 6}, 0},          {"nothing changes", {2, 6}, 0},
      {"2 opens", {6}, 0},               {"2 closes again", {2, 6}, 0},
      {"6 opens onto an enemy", {2}, 6}, {"the enemy leaves 6", {2}, 0},
      {"the enemy moves to 2", {6}, 2},  {"only enemies", {}, 6},
      {"fenced in again", {2, 6}, 6},    {"beyond 2", {4}, 0},
  };
  CSafePathFind plain;
  CSteadySafePathFind steady;
  for (SStretch const& stretch : stretches)
  {
    army.closed = stretch.closed;
    enemy.SetLocation(stretch.enemy != 0 ? m_World.Province(stretch.enemy) : nullptr);
    steady.Forget();
    for (int ask = 0; ask < 2; ++ask)
      for (int from = 1; from <= 6; ++from)
        for (int to = 1; to <= 9; ++to)
          EXPECT_EQ(Route(steady, army, from, to), Route(plain, army, from, to))
              << stretch.change << ", " << from << " to " << to;
  }
  enemy.SetLocation(nullptr);
}

namespace
{
// An army of the game's own kind, its access the country's (the steady search keeps what a
// refusal by access read for such an army alone): of full regiments.
void Raise(CArmy& army, CCountryTag const& tag, int regiments)
{
  army.SetCountry(tag);
  for (int i = 0; i < regiments; ++i)
  {
    auto* regiment = new CRegiment();
    regiment->SetSubUnitType(CNullSubUnitDefinition::GetNullSubUnitDefinition());
    regiment->SetStrength(CFixedPoint(1));
    army.AddSubUnit(regiment);
  }
  army.SetAICounts();
}
} // namespace

TEST_F(Routes, KeptRefusalsByAccessAnswerAsThePlainSearchAsOwnersControlAndDiscoveryChange)
{
  // An army of AAA at 1, fenced in by BBB's land at 2 and 6: each stretch changes what its
  // country's access reads of those provinces (or of the country), or nothing, and asks every
  // destination twice from 1 and from 5, from the second stretch on with the marks kept.
  CCountryTag const aaa = CPathWorld::Tag("AAA");
  CCountryTag const bbb = CPathWorld::Tag("BBB");
  CCountryTag const none;
  // Discovery counts only with discoveries switched on.
  bool const discoveries = CProvince::s_bTI;
  CProvince::s_bTI = true;
  // A second army of AAA, never exiled, shares the failures kept from 1.
  CArmy army;
  CArmy other;
  Raise(army, aaa, 5);
  Raise(other, aaa, 3);
  CLeader conquistador;
  conquistador.SetType(LEADER_CONQUISTADOR);
  struct SHands
  {
    CCountryTag const* owner;
    CCountryTag const* controller;
  };
  struct SStretch
  {
    char const* change;
    SHands two, six;
    bool discovered;  // 2 by AAA
    bool exiled;
    int serial;  // 1: the control serial moves, 2: the friendship numbers about BBB
    bool explorer = false;  // a conquistador leads the other army
  } const stretches[] = {
      {"fenced in", {&bbb, &bbb}, {&bbb, &bbb}, true, false, 0},
      {"nothing changes", {&bbb, &bbb}, {&bbb, &bbb}, true, false, 0},
      {"6 held by us", {&bbb, &bbb}, {&bbb, &aaa}, true, false, 0},
      {"6 given back", {&bbb, &bbb}, {&bbb, &bbb}, true, false, 0},
      {"2 ours", {&aaa, &aaa}, {&bbb, &bbb}, true, false, 0},
      {"2 ours but unknown", {&aaa, &aaa}, {&bbb, &bbb}, false, false, 0},
      {"2 known again", {&aaa, &aaa}, {&bbb, &bbb}, true, false, 0},
      {"2 BBB's again", {&bbb, &bbb}, {&bbb, &bbb}, true, false, 0},
      {"2 ours, held by BBB", {&aaa, &bbb}, {&bbb, &bbb}, true, false, 0},
      {"2 BBB's once more", {&bbb, &bbb}, {&bbb, &bbb}, true, false, 0},
      {"2 unknown", {&bbb, &bbb}, {&bbb, &bbb}, false, false, 0},
      {"2 known", {&bbb, &bbb}, {&bbb, &bbb}, true, false, 0},
      {"2 unknown to a conquistador", {&bbb, &bbb}, {&bbb, &bbb}, false, false, 0, true},
      {"2 known to him", {&bbb, &bbb}, {&bbb, &bbb}, true, false, 0, true},
      {"the control serial moves", {&bbb, &bbb}, {&bbb, &bbb}, true, false, 1},
      {"friendships about BBB touched", {&bbb, &bbb}, {&bbb, &bbb}, true, false, 2},
      {"the army in exile", {&bbb, &bbb}, {&bbb, &bbb}, true, true, 0},
      {"home from exile", {&bbb, &bbb}, {&bbb, &bbb}, true, false, 0},
      {"6 without an owner", {&bbb, &bbb}, {&none, &none}, true, false, 0},
      {"fenced in again", {&bbb, &bbb}, {&bbb, &bbb}, true, false, 0},
  };
  // The exiled army's own province is BBB's: exile opens BBB's land to it.
  m_World.Province(1)->SetOwner(bbb, CQRVDate(), false);
  m_World.Province(1)->SetController(aaa, CQRVDate(), false);
  army.SetLocation(m_World.Province(1));
  CSafePathFind plain;
  CSteadySafePathFind steady;
  for (SStretch const& stretch : stretches)
  {
    for (auto const& [id, hands] : {std::pair{2, stretch.two}, std::pair{6, stretch.six}})
    {
      m_World.Province(id)->SetOwner(*hands.owner, CQRVDate(), false);
      m_World.Province(id)->SetController(*hands.controller, CQRVDate(), false);
    }
    m_World.Province(2)->SetDiscoveredBy(aaa, stretch.discovered);
    army.SetExiled(stretch.exiled);
    other.SetLeader(stretch.explorer ? &conquistador : nullptr);
    if (stretch.serial == 1)
      ControlSerial::Touch();
    if (stretch.serial == 2)
      FriendSerial::TouchAbout(bbb.GetIndex());
    steady.Forget();
    for (int ask = 0; ask < 2; ++ask)
      for (CUnit const* unit : {static_cast<CUnit const*>(&army), static_cast<CUnit const*>(&other)})
        for (int from : {1, 5})
          for (int to = 1; to <= 9; ++to)
            EXPECT_EQ(Route(steady, *unit, from, to), Route(plain, *unit, from, to))
                << stretch.change << ", " << from << " to " << to << (unit == &other ? " (the other army)" : "");
  }
  army.SetExiled(false);
  army.SetLocation(nullptr);
  other.SetLeader(nullptr);
  CProvince::s_bTI = discoveries;
}

TEST_F(Routes, KeptRefusalsAnswerAsThePlainSearchAsWarsChangeWhileNoProvinceChangesHands)
{
  // An army of AAA at 1, fenced in by BBB's land at 2 and 6, PIR holding one of them. Between
  // most stretches only AAA's wars change (no province changes hands, nothing is discovered, no
  // friendship number moves): a war with BBB opens both, one with PIR what it holds.
  CCountryTag const aaa = CPathWorld::Tag("AAA");
  CCountryTag const bbb = CPathWorld::Tag("BBB");
  CCountryTag const pir = CPathWorld::Tag("PIR");
  bool const discoveries = CProvince::s_bTI;
  CProvince::s_bTI = true;
  CArmy army;
  Raise(army, aaa, 5);
  m_World.Province(2)->SetOwner(bbb, CQRVDate(), false);
  m_World.Province(6)->SetOwner(bbb, CQRVDate(), false);
  army.SetLocation(m_World.Province(1));
  CCountry* own = aaa.GetCountry();
  ASSERT_NE(own, nullptr);
  ASSERT_NE(own->GetRelation(bbb), nullptr);
  ASSERT_NE(own->GetRelation(pir), nullptr);
  alignas(8) char war[8] = {};
  struct SStretch
  {
    char const* change;
    bool withBBB, withPIR;
    int pirHolds = 6;
  } const stretches[] = {
      // Each war comes once a fenced in failure was found and then confirmed with its marks.
      {"fenced in", false, false},
      {"nothing changes", false, false},
      {"war with PIR", false, true},
      {"peace with PIR", false, false},
      {"nothing changes", false, false},
      {"war with BBB", true, false},
      {"peace with BBB", false, false},
      {"nothing changes", false, false},
      {"war with both", true, true},
      {"peace, PIR holds 2", false, false, 2},
      {"nothing changes", false, false, 2},
      {"war with PIR holding 2", false, true, 2},
  };
  CSafePathFind plain;
  CSteadySafePathFind steady;
  for (SStretch const& stretch : stretches)
  {
    m_World.Province(2)->SetController(stretch.pirHolds == 2 ? pir : bbb, CQRVDate(), false);
    m_World.Province(6)->SetController(stretch.pirHolds == 6 ? pir : bbb, CQRVDate(), false);
    own->GetRelation(bbb)->SetWar(stretch.withBBB ? reinterpret_cast<CWar*>(war) : nullptr);
    own->GetRelation(pir)->SetWar(stretch.withPIR ? reinterpret_cast<CWar*>(war) : nullptr);
    steady.Forget();
    for (int ask = 0; ask < 2; ++ask)
      for (int from : {1, 5})
        for (int to = 1; to <= 9; ++to)
          EXPECT_EQ(Route(steady, army, from, to), Route(plain, army, from, to))
              << stretch.change << ", " << from << " to " << to;
    for (int id : {2, 6})
      EXPECT_EQ(Route(plain, army, 1, id),
                stretch.withBBB || (stretch.withPIR && stretch.pirHolds == id) ? std::vector<int>{id} : std::vector<int>{-1})
          << stretch.change << ", 1 to " << id;
  }
  own->GetRelation(bbb)->SetWar(nullptr);
  own->GetRelation(pir)->SetWar(nullptr);
  army.SetLocation(nullptr);
  CProvince::s_bTI = discoveries;
}
