/*
 * Tests groups of values that move in fixed steps while their sum is held. Raising one value takes
 * steps from the others in turn, lowering it hands steps back, and the group remembers who gave
 * last. Results are compared as raw fixed-point integers in thousandths, so 500 stands for 0.5 and
 * no float rounding enters the checks.
 */
#include "engine/foundation/constrainedvalue.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
CFixedPoint Fp(float f)
{
  return CFixedPoint(f);
}

// Values on 0..1 in steps of 0.1 with the given sum.
CDiscreteConstraint Group(std::vector<float> const& values, float sum)
{
  // Adding values does not adjust them, so a group may start off its sum until Maintain or a
  // change is called.
  CDiscreteConstraint group(Fp(sum));
  CDiscreteRange range(Fp(0), Fp(1), Fp(0.1f));
  for (float v : values)
  {
    CConstrainedValue value(v, range);
    group.AddValue(value);
  }
  return group;
}

std::vector<int32_t> Raws(CDiscreteConstraint const& group)
{
  std::vector<int32_t> out;
  for (int i = 0; i < group.GetSize(); ++i)
    out.push_back(group.GetValue(i).GetRaw());
  return out;
}
}

TEST(DiscreteRange, ClosestStepKeepsTheLowerOnATie)
{
  CDiscreteRange range(Fp(0), Fp(1), Fp(0.25f));
  // Both ends count: 0, 0.25, 0.5, 0.75 and 1.
  EXPECT_EQ(range.GetCount(), 5);
  struct Case { float x; int32_t closest; };
  Case const cases[] = {{0.3f, 250}, {0.375f, 250}, {0.4f, 500}, {7.0f, 1000}, {-3.0f, 0}, {1.0f, 1000}};
  for (Case const& c : cases)
    EXPECT_EQ(range.GetClosest(Fp(c.x)).GetRaw(), c.closest) << c.x;
  EXPECT_EQ(range.GetRoundError(Fp(0.3f)).GetRaw(), 50);
  // The error keeps the sign of its input and is not measured from the clamped closest value,
  // which for -0.3 would be 0.
  EXPECT_EQ(range.GetRoundError(Fp(-0.3f)).GetRaw(), -50);
}

TEST(DiscreteConstraint, ChangeSumRescalesOnTheSteps)
{
  CDiscreteConstraint group = Group({0.3f, 0.3f, 0.4f}, 1.0f);
  group.ChangeSum(Fp(2));
  EXPECT_EQ(Raws(group), (std::vector<int32_t>{600, 600, 800}));
  EXPECT_EQ(group.GetSum().GetRaw(), 2000);
}

TEST(DiscreteConstraint, MaintainFixesUpAfterRounding)
{
  // Thirds of 1 round to 0.3 each; the fix-up passes hand out the missing step from the first.
  CDiscreteConstraint group = Group({0.5f, 0.5f, 0.5f}, 1.0f);
  group.Maintain();
  EXPECT_EQ(Raws(group), (std::vector<int32_t>{400, 300, 300}));

  // All zero: the shares are -0.001 and the sum is distributed in steps from the first value.
  CDiscreteConstraint zeros = Group({0.0f, 0.0f}, 0.3f);
  zeros.Maintain();
  EXPECT_EQ(Raws(zeros), (std::vector<int32_t>{200, 100}));
}

TEST(DiscreteConstraint, SetValueTakesFromTheOthersInTurn)
{
  CDiscreteConstraint group = Group({0.3f, 0.3f, 0.4f}, 1.0f);
  EXPECT_EQ(group.SetValue(0, Fp(0.5f)).GetRaw(), 500);
  // The 0.2 is taken in two steps of 0.1, the first from index 1 and the second from index 2.
  EXPECT_EQ(Raws(group), (std::vector<int32_t>{500, 200, 300}));
  EXPECT_EQ(group.GetLastGiver(), 2);

  EXPECT_EQ(group.SetValue(0, Fp(0.4f)).GetRaw(), 400);
  EXPECT_EQ(Raws(group), (std::vector<int32_t>{400, 300, 300}));  // index 1 takes; 2 gave last
  EXPECT_EQ(group.SetValue(0, Fp(0.4f)).GetRaw(), 400);           // no change
}

TEST(DiscreteConstraint, RepeatedSingleStepsAlternateBetweenGivers)
{
  CDiscreteConstraint group = Group({0.5f, 0.5f, 0.5f, 0.0f}, 1.5f);
  std::vector<int> givers;
  for (int round = 0; round < 4; ++round)
  {
    group.IncreaseValue(3, Fp(0.1f));
    givers.push_back(group.GetLastGiver());
  }
  // The turn passes between the first two values and never reaches index 2, which keeps its 500
  // below.
  EXPECT_EQ(givers, (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(Raws(group), (std::vector<int32_t>{300, 300, 500, 400}));
}

TEST(DiscreteConstraint, BlockedMovesChangeNothing)
{
  CDiscreteConstraint atMax = Group({1.0f, 0.0f}, 1.0f);
  EXPECT_EQ(atMax.IncreaseValue(0, Fp(0.1f)).GetRaw(), 1000);
  EXPECT_EQ(Raws(atMax), (std::vector<int32_t>{1000, 0}));

  CDiscreteConstraint locked = Group({0.5f, 0.5f}, 1.0f);
  // A locked value can be neither raised nor lowered, and it does not give to others either.
  locked.GetAt(0).SetLocked(true);
  EXPECT_EQ(locked.IncreaseValue(0, Fp(0.1f)).GetRaw(), 500);
  EXPECT_EQ(locked.DecreaseValue(0, Fp(0.1f)).GetRaw(), 500);

  CDiscreteConstraint nearMin = Group({0.05f, 0.95f}, 1.0f);
  // A full step down from 0.05 would pass the minimum of 0, so the value stays.
  EXPECT_EQ(nearMin.DecreaseValue(0, Fp(0.1f)).GetRaw(), 50);

  // Every other value locked or at its minimum: nobody gives.
  CDiscreteConstraint noGivers = Group({0.5f, 0.5f, 0.0f}, 1.0f);
  noGivers.GetAt(0).SetLocked(true);
  // Equal to the present value, so nothing moves.
  noGivers.SetValue(1, Fp(0.5f));
  // Index 0 is locked, so index 1 gives all three steps and falls from 500 to 200.
  EXPECT_EQ(noGivers.IncreaseValue(2, Fp(0.3f)).GetRaw(), 300);
  EXPECT_EQ(Raws(noGivers), (std::vector<int32_t>{500, 200, 300}));
  // Index 2 is the one giver left; once it is locked too, the same call returns 300 unchanged.
  EXPECT_EQ(noGivers.IncreaseValue(1, Fp(0.1f)).GetRaw(), 300);
  noGivers.GetAt(2).SetLocked(true);
  EXPECT_EQ(noGivers.IncreaseValue(1, Fp(0.1f)).GetRaw(), 300);
}

TEST(DiscreteConstraint, DecreaseGivesToTheOthers)
{
  CDiscreteConstraint group = Group({0.6f, 0.2f, 0.2f}, 1.0f);
  EXPECT_EQ(group.DecreaseValue(0, Fp(0.25f)).GetRaw(), 400);  // rounded down to 0.2
  // The two steps go one to each of the other values.
  EXPECT_EQ(Raws(group), (std::vector<int32_t>{400, 300, 300}));
}

TEST(DiscreteConstraint, ZeroStepFromDataDoesNotHang)
{
  CDiscreteConstraint group(Fp(1));
  // With a step of 0, a loop that moves values step by step would make no progress. The test
  // passes by coming to an end, whatever the values are.
  CDiscreteRange flat(Fp(0), Fp(1), Fp(0));
  CDiscreteRange normal(Fp(0), Fp(1), Fp(0.1f));
  CConstrainedValue a(0.5f, flat), b(0.5f, normal);
  group.AddValue(a);
  group.AddValue(b);
  group.IncreaseValue(1, Fp(0.2f));
  group.DecreaseValue(1, Fp(0.2f));
  group.ChangeSum(Fp(3));
  SUCCEED();
}
