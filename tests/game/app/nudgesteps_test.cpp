// The nudge tool's steps: the name's scale within its limits, and rotations wrapped into a
// turn and shown in whole degrees.
#include <gtest/gtest.h>

#include "game/app/nudgesteps.h"

namespace
{
TEST(NudgeSteps, TheTextScaleStepsWhileInsideItsLimitsTestedBeforeTheStep)
{
  EXPECT_NEAR(NudgeSteps::TextScaleUp(2.95f), 3.05f, 1e-5f);
  EXPECT_NEAR(NudgeSteps::TextScaleUp(NudgeSteps::TextScaleUp(2.95f)), 3.05f, 1e-5f);
  EXPECT_NEAR(NudgeSteps::TextScaleDown(0.35f), 0.25f, 1e-5f);
  EXPECT_NEAR(NudgeSteps::TextScaleDown(NudgeSteps::TextScaleDown(0.35f)), 0.25f, 1e-5f);
  EXPECT_NEAR(NudgeSteps::TextScaleUp(1.0f), 1.1f, 1e-5f);
}

TEST(NudgeSteps, RotationsWrapOnTheSideTheyMoveAndShowWholeDegrees)
{
  struct SCase
  {
    float degrees, step;
    int shown;
  };
  SCase const cases[] = {{350.0f, 45.0f, 35}, {10.0f, -45.0f, 325}, {0.0f, -5.0f, 355},
                         {0.0f, 5.0f, 5},     {355.0f, 5.0f, 0},    {90.0f, -45.0f, 45}};
  for (SCase const& c : cases)
  {
    // The tool stores the angle as it writes it: degrees over a turn times 2 pi.
    float const radians = c.degrees / 360.0f * NudgeSteps::FULL_TURN;
    NudgeSteps::SRotation const turned = NudgeSteps::Rotate(radians, c.step);
    EXPECT_EQ(NudgeSteps::WholeDegrees(turned.degrees), c.shown) << c.degrees << " " << c.step;
    EXPECT_NEAR(turned.radians, turned.degrees / 360.0f * NudgeSteps::FULL_TURN, 1e-6f);
  }
}
}  // namespace
