#pragma once
// The nudge tool's number steps, apart from its window so that they can be checked alone: the
// name's text scale, the markers' height offsets and the rotations shown in whole degrees.

namespace NudgeSteps
{
// Degrees in a radian, and a full turn in radians, as the positions file's angles use them.
constexpr float DEGREES_PER_RADIAN = 57.295776f;
constexpr float FULL_TURN = 6.2831855f;

// The name's scale: up 0.1 while below 3.0, down 0.1 while above 0.3 (the limits are tested
// before the step, so 2.95 becomes 3.05 and 0.35 becomes 0.25); zero resets it to 1.0.
inline float TextScaleUp(float scale) { return scale < 3.0f ? scale + 0.1f : scale; }
inline float TextScaleDown(float scale) { return scale > 0.3f ? scale - 0.1f : scale; }

// A marker's height offset steps by 0.05.
constexpr float HEIGHT_STEP = 0.05f;

// A rotation turned by step degrees: the new angle in degrees, wrapped into 0 to 360 on the side
// it moved, and the radians stored.
struct SRotation
{
  float degrees;
  float radians;
};
inline SRotation Rotate(float radians, float step)
{
  float degrees = radians * DEGREES_PER_RADIAN + step;
  if (step > 0.0f && degrees >= 360.0f)
    degrees -= 360.0f;
  else if (step < 0.0f && degrees < 0.0f)
    degrees += 360.0f;
  return SRotation{degrees, degrees / 360.0f * FULL_TURN};
}
// The angle as the window shows it: whole degrees, truncated toward zero.
inline int WholeDegrees(float degrees) { return static_cast<int>(degrees); }
}  // namespace NudgeSteps
