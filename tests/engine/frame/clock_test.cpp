// The high-resolution clock over the platform's microsecond counter.
#include "engine/frame/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
// Sleeps for at least the given time, so the tests can put firm lower bounds on a reading, while
// the upper bounds have to allow for a late wake-up.
void Wait(int milliseconds)
{
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
}  // namespace

TEST(HighPerformanceClock, StandsAtZeroUntilStarted)
{
  CHighPreformanceWinClock clock;
  EXPECT_FALSE(clock.IsRunning());
  Wait(5);
  EXPECT_EQ(clock.GetTime(), 0.0);
  clock.Start();
  EXPECT_TRUE(clock.IsRunning());
  Wait(20);
  const double t = clock.GetTime();
  // One millisecond below the 20 ms slept, as the sleep and the clock may be timed by different
  // counters.
  EXPECT_GE(t, 0.019);
  EXPECT_LT(t, 5.0);
  EXPECT_GE(clock.GetTime(), t) << "never runs backwards";
}

TEST(HighPerformanceClock, PauseHoldsTheTimeAndResumeContinuesFromIt)
{
  CHighPreformanceWinClock clock;
  clock.Start();
  Wait(20);
  clock.Pause();
  const double held = clock.GetTime();
  EXPECT_FALSE(clock.IsRunning());
  Wait(20);
  // Exact equality, because a paused clock has to return the identical value 20 ms later.
  EXPECT_EQ(clock.GetTime(), held);
  clock.Resume();
  EXPECT_TRUE(clock.IsRunning());
  Wait(10);
  const double later = clock.GetTime();
  EXPECT_GE(later, held + 0.009);
  EXPECT_LT(later, held + 0.02 + 5.0);
}

TEST(HighPerformanceClock, StopResetsAndStartOnARunningClockCountsAgainFromTheHeldTime)
{
  CHighPreformanceWinClock clock;
  clock.Start();
  Wait(30);
  clock.Start();  // never paused: the held time is 0
  // Had the second Start kept the first 30 ms, the reading would be about 0.03 or more.
  EXPECT_LT(clock.GetTime(), 0.03);
  clock.Stop();
  EXPECT_EQ(clock.GetTime(), 0.0);
  EXPECT_FALSE(clock.IsRunning());
  clock.Start();
  Wait(5);
  EXPECT_GT(clock.GetTime(), 0.0);
  EXPECT_LT(clock.GetTime(), 5.0) << "counts from 0 after Stop";
}
