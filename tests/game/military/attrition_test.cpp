// Attrition, looting, reinforcement and repair, morale and a fleet's overload on the sample map
// (AAA owns 1 to 3, BBB 4 to 6; the sea zones 7 and 8 are both coastal).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/country/leader.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/provincemodifier.h"
#include "game/military/attritiontally.h"
#include "tests/game/military/militaryworld.h"

namespace
{
// Googletest builds a new fixture object for each TEST_F, so every test starts with a world of its
// own and no army, loot or modifier is carried from one test to the next through m_World.
class Attrition : public ::testing::Test
{
protected:
  CMilitaryWorld m_World;

  // The province's own modifier value, as its sum would leave it.
  void SetModifier(int id, ModifierType type, CFixedPoint value)
  {
    // GetModifier hands out a const reference, so the cast is what lets a test write into the
    // province's cached sum. The value holds only until the province rebuilds that sum, as looting
    // does, and must then be set again.
    const_cast<CProvinceModifier&>(m_World.Province(id)->GetModifier()).SetValue(type, value);
  }

  // The value the next draw of the synchronised generator gives.
  static uint32_t NextDraw() { return (CRandom::Step(CRandom::_Random) >> 16) & 0x7FFF; }
};
} // namespace

TEST_F(Attrition, ArmiesLoseWhatTheProvinceCannotSupply)
{
  // Own land: supply 5 x (1 + 3.92) = 24.6, counted as 24.
  SetModifier(1, MT_supply_limit, CFixedPoint::FromRaw(3920));
  // A maximum of 100 keeps the cap out of the way, so that the level is the bare excess: 30
  // regiments less a supply of 24 gives 6.
  SetModifier(1, MT_max_attrition, CFixedPoint(100));
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 30);
  EXPECT_EQ(m_World.Province(1)->GetSupplyLimit(CMilitaryWorld::Tag("AAA")), CFixedPoint::FromRaw(24600));
  EXPECT_EQ(army->GetAttritionLevel(), CFixedPoint(6));
  // The leader is a local object while the army belongs to the world, which is torn down after the
  // test body. He is taken off the army again so that it never holds a pointer to a dead object.
  CLeader general;
  general.SetManuever(3);
  army->SetLeader(&general);
  // The leader's manoeuvre comes straight off the level: 6 - 3 = 3.
  EXPECT_EQ(army->GetAttritionLevel(), CFixedPoint(3));
  army->SetLeader(nullptr);
  // Now the cap bites: without the leader the excess is 6 again, and the maximum of 5 cuts it
  // down.
  SetModifier(1, MT_max_attrition, CFixedPoint(5));
  EXPECT_EQ(army->GetAttritionLevel(), CFixedPoint(5));

  SetModifier(1, MT_max_attrition, CFixedPoint(100));
  // The level is a percentage of a full regiment, so a level of 6 takes 0.06 from each and leaves
  // 0.940. Thirty of those weigh 28.2, which is where the next level of 28.2 - 24 = 4.2 comes
  // from.
  army->ApplyAttrition();
  for (CSubUnit const* regiment : army->GetSubUnits())
    EXPECT_EQ(regiment->GetStrength(), CFixedPoint::FromRaw(940));
  // 28.2 men's worth now: 4 over the supply.
  EXPECT_EQ(army->GetAttritionLevel(), CFixedPoint::FromRaw(4200));
}

// A country's monthly pass keeps what its armies' attrition weighs in a tally; every army must
// still weigh what a fresh sum over the province gives after the armies before it.
TEST_F(Attrition, ATalliedMonthWeighsWhatAFreshSumWould)
{
  CCountry* aaa = CMilitaryWorld::Country("AAA");
  // 5 is BBB's, at war with AAA, and gives it no supply: the first army there loots it.
  CMilitaryWorld::StartWar("AAA", "BBB");
  // The order matters, as the checks below pick levels by index: 0, 1 and 4 are the armies in
  // province 1, 5 and 6 those in province 5. The fleet and the army in 3 stand between them, so a
  // tally must keep provinces apart and survive a change of province and back.
  std::vector<CUnit*> const armies = {m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 12),
                                      m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 10),
                                      m_World.NewUnit<CNavy>("AAA", 1, SUBUNIT_BIG_SHIP, 2),
                                      m_World.NewUnit<CArmy>("AAA", 3, SUBUNIT_INFANTRY, 20),
                                      m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_CAVALRY, 8),
                                      m_World.NewUnit<CArmy>("AAA", 5, SUBUNIT_INFANTRY, 6),
                                      m_World.NewUnit<CArmy>("AAA", 5, SUBUNIT_INFANTRY, 4)};
  // This army is not in the list, so no month updates it, yet its 5 regiments weigh on the supply
  // of province 1 in both runs.
  m_World.NewUnit<CArmy>("BBB", 1, SUBUNIT_INFANTRY, 5);
  // Worn regiments take back some of the little manpower there is.
  int worn = 0;
  // The count runs on across all the units, so every third regiment or ship gets a strength of its
  // own: the third 0.603, the sixth 0.606. A tally that mixed up two of them would show in the
  // sums.
  for (CUnit* unit : armies)
    for (CSubUnit* subUnit : unit->GetSubUnits())
      if (++worn % 3 == 0)
        subUnit->SetStrength(CFixedPoint::FromRaw(600 + worn));
  // The strengths are kept as one flat list in the order of the units and their regiments. The
  // month below puts them back by the same walk, which fits only as long as no regiment is lost in
  // between.
  std::vector<CFixedPoint> start;
  for (CUnit* unit : armies)
    for (CSubUnit const* subUnit : unit->GetSubUnits())
      start.push_back(subUnit->GetStrength());
  uint32_t const seed = CRandom::_Random;
  // Monthly attrition waits for the game to have started. The state is reached through a static
  // accessor and not through the fixture, so the flag is put back after the two runs.
  CMilitaryWorld::State().SetGameStarted(true);

  // Runs one month from the same starting point, with a tally or, on a null pointer, with a fresh
  // sum for each army. Everything a month changes has to be reset here, or the second run would
  // differ for reasons that have nothing to do with the tally.
  auto month = [&](CAttritionTally* tally) {
    // The loot is reset before the modifiers are written, because looting rebuilds the province's
    // modifier and the maximum set by hand is lost in that.
    m_World.Province(5)->SetLooted(CQRVDate(), false);
    SetModifier(1, MT_supply_limit, CFixedPoint::FromRaw(3920));
    for (int id : {1, 3, 5})
      SetModifier(id, MT_max_attrition, CFixedPoint(100));
    size_t i = 0;
    for (CUnit* unit : armies)
      for (CSubUnit* subUnit : unit->GetSubUnits())
        subUnit->SetStrength(start[i++]);
    // Only 1.5 of manpower for all the armies, so what an early army takes decides what is left
    // for a later one.
    aaa->SetManpower(CFixedPoint::FromRaw(1500));
    CRandom::_Random = seed;
    std::vector<CFixedPoint> levels;
    for (CUnit* unit : armies)
    {
      // The level is read just before the unit's own update, so it shows the province as the units
      // before it left it.
      levels.push_back(unit->GetAttritionLevel());
      unit->MonthlyUpdate(tally);
    }
    std::vector<CFixedPoint> strengths;
    for (CUnit* unit : armies)
      for (CSubUnit const* subUnit : unit->GetSubUnits())
        strengths.push_back(subUnit->GetStrength());
    // The country's manpower goes in as the last element; the checks below rely on that when they
    // use back() and end() - 1.
    strengths.push_back(aaa->GetManpower());
    return std::make_pair(levels, strengths);
  };
  auto const fresh = month(nullptr);
  // The tally starts empty and serves all seven units in turn, as in a country's monthly pass.
  CAttritionTally tally;
  auto const tallied = month(&tally);
  CMilitaryWorld::State().SetGameStarted(false);

  // 12 + 10 + 8 regiments and 5 of BBB's, some worn, against a supply of 24: each army's
  // attrition and reinforcement change what the next weighs.
  EXPECT_NE(fresh.first[0], fresh.first[1]);
  EXPECT_NE(fresh.first[1], fresh.first[4]);
  EXPECT_GT(fresh.first[4], CFixedPoint());
  // The loot rebuilt 5's modifier without the maximum set by hand.
  EXPECT_TRUE(m_World.Province(5)->IsLooted());
  // Army 5 is weighed while the maximum is still 100 and then loots the province. Army 6 is
  // weighed after that, under the rebuilt modifier, and comes out at 0.
  EXPECT_GT(fresh.first[5], CFixedPoint());
  EXPECT_EQ(fresh.first[6], CFixedPoint());
  EXPECT_EQ(tallied.first, fresh.first);
  EXPECT_EQ(tallied.second, fresh.second);
  // Guards against an empty comparison: two months in which nothing happened would be equal as
  // well.
  EXPECT_NE(std::vector<CFixedPoint>(fresh.second.begin(), fresh.second.end() - 1), start);
  EXPECT_LT(fresh.second.back(), CFixedPoint::FromRaw(1500)) << "reinforced";
  CCountryTag const tag = CMilitaryWorld::Tag("AAA");
  // At the end of the month the tally must still agree with the province's own total, so it has to
  // follow each loss and each reinforcement and not just the first sum.
  for (int id : {1, 3, 5})
    EXPECT_EQ(tally.Get(m_World.Province(id), tag).landStrength, m_World.Province(id)->GetUnits().GetTotalLandStrength())
        << id;
}

TEST_F(Attrition, EveryCallDrawsOnceFirstEvenWithNothingToLose)
{
  // Forty regiments are far beyond what the province supplies, so only the exemption of pirates
  // can keep them whole. The single regiment in 2 is the other way to lose nothing.
  CArmy* pirates = m_World.NewUnit<CArmy>("PIR", 1, SUBUNIT_INFANTRY, 40);
  CArmy* small = m_World.NewUnit<CArmy>("AAA", 2, SUBUNIT_INFANTRY, 1);
  int const before = m_World.m_pLogger->Draws(29);
  pirates->ApplyAttrition();
  small->ApplyAttrition();
  // The generator is synchronised, so a call that skipped its draw because there was nothing to
  // lose would shift every draw after it.
  EXPECT_EQ(m_World.m_pLogger->Draws(29), before + 2);
  EXPECT_EQ(pirates->GetSubUnits().GetHeadData()->GetStrength(), CFixedPoint(1)) << "pirates suffer none";
  EXPECT_EQ(small->GetSubUnits().GetHeadData()->GetStrength(), CFixedPoint(1)) << "level 0";
}

TEST_F(Attrition, AnArmyWithoutSupplyLootsAnEnemyProvinceOnce)
{
  // 5 is BBB's with no neighbour AAA could draw supply from.
  CMilitaryWorld::StartWar("AAA", "BBB");
  // A known base tax makes the booty checkable: the looter's treasury must rise by exactly these
  // 4.
  m_World.Province(5)->SetBaseTax(CFixedPoint(4), false);
  SetModifier(5, MT_max_attrition, CFixedPoint(100));
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 5, SUBUNIT_INFANTRY, 10);
  ASSERT_FALSE(army->HasSupply());
  ASSERT_TRUE(army->CanLoot());
  // Supply for a stranger: 1 x (1 + 0) = 1; level 10 - 1 = 9, halved by the looting.
  CFixedPoint const treasury = CMilitaryWorld::Country("AAA")->GetCurrentIncome();
  // The looting comes before the losses, since the halved level already applies to this call: 9 /
  // 2 = 4.5, and 1 - 0.045 = 0.955.
  army->ApplyAttrition();
  EXPECT_TRUE(m_World.Province(5)->IsLooted());
  EXPECT_EQ(CMilitaryWorld::Country("AAA")->GetCurrentIncome() - treasury, CFixedPoint(4));
  EXPECT_EQ(army->GetSubUnits().GetHeadData()->GetStrength(), CFixedPoint::FromRaw(955));
  EXPECT_FALSE(army->CanLoot()) << "looted already";
  // Next to its own land the army has supply.
  CArmy* supplied = m_World.NewUnit<CArmy>("AAA", 4, SUBUNIT_INFANTRY, 1);
  EXPECT_TRUE(supplied->HasSupply()) << "2 is AAA's";
}

TEST_F(Attrition, FleetsLoseAtSeaAwayFromTheirCoastsAndShipsSink)
{
  CCountryTag const aaa = CMilitaryWorld::Tag("AAA");
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 8, SUBUNIT_BIG_SHIP, 4);
  fleet->SetMonthsAtSea(3);
  EXPECT_EQ(fleet->GetAttritionLevel(), CFixedPoint()) << "the computer's";
  // The same fleet had a level of 0 under the computer; only the controller changes here.
  CMilitaryWorld::State().SetController(aaa, CGameState::CONTROLLER_LOCAL);
  // 1 + 2 x 3; the coastal 8 adds no open sea.
  EXPECT_EQ(fleet->GetAttritionLevel(), CFixedPoint(7));
  CLeader admiral;
  admiral.SetType(LEADER_ADMIRAL);
  // The admiral's manoeuvre is subtracted as on land: 7 - 2 = 5. That 5 is both the threshold for
  // a hit and the percentage a hit ship loses.
  admiral.SetManuever(2);
  fleet->SetLeader(&admiral);
  EXPECT_EQ(fleet->GetAttritionLevel(), CFixedPoint(5));
  EXPECT_EQ(m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_BIG_SHIP, 1)->GetAttritionLevel(), CFixedPoint())
      << "next to its own coast";

  // A ship is hit when (draw x its number) mod 10, unsigned, is below 5.
  for (CSubUnit* ship : fleet->GetSubUnits())
    ship->SetStrength(CFixedPoint::FromRaw(59));
  // Peeked without advancing the generator, so nothing may draw between here and ApplyAttrition,
  // or the forecast would belong to another draw.
  uint32_t const draw = NextDraw();
  std::vector<bool> hit;
  // With a draw of 7, ship number 3 gives 21 mod 10 = 1 and is hit, number 4 gives 28 mod 10 = 8
  // and is spared.
  for (CSubUnit const* ship : fleet->GetSubUnits())
    hit.push_back(draw * ship->GetID().GetNumber() % 10u < 5u);
  // Sunk ships are deleted, so their IDs are noted beforehand and looked up afterwards; the ship
  // pointers could no longer be used.
  std::vector<CID> ids;
  for (CSubUnit const* ship : fleet->GetSubUnits())
    ids.push_back(ship->GetID());
  int const sunk = static_cast<int>(std::count(hit.begin(), hit.end(), true));
  fleet->ApplyAttrition();
  EXPECT_EQ(fleet->GetNumSubUnits(), 4 - sunk) << "0.059 - 0.05 sinks";
  for (size_t i = 0; i < ids.size(); ++i)
    EXPECT_EQ(CReferenceObject::GetObjectFromID(ids[i], CString()) == nullptr, hit[i]) << i;
  fleet->SetLeader(nullptr);

  // The last ship sinking queues the fleet; its leader leaves the country.
  CNavy* wreck = m_World.NewUnit<CNavy>("AAA", 8, SUBUNIT_BIG_SHIP, 0);
  wreck->SetMonthsAtSea(3);
  // Tries new ships until one has a number that the coming draw will hit; without a leader the
  // level is 1 + 2 x 3 = 7. With a draw ending in 9, numbers ending in 1, 2, 3 and 4 give 9, 8, 7
  // and 6, so the fourth is taken.
  for (uint32_t number = 1; wreck->IsEmpty(); ++number)
  {
    CSubUnit* ship = CMilitaryWorld::NewSubUnit(SUBUNIT_BIG_SHIP, m_World.Province(8));
    if (NextDraw() * ship->GetID().GetNumber() % 10u < 7u)
      wreck->AddSubUnit(ship);
    else
      delete ship;
  }
  // A hit at level 7 takes 0.07, far more than the 0.015 left, so the one ship is sure to sink.
  wreck->GetSubUnits().GetHeadData()->SetStrength(CFixedPoint::FromRaw(15));
  int const queued = CMilitaryWorld::State().GetUnitsToDeleteCount();
  wreck->ApplyAttrition();
  // The fleet is queued and not deleted on the spot, which is why it can still be asked here.
  EXPECT_TRUE(wreck->IsEmpty());
  EXPECT_EQ(CMilitaryWorld::State().GetUnitsToDeleteCount(), queued + 1);
}

TEST_F(Attrition, ReinforcementServesTheFirstRegimentsWhileManpowerLasts)
{
  CCountry* aaa = CMilitaryWorld::Country("AAA");
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 3);
  // The regiments in list order, which is the order in which manpower is handed out.
  std::vector<CSubUnit*> regiments;
  for (CSubUnit* regiment : army->GetSubUnits())
    regiments.push_back(regiment);
  regiments[0]->SetStrength(CFixedPoint::FromRaw(950));
  regiments[1]->SetStrength(CFixedPoint::FromRaw(500));
  regiments[2]->SetStrength(CFixedPoint::FromRaw(500));
  // 0.05 x slider 1 x 2 at home.
  EXPECT_EQ(army->GetMonthlyManpowerForReinforcement(), CFixedPoint::FromRaw(100));
  aaa->SetManpower(CFixedPoint(5));
  // Each regiment asks for what it lacks, up to the monthly 0.1: 0.05 + 0.1 + 0.1 = 0.25. The need
  // two lines on has no monthly limit: 0.05 + 0.5 + 0.5 = 1.05.
  EXPECT_EQ(army->GetManpowerUsage(), CFixedPoint::FromRaw(250));
  EXPECT_EQ(regiments[1]->GetStrength(), CFixedPoint::FromRaw(500)) << "asking changes nothing";
  EXPECT_EQ(army->GetManpowerNeed(), CFixedPoint::FromRaw(1050));

  struct Case
  {
    int32_t manpower;
    int32_t first, second, third, left;
  };
  // With plenty, all three are served and 5 - 0.25 = 4.75 is left. With 0.07, the second regiment
  // takes all of it although it could use 0.1, and the third gets nothing.
  for (Case const c : {Case{5000, 1000, 600, 600, 4750}, Case{70, 1000, 570, 500, 0}})
  {
    regiments[0]->SetStrength(CFixedPoint::FromRaw(950));
    regiments[1]->SetStrength(CFixedPoint::FromRaw(500));
    regiments[2]->SetStrength(CFixedPoint::FromRaw(500));
    aaa->SetManpower(CFixedPoint::FromRaw(c.manpower));
    // The first regiment is made full here, so that it takes nothing and the scarce manpower
    // reaches the second.
    if (c.manpower == 70)
      regiments[0]->SetStrength(CFixedPoint(1));
    army->ReinforceAndRepair(true);
    EXPECT_EQ(regiments[0]->GetStrength(), CFixedPoint::FromRaw(c.first)) << c.manpower;
    EXPECT_EQ(regiments[1]->GetStrength(), CFixedPoint::FromRaw(c.second)) << c.manpower;
    EXPECT_EQ(regiments[2]->GetStrength(), CFixedPoint::FromRaw(c.third)) << c.manpower;
    EXPECT_EQ(aaa->GetManpower(), CFixedPoint::FromRaw(c.left)) << c.manpower;
  }

  // Abroad at half the slider: 0.05 x 0.5.
  aaa->SetMaintenanceSlidersFromCommand(CFixedPoint::FromRaw(500), CFixedPoint::FromRaw(500));
  army->SetLocation(m_World.Province(4));
  EXPECT_EQ(army->GetMonthlyManpowerForReinforcement(), CFixedPoint::FromRaw(25));

  // Fleets are repaired in port only: define 29 x slider 0.5.
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 2, SUBUNIT_BIG_SHIP, 1);
  // In its own port the ship gains 0.05 and stands at 0.55; the second call, in the sea zone, must
  // leave it there.
  fleet->GetSubUnits().GetHeadData()->SetStrength(CFixedPoint::FromRaw(500));
  fleet->ReinforceAndRepair(true);
  EXPECT_EQ(fleet->GetSubUnits().GetHeadData()->GetStrength(), CFixedPoint::FromRaw(550));
  fleet->SetLocation(m_World.Province(7));
  fleet->ReinforceAndRepair(true);
  EXPECT_EQ(fleet->GetSubUnits().GetHeadData()->GetStrength(), CFixedPoint::FromRaw(550));
}

TEST_F(Attrition, AnOverloadedFleetThrowsRegimentsOverboardFromTheFront)
{
  struct Case
  {
    int first, second;
    int firstLeft, secondLeft, queued;
  };
  // Both cases put 5 regiments on a capacity of 4, so one has to go, and it comes from the army
  // loaded first. In the second case that was its only regiment, and the emptied army is queued
  // for deletion.
  for (Case const c : {Case{3, 2, 2, 2, 0}, Case{1, 4, 0, 4, 1}})
  {
    // Six transports carry the 5 regiments at first; the overload arises only when two of them are
    // gone.
    CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_TRANSPORT, 6);
    CArmy* first = m_World.NewUnit<CArmy>("AAA", 7, SUBUNIT_INFANTRY, c.first);
    CArmy* second = m_World.NewUnit<CArmy>("AAA", 7, SUBUNIT_INFANTRY, c.second);
    fleet->Load(first);
    fleet->Load(second);
    // Two transports sink: capacity 4.
    for (int i = 0; i < 2; ++i)
    {
      // The ship is taken out of the fleet before it is deleted, so that the fleet's list never
      // holds a dead ship.
      CSubUnit* ship = fleet->GetSubUnits().GetHeadData();
      fleet->RemoveSubUnit(ship);
      delete ship;
    }
    int const queued = CMilitaryWorld::State().GetUnitsToDeleteCount();
    fleet->RemoveOverload();
    EXPECT_EQ(first->GetNumSubUnits(), c.firstLeft) << c.first << "+" << c.second;
    EXPECT_EQ(second->GetNumSubUnits(), c.secondLeft) << c.first << "+" << c.second;
    EXPECT_EQ(CMilitaryWorld::State().GetUnitsToDeleteCount() - queued, c.queued) << c.first << "+" << c.second;
  }
}

TEST_F(Attrition, MonthlyUpdatesWaitForTheGameAndCountMonthsAtSea)
{
  CMilitaryWorld::State().SetController(CMilitaryWorld::Tag("AAA"), CGameState::CONTROLLER_LOCAL);
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 8, SUBUNIT_BIG_SHIP, 1);
  CSubUnit* ship = fleet->GetSubUnits().GetHeadData();
  // Morale starts at zero, so that any recovery shows.
  ship->SetMorale(CFixedPoint());
  int const before = m_World.m_pLogger->Draws(29);
  fleet->MonthlyUpdate();
  EXPECT_EQ(m_World.m_pLogger->Draws(29), before) << "before the game starts: no attrition";
  // Months at sea are counted even before the game starts; only the attrition waits.
  EXPECT_EQ(fleet->GetMonthsAtSea(), 1);
  EXPECT_GT(ship->GetMorale(), CFixedPoint()) << "morale recovers all the same";
  CMilitaryWorld::State().SetGameStarted(true);
  fleet->MonthlyUpdate();
  EXPECT_EQ(m_World.m_pLogger->Draws(29), before + 1);
  EXPECT_EQ(fleet->GetMonthsAtSea(), 2);
  // Entering a port sets the count back.
  fleet->SetLocation(m_World.Province(7));
  CPath path;
  path.Append(2);
  fleet->AddMovement(path, true);
  // The limit of ten days makes a fleet that never arrives fail the check below instead of hanging
  // the test.
  for (int day = 0; day < 10 && fleet->IsMoving(); ++day)
    fleet->ProgressMovementOneDay();
  EXPECT_EQ(fleet->GetLocation(), m_World.Province(2));
  EXPECT_EQ(fleet->GetMonthsAtSea(), 0);
  CMilitaryWorld::State().SetGameStarted(false);
}

TEST_F(Attrition, TheDailyUpdateBreaksUpRebelsAndDisbandsThePlayersEmptyFleets)
{
  struct Case
  {
    int32_t strength;
    int queued;
  };
  // The limit lies between the two cases: rebels below a strength of 0.1 are broken up, those at
  // exactly 0.1 stay.
  for (Case const c : {Case{99, 1}, Case{100, 0}})
  {
    CArmy* rebels = m_World.NewUnit<CArmy>("REB", 4, SUBUNIT_INFANTRY, 1);
    rebels->GetSubUnits().GetHeadData()->SetStrength(CFixedPoint::FromRaw(c.strength));
    // The count is taken afresh for each case, since nothing empties the queue in between.
    int const before = CMilitaryWorld::State().GetUnitsToDeleteCount();
    rebels->DailyUpdate();
    EXPECT_EQ(CMilitaryWorld::State().GetUnitsToDeleteCount() - before, c.queued) << c.strength;
  }

  // An empty fleet at sea: the computer's waits for the host (no session here), the player's
  // is disbanded unless he has it selected; in port nothing is posted.
  CNavy* empty = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_BIG_SHIP, 0);
  CNavy* docked = m_World.NewUnit<CNavy>("AAA", 2, SUBUNIT_BIG_SHIP, 0);
  empty->DailyUpdate();
  EXPECT_FALSE(m_World.m_pLogger->Contains("disband_unit"));
  CMilitaryWorld::State().SetController(CMilitaryWorld::Tag("AAA"), CGameState::CONTROLLER_LOCAL);
  // The fleet in port goes first, because the log keeps its lines: once the fleet at sea had
  // posted its order, the check for none could not pass.
  docked->DailyUpdate();
  EXPECT_FALSE(m_World.m_pLogger->Contains("disband_unit"));
  empty->DailyUpdate();
  EXPECT_TRUE(m_World.m_pLogger->Contains("disband_unit AAA unit " + std::to_string(empty->GetID().GetNumber())));
}
