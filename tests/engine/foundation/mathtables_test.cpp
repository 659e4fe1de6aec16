/*
 * Compares integer and table-based maths helpers with known values, mainly at the ends of their
 * ranges.
 */
#include "engine/foundation/mathtables.h"

#include <gtest/gtest.h>

TEST(MathTables, Pow2CeilingIsTheSmallestPowerNotBelow)
{
  struct Case { uint32_t n, power; };
  // Above 0x80000000 no larger power fits in 32 bits, and the result is 0.
  Case const cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {64, 64}, {65, 128}, {1000, 1024},
                        {0x80000000u, 0x80000000u}, {0x80000001u, 0}};
  for (Case const& c : cases)
    EXPECT_EQ(Pow2Ceiling(c.n), c.power) << c.n;
}

TEST(MathTables, SineTableByWholeDegrees)
{
  // Fills the sine table, so it must come before the lookups.
  CMath::Init();
  EXPECT_EQ(CMath::Sin(0), 0.0f);
  EXPECT_EQ(CMath::Sin(90), 1.0f);
  EXPECT_NEAR(CMath::Sin(30), 0.5f, 1e-6f);
  EXPECT_NEAR(CMath::Sin(270), -1.0f, 1e-6f);
  // The table runs past a full circle: 449 is 360 + 89.
  EXPECT_NEAR(CMath::Sin(449), CMath::Sin(89), 1e-5f);
  EXPECT_EQ(CMath::SINE_TABLE_SIZE, 450);
}

TEST(MathTables, IntegerSquareRootIsTheFloor)
{
  struct Case { int a, root; };
  // Negative input comes back unchanged. 46340 squared is 2147395600, so one less gives 46339.
  Case const cases[] = {{-5, -5}, {0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {10, 3}, {16, 4},
                        {99, 9}, {100, 10}, {2147395599, 46339}, {2147395600, 46340}, {2147483647, 46340}};
  for (Case const& c : cases)
    EXPECT_EQ(CMath::sqrti(c.a), c.root) << c.a;
}
