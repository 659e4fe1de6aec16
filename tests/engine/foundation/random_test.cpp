/*
 * Pins down the exact output of the synchronised generator, its draw count, its replay from a
 * seed, and its trace. The generator's state and count are static, so tests call StartAt to fix
 * both before drawing, or set the seed and count by hand to exercise the replay. StateBefore works
 * backwards from a wanted state to reach rounding limits that a plain seed would rarely hit.
 * CSimpleRandom is held to the same sequence while leaving the shared state alone.
 */
#include "tests/engine/foundation/capturelogger.h"
#include "engine/foundation/random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/log.h"
#include "engine/foundation/system.h"

namespace
{
// Puts the synchronised generator at `state` with a draw count of 0.
void StartAt(uint32_t state)
{
  // Seed and count must both be set before SynchronisedSeed, which derives the state from them; a
  // count of 0 leaves the seed itself as the state.
  CSystem::_nSeed = static_cast<int32_t>(state);
  CSystem::_nRandomCount = 0;
  CRandom::SynchronisedSeed();
}

// The state whose next step is `target` (214013 is odd, so the step can be undone).
uint32_t StateBefore(uint32_t target)
{
  // Newton's iteration for the inverse modulo 2^32. An odd number is its own inverse modulo 8, so
  // the start has 3 correct bits, and each pass doubles them: 6, 12, 24, 48.
  uint32_t inverse = 214013u;
  for (int i = 0; i < 5; ++i)
    inverse *= 2u - 214013u * inverse;
  // Undoes state * 214013 + 2531011; unsigned wraparound keeps this exact even when target is
  // below 2531011.
  return (target - 2531011u) * inverse;
}
} // namespace

TEST(Random, IntegersFollowTheSequenceAndCountEachDraw)
{
  StartAt(1);
  // From state 1 the first step gives 2,745,024, and dropping its low 16 bits leaves 41.
  int const expected[] = {41, 18467, 6334, 26500, 19169};
  for (int value : expected)
    EXPECT_EQ(CRandom::GetInteger(RANDOM_UNSPECIFIED), value);
  EXPECT_EQ(CSystem::_nRandomCount, 5);
}

TEST(Random, NumbersAreTheMaskedStateTimesTwoToTheMinus31)
{
  StartAt(1);
  EXPECT_EQ(CRandom::GetNumber(RANDOM_UNSPECIFIED), static_cast<float>(214013 + 2531011) * (1.0f / 2147483648.0f));
  EXPECT_EQ(CSystem::_nRandomCount, 1);

  // A masked state of 2,147,483,584 or more rounds up to 2^31 in single precision.
  StartAt(StateBefore(2147483584u));
  // Floats just below 2^31 are 128 apart, so 2^31 - 64 is a tie that rounds up, while one less
  // rounds down. The result can therefore be exactly 1.0, which callers scaling it to an index
  // must allow for.
  EXPECT_EQ(CRandom::GetNumber(RANDOM_UNSPECIFIED), 1.0f);
  StartAt(StateBefore(2147483583u));
  EXPECT_LT(CRandom::GetNumber(RANDOM_UNSPECIFIED), 1.0f);
}

TEST(Random, SynchronisedSeedReplaysTheDrawsMadeSinceTheSeed)
{
  StartAt(12345);
  for (int i = 0; i < 3; ++i)
    CRandom::GetInteger(RANDOM_UNSPECIFIED);
  int fourth = CRandom::GetInteger(RANDOM_UNSPECIFIED);

  CRandom::_Random = 999; // another machine's state, out of step
  CSystem::_nSeed = 12345;
  // Three draws are replayed, so the next one must equal the fourth of the first run.
  CSystem::_nRandomCount = 3;
  CRandom::SynchronisedSeed();
  EXPECT_EQ(CSystem::_nRandomCount, 3) << "replaying is not drawing";
  EXPECT_EQ(CRandom::GetInteger(RANDOM_UNSPECIFIED), fourth);
}

TEST(Random, JumpingAheadEqualsSteppingOneByOne)
{
  uint32_t stepped = 7;
  uint32_t counts[] = {0, 1, 2, 3, 1000, 65537, 1000000};
  // Carried over from one count to the next, so the counts must be in ascending order.
  uint32_t done = 0;
  for (uint32_t count : counts)
  {
    for (; done < count; ++done)
      stepped = CRandom::Step(stepped);
    EXPECT_EQ(JumpRandomState(7, count), stepped) << count;
  }
}

TEST(Random, ANegativeCountReplaysNothing)
{
  CSystem::_nSeed = 77;
  CSystem::_nRandomCount = -5;
  CRandom::SynchronisedSeed();
  EXPECT_EQ(CRandom::_Random, 77u);
}

TEST(Random, ForbiddenDrawsStillSucceedAndCount)
{
  StartAt(1);
  bool saved = CRandom::IsForbidden();
  CRandom::SetForBidden(true);
  EXPECT_TRUE(CRandom::IsForbidden());
  EXPECT_EQ(CRandom::GetInteger(RANDOM_UNSPECIFIED), 41);
  EXPECT_EQ(CSystem::_nRandomCount, 1);
  CRandom::SetForBidden(saved);
  EXPECT_FALSE(CRandom::IsForbidden());
}

TEST(Random, SimpleRandomSharesTheStepButNotTheCount)
{
  StartAt(1);
  CSimpleRandom simple;
  int const expected[] = {41, 18467, 6334, 26500, 19169};
  for (int value : expected)
    EXPECT_EQ(simple.GetInteger(), value);
  EXPECT_EQ(CSystem::_nRandomCount, 0);
  // The five draws above left the synchronised state where StartAt put it.
  EXPECT_EQ(CRandom::_Random, 1u);

  CSimpleRandom a, b;
  a.Seed(99u);
  b.Seed(99u);
  StartAt(99);
  float expectedNumber = CRandom::GetNumber(RANDOM_UNSPECIFIED);
  EXPECT_EQ(a.GetNumber(), expectedNumber);
  EXPECT_EQ(b.GetNumber(), expectedNumber);
}

TEST(Random, TheTraceNamesTheCallSiteAndTheValueOnlyWhileLogging)
{
  std::vector<std::string> lines;
  CLogger::SetInstance(new CCaptureLogger(&lines));
  // Logging is still off, so this draw of 41 leaves no line; the next one, 18467, is the first
  // traced.
  StartAt(1);
  CRandom::GetInteger(EDebugRandom(17));
  EXPECT_TRUE(lines.empty());

  CRandom::SetLogging(true);
  CRandom::GetInteger(EDebugRandom(17));
  // Restarting makes the number below the first of the sequence: 2,745,024 / 2^31, printed as
  // 0.00127825.
  StartAt(1);
  CRandom::GetNumber(EDebugRandom(3));
  CRandom::SetLogging(false);
  // Done before the checks, because a failing ASSERT_EQ returns at once and would leave the logger
  // pointing at the local vector.
  CLogger::SetInstance(nullptr);

  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "5:Random called from 17 18467\n");
  EXPECT_EQ(lines[1], "5:Random called from 3 0.00127825\n");
}
