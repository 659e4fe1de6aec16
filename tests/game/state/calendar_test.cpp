/*
 * Drives the calendar through a small test world: frame times go in, and days, events, log lines
 * and opponent counts are read back. Frame tests fill an accumulator that pays for days at the
 * current speed, while the synchronisation tests call the daily tick directly with the seed and
 * count a posted tick would carry. Opponent tests swap in a clock that advances on reading, so
 * that time budgets give the same result on any machine. The random seed and count are static and
 * outlive a test, so draws are measured as differences or compared with the world's stored pair.
 */
#include <gtest/gtest.h>
#include "engine/foundation/logcategories.h"

#include "engine/frame/platformsystem.h"
#include "game/state/qrvai.h"
#include "game/state/timercommands.h"
#include "stateworld.h"

namespace
{
int DaysSince(CQRVDate const& start)
{
  // Julian day numbers make the difference a plain count of days, even across a month or year end.
  return static_cast<int>(CStateWorld::State().GetDate().GetJulianDay() - start.GetJulianDay());
}

TEST(Calendar, SecondsPerDayBySpeedAndTheClamp)
{
  // Indexed by speed, in real seconds for one game day: 5 at the slowest, a thousandth at the
  // fastest. The later frame tests rely on these values.
  float const expected[] = {5.0f, 2.0f, 1.0f, 0.5f, 0.001f};
  for (int speed = 0; speed <= 4; ++speed)
    EXPECT_EQ(CGameState::GetSecondsPerDay(speed), expected[speed]) << speed;
  CStateWorld world;
  struct
  {
    // The pairs are the speed asked for and the speed expected: 7 is held at 4 and -2 at 0, while
    // the range's own ends pass unchanged.
    int asked;
    int speed;
  } const cases[] = {{7, 4}, {-2, 0}, {3, 3}, {4, 4}, {0, 0}};
  for (auto const& c : cases)
  {
    world.State().SetGamespeed(c.asked);
    EXPECT_EQ(world.State().GetGamespeed(), c.speed) << c.asked;
  }
}

TEST(Calendar, AtMostOneDayPerFrameWhateverTheFrameTime)
{
  CStateWorld world;
  CQRVDate const start = world.State().GetDate();
  world.State().SetGamespeed(4);
  // A day costs 0.001 s here, so the 3 s frame alone could pay for thousands. Four frames still
  // give four days.
  for (float frame : {0.001f, 0.5f, 3.0f, 0.002f})
    world.Frame(frame);
  EXPECT_EQ(DaysSince(start), 4);

  // Slowest speed: a 20 s frame gives one day and leaves exactly one day in hand.
  world.State().SetGamespeed(0);
  world.Frame(20.0f);
  EXPECT_EQ(DaysSince(start), 5);
  EXPECT_EQ(world.State().GetDayAccumulator(), 5.0f);
  // The 5 s kept from the long frame pay for this day although no time passes. That empties the
  // store, so the 4.9 s frame after it falls just short of another day.
  world.Frame(0.0f);
  EXPECT_EQ(DaysSince(start), 6);
  world.Frame(4.9f);
  EXPECT_EQ(DaysSince(start), 6);
}

TEST(Calendar, ClientMachineNeverPostsTicks)
{
  CStateWorld world("AAA = { }\n", 3, true);
  CQRVDate const start = world.State().GetDate();
  world.State().SetGamespeed(4);
  world.State().Tick(10.0f);
  world.State().Tick(10.0f);
  EXPECT_EQ(DaysSince(start), 0);
  // Twenty seconds were fed in, yet the store is capped at one day of the current speed, even
  // where no tick is posted.
  EXPECT_EQ(world.State().GetDayAccumulator(), 0.001f);
  world.State().StartAI();
  EXPECT_EQ(world.State().GetNumberOfComputerOpponents(), 0);
}

TEST(Calendar, YearTurnRunsDailyMonthlyYearlyInOrder)
{
  CStateWorld world;
  // Two days before the new year: the first frame reaches 31 December and is only daily, the
  // second reaches 1 January. The event list accumulates, so its first "daily" belongs to the
  // first frame.
  world.State().SetDate(CQRVDate(CString("1453.12.30")));
  world.State().SetGamespeed(4);
  world.Frame(0.001f);
  EXPECT_EQ(world.m_Idler.m_Events, (std::vector<std::string>{"daily"}));
  world.Frame(0.001f);
  EXPECT_EQ(world.State().GetDate().GetQrvString(), CString("1454.1.1"));
  EXPECT_EQ(world.m_Idler.m_Events, (std::vector<std::string>{"daily", "daily", "monthly", "yearly"}));
  EXPECT_TRUE(world.m_pLogger->Contains("Daily tick on 1454.1.1", LogCategory::RANDOM));
}

TEST(Calendar, QueuedUnitsAreDroppedAfterTheDay)
{
  CStateWorld world;
  // The queue must be emptied even when an id leads to no unit, or it would be carried into the
  // following days.
  world.State().DeleteUnitNextUpdate(CID(4713, 99)); // no such unit exists
  world.State().HandleDailyTick(world.State().GetStoredSeed(), world.State().GetStoredRandomCount());
  EXPECT_EQ(world.State().GetUnitsToDeleteCount(), 0);
}

TEST(Calendar, TickInStepReportsNothing)
{
  CStateWorld world;
  // The stored pair is fetched again for each day, because a tick is compared with what was stored
  // last.
  for (int day = 0; day < 3; ++day)
    world.State().HandleDailyTick(world.State().GetStoredSeed(), world.State().GetStoredRandomCount());
  EXPECT_FALSE(world.m_pLogger->Contains("Games out of synch"));
  EXPECT_FALSE(world.State().IsOutOfStepReported());
}

TEST(Calendar, TickOutOfStepAdoptsThePostersGeneratorAndShowsTheNoticeOnce)
{
  CStateWorld world;
  // The comparison uses the stored pair, not the live generator, so the difference shows one tick
  // late: the first tick still matches 7 / 0, then 7 / 5 is stored, and the second tick's 9 / 3
  // disagrees with it.
  CSystem::_nRandomCount = 5; // this machine drew five times more than the poster
  world.State().HandleDailyTick(7, 0);
  EXPECT_FALSE(world.m_pLogger->Contains("Games out of synch")); // the tick carried 7 / 0 as stored
  world.State().HandleDailyTick(9, 3);
  EXPECT_TRUE(world.m_pLogger->Contains("Seed is 7, should be 9 Count is 5, should be 3 on 1453.6.1",
                                        LogCategory::GAME_ERROR));
  EXPECT_TRUE(world.m_pLogger->Contains("Games out of synch", LogCategory::RANDOM));
  EXPECT_EQ(CSystem::_nSeed, 9);
  EXPECT_EQ(CSystem::_nRandomCount, 3);
  EXPECT_EQ(world.State().GetStoredSeed(), 9);
  EXPECT_EQ(world.State().GetStoredRandomCount(), 3);
  // This tick disagrees too, as 9 / 3 is stored by now, but the notice must not open a second
  // time.
  world.State().HandleDailyTick(1, 1);
  int dialogs = 0;
  for (std::string const& event : world.m_Idler.m_Events)
    dialogs += event == "dialog DefaultInfoDialog";
  EXPECT_EQ(dialogs, 1);
}

TEST(Calendar, TickReadWithoutItsKeysIsOutOfStep)
{
  CStateWorld world;
  // Without its keys the command holds -1 for both values, which matches no stored pair here, so a
  // damaged tick is reported instead of passing as being in step.
  CDailyTickCommand bare;
  EXPECT_EQ(bare.GetSeed(), -1);
  EXPECT_EQ(bare.GetRandomCount(), -1);
  bare.Execute();
  EXPECT_TRUE(world.State().IsOutOfStepReported());
}

TEST(Calendar, SpeedOrdersStayWithinTheRange)
{
  CStateWorld world;
  CIncreaseGameSpeedCommand faster;
  CDecreaseGameSpeedCommand slower;
  // Six steps are more than the range has, so the end is reached from any starting speed and the
  // clamp is tried as well.
  for (int i = 0; i < 6; ++i)
    faster.Execute();
  EXPECT_EQ(world.State().GetGamespeed(), 4);
  slower.Execute();
  EXPECT_EQ(world.State().GetGamespeed(), 3);
  for (int i = 0; i < 6; ++i)
    slower.Execute();
  EXPECT_EQ(world.State().GetGamespeed(), 0);
}

// A clock that moves 6 ms every time it is read.
class CSteppingSystem : public CMSWIN_DX_System
{
public:
  // Time passes only through reading, so how many opponents fit into a frame's budget depends on
  // the number of reads. The field is mutable because the overridden method is const.
  double GetTime() const override { return m_fNow += 0.006; }
  mutable double m_fNow = 0.0;
};

class ComputerOpponents : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The replacement has to be in place before a test builds its world, and it is destroyed
    // afterwards so that later tests don't run on the stepping clock.
    CSystem::Destroy();
    CSystem::SetInstance(new CSteppingSystem);
  }
  void TearDown() override { CSystem::Destroy(); }
};

std::string FortyCountries()
{
  std::string text;
  // Gives QAA to QAZ, then QBA to QBN: index 39 has 39 / 26 = 1 and 39 % 26 = 13, the letters B
  // and N.
  for (int i = 0; i < 40; ++i)
    text += std::string("Q") + static_cast<char>('A' + i / 26) + static_cast<char>('A' + i % 26) + " = { }\n";
  return text;
}

TEST_F(ComputerOpponents, TheBudgetSpreadsTheQueueOverFramesAndHoldsTheCalendar)
{
  CStateWorld world(FortyCountries().c_str(), 41);
  // Only countries with land are queued for their opponents, so each of the forty gets a province
  // of its own.
  for (int id = 1; id <= 40; ++id)
    world.State().GetCountryAt(id)->AddOwnedProvince(id);
  world.State().StartAI();
  EXPECT_EQ(world.State().GetNumberOfComputerOpponents(), 41); // the null country too
  EXPECT_TRUE(world.m_pLogger->Contains("AI takes control or ", LogCategory::AI));
  CQRVDate const start = world.State().GetDate();
  world.State().SetGamespeed(3);
  world.Frame(0.5f); // the day; its 40 opponents are queued (the null country owns no land)
  // The frame that starts the day already runs four opponents. At four a frame the other 36 need
  // nine more, ten in all.
  EXPECT_EQ(world.State().GetComputerOpponentQueueSize(), 40 - 4);
  int frames = 1;
  while (world.State().GetComputerOpponentQueueSize() > 0)
  {
    world.Frame(0.5f);
    ++frames;
    // Each frame adds 0.5 s, a whole day at this speed, yet no new day may begin while opponents
    // are waiting.
    EXPECT_EQ(DaysSince(start), 1);
  }
  EXPECT_EQ(frames, 10);
  world.Frame(0.5f);
  EXPECT_EQ(DaysSince(start), 2);

  // The fastest speed has no budget: the day's queue runs in the frame that made it.
  world.State().SetGamespeed(4);
  // Clears what the second day left in the queue, using frames of no length, so the next check
  // sees one day's queue only.
  while (world.State().GetComputerOpponentQueueSize() > 0)
    world.Frame(0.0f);
  world.Frame(0.001f);
  EXPECT_EQ(world.State().GetComputerOpponentQueueSize(), 0);
  EXPECT_EQ(DaysSince(start), 3);
}

TEST_F(ComputerOpponents, HumansKeepTheirCountriesAndADroppedCountryGetsOneOpponent)
{
  CStateWorld world;
  world.State().SetController(world.Tag("AAA"), CGameState::CONTROLLER_LOCAL);
  world.State().StartAI();
  EXPECT_TRUE(world.m_pLogger->Contains("Human takes control or ", LogCategory::AI));
  int const opponents = world.State().GetNumberOfComputerOpponents();
  EXPECT_EQ(world.Country("AAA")->GetAI(), nullptr);
  world.State().StartAIAfterDrop(world.Tag("AAA"));
  EXPECT_TRUE(world.State().IsControllerAI(world.Tag("AAA")));
  EXPECT_EQ(world.State().GetNumberOfComputerOpponents(), opponents + 1);
  ASSERT_NE(world.Country("AAA")->GetAI(), nullptr);
  // A repeated drop must not give the country a second opponent.
  world.State().StartAIAfterDrop(world.Tag("AAA"));
  EXPECT_EQ(world.State().GetNumberOfComputerOpponents(), opponents + 1);
  world.State().Clear();
  EXPECT_EQ(world.State().GetNumberOfComputerOpponents(), 0);
  // Clearing has to reset the countries' own pointers as well as the list, or they would point at
  // opponents that are gone.
  EXPECT_EQ(world.Country("BBB")->GetAI(), nullptr);
}

TEST(LuckyCountries, ANegativeValueStillDrawsAndLeavesNothingToChance)
{
  CStateWorld world;
  struct
  {
    int value;
    int lowest;
    // Zero and negative values have a single possible score, -17 giving -2, while 16 may give 2 to
    // 18. The draw is made in each case, so the random count moves by one whatever the value.
    int highest;
  } const cases[] = {{-1, 0, 0}, {-17, -2, -2}, {0, 0, 0}, {16, 2, 18}};
  for (auto const& c : cases)
  {
    int const before = CSystem::_nRandomCount;
    int const score = CGameState::LuckyScore(c.value);
    EXPECT_EQ(CSystem::_nRandomCount, before + 1) << c.value;
    EXPECT_GE(score, c.lowest) << c.value;
    EXPECT_LE(score, c.highest) << c.value;
  }
}

TEST(LuckyCountries, PlacesGoToComputerCountriesThatOwnLand)
{
  CStateWorld world;
  world.Country("AAA")->AddOwnedProvince(1);
  world.Country("BBB")->AddOwnedProvince(2);
  world.Country("CCC")->AddOwnedProvince(3);
  world.State().SetController(world.Tag("CCC"), CGameState::CONTROLLER_LOCAL);
  int const before = CSystem::_nRandomCount;
  world.State().DetermineLuckyCountries();
  // Two draws for two candidates: CCC is played by a human and REB owns nothing, so neither is
  // scored.
  EXPECT_EQ(CSystem::_nRandomCount, before + 2);
  EXPECT_TRUE(world.Country("AAA")->IsLucky());
  EXPECT_TRUE(world.Country("BBB")->IsLucky());
  EXPECT_FALSE(world.Country("CCC")->IsLucky());
  EXPECT_FALSE(world.Country("REB")->IsLucky());
  EXPECT_TRUE(world.m_pLogger->Contains("AAA is a 'lucky' nation.", LogCategory::GAME));
}
} // namespace
