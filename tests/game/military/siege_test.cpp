// Sieges and the settling of battles: the 30-day rolls and what they do to the fort, the stall
// of a force too small, assaults against walls with and without a breach, the fall of a fort,
// a battle that holds a siege up, the saved siege; the record a battle leaves in its war,
// tradition and prestige, and the ships the winner of a naval battle takes.
#include <map>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/foundation/associativearray.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/writer.h"
#include "engine/session/commandfactory.h"
#include "engine/session/server.h"
#include "game/country/leader.h"
#include "game/diplomacy/war.h"
#include "game/messages/messagehandler.h"
#include "game/military/battleresult.h"
#include "game/military/siegecombat.h"
#include "game/military/combatcalls.h"
#include "game/military/subunit.h"
#include "game/military/unitorders.h"
#include "game/rules/defines.h"
#include "game/rules/modifier.h"
#include "game/script/effectoperations.h"
#include "game/state/commandinit.h"
#include "tests/game/country/ruleworld.h"
#include "tests/game/military/combatworld.h"

namespace
{
// The fort of the tests: BBB's Tirena (4) at fort level 2 with a garrison of 2,000, besieged by AAA.
constexpr int FORT = 4;

// Fixture in which AAA besieges a fort of BBB. The constructor sets up morale, war and fort,
// Besiege sends the army in, and RollWith then steers a single siege roll by fixing both the die
// and the result that goes into it. Tests drive a siege either through the manager's days or by
// calling its DailyUpdate directly, in which case no other combat moves.
class SiegeTest : public ::testing::Test
{
protected:
  // The members are built before this body runs, so the world and its countries exist when the
  // technology, the war and the fort are applied to them. The war has to stand before an army of
  // AAA arrives, or province 4 would not be enemy land to besiege.
  SiegeTest() : m_Morale(2)
  {
    // The controller's land morale is what a siege takes as its defenders' morale, so this 9 comes
    // back in GetDefenderMorale and in the assault odds.
    SScriptInput input("land_morale = 9.0\n");
    m_Morale.Read(*input.TextReader());
    for (char const* tag : {"AAA", "BBB"})
      CCombatWorld::Country(tag)->GetTechnologyStatus()->ApplyTechnology(&m_Morale);
    m_pWar = m_World.StartWar("AAA", "BBB");
    SetFort(FORT, 2, 2000);
  }

  // Sets or replaces the fort of a province. Callers keep the garrison within 1000 men a level, as
  // with 2000 at level 2 or 5000 at level 5.
  void SetFort(int id, int level, int garrison)
  {
    // A timed modifier, so that the rebuilds of the sum (a siege starting is one) keep the level.
    CStaticModifier& fort = m_Forts[id];
    // The same modifier object is used again for a province, so it is taken off before its value
    // changes. Without this a second call would add the fort twice instead of replacing it.
    m_World.Province(id)->RemoveTemporaryModifier(&fort);
    fort.SetValue(MT_fort_level, CFixedPoint(level));
    m_World.Province(id)->AddTemporaryModifier(&fort, 100000);
    m_World.Province(id)->SetGarrison(CFixedPoint(garrison));
  }

  // AAA's army of infantry and artillery arrives at the fort and besieges it.
  std::shared_ptr<CSiegeCombat> Besiege(int foot, int guns = 0)
  {
    // Each call overwrites m_pArmy and leaves the earlier army in the world, so a test that
    // besieges repeatedly must delete the old one first. The guns join before the arrival is
    // reported, so the siege starts with them. The result is null when no siege came about, which
    // callers check.
    m_pArmy = m_World.Army("AAA", FORT, foot);
    for (int i = 0; i < guns; ++i)
      m_pArmy->AddSubUnit(CMilitaryWorld::NewSubUnit(SUBUNIT_ARTILLERY, m_World.Province(FORT)));
    CCombatWorld::Manager().NewUnitArrived(m_pArmy, m_World.Province(FORT));
    return std::dynamic_pointer_cast<CSiegeCombat>(m_World.Province(FORT)->GetSiege());
  }

  // Sets the generator so that its next draw ends in the digit.
  static void ForceDie(int die)
  {
    // Tries the seeds 1, 2, 3 and so on, and keeps the seed itself rather than its stepped value,
    // since the next real draw makes that step. The die is the last decimal digit of bits 16 to
    // 30: a stepped value of 0x00170000 gives 23, so die 3.
    uint32_t state = 1;
    while (static_cast<int>((CRandom::Step(state) >> 16) & 0x7FFF) % 10 != die)
      ++state;
    CRandom::_Random = state;
  }

  // The next day rolls with the die and the result before it; a harbour the sea keeps open
  // is made up for, so that the cases read the same with and without one.
  bool RollWith(CSiegeCombat& siege, int die, int result)
  {
    // An open harbour counts against the besieger in the roll, so the starting result is raised by
    // one to cancel it. Checks on the result afterwards must allow for that extra point.
    CProvince const* fort = siege.GetLocation();
    if (fort->HasPort() && !fort->IsBlockaded())
      ++result;
    // ChangeResults takes a difference, not a new value: with the siege at 1 and 5 wanted, it is
    // given 4.
    siege.ChangeResults(result - siege.GetSiegeResult());
    // The waiting days run first and the die is forced last, because a draw made in between would
    // use up the prepared seed. The return value is true when the roll ended the siege.
    ToRollDay(siege);
    ForceDie(die);
    return siege.DailyUpdate(nullptr);
  }

  // Runs the siege's own days until its counter stands before the next roll.
  static void ToRollDay(CSiegeCombat& siege)
  {
    // A fresh siege counts from -1, so this takes 30 days to reach 29 and the next day rolls. The
    // besiegers must be strong enough for the count to move: in a stalled siege it stands at -1
    // and this loop would not end. A failed assertion leaves this helper, not the calling test.
    while (siege.GetDay() < CSiegeCombat::ROLL_DAYS - 1)
      ASSERT_FALSE(siege.DailyUpdate(nullptr));
  }

  // Members are destroyed in reverse order of declaration, so this has to stay above m_World. A
  // std::map also keeps its elements in place when others are added, so the pointers held for one
  // fort survive a SetFort on another.
  std::map<int, CStaticModifier> m_Forts;  // outlives the world, whose provinces point at them
  CCombatWorld m_World;
  CTechnology m_Morale;
  CWar* m_pWar = nullptr;
  // The army of the latest Besiege call, null before the first. Neither it nor the war is owned by
  // the fixture.
  CArmy* m_pArmy = nullptr;
};

// Returns the object's saved text, so that two saves can be compared byte for byte.
std::string Saved(CPersistent& object)
{
  // The inner scope destroys the writer before the blob is read, so the text is complete by then.
  // The string is built with the blob's size because nothing here promises a closing null.
  CBlob blob;
  {
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
    object.WriteMembers(writer);
  }
  return std::string(static_cast<char const*>(blob.GetData()), blob.GetSize());
}
} // namespace

TEST_F(SiegeTest, AnArmyAloneAtAnEnemyFortBesiegesItAndRollsOnTheThirtyFirstDayThenEveryThirty)
{
  std::shared_ptr<CSiegeCombat> const siege = Besiege(6);
  ASSERT_NE(siege, nullptr);
  EXPECT_EQ(m_pArmy->GetSiege(), siege);
  EXPECT_FALSE(m_pArmy->InCombat());
  EXPECT_EQ(m_World.Province(FORT)->GetController(), CCombatWorld::Tag("BBB")) << "a fort is not taken by walking in";
  EXPECT_EQ(siege->GetBesiegedController(), CCombatWorld::Tag("BBB"));
  EXPECT_EQ(siege->GetDefenderMorale(), CFixedPoint(9)) << "the controller's land morale";
  // A second army of the same country joins the besiegers.
  CArmy* second = m_World.Army("AAA", FORT, 2);
  CCombatWorld::Manager().NewUnitArrived(second, m_World.Province(FORT));
  EXPECT_EQ(second->GetSiege(), siege);
  EXPECT_EQ(siege->GetAttacker()->GetUnits().GetSize(), 2);

  std::vector<int> rollDays;
  // Draws with code 8 are the siege rolls, so a day on which their count changes is a roll day.
  // The loop would stop early if the siege ended; the total of 95 days checked below shows that it
  // lasted throughout.
  for (int day = 1; day <= 95 && !CCombatWorld::Manager().GetCombats().IsEmpty(); ++day)
  {
    int const before = m_World.m_pLogger->Draws(8);
    CCombatWorld::RunDays(1);
    if (m_World.m_pLogger->Draws(8) != before)
      rollDays.push_back(day);
  }
  EXPECT_EQ(siege->GetTotalDays(), 95);
  // The counter starts at -1 and rolls on reaching 30, which takes 31 days. The roll sets it back
  // to 0, so the later ones follow after 30 days each: 31, 61, 91.
  EXPECT_EQ(rollDays, (std::vector<int>{31, 61, 91}));
  EXPECT_EQ(m_World.m_pLogger->Draws(5), 0) << "no assault, no dice";
}

TEST_F(SiegeTest, ForceTooSmallForTheGarrisonMakesNoProgress)
{
  // A fort holds at most 1000 men a level.
  SetFort(FORT, 5, 5000);
  // Four regiments are 4000 men against a garrison of 5000. The same four regiments do make
  // progress against the 2000 men of the table test.
  std::shared_ptr<CSiegeCombat> const siege = Besiege(4);
  ASSERT_NE(siege, nullptr);
  // Forty days reach past the 31st, on which a siege that makes progress would have rolled.
  for (int day = 0; day < 40; ++day)
    ASSERT_FALSE(siege->DailyUpdate(nullptr));
  EXPECT_EQ(siege->GetDay(), -1) << "the count stands";
  // The total counts the stalled days too; it is the counter towards the next roll that stands
  // still.
  EXPECT_EQ(siege->GetTotalDays(), 40);
  EXPECT_EQ(m_World.m_pLogger->Draws(8), 0);
}

TEST_F(SiegeTest, TheRollOfASiegeTable)
{
  // Z = die + siege skills - fort level + artillery + the result + 1.
  struct SCase
  {
    char const* name;
    int fortLevel, garrison, guns, die, before;
    char const* status;
    int result, breach, garrisonAfter;
    bool won;
  };
  // Worked through the formula, with no siege skills: "quiet" is 5 - 2 + 0 + 1 = 4, "food" 5,
  // "water" 3 - 2 + 7 + 1 = 9, "breach" 12, "desertion" 13 and "surrender" 14. The artillery row
  // is 9 - 1 + 2 + 2 + 1 = 13; a bonus of 3 would make it a surrender. The garrison loses 1, 3 or
  // 10 percent to food, water or desertion, and a fort that falls is left with 100 men.
  std::vector<SCase> const cases = {
      {"quiet", 2, 2000, 0, 5, 0, "STATUS_QUO", 0, 0, 2000, false},
      {"food", 2, 2000, 0, 6, 0, "FOOD_SHORTAGE", 1, 0, 1980, false},
      {"water after 7 caps at 8", 2, 2000, 0, 3, 7, "WATER_SHORTAGE", 8, 0, 1940, false},
      {"breach", 2, 2000, 0, 9, 4, "BREACH", 6, 1, 2000, false},
      {"desertion", 2, 2000, 0, 9, 5, "DEF_DESERT", 5, 0, 1800, false},
      {"surrender", 2, 2000, 0, 9, 6, "SURRENDER", 6, 0, 100, true},
      // Artillery of exactly four times the fort level adds 2, not 3: Z stops at 13.
      {"artillery 4 x fort level", 1, 1000, 4, 9, 2, "DEF_DESERT", 2, 0, 900, false},
      // Ninety-nine men give up whatever the dice; the die is drawn all the same.
      {"99 men", 2, 99, 0, 0, 0, "SURRENDER", 0, 0, 100, true},
  };
  for (SCase const& c : cases)
  {
    SetFort(FORT, c.fortLevel, c.garrison);
    std::shared_ptr<CSiegeCombat> const siege = Besiege(4, c.guns);
    ASSERT_NE(siege, nullptr) << c.name;
    int const draws = m_World.m_pLogger->Draws(8);
    bool const over = RollWith(*siege, c.die, c.before);
    bool const port = m_World.Province(FORT)->HasPort() && !m_World.Province(FORT)->IsBlockaded();
    EXPECT_EQ(m_World.m_pLogger->Draws(8), draws + 1) << c.name << ": one roll, one draw";
    EXPECT_EQ(over, c.won) << c.name;
    EXPECT_EQ(siege->GetSiegeStatus(), CString(c.status)) << c.name;
    // With an open harbour RollWith started one point higher, so the result ends one higher as
    // well: the food row gives 2 instead of 1. The water row stays at 8, where the roll's own cap
    // holds it.
    EXPECT_EQ(siege->GetSiegeResult(), c.result + (port && c.result < CSiegeCombat::MAX_ROLL_RESULT ? 1 : 0)) << c.name;
    EXPECT_EQ(siege->GetBreach(), c.breach) << c.name;
    EXPECT_EQ(m_World.Province(FORT)->GetGarrison(), CFixedPoint(c.garrisonAfter)) << c.name;
    EXPECT_EQ(m_World.Province(FORT)->GetController(), CCombatWorld::Tag(c.won ? "AAA" : "BBB")) << c.name;
    // Clears the province for the next row. Rows that were won left the fort with AAA, so control
    // goes back to BBB; otherwise the next army would arrive at a fort of its own side and start
    // no siege.
    CCombatWorld::Manager().RemoveCombat(siege);
    CCombatWorld::State().DeleteUnit(m_pArmy);
    m_World.Province(FORT)->SetController(CCombatWorld::Tag("BBB"), CCombatWorld::State().GetDate(), false);
  }
  // The script effect that changes a siege may raise it to 14, never below 0.
  SetFort(FORT, 2, 2000);
  std::shared_ptr<CSiegeCombat> const siege = Besiege(4);
  ASSERT_NE(siege, nullptr);
  CEffectOperations effects;
  // From 0 the steps are 7, then 27 held at 14, then -16 held at 0. The upper bound here is higher
  // than the 8 at which a roll stops adding.
  effects.ChangeSiege(*m_World.Province(FORT), 7);
  effects.ChangeSiege(*m_World.Province(FORT), 20);
  EXPECT_EQ(siege->GetSiegeResult(), CSiegeCombat::MAX_RESULT);
  effects.ChangeSiege(*m_World.Province(FORT), -30);
  EXPECT_EQ(siege->GetSiegeResult(), 0);
}

TEST_F(SiegeTest, AnAssaultRollsEveryFiveDaysAndTheWallsAddFourUntilBreached)
{
  std::shared_ptr<CSiegeCombat> const siege = Besiege(10);
  ASSERT_NE(siege, nullptr);
  // New regiments have morale 1. The 20 keeps them fighting through the days counted here, so the
  // assault does not break off.
  for (CSubUnit* regiment : m_pArmy->GetSubUnits())
    regiment->SetMorale(CFixedPoint(20));
  siege->SetAssault(true);
  EXPECT_TRUE(CombatIsAssault(m_pArmy));
  std::vector<int> diceDraws;
  for (int day = 1; day <= 6; ++day)
  {
    int const before = m_World.m_pLogger->Draws(5);
    ASSERT_FALSE(siege->DailyUpdate(nullptr));
    diceDraws.push_back(m_World.m_pLogger->Draws(5) - before);
  }
  // Two dice, one a side, fall on the first day of the assault and again five days later.
  EXPECT_EQ(diceDraws, (std::vector<int>{2, 0, 0, 0, 0, 2}));
  EXPECT_EQ(m_World.m_pLogger->Draws(8), 0) << "an assault makes no siege roll";

  // A day's losses at a known defender die: the garrison strikes with the damage of die + wall.
  for (int breach : {0, 1})
  {
    if (breach == 1)
    {
      // An assault makes no siege roll, so it is called off to get the breach: die 9 with result 4
      // gives 12, the breach row of the table. The day run after the assault resumes draws fresh
      // dice, so that the measured day below draws none.
      siege->SetAssault(false);
      ASSERT_FALSE(RollWith(*siege, 9, 4));
      ASSERT_EQ(siege->GetBreach(), 1);
      siege->SetAssault(true);
      siege->DailyUpdate(nullptr);
    }
    ASSERT_TRUE(siege->IsAssault());
    // This die holds only because the coming day is not a dice day; the check on the draw count
    // after the update proves it.
    siege->GetDefender()->SetDiceRoll(3);
    // Infantry, losses and garrison are read before the update, since the day's blow is worked out
    // from the numbers at its start and then changes them.
    CFixedPoint const infantry = siege->GetAttacker()->GetUnits().GetTotal(SUBUNIT_INFANTRY);
    CFixedPoint const losses = siege->GetAttacker()->GetLosses();
    int const garrison = siege->GetGarrison();
    int const dice = m_World.m_pLogger->Draws(5);
    siege->DailyUpdate(nullptr);
    ASSERT_EQ(m_World.m_pLogger->Draws(5), dice);
    // With the walls whole the defenders' die of 3 counts as 7, and once breached as 3. BBB's
    // infantry shock of 0.5 and the garrison damage define then scale the blow.
    CFixedPoint const blow = CCombatant::GetDamage(3 + (breach == 0 ? 4 : 0)) *
                             CCombatWorld::Country("BBB")->GetTechnologyStatus()->GetInfantryShock() *
                             CDefines::AccessInstance()->GetValue(MILITARY_ASSAULT_GARRISON_DAMAGE);
    // The share is divided out, and so rounded, before it is added for the ten regiments. Rounding
    // the total a single time could differ in the last digit and fail the exact comparison.
    CFixedPoint const perRegiment = CFixedPoint(garrison) * blow / infantry;
    CFixedPoint booked;
    for (int i = 0; i < 10; ++i)
      booked += perRegiment;
    EXPECT_EQ(siege->GetAttacker()->GetLosses() - losses, booked) << "breach " << breach;
  }
}

TEST_F(SiegeTest, AStormedFortFallsToTheFirstBesiegerAndAnEmptyOneIsTheEasiest)
{
  SetFort(FORT, 1, 300);
  std::shared_ptr<CSiegeCombat> siege = Besiege(12);
  ASSERT_NE(siege, nullptr);
  for (CSubUnit* regiment : m_pArmy->GetSubUnits())
    regiment->SetMorale(CFixedPoint(20));
  // 12 x 0.01 x 0.5 x 20 against 0.3 x 0.5 x 0.1 x 9.
  EXPECT_EQ(siege->GetAssaultOdds(), CFixedPoint(1.2f) / CFixedPoint::FromRaw(135));
  // The odds were read before this point, while garrison and morale were still untouched.
  siege->SetAssault(true);
  // Gives up the test's own hold on the siege, so that it is not kept alive here once the manager
  // ends it.
  siege.reset();
  // The storm wears the defenders' morale down before their numbers.
  int const days = CCombatWorld::RunDays(200);
  // RunDays stops as soon as no combat is left, so fewer than 200 days means that the storm was
  // decided rather than cut off.
  EXPECT_LT(days, 200);
  EXPECT_TRUE(CCombatWorld::Manager().GetCombats().IsEmpty());
  EXPECT_EQ(m_World.Province(FORT)->GetController(), CCombatWorld::Tag("AAA"));
  EXPECT_EQ(m_World.Province(FORT)->GetGarrison(), CFixedPoint(100));
  EXPECT_FALSE(m_pArmy->InSiege());
  // The new controller is no owner: its tradition grows by 0.005 per fort level (as the
  // province's modifiers stand once the control changed).
  EXPECT_EQ(CCombatWorld::Country("AAA")->GetArmyTradition(),
            CFixedPoint::FromRaw(5) * CFixedPoint(m_World.Province(FORT)->GetFortLevel()));

  SetFort(5, 2, 0);
  CArmy* army = m_World.Army("AAA", 5, 3);
  CCombatWorld::Manager().NewUnitArrived(army, m_World.Province(5));
  auto const empty = std::dynamic_pointer_cast<CSiegeCombat>(m_World.Province(5)->GetSiege());
  ASSERT_NE(empty, nullptr);
  // The garrison is a factor of the divisor in the odds, so an empty fort gets a fixed 1000
  // instead of a division by zero.
  EXPECT_EQ(empty->GetAssaultOdds(), CFixedPoint(1000)) << "no garrison: the easiest of forts";
}

TEST_F(SiegeTest, ThePlayerHearsOfAFallenFortAndOfOpenLandTaken)
{
  CMessageRecordingIdler idler;
  // Three message types are set to be logged, and the final comparison expects exactly these, in
  // the order of the events. The player is BBB, the side that loses the land, so the messages name
  // AAA.
  auto input = std::make_unique<SScriptInput>("SIEGEUS = { log = yes }\nSIEGEOVER = { log = yes }\nPROVINCELOST = { log = yes }\n");
  CMessageHandler::AccessInstance()->InitTypes(input->TextReader().release());
  CCombatWorld::State().SetGraphicsOwner(&idler);
  CCombatWorld::State().SetPlayer(CCombatWorld::Tag("BBB"));
  std::shared_ptr<CSiegeCombat> const siege = Besiege(4);
  ASSERT_NE(siege, nullptr);
  // Die 9 with result 6 at fort level 2 makes 14, the surrender of the table.
  EXPECT_TRUE(RollWith(*siege, 9, 6)) << "a surrender";
  // Unfortified Solmara (5) is taken by walking in.
  CArmy* raiders = m_World.Army("AAA", 5, 2);
  CCombatWorld::Manager().NewUnitArrived(raiders, m_World.Province(5));
  EXPECT_EQ(m_World.Province(5)->GetController(), CCombatWorld::Tag("AAA"));
  // The recording idler is local to this test while the game state lives on, so the state must let
  // go of it before the function ends.
  CCombatWorld::State().SetGraphicsOwner(nullptr);
  CCombatWorld::State().SetPlayer(CCountryTag());
  EXPECT_EQ(idler.m_Messages, (std::vector<std::string>{"SIEGEUS AAA", "SIEGEOVER AAA", "PROVINCELOST AAA"}));
  CMessageHandler::UninitialiseInstance();
}

// The storming as a peer orders it: the order read back from its bytes puts the siege into
// the assault mode once, the fort falls to the besieger, and then there is nothing to storm.
TEST_F(SiegeTest, TheAssaultOrderStormsTheFortOnceAndTheFortFalls)
{
  // The orders may already be registered by something else in the same program. They are set up
  // here only when the assault order is missing, and taken down at the end only in that case.
  bool const ownOrders = CCommandFactory::FindPrototype(CCommand::CKey(KW_assault)) == nullptr;
  if (ownOrders)
    InitOrders();
  // Writes the order to bytes and builds a new command from them, so what is checked and executed
  // below is the copy that was read back, not the object made by the test.
  auto received = [](CAssaultCommand&& order) {
    std::unique_ptr<CBlob> blob(CServer::SerializeCommand(order));
    CValueAssociativeArray<CString, void const*> context;
    return std::unique_ptr<CCommand>(CServer::ReadCommand(blob->GetData(), blob->GetSize(), context, CString("game")));
  };
  SetFort(FORT, 1, 300);
  std::shared_ptr<CSiegeCombat> siege = Besiege(12);
  ASSERT_NE(siege, nullptr);
  for (CSubUnit* regiment : m_pArmy->GetSubUnits())
    regiment->SetMorale(CFixedPoint(20));
  CArmy* home = m_World.Army("AAA", 1, 2);
  std::unique_ptr<CCommand> const idle = received(CAssaultCommand(home));
  ASSERT_NE(idle, nullptr);
  EXPECT_FALSE(idle->IsValid()) << "an army in no siege";

  std::unique_ptr<CCommand> const storm = received(CAssaultCommand(m_pArmy));
  ASSERT_NE(storm, nullptr);
  ASSERT_FALSE(siege->IsAssault());
  ASSERT_TRUE(storm->IsValid());
  storm->Execute();
  EXPECT_TRUE(siege->IsAssault());
  EXPECT_TRUE(CombatIsAssault(m_pArmy));
  // Validity follows the siege's current state: the same order was valid before the first one was
  // executed and is refused now that the assault is on.
  EXPECT_FALSE(received(CAssaultCommand(m_pArmy))->IsValid()) << "a second assault";

  siege.reset();
  EXPECT_LT(CCombatWorld::RunDays(200), 200);
  EXPECT_TRUE(CCombatWorld::Manager().GetCombats().IsEmpty());
  EXPECT_EQ(m_World.Province(FORT)->GetController(), CCombatWorld::Tag("AAA"));
  EXPECT_FALSE(m_pArmy->InSiege());
  EXPECT_FALSE(received(CAssaultCommand(m_pArmy))->IsValid()) << "the fort has fallen";
  if (ownOrders)
    DeInitOrders();
}

TEST_F(SiegeTest, ABattleInTheProvinceCallsTheAssaultOffAndHoldsTheSiege)
{
  std::shared_ptr<CSiegeCombat> const siege = Besiege(8);
  ASSERT_NE(siege, nullptr);
  siege->SetAssault(true);
  siege->DailyUpdate(nullptr);
  int const day = siege->GetDay();
  CArmy* relief = m_World.Army("BBB", FORT, 4);
  // The relief army's arrival starts a battle beside the siege. From here on just the siege's own
  // day is run, so the battle draws no dice that could be mistaken for the siege's.
  CCombatWorld::Manager().NewUnitArrived(relief, m_World.Province(FORT));
  ASSERT_TRUE(m_World.Province(FORT)->HasCombat());
  EXPECT_EQ(m_World.Province(FORT)->GetCombat()->GetDefender()->GetUnits().GetHeadData(), m_pArmy)
      << "the besiegers defend against the relief";
  // Both kinds of draw are added up because a siege that is held up may neither storm (5) nor roll
  // (8).
  int const draws = m_World.m_pLogger->Draws(5) + m_World.m_pLogger->Draws(8);
  int const total = siege->GetTotalDays();
  EXPECT_FALSE(siege->DailyUpdate(nullptr));
  // The assault is called off by the siege's next day, not by the arrival itself. That day still
  // counts in the total while the roll counter stands.
  EXPECT_FALSE(siege->IsAssault());
  EXPECT_FALSE(CombatIsAssault(m_pArmy));
  EXPECT_EQ(siege->GetDay(), day) << "the siege waits";
  EXPECT_EQ(siege->GetTotalDays(), total + 1);
  EXPECT_EQ(m_World.m_pLogger->Draws(5) + m_World.m_pLogger->Draws(8), draws);
}

TEST_F(SiegeTest, ASiegeSavedMidAssaultKeepsItsDayAndReadsBackByteForByte)
{
  {
    std::shared_ptr<CSiegeCombat> const siege = Besiege(10, 2);
    ASSERT_NE(siege, nullptr);
    siege->SetAssault(true);
    // The first day draws the assault's dice, the second does not, so the save falls in the middle
    // of a five-day round.
    siege->DailyUpdate(nullptr);
    siege->DailyUpdate(nullptr);
  }
  CCombatManager& manager = CCombatWorld::Manager();
  std::string const saved = Saved(manager);
  EXPECT_NE(saved.find("siege_combat"), std::string::npos);
  EXPECT_NE(saved.find("assault=yes"), std::string::npos);
  // Ends the siege but leaves the army and the province in the world, so that reading the save can
  // tie them to the new siege object; the pointer checks below depend on that.
  manager.Clear();
  EXPECT_FALSE(m_pArmy->InSiege());
  {
    SScriptInput input(saved);
    manager.Read(*input.TextReader());
  }
  ASSERT_EQ(manager.GetCombats().GetSize(), 1);
  auto const loaded = std::dynamic_pointer_cast<CSiegeCombat>(manager.GetCombats().GetHeadData());
  ASSERT_NE(loaded, nullptr);
  // The second save is taken before the loaded siege runs a day, as a day would change its
  // counters and losses.
  EXPECT_EQ(Saved(manager), saved);
  EXPECT_TRUE(loaded->IsAssault());
  EXPECT_EQ(loaded->GetDay(), 2) << "the saved day stands; no new dice on the next day";
  EXPECT_EQ(loaded->GetBesiegedController(), CCountryTag()) << "not saved";
  EXPECT_EQ(m_pArmy->GetSiege(), loaded);
  EXPECT_EQ(m_World.Province(FORT)->GetSiege(), loaded);
  // This is the third day of the round. A siege that had lost its day would start the round again
  // and draw dice here.
  int const dice = m_World.m_pLogger->Draws(5);
  loaded->DailyUpdate(nullptr);
  EXPECT_EQ(m_World.m_pLogger->Draws(5), dice);
}

TEST_F(SiegeTest, SavedCountersBeyondTheirRangeReadAsTheirBoundsWithALine)
{
  {
    std::shared_ptr<CSiegeCombat> const siege = Besiege(10, 2);
    ASSERT_NE(siege, nullptr);
    siege->DailyUpdate(nullptr);
  }
  CCombatManager& manager = CCombatWorld::Manager();
  std::string saved = Saved(manager);
  // Every counter of the siege at the end of its range, or below its start.
  struct SCase
  {
    char const* key;
    char const* value;
  } const cases[] = {{"day", "2147483647"},   {"total", "2147483647"}, {"breach", "2147483647"},
                     {"result", "-2147483648"}, {"phase", "7"}};
  for (SCase const& c : cases)
  {
    std::string const key = std::string(c.key) + "=";
    // The search starts at the siege's own block, and the leading line break keeps a key from
    // matching the tail of a longer one, as "day=" would within some other name ending in "day".
    // The position is looked up anew for each key, since every replacement may shift the text.
    std::size_t const at = saved.find("\n" + key, saved.find("siege_combat"));
    ASSERT_NE(at, std::string::npos) << c.key;
    std::size_t const end = saved.find('\n', at + 1);
    // Replaces the key and its value and leaves the line breaks on both sides, so the rest of the
    // save stays as it was.
    saved.replace(at + 1, end - at - 1, key + c.value);
  }
  manager.Clear();
  {
    SScriptInput input(saved);
    manager.Read(*input.TextReader());
  }
  ASSERT_EQ(manager.GetCombats().GetSize(), 1);
  auto const loaded = std::dynamic_pointer_cast<CSiegeCombat>(manager.GetCombats().GetHeadData());
  ASSERT_NE(loaded, nullptr);
  // A value out of range is brought to its bound and logged, not refused. The phase line is
  // matched without its corrected value, so this test does not fix what that is.
  for (char const* part : {"Combat day 2147483647 reads as 30", "Siege total 2147483647 reads as 1000000",
                           "Siege breach 2147483647 reads as 1000000", "Siege result -2147483648 reads as 0",
                           "Combat phase 7 reads as "})
    EXPECT_TRUE(m_World.m_pLogger->Contains(part)) << part;
  EXPECT_EQ(loaded->GetTotalDays(), CSiegeCombat::MAX_TOTAL_DAYS);
  // The day past the roll's rolls at once, as any later day would; the total stays at its end.
  loaded->DailyUpdate(nullptr);
  EXPECT_EQ(loaded->GetDay(), 0);
  EXPECT_EQ(loaded->GetTotalDays(), CSiegeCombat::MAX_TOTAL_DAYS);
}

TEST_F(SiegeTest, ASiegeEndsWhenItsBesiegersMakePeaceAndSettlesNoBattle)
{
  std::shared_ptr<CSiegeCombat> const siege = Besiege(6);
  ASSERT_NE(siege, nullptr);
  // Settling a siege marks its results as done but, unlike a battle, adds no record to the war and
  // no army tradition.
  siege->SetupResults(true);
  EXPECT_TRUE(siege->HasResults());
  EXPECT_EQ(m_pWar->GetBattleResults().GetSize(), 0);
  EXPECT_EQ(CCombatWorld::Country("AAA")->GetArmyTradition(), CFixedPoint());
  // The order matters: AAA leaves the war, both countries work out their war status again, and
  // only then is AAA told of the change, which ends sieges that no longer have an enemy.
  m_pWar->RemoveAttacker(CCombatWorld::Tag("AAA"), false);
  CCombatWorld::Country("AAA")->UpdateWarStatus();
  CCombatWorld::Country("BBB")->UpdateWarStatus();
  CCombatWorld::Country("AAA")->AtWarStatusChange();
  EXPECT_TRUE(CCombatWorld::Manager().GetCombats().IsEmpty());
  EXPECT_FALSE(m_pArmy->InSiege());
}

namespace
{
// Joins the random draws logged from the given line on. Callers take that index after the armies
// have arrived, so draws of the set-up stay out of the golden file.
std::string DrawLog(CDrawRecorder const& logger, std::size_t from)
{
  std::string log;
  for (std::size_t i = from; i < logger.m_Lines.size(); ++i)
    if (logger.m_Lines[i].first == LogCategory::RANDOM)
      log += logger.m_Lines[i].second + "\n";
  return log;
}

void ExpectGolden(char const* name, std::string const& log)
{
  std::string const path = std::string(PROJECT_SOURCE_DIR "/tests/game/military/golden/") + name;
  // With this variable set the file is rewritten and nothing is compared, so such a run passes
  // whatever the log holds. A golden file that cannot be opened reads as empty and fails against a
  // log with any text.
  if (std::getenv("QLDX_UPDATE_GOLDEN") != nullptr)
  {
    // Binary mode on both sides keeps line endings as written, so that the comparison is the same
    // on each platform.
    std::ofstream(path, std::ios::binary) << log;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::string const golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(log, golden) << "golden draw log " << path;
}

// A line for each day that rolled, stormed or ended the siege.
std::string SiegeDays(CSiegeCombat& siege, int days)
{
  std::string lines;
  for (int day = 1; day <= days; ++day)
  {
    // Read before the day runs, because the update itself may end the assault and the storming day
    // would then be left out.
    bool const storming = siege.IsAssault();
    bool const over = siege.DailyUpdate(nullptr);
    // A day is skipped when it was no assault day, did not end the siege and left the status
    // empty.
    if (!storming && !over && siege.GetSiegeStatus().IsEmpty())
      continue;
    lines += "day " + std::to_string(day) + " counter " + std::to_string(siege.GetDay()) + " garrison " +
             std::to_string(siege.GetGarrison()) + " morale " + siege.GetDefenderMorale().ToText().GetStdString() +
             " breach " + std::to_string(siege.GetBreach()) + " result " + std::to_string(siege.GetSiegeResult()) +
             " losses " + siege.GetAttacker()->GetLosses().ToText().GetStdString() + " status " +
             siege.GetSiegeStatus().GetStdString() + (over ? " won" : "") + "\n";
    if (over)
      break;
  }
  return lines;
}
} // namespace

TEST_F(SiegeTest, GoldenDrawLogsOfASurrenderAndAnAssault)
{
  SetFort(FORT, 1, 1000);
  std::shared_ptr<CSiegeCombat> surrender = Besiege(8, 2);
  ASSERT_NE(surrender, nullptr);
  std::size_t from = m_World.m_pLogger->m_Lines.size();
  // The 400 days are an upper limit; the run stops on the day the fort falls, and the check for
  // "won" makes sure that it did.
  std::string const rolls = SiegeDays(*surrender, 400);
  ExpectGolden("surrender.txt", DrawLog(*m_World.m_pLogger, from) + rolls);
  EXPECT_NE(rolls.find("won"), std::string::npos);
  CCombatWorld::Manager().EndCombat(surrender);
  CCombatWorld::State().DeleteUnit(m_pArmy);

  // The second half uses province 5 because the first fort now belongs to its besieger. These
  // regiments keep their starting morale of 1, and the assault need not end within its 40 days.
  SetFort(5, 2, 2000);
  CArmy* stormers = m_World.Army("AAA", 5, 14);
  CCombatWorld::Manager().NewUnitArrived(stormers, m_World.Province(5));
  auto const assault = std::dynamic_pointer_cast<CSiegeCombat>(m_World.Province(5)->GetSiege());
  ASSERT_NE(assault, nullptr);
  assault->SetAssault(true);
  from = m_World.m_pLogger->m_Lines.size();
  std::string const storm = SiegeDays(*assault, 40);
  ExpectGolden("assault.txt", DrawLog(*m_World.m_pLogger, from) + storm);
}

// ---- battle outcomes

namespace
{
// Adds open battles to the siege fixture and uses its war and technologies. The battles are fought
// away from the fort, in provinces 1 and 2 or at sea.
class OutcomeTest : public SiegeTest
{
protected:
  // Four regiments a side, steadfast enough to fight on for weeks.
  std::shared_ptr<CCombat> Fight(char const* attackerTag, char const* defenderTag, int province = 1)
  {
    CArmy* attacker = m_World.Army(attackerTag, province, 4);
    CArmy* defender = m_World.Army(defenderTag, province, 4);
    for (CUnit* unit : {static_cast<CUnit*>(attacker), static_cast<CUnit*>(defender)})
      for (CSubUnit* regiment : unit->GetSubUnits())
        regiment->SetMorale(CFixedPoint(20));
    // The combat is created directly, not through an arrival, so the two sides are exactly the
    // ones passed in and a test can choose who attacks.
    return CCombatWorld::Manager().CreateCombat(m_World.Province(province), COMBAT_LAND, attacker, defender);
  }
};
} // namespace

TEST_F(OutcomeTest, ABattleIsRecordedInItsWarWithTheWarsAttackersFirst)
{
  struct SCase
  {
    char const* attacker;
    char const* defender;
    bool attackerLost;
    bool storedWin;
  };
  // BBB attacking AAA is the war's defender attacking: the record is turned round.
  for (SCase const c : {SCase{"AAA", "BBB", false, true}, SCase{"BBB", "AAA", false, false}})
  {
    std::shared_ptr<CCombat> const battle = Fight(c.attacker, c.defender);
    for (int day = 0; day < 10; ++day)
      ASSERT_FALSE(battle->DailyUpdate(nullptr));
    int const recorded = m_pWar->GetBattleResults().GetSize();
    CFixedPoint const attackerLosses = battle->GetAttacker()->GetLosses();
    battle->SetupResults(c.attackerLost);
    // The second call claims the opposite outcome and must change nothing: results are settled
    // once, and the record keeps the first verdict.
    battle->SetupResults(!c.attackerLost);
    ASSERT_EQ(m_pWar->GetBattleResults().GetSize(), recorded + 1) << c.attacker << ": once only";
    CBattleResult const* result = m_pWar->GetBattleResults()[recorded];
    EXPECT_EQ(result->WasWin(), c.storedWin) << c.attacker;
    EXPECT_EQ(result->GetLocation(), m_World.Province(1));
    // Finds the combat's attacker in the record. The stored win can serve as the test for this
    // because the combat's attacker wins in both rows.
    CBattleSide const& combatAttacker = c.storedWin ? result->GetAttacker() : result->GetDefender();
    EXPECT_EQ(combatAttacker.GetLosses(), attackerLosses.GetTruncated()) << c.attacker;
    EXPECT_EQ(combatAttacker.GetEngaged(SUBUNIT_INFANTRY), 4000);
    EXPECT_EQ(m_pWar->GetLastAction(), CCombatWorld::State().GetDate()) << "the battle's days are the war's action";
    // Deleting a unit also takes it out of its side's list, so the head is deleted until the list
    // is empty; walking the list while it shrinks would not do.
    for (CCombatant* side : {battle->GetAttacker(), battle->GetDefender()})
      while (!side->GetUnits().IsEmpty())
        CCombatWorld::State().DeleteUnit(side->GetUnits().GetHeadData());
    CCombatWorld::Manager().RemoveCombat(battle);
  }
}

TEST_F(OutcomeTest, TraditionAndPrestigeFollowTheLossesInflicted)
{
  CCountry* aaa = CCombatWorld::Country("AAA");
  CCountry* bbb = CCombatWorld::Country("BBB");
  CFixedPoint const b = CDefines::AccessInstance()->GetValue(MILITARY_BATTLE_TRADITION);
  CFixedPoint const prestigeA = aaa->GetPrestige();
  CFixedPoint const prestigeB = bbb->GetPrestige();
  // No losses on either side: each is paid the least ratio, 0.01, and nothing is recorded.
  std::shared_ptr<CCombat> const quiet = Fight("AAA", "BBB");
  // No day has been fought, so both sides have zero losses and the ratio falls back to its minimum
  // of 0.01.
  quiet->SetupResults(false);
  EXPECT_EQ(aaa->GetArmyTradition(), b * CFixedPoint::FromRaw(10));
  EXPECT_EQ(bbb->GetArmyTradition(), b * CFixedPoint::FromRaw(10));
  EXPECT_EQ(m_pWar->GetBattleResults().GetSize(), 0);
  // The prestige at stake is the mean of the two tradition gains. The winner, here the attacker
  // AAA, gains it and the loser pays the same amount.
  CFixedPoint const p = (b * CFixedPoint::FromRaw(10) + b * CFixedPoint::FromRaw(10)) / CFixedPoint(2);
  EXPECT_EQ(aaa->GetPrestige() - prestigeA, p);
  EXPECT_EQ(bbb->GetPrestige() - prestigeB, CFixedPoint() - p);
  CCombatWorld::Manager().RemoveCombat(quiet);

  // Against rebels (no force limit, no real country): the country's side gains no tradition,
  // the rebels' side the least ratio's worth.
  CFixedPoint const before = aaa->GetArmyTradition();
  // Fought in province 2, with one day run so that there are losses. Even then AAA's tradition
  // must stay where the first battle left it.
  std::shared_ptr<CCombat> const rising = Fight("AAA", "REB", 2);
  rising->DailyUpdate(nullptr);
  rising->SetupResults(true);
  EXPECT_EQ(aaa->GetArmyTradition(), before);
  CCombatWorld::Manager().RemoveCombat(rising);
}

TEST_F(OutcomeTest, AnOverrunSideLosesWhatItStillHas)
{
  CArmy* attacker = m_World.Army("AAA", 1, 40);
  CArmy* defender = m_World.Army("BBB", 1, 3);
  // Three regiments at half strength are 1500 men against forty full regiments. The battle is over
  // on its first day, and all 1500 must appear as losses, including men not killed in the
  // fighting.
  for (CSubUnit* regiment : defender->GetSubUnits())
    regiment->SetStrength(CFixedPoint::FromRaw(500));
  std::shared_ptr<CCombat> const battle =
      CCombatWorld::Manager().CreateCombat(m_World.Province(1), COMBAT_LAND, attacker, defender);
  EXPECT_TRUE(battle->DailyUpdate(nullptr));
  ASSERT_EQ(m_pWar->GetBattleResults().GetSize(), 1);
  EXPECT_EQ(m_pWar->GetBattleResults()[0]->GetDefender().GetLosses(), 1500);
  EXPECT_TRUE(m_pWar->GetBattleResults()[0]->WasWin());
  CCombatWorld::Manager().EndCombat(battle);
}

TEST_F(OutcomeTest, TheWinnerOfASeaBattleCapturesShipsByItsAdmiralsManeuver)
{
  struct SCase
  {
    int winnerManeuver, loserManeuver;  // 0: no admiral
    int m, most;
  };
  // Maneuver 3 against 1 gives m = 2, and no admirals give m = 1. Captures stop once n falls below
  // zero, so at most n + 1 ships change sides: n = 2 x 3 = 6 allows 7, and n = 1 allows 2.
  for (SCase const c : {SCase{3, 1, 2, 7}, SCase{0, 0, 1, 2}})
  {
    CNavy* winner = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_BIG_SHIP, 2);
    CNavy* loser = m_World.NewUnit<CNavy>("BBB", 7, SUBUNIT_LIGHT_SHIP, 12);
    CLeader ours;
    CLeader theirs;
    ours.SetManuever(c.winnerManeuver);
    theirs.SetManuever(c.loserManeuver);
    if (c.winnerManeuver > 0)
      winner->SetLeader(&ours);
    if (c.loserManeuver > 0)
      loser->SetLeader(&theirs);
    std::shared_ptr<CCombat> const battle =
        CCombatWorld::Manager().CreateCombat(m_World.Province(7), COMBAT_NAVAL, winner, loser);
    // Predict the capture draws: ships are taken on draws ending below m, until more than n.
    uint32_t state = CRandom::_Random;
    int n = c.winnerManeuver > 0 ? c.m * c.winnerManeuver : c.m;
    int expected = 0;
    int examined = 0;
    for (int ship = 0; ship < 12 && n >= 0; ++ship)
    {
      state = CRandom::Step(state);
      ++examined;
      // The last digit of the draw must be below m, so a ship is taken with a chance of 2 in 10 or
      // 1 in 10.
      if (static_cast<int>((state >> 16) & 0x7FFF) % 10 < c.m)
      {
        ++expected;
        --n;
      }
    }
    int const draws = m_World.m_pLogger->Draws(6);
    battle->SetupResults(false);
    // Ships examined but not taken cost a draw too, and no draw is made after the limit is
    // reached. A change in either would shift all later random events.
    EXPECT_EQ(m_World.m_pLogger->Draws(6) - draws, examined) << "one draw per examined ship";
    EXPECT_EQ(winner->GetNumSubUnits(), 2 + expected);
    EXPECT_EQ(loser->GetNumSubUnits(), 12 - expected);
    EXPECT_LE(expected, c.most);
    for (CSubUnit const* ship : winner->GetSubUnits())
      EXPECT_EQ(ship->GetCountry(), CCombatWorld::Tag("AAA"));
    // The admirals are local objects, so they are taken off before the fleets are deleted and
    // before they go out of scope.
    winner->SetLeader(nullptr);
    loser->SetLeader(nullptr);
    CCombatWorld::Manager().RemoveCombat(battle);
    CCombatWorld::State().DeleteUnit(winner);
    CCombatWorld::State().DeleteUnit(loser);
  }
}
