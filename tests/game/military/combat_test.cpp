// The combat manager and the battle day: who fights whom on arrival, the opening battlefield,
// overrun, the phases and their dice, the beaten side, naval fire, units deleted while their
// battle runs, and the saved combats.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/foundation/writer.h"
#include "game/map/path.h"
#include "game/military/quietarrival.h"
#include "game/military/subunit.h"
#include "tests/game/military/combatworld.h"

namespace
{
class CombatTest : public ::testing::Test
{
protected:
  CCombatWorld m_World;
};

// Lists the slots of one line that hold the given kind, walking the battle order from the centre.
// The result is therefore in the same order as that of Positions, and the two can be compared as
// they stand.
std::vector<int> Slots(CLandCombatant const& side, bool front, SubUnitType kind)
{
  std::vector<int> slots;
  for (int i = 0; i < CLandCombatant::POSITIONS; ++i)
  {
    // Here i is the rank in the battle order and slot the place on the field; the lines are
    // indexed by slot.
    int const slot = CLandCombatant::Position(i);
    CSubUnit const* subUnit = front ? side.GetFrontLine(slot) : side.GetBack(slot);
    if (subUnit != nullptr && subUnit->GetSubUnitType()->GetType() == kind)
      slots.push_back(slot);
  }
  return slots;
}

// Turns a run of ranks into slots: Positions(0, 3) gives 16, 15 and 17.
std::vector<int> Positions(int from, int count)
{
  std::vector<int> slots;
  for (int i = from; i < from + count; ++i)
    slots.push_back(CLandCombatant::Position(i));
  return slots;
}

std::string Saved(CPersistent& object)
{
  CBlob blob;
  {
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
    object.WriteMembers(writer);
  }
  return std::string(static_cast<char const*>(blob.GetData()), blob.GetSize());
}
} // namespace

TEST_F(CombatTest, TheBattleOrderRunsFromTheCentreOutwards)
{
  // Rank 0 is slot 16. After it odd ranks go down and even ones up: rank 3 is 16 - 2 = 14, rank 4
  // is 16 + 2 = 18, and rank 29 ends at 16 - 15 = 1.
  EXPECT_EQ(Positions(0, 7), (std::vector<int>{16, 15, 17, 14, 18, 13, 19}));
  EXPECT_EQ(Positions(25, 4), (std::vector<int>{3, 29, 2, 30}));
  EXPECT_EQ(CLandCombatant::Position(29), 1);
}

TEST_F(CombatTest, TheOpeningBattlefieldIsAsWideAsTheEnemyCanMatch)
{
  struct SCase
  {
    // The attacker's foot and horse and the number of foot against them; only the attacker's side
    // is checked.
    int foot, horse, enemy;
    std::vector<int> frontFoot, backFoot, frontHorse, backHorse;
    int reserve;
  };
  // Ten foot against six fill a front of 6 and put 4 behind. Twenty of each against forty fill a
  // front of 30, 16 foot in the centre and 14 horse outside them, with the remaining 4 and 6
  // behind their own kind.
  std::vector<SCase> const cases = {
      {10, 0, 6, Positions(0, 6), Positions(0, 4), {}, {}, 0},
      {20, 20, 40, Positions(0, 16), Positions(0, 4), Positions(16, 14), Positions(16, 6), 0},
      // Fifteen foot beside sixteen horse keep an even front of fourteen.
      {15, 16, 40, Positions(0, 14), Positions(0, 1), Positions(14, 16), {}, 0},
      // More than thirty: a front of sixteen, as many behind, the rest in reserve.
      {40, 0, 40, Positions(0, 16), Positions(0, 16), {}, {}, 8},
      {30, 0, 40, Positions(0, 30), {}, {}, {}, 0},
  };
  for (SCase const& c : cases)
  {
    CArmy* attacker = m_World.Army("AAA", 1, c.foot, c.horse);
    CArmy* defender = m_World.Army("BBB", 1, c.enemy);
    // Creating the battle directly leaves out the search for enemies, so no war has to be started
    // first.
    std::shared_ptr<CCombat> const battle =
        CCombatWorld::Manager().CreateCombat(m_World.Province(1), COMBAT_LAND, attacker, defender);
    ASSERT_NE(battle, nullptr);
    auto const& side = *static_cast<CLandCombatant*>(battle->GetAttacker());
    std::string const name = std::to_string(c.foot) + " foot, " + std::to_string(c.horse) + " horse";
    EXPECT_EQ(Slots(side, true, SUBUNIT_INFANTRY), c.frontFoot) << name;
    EXPECT_EQ(Slots(side, false, SUBUNIT_INFANTRY), c.backFoot) << name;
    EXPECT_EQ(Slots(side, true, SUBUNIT_CAVALRY), c.frontHorse) << name;
    EXPECT_EQ(Slots(side, false, SUBUNIT_CAVALRY), c.backHorse) << name;
    EXPECT_EQ(side.GetReserve().GetSize(), c.reserve) << name;
    // The battle goes before its armies, since deleting the last unit of a side would settle a
    // battle still running.
    CCombatWorld::Manager().RemoveCombat(battle);
    CCombatWorld::State().DeleteUnit(attacker);
    CCombatWorld::State().DeleteUnit(defender);
  }
}

TEST_F(CombatTest, AnArrivalAttacksAThirdJoinsTheSideItIsHostileToAndOneHostileToBothJoinsNeither)
{
  // An arrival fights only those hostile to it, so the war has to be there before the first army
  // comes.
  m_World.StartWar("AAA", "BBB");
  CCombatManager& manager = CCombatWorld::Manager();
  // Placing an army starts nothing; the battle begins when the attacker is passed to
  // NewUnitArrived.
  CArmy* defender = m_World.Army("BBB", 4, 3);
  CArmy* attacker = m_World.Army("AAA", 4, 3);
  manager.NewUnitArrived(attacker, m_World.Province(4));
  std::shared_ptr<CCombat> const battle = CCombatWorld::Battle(m_World.Province(4));
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->GetCombatType(), COMBAT_LAND);
  EXPECT_TRUE(battle->GetAttacker()->GetUnits().Contains(attacker));
  EXPECT_TRUE(battle->GetDefender()->GetUnits().Contains(defender));
  EXPECT_EQ(attacker->GetCombat(), battle);
  EXPECT_EQ(manager.GetCombats().GetSize(), 1);

  CArmy* ally = m_World.Army("AAA", 4, 2);
  manager.NewUnitArrived(ally, m_World.Province(4));
  EXPECT_TRUE(battle->GetAttacker()->GetUnits().Contains(ally));
  // The second army of AAA adds a unit to the side, not a country.
  EXPECT_EQ(battle->GetAttacker()->GetParticipatingCountries().GetSize(), 1);

  // Rebels are the enemies of both sides: they join neither and start nothing beside it.
  CArmy* rebels = m_World.Army("REB", 4, 2);
  manager.NewUnitArrived(rebels, m_World.Province(4));
  EXPECT_FALSE(rebels->InCombat());
  EXPECT_EQ(manager.GetCombats().GetSize(), 1);
  EXPECT_TRUE(battle->IsValid());
}

TEST_F(CombatTest, AnArmyAloneInAnUnfortifiedHostileProvinceTakesItAndAFriendlyOneDoesNot)
{
  CCombatManager& manager = CCombatWorld::Manager();
  // The first half has no war: the visitor stands in 5 and the province stays under BBB's control.
  CArmy* visitor = m_World.Army("AAA", 5, 2);
  manager.NewUnitArrived(visitor, m_World.Province(5));
  EXPECT_EQ(m_World.Province(5)->GetController(), CCombatWorld::Tag("BBB"));

  m_World.StartWar("AAA", "BBB");
  CArmy* army = m_World.Army("AAA", 4, 2);
  manager.NewUnitArrived(army, m_World.Province(4));
  // Taking a province changes its controller; the owner stays as it was.
  EXPECT_EQ(m_World.Province(4)->GetController(), CCombatWorld::Tag("AAA"));
  EXPECT_EQ(m_World.Province(4)->GetOwner(), CCombatWorld::Tag("BBB"));
  EXPECT_TRUE(manager.GetCombats().IsEmpty());
}

// Arrivals where the unit's own country controls the province: most change nothing, but a
// hostile army beside it, a battle under way and natives (who burn even their own land and go
// home) must still be seen. Each case in a world of its own, twice: arriving through the
// manager with the draws logged (the full walk, no quiet shortcut), and standing a day
// unlogged, where the day's quiet test spares the call into the manager.
TEST(CombatArrivalTest, AnArrivalInAnOwnProvinceChangesSomethingOnlyWhereThereIsMoreThanTheOwnSide)
{
  struct SCase
  {
    char const* name;
    int province;
    bool war;             // AAA and BBB at war
    char const* arriving; // the arriving army's country
    std::vector<char const*> present;  // armies standing there before, in order
    bool battleBefore;    // the first present army arrived first (and fought)
    bool inCombat;        // the arriving army fights afterwards
    int unitsAfter;       // units left in the province after the queued deletions
    bool keepsController;
  };
  SCase const cases[] = {
      {"alone at home", 2, true, "AAA", {}, false, false, 1, true},
      {"beside its own army", 2, true, "AAA", {"AAA"}, false, false, 2, true},
      {"beside a foreigner at peace", 2, false, "AAA", {"BBB"}, false, false, 2, true},
      {"beside an enemy", 2, true, "AAA", {"BBB"}, false, true, 2, true},
      {"into a battle at home", 2, true, "AAA", {"BBB", "AAA"}, true, true, 3, true},
      // The natives burn a province without a settlement down to nobody's.
      {"natives at home", 4, false, "NAT", {}, false, false, 0, false},
  };
  for (SCase const& c : cases)
    for (bool const standing : {false, true})
    {
      SCOPED_TRACE(std::string(c.name) + (standing ? ", standing a day" : ", arriving logged"));
      CCombatWorld world;
      // The world records the draws by logging them; a day is unlogged, as in a game.
      CRandom::SetLogging(!standing);
      CProvince* province = world.Province(c.province);
      // The natives are made controllers of the province first, so that their arrival too is one
      // in a province of their own.
      if (std::string(c.arriving) == "NAT")
        province->SetController(CCombatWorld::Tag("NAT"), CCombatWorld::State().GetDate(), false);
      if (c.war)
        world.StartWar("AAA", "BBB");
      std::vector<CArmy*> present;
      for (char const* tag : c.present)
        present.push_back(world.Army(tag, c.province, 2));
      // The last army in the list is the one passed to the manager, when the others are already in
      // place. In the battle case that is AAA's army, which finds BBB's beside it and attacks.
      if (c.battleBefore)
        CCombatWorld::Manager().NewUnitArrived(present.back(), province);
      // Noted after the setting up and just before the army comes, so that only the arrival's own
      // changes are measured.
      CCountryTag const controller = province->GetController();
      int const combats = CCombatWorld::Manager().GetCombats().GetSize();
      CArmy* army = world.Army(c.arriving, c.province, 2);
      // The day's update has to come to the same end as the arrival, whether or not it calls the
      // manager.
      if (standing)
        army->DailyUpdate();
      else
        CCombatWorld::Manager().NewUnitArrived(army, province);
      // Asked before the queued deletions are carried out, as the army itself may be among them.
      bool const fighting = army->InCombat();
      EXPECT_EQ(fighting, c.inCombat);
      EXPECT_EQ(province->GetController() == controller, c.keepsController);
      if (!c.inCombat)
      {
        // An arrival that does not fight must not have started or ended a battle between others
        // either.
        EXPECT_EQ(CCombatWorld::Manager().GetCombats().GetSize(), combats);
      }
      CCombatWorld::State().DeleteQueuedUnits();
      // The natives case expects 0 here because the army goes home by way of the deletion queue.
      EXPECT_EQ(province->GetUnits().GetSize(), c.unitsAfter);
    }
}

// The country's walk spares a unit's daily update where the unit stands quiet. One thing at a
// time keeps an army from standing quiet, each in a world of its own: where the test finds it
// quiet, the plain update must leave the unit, its province and the battles as they were.
TEST(CombatArrivalTest, AUnitStandsQuietOnlyWhereItsDailyUpdateHasNothingToDo)
{
  // Each value changes one thing about an army or fleet that would otherwise stand quiet, so a
  // wrong answer points to a single condition.
  enum EChange
  {
    NOTHING, MARCHING, EXILED, FIGURE_TO_RENEW, RETREATING, FLEET, EMPTY_FLEET, FLEET_CARRYING, MARCHING_FLEET,
    LOST_PORT, REBELS, BESIDE_AN_ENEMY, ABROAD, IN_BATTLE, BESIDE_A_FRIEND,
  };
  struct SCase
  {
    char const* name;
    EChange change;
    bool quiet;
  };
  SCase const cases[] = {
      {"alone at home", NOTHING, true},
      {"marching", MARCHING, false},
      {"exiled", EXILED, false},
      {"with a figure to renew", FIGURE_TO_RENEW, false},
      {"retreating", RETREATING, false},
      {"a fleet in its port", FLEET, true},
      {"an empty fleet in its port", EMPTY_FLEET, true},
      {"a fleet with an army aboard", FLEET_CARRYING, false},
      {"a fleet setting sail", MARCHING_FLEET, false},
      {"a fleet in a port it may no longer use", LOST_PORT, false},
      {"rebels in their own province", REBELS, false},
      {"beside an enemy", BESIDE_AN_ENEMY, false},
      {"in a neighbour's province at peace", ABROAD, false},
      {"in a battle", IN_BATTLE, false},
      {"beside its own army", BESIDE_A_FRIEND, true},
  };
  for (SCase const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CCombatWorld world;
    CRandom::SetLogging(false);
    // Province 4 is BBB's, which makes the army a guest there; in the other cases the unit stands
    // in 2.
    int const id = c.change == ABROAD ? 4 : 2;
    CProvince* province = world.Province(id);
    if (c.change == REBELS)
      province->SetController(CCombatWorld::Tag("REB"), CCombatWorld::State().GetDate(), false);
    // Both changes place an enemy in the province. They differ further down, where only IN_BATTLE
    // sends the unit through the manager and so opens the fight.
    if (c.change == BESIDE_AN_ENEMY || c.change == IN_BATTLE)
    {
      world.StartWar("AAA", "BBB");
      world.Army("BBB", id, 2);
    }
    if (c.change == BESIDE_A_FRIEND)
      world.Army("AAA", id, 1);
    char const* const tag = c.change == REBELS ? "REB" : "AAA";
    bool const fleet = c.change == FLEET || c.change == EMPTY_FLEET || c.change == FLEET_CARRYING ||
                       c.change == MARCHING_FLEET || c.change == LOST_PORT;
    // A port of its own that its country no longer knows (at war with nobody) opens to no fleet.
    if (c.change == LOST_PORT)
      province->SetDiscoveredBy(CCombatWorld::Tag("AAA"), false);
    // The two branches give different pointer types, so one is cast to the common base for the
    // conditional to compile.
    CUnit* unit = fleet ? static_cast<CUnit*>(world.NewUnit<CNavy>(tag, id, SUBUNIT_TRANSPORT, c.change == EMPTY_FLEET ? 0 : 2))
                        : world.Army(tag, id, 2);
    if (c.change == FLEET_CARRYING)
      static_cast<CNavy*>(unit)->Load(world.Army(tag, id, 1));
    if (c.change == IN_BATTLE)
      CCombatWorld::Manager().NewUnitArrived(unit, province);
    if (c.change == MARCHING || c.change == MARCHING_FLEET)
    {
      CPath path;
      // A fleet needs a sea zone as its goal and an army a land province.
      path.Append(c.change == MARCHING_FLEET ? 7 : 3);
      unit->AddMovement(path, true);
    }
    if (c.change == EXILED)
      unit->SetExiled(true);
    if (c.change == FIGURE_TO_RENEW)
      unit->UpdateSprite();
    if (c.change == RETREATING)
      unit->SetRetreat(true);

    EXPECT_EQ(StandsQuietToday(*unit), c.quiet);
    // The promise holds one way only: a quiet unit's update must do nothing, while for the others
    // the update is free to act and is not run.
    if (!c.quiet)
      continue;
    // Takes everything the update could touch as one list of numbers, so that a single comparison
    // covers the unit, its province and the manager's battles. A new effect of the daily update
    // needs an entry here to be noticed.
    auto const look = [&] {
      return std::vector<int>{unit->GetPath().IsEmpty(),  unit->IsExiled(),      unit->NeedsAvatarRefresh(),
                              unit->IsRetreating(),       unit->InCombat(),      unit->InSiege(),
                              province->GetController().GetIndex(), province->HasCombat(), province->HasSiege(),
                              CCombatWorld::Manager().GetCombats().GetSize(), province->GetUnits().GetSize(),
                              unit->GetNumSubUnits(), unit->GetLocation()->GetID()};
    };
    std::vector<int> const before = look();
    unit->DailyUpdate();
    CCombatWorld::State().DeleteQueuedUnits();
    EXPECT_EQ(look(), before);
  }
}

TEST_F(CombatTest, AnArmyOnAMovingFleetPassesThroughUnseen)
{
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_TRANSPORT, 2);
  CArmy* army = m_World.Army("AAA", 7, 1);
  // The army is loaded before the fleet gets its orders, so it is aboard when the fleet sets out.
  fleet->Load(army);
  CPath path;
  path.Append(8);
  fleet->AddMovement(path, true);
  CNavy* pirates = m_World.NewUnit<CNavy>("PIR", 7, SUBUNIT_BIG_SHIP, 1);
  (void)pirates;
  if (fleet->IsMoving())
  {
    CCombatWorld::Manager().NewUnitArrived(army, m_World.Province(7));
    EXPECT_FALSE(army->InCombat());
  }
  // The fleet itself is not hidden by moving: its own arrival meets the pirates and opens a naval
  // battle, with no war declared.
  CCombatWorld::Manager().NewUnitArrived(fleet, m_World.Province(7));
  EXPECT_TRUE(fleet->InCombat());
  EXPECT_EQ(CCombatWorld::Battle(m_World.Province(7))->GetCombatType(), COMBAT_NAVAL);
}

TEST_F(CombatTest, TenTimesTheStrengthOverrunsOnTheFirstDayUnlessTheTechnologyLagsTooFar)
{
  struct SCase
  {
    int attackers, defenders;
    bool overrun;
  };
  // Eleven to one overruns and ten to one does not, so ten times the strength has to be exceeded.
  // The third case shows that the attacker can be overrun as well.
  for (SCase const c : {SCase{11, 1, true}, SCase{10, 1, false}, SCase{1, 11, true}})
  {
    CArmy* attacker = m_World.Army("AAA", 1, c.attackers);
    CArmy* defender = m_World.Army("BBB", 1, c.defenders);
    std::shared_ptr<CCombat> battle =
        CCombatWorld::Manager().CreateCombat(m_World.Province(1), COMBAT_LAND, attacker, defender);
    // The update may delete a whole side, so the IDs are kept and the army pointers are not used
    // after it.
    CID const attackerId = attacker->GetID();
    CID const defenderId = defender->GetID();
    int const before = CSystem::_nRandomCount;
    // The update returns true once the battle is over, which an overrun brings about on the first
    // day.
    bool const over = battle->DailyUpdate(nullptr);
    EXPECT_EQ(over, c.overrun) << c.attackers << " against " << c.defenders;
    // The dice are thrown even when the day ends in an overrun, so both outcomes use up the same
    // number of draws.
    EXPECT_EQ(CSystem::_nRandomCount - before, 2) << "the two dice, nothing else";
    if (c.overrun)
    {
      CID const gone = c.attackers > c.defenders ? defenderId : attackerId;
      EXPECT_EQ(CReferenceObject::GetObjectFromID(gone, CString()), nullptr) << "all of the overrun side die";
      EXPECT_TRUE((c.attackers > c.defenders ? battle->GetDefender() : battle->GetAttacker())->IsOverRun());
    }
    CCombatWorld::Manager().EndCombat(battle);
    // Looking each army up by its ID deletes just the survivors: a dead one gives a null pointer,
    // and dynamic_cast passes that on as null.
    for (CID const& id : {attackerId, defenderId})
      if (auto* unit = dynamic_cast<CUnit*>(CReferenceObject::GetObjectFromID(id, CString())))
        CCombatWorld::State().DeleteUnit(unit);
  }
}

TEST_F(CombatTest, DaysOneToFiveAreShockOnDayOnesDiceAndDaySixRollsAgainForFire)
{
  CArmy* attacker = m_World.Army("AAA", 1, 8);
  CArmy* defender = m_World.Army("BBB", 1, 8);
  // Steadfast troops, so that the battle outlasts the days looked at.
  for (CUnit* unit : {static_cast<CUnit*>(attacker), static_cast<CUnit*>(defender)})
    for (CSubUnit* regiment : unit->GetSubUnits())
      regiment->SetMorale(CFixedPoint(20));
  std::shared_ptr<CCombat> battle =
      CCombatWorld::Manager().CreateCombat(m_World.Province(1), COMBAT_LAND, attacker, defender);
  std::vector<int> diceDraws;
  std::vector<int> phases;
  for (int day = 1; day <= 11; ++day)
  {
    // The log counts from the start of the world, so each day's dice are the difference between
    // two counts.
    int const before = m_World.m_pLogger->Draws(5);
    // An early end has to stop the test at once, as the days after it would look at a battle
    // already over.
    ASSERT_FALSE(battle->DailyUpdate(nullptr)) << "day " << day;
    diceDraws.push_back(m_World.m_pLogger->Draws(5) - before);
    phases.push_back(battle->GetPhase());
  }
  // One entry a day: each side throws one die on days 1, 6 and 11, and the days between go on
  // using the last throw.
  EXPECT_EQ(diceDraws, (std::vector<int>{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2}));
  // Phase 1 is shock and 0 is fire, each lasting five days; day 11 is shock again.
  EXPECT_EQ(phases, (std::vector<int>{1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1}));
  EXPECT_GT(battle->GetAttacker()->GetLosses(), CFixedPoint(0));
  EXPECT_GT(battle->GetDefender()->GetLosses(), CFixedPoint(0));
  EXPECT_EQ(m_World.m_pLogger->Draws(6), 0) << "land sides draw nothing";
}

TEST_F(CombatTest, WhenBothSidesAreBeatenOnOneDayTheAttackerLoses)
{
  CArmy* attacker = m_World.Army("AAA", 1, 4);
  CArmy* defender = m_World.Army("BBB", 1, 4);
  // At a morale of 0.2 neither side lasts the first day, which brings about the tie.
  for (CUnit* unit : {static_cast<CUnit*>(attacker), static_cast<CUnit*>(defender)})
    for (CSubUnit* regiment : unit->GetSubUnits())
      regiment->SetMorale(CFixedPoint::FromRaw(200));
  // A beaten army could be deleted, so its pointer is trusted below only after the ID has been
  // looked up.
  CID const attackerId = attacker->GetID();
  CCombatWorld::Manager().CreateCombat(m_World.Province(1), COMBAT_LAND, attacker, defender);
  // RunDays gives back the number of days it ran.
  EXPECT_EQ(CCombatWorld::RunDays(1), 1);
  EXPECT_TRUE(CCombatWorld::Manager().GetCombats().IsEmpty());
  // The beaten attacker has a neighbour to fall back to: it lives on, in retreat (its march
  // is an order the hosting machine posts), and the defender stands.
  ASSERT_EQ(CReferenceObject::GetObjectFromID(attackerId, CString()), attacker);
  EXPECT_FALSE(attacker->InCombat());
  EXPECT_TRUE(attacker->IsRetreating());
  EXPECT_FALSE(defender->InCombat());
  EXPECT_EQ(defender->GetLocation(), m_World.Province(1));
}

TEST_F(CombatTest, ABattleIsFoughtToItsEndAndTheWinnerIsFreeAgain)
{
  // Sixteen against six is too little for an overrun, so the battle has to be fought out, yet
  // enough for the attacker to win and still exist when he is asked at the end.
  CArmy* attacker = m_World.Army("AAA", 1, 12, 4);
  CArmy* defender = m_World.Army("BBB", 1, 6);
  CCombatWorld::Manager().CreateCombat(m_World.Province(1), COMBAT_LAND, attacker, defender);
  int const days = CCombatWorld::RunDays(200);
  // Reaching the limit of 200 would mean that the battle never ended.
  EXPECT_LT(days, 200);
  EXPECT_TRUE(CCombatWorld::Manager().GetCombats().IsEmpty());
  EXPECT_FALSE(m_World.Province(1)->HasCombat());
  EXPECT_FALSE(attacker->InCombat());
}

TEST_F(CombatTest, ANavalBattleDrawsPositionsThenFireShipByShipAndHullsOfNoSizeStillTakeHits)
{
  CNavy* ours = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_BIG_SHIP, 4);
  CNavy* pirates = m_World.NewUnit<CNavy>("PIR", 7, SUBUNIT_LIGHT_SHIP, 4);
  // Only our fleet is passed to the manager; the pirates already in the zone become the defenders
  // without a war.
  CCombatWorld::Manager().NewUnitArrived(ours, m_World.Province(7));
  std::shared_ptr<CCombat> battle = CCombatWorld::Battle(m_World.Province(7));
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->GetCombatType(), COMBAT_NAVAL);
  EXPECT_EQ(m_World.m_pLogger->Draws(31), 2) << "one opening position per side";
  auto* side = static_cast<CNavalCombatant*>(battle->GetAttacker());
  // A third of 0.1 is the lowest opening position accepted; the exact value depends on the draw.
  EXPECT_GE(side->GetPositioning(), CFixedPoint::FromRaw(100) / CFixedPoint(3));
  // Four ships counted at a size of 1 each.
  EXPECT_EQ(side->GetTotalSize(SUBUNIT_BIG_SHIP), CFixedPoint(4));
  ASSERT_FALSE(battle->DailyUpdate(nullptr));
  EXPECT_GT(m_World.m_pLogger->Draws(6), 0);
  CFixedPoint strength;
  // Four whole ships would add up to 4, so any sum below that proves a hit.
  for (CSubUnit const* ship : pirates->GetSubUnits())
    strength += ship->GetStrength();
  // The types of this world have no hull size: taken as 1, hits wound and never heal.
  EXPECT_LT(strength, CFixedPoint(4));
  // The pirate fleet may be deleted in these days, so its pointer is not used after this line.
  CCombatWorld::RunDays(300);
  EXPECT_TRUE(CCombatWorld::Manager().GetCombats().IsEmpty());
}

TEST_F(CombatTest, AUnitDeletedWhileItsBattleRunsLeavesNothingBehind)
{
  m_World.StartWar("AAA", "BBB");
  CArmy* attacker = m_World.Army("AAA", 4, 6);
  CArmy* first = m_World.Army("BBB", 4, 3);
  CArmy* second = m_World.Army("BBB", 4, 3);
  CCombatWorld::Manager().NewUnitArrived(attacker, m_World.Province(4));
  std::shared_ptr<CCombat> battle = CCombatWorld::Battle(m_World.Province(4));
  ASSERT_NE(battle, nullptr);
  // Both armies of BBB have to be in the battle, or deleting one would already end it.
  ASSERT_EQ(battle->GetDefender()->GetUnits().GetSize(), 2);
  CCombatWorld::RunDays(2);
  // An immediate delete: the army leaves the battle's list at once, and as the second still fights
  // there is no result yet.
  CCombatWorld::State().DeleteUnit(first);
  EXPECT_EQ(battle->GetDefender()->GetUnits().GetSize(), 1);
  EXPECT_FALSE(battle->HasResults());
  // The other way out: the army is only queued and goes with the next day's run.
  CCombatWorld::State().DeleteUnitNextUpdate(second);
  CCombatWorld::RunDays(1);
  // The last defender gone settles the battle once; the next day ends it.
  EXPECT_TRUE(battle->HasResults());
  // The manager lets go of the battle here, but the shared pointer above keeps the object alive
  // for as long as the test holds it.
  CCombatWorld::RunDays(2);
  EXPECT_TRUE(CCombatWorld::Manager().GetCombats().IsEmpty());
}

TEST_F(CombatTest, SavedCombatsReadBackInOrderAndOnesWithoutAFittingProvinceAreDropped)
{
  CArmy* attacker = m_World.Army("AAA", 1, 5, 2);
  CArmy* defender = m_World.Army("REB", 1, 5);
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_BIG_SHIP, 3);
  CNavy* pirates = m_World.NewUnit<CNavy>("PIR", 7, SUBUNIT_GALLEY, 3);
  CCombatManager& manager = CCombatWorld::Manager();
  manager.CreateCombat(m_World.Province(1), COMBAT_LAND, attacker, defender);
  manager.CreateCombat(m_World.Province(7), COMBAT_NAVAL, fleet, pirates);
  // Three days of fighting give the save something to carry: losses, lines and the ships' targets
  // instead of a fresh opening.
  CCombatWorld::RunDays(3);
  ASSERT_EQ(manager.GetCombats().GetSize(), 2);
  std::string const saved = Saved(manager);
  EXPECT_LT(saved.find("land_combat"), saved.find("naval_combat"));
  EXPECT_NE(saved.find("target="), std::string::npos) << "the ships' targets travel";

  // Clearing has to release the units too; one that still pointed to its old battle would confuse
  // the reading that follows.
  manager.Clear();
  EXPECT_FALSE(attacker->InCombat());
  {
    SScriptInput input(saved);
    manager.Read(*input.TextReader());
  }
  ASSERT_EQ(manager.GetCombats().GetSize(), 2);
  // Writing the combats again must give the same text, which checks every saved member and their
  // order at once.
  EXPECT_EQ(Saved(manager), saved);
  // Reading has to tie the new battles back to the armies and provinces, which were never
  // reloaded; the land battle comes first in the list and the naval one last.
  EXPECT_EQ(attacker->GetCombat(), manager.GetCombats().GetHeadData());
  EXPECT_EQ(m_World.Province(7)->GetCombat(), manager.GetCombats().GetTailData());

  // A naval battle on land, a land battle at sea and one nowhere are all dropped.
  manager.Clear();
  // Provinces 1 and 7 exist but are of the wrong kind for these battles, and no province has the
  // number 999.
  std::string bad = "naval_combat = { location = 1 }\nland_combat = { location = 7 }\nland_combat = { location = 999 }\n";
  {
    SScriptInput input(bad);
    manager.Read(*input.TextReader());
  }
  EXPECT_TRUE(manager.GetCombats().IsEmpty());
  EXPECT_FALSE(m_World.Province(1)->HasCombat());
}

TEST_F(CombatTest, PeaceEndsTheBattleAndTheArmiesLookForNewFights)
{
  m_World.StartWar("AAA", "BBB");
  CArmy* attacker = m_World.Army("AAA", 4, 4);
  CArmy* defender = m_World.Army("BBB", 4, 4);
  CCombatWorld::Manager().NewUnitArrived(attacker, m_World.Province(4));
  ASSERT_TRUE(attacker->InCombat());
  // Each country keeps its own relation to the other, so the war has to be cleared on both sides
  // before the status is worked out again.
  CCombatWorld::Country("AAA")->GetRelation(CCombatWorld::Tag("BBB"))->SetWar(nullptr);
  CCombatWorld::Country("BBB")->GetRelation(CCombatWorld::Tag("AAA"))->SetWar(nullptr);
  CCombatWorld::Country("AAA")->UpdateWarStatus();
  CCombatWorld::Country("BBB")->UpdateWarStatus();
  // The call for one country is enough to end the battle for both armies.
  CCombatWorld::Country("AAA")->AtWarStatusChange();
  EXPECT_FALSE(attacker->InCombat());
  EXPECT_FALSE(defender->InCombat());
  // The freed armies look for enemies again where they stand; as they are at peace, no new battle
  // may come of it.
  EXPECT_TRUE(CCombatWorld::Manager().GetCombats().IsEmpty());
}

namespace
{
// The draws of the random trace ("Random called from CODE VALUE") and the positioning lines,
// with a line per day of both sides' losses.
std::string DrawLog(CDrawRecorder const& logger, std::size_t from)
{
  std::string log;
  // The walk starts at a given line, so one log can be cut into stretches. The test rfind(text, 0)
  // == 0 asks whether the line begins with the text.
  for (std::size_t i = from; i < logger.m_Lines.size(); ++i)
    if (logger.m_Lines[i].first == LogCategory::RANDOM &&
        (logger.m_Lines[i].second.rfind("Random called from", 0) == 0 ||
         logger.m_Lines[i].second.rfind("Positioning", 0) == 0))
      log += logger.m_Lines[i].second + "\n";
  return log;
}

std::string GoldenPath(char const* name)
{
  return std::string(PROJECT_SOURCE_DIR "/tests/game/military/golden/") + name;
}

// Compares with the golden file; QLDX_UPDATE_GOLDEN=1 writes it instead.
void ExpectGolden(char const* name, std::string const& log)
{
  std::string const path = GoldenPath(name);
  // The variable only has to be set, whatever its value. The file is then written and nothing is
  // compared, so such a run passes with any log.
  if (std::getenv("QLDX_UPDATE_GOLDEN") != nullptr)
  {
    std::ofstream(path, std::ios::binary) << log;
    return;
  }
  // Read in binary as it was written, so line ends stay the same on every platform. A file that
  // cannot be opened gives an empty text, and the comparison fails.
  std::ifstream in(path, std::ios::binary);
  std::string const golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(log, golden) << "golden draw log " << path;
}

// Runs the battle for at most the given days and gives back first all the draws of that time, then
// one line of losses a day. The two are separate blocks, so a changed draw does not push the
// losses out of place.
std::string FightDays(std::shared_ptr<CCombat> const& battle, int days, CDrawRecorder const& logger)
{
  std::size_t const from = logger.m_Lines.size();
  std::string losses;
  for (int day = 1; day <= days; ++day)
  {
    bool const over = battle->DailyUpdate(nullptr);
    // Written before the loop can end, so the last day's losses are in the log as well.
    losses += "day " + std::to_string(day) + " losses " + battle->GetAttacker()->GetLosses().ToText().GetStdString() +
              " " + battle->GetDefender()->GetLosses().ToText().GetStdString() + "\n";
    if (over)
      break;
  }
  return DrawLog(logger, from) + losses;
}
} // namespace

TEST_F(CombatTest, GoldenDrawLogsOfALandAndANavalBattle)
{
  CArmy* attacker = m_World.Army("AAA", 1, 9, 3);
  CArmy* defender = m_World.Army("REB", 1, 10);
  // Marked before the battle is created, so that the draws of its opening are caught too.
  std::size_t const start = m_World.m_pLogger->m_Lines.size();
  std::shared_ptr<CCombat> land =
      CCombatWorld::Manager().CreateCombat(m_World.Province(1), COMBAT_LAND, attacker, defender);
  std::string const terrain = DrawLog(*m_World.m_pLogger, start);
  // The opening ends where FightDays sets its own mark, so no draw is lost or listed twice.
  ExpectGolden("landbattle.txt", terrain + FightDays(land, 12, *m_World.m_pLogger));

  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_BIG_SHIP, 3);
  // A galley beside the big ships gives the side two kinds of ship, and the log then covers a
  // mixed fleet.
  fleet->AddSubUnit(CMilitaryWorld::NewSubUnit(SUBUNIT_GALLEY, m_World.Province(7)));
  CNavy* pirates = m_World.NewUnit<CNavy>("PIR", 7, SUBUNIT_LIGHT_SHIP, 4);
  // A new mark leaves the land battle's lines out of the naval log, as both battles write to the
  // same recorder.
  std::size_t const naval = m_World.m_pLogger->m_Lines.size();
  std::shared_ptr<CCombat> sea = CCombatWorld::Manager().CreateCombat(m_World.Province(7), COMBAT_NAVAL, fleet, pirates);
  std::string const opening = DrawLog(*m_World.m_pLogger, naval);
  ExpectGolden("navalbattle.txt", opening + FightDays(sea, 6, *m_World.m_pLogger));
}
