/*
 * Keeps a group of stepped values adding up to a fixed sum. Normalise scales the values to the sum
 * and rounds them to steps, and Maintain then hands out what the rounding left over. Later edits
 * go through SetValue, which moves one value and takes the difference from the others or gives it
 * to them. IncreaseValue and DecreaseValue share m_nLastGiver, so the order of earlier edits
 * affects who pays next.
 */
#include "engine/foundation/constrainedvalue.h"

#include <vector>

// The count includes both ends when the step divides the span: 0 to 10 by 3 gives 3 + 1 = 4
// candidates, 0, 3, 6 and 9.
CDiscreteRange::CDiscreteRange(CFixedPoint const& min, CFixedPoint const& max, CFixedPoint const& step)
  : m_Min(min), m_Max(max), m_Step(step), m_nCount(((max - min) / step).GetTruncated() + 1)
{
}

CFixedPoint CDiscreteRange::GetRoundError(CFixedPoint x) const
{
  return x % m_Step;
}

CFixedPoint CDiscreteRange::GetClosest(CFixedPoint x) const
{
  CFixedPoint best = m_Min;
  CFixedPoint distance = (x - m_Min).Abs();
  CFixedPoint candidate = m_Min;
  for (int i = 0; i < m_nCount; ++i, candidate += m_Step)
  {
    CFixedPoint d = (x - candidate).Abs();
    // The strict comparison lets the lower candidate win a tie: with 0, 3, 6 and 9, an x of 4.5
    // gives 3.
    if (d < distance)
    {
      best = candidate;
      distance = d;
    }
  }
  return best;
}

// The value is stored as given, neither clamped nor rounded to a step.
CConstrainedValue::CConstrainedValue(float value, CDiscreteRange const& range)
  : m_Value(value), m_Range(range), m_bLocked(false)
{
}

// -1 matches no index, so nobody is passed over in the first round.
CDiscreteConstraint::CDiscreteConstraint(CFixedPoint const& sum) : m_Sum(sum), m_nLastGiver(-1) {}

void CDiscreteConstraint::AddValue(CConstrainedValue& value)
{
  m_Values.Add(value);
}

// Rounds each share to the nearest multiple of its step, a half going down. Values 1 and 3 with
// sum 90 and step 5 have targets 22.5 and 67.5 and become 20 and 65, which is 5 short; Maintain
// makes that up. Range limits and locks are not consulted here.
void CDiscreteConstraint::Normalise()
{
  CFixedPoint total;
  for (CConstrainedValue const& value : m_Values)
    total += value.m_Value;
  for (CConstrainedValue& value : m_Values)
  {
    CFixedPoint step = value.m_Range.GetStep();
    CFixedPoint share = value.m_Value / total;
    CFixedPoint target = m_Sum * share;
    CFixedPoint error = target % step;
    if (error > step / CFixedPoint(2))
      value.m_Value = target + (step - error);
    else
      value.m_Value = target - error;
  }
}

void CDiscreteConstraint::Maintain()
{
  Normalise();

  CFixedPoint total;
  CFixedPoint roomDown;
  CFixedPoint roomUp;
  for (CConstrainedValue const& value : m_Values)
  {
    total += value.m_Value;
    roomDown += value.m_Value - value.m_Range.GetMin();
    roomUp += value.m_Range.GetMax() - value.m_Value;
  }

  // A value whose step is not positive never moves: it would take no step and loop for ever.
  if (total > m_Sum)
  {
    CFixedPoint excess = total - m_Sum;
    // Capping at the room the ranges leave keeps the loop from chasing an amount the values cannot
    // absorb.
    if (excess > roomDown)
      excess = roomDown;
    bool moved = true;
    while (excess > CFixedPoint() && moved)
    {
      moved = false;
      // Each pass takes at most one step from each value, which spreads the excess evenly. A pass
      // in which nothing moved ends the loop.
      for (CConstrainedValue& value : m_Values)
      {
        CFixedPoint step = value.m_Range.GetStep();
        if (excess > CFixedPoint() && step > CFixedPoint() && value.m_Value >= value.m_Range.GetMin() + step)
        {
          value.m_Value -= step;
          excess -= step;
          moved = true;
        }
      }
    }
  }
  else if (total < m_Sum)
  {
    CFixedPoint shortfall = m_Sum - total;
    if (shortfall > roomUp)
      shortfall = roomUp;
    bool moved = true;
    while (shortfall > CFixedPoint() && moved)
    {
      moved = false;
      for (CConstrainedValue& value : m_Values)
      {
        CFixedPoint step = value.m_Range.GetStep();
        if (shortfall > CFixedPoint() && step > CFixedPoint() && value.m_Value <= value.m_Range.GetMax() - step)
        {
          value.m_Value += step;
          shortfall -= step;
          moved = true;
        }
      }
    }
  }
}

void CDiscreteConstraint::ChangeSum(CFixedPoint sum)
{
  m_Sum = sum;
  Maintain();
}

// The result can differ from v, because the change is rounded down to whole steps: from 40 with
// step 5, asking for 48 gives at most 45.
CFixedPoint CDiscreteConstraint::SetValue(int i, CFixedPoint v)
{
  CFixedPoint d = v - m_Values[i].m_Value;
  if (d > CFixedPoint())
    IncreaseValue(i, d);
  else if (d < CFixedPoint())
    DecreaseValue(i, -d);
  return m_Values[i].m_Value;
}

CFixedPoint CDiscreteConstraint::IncreaseValue(int k, CFixedPoint amount)
{
  CConstrainedValue& moving = m_Values[k];
  CFixedPoint stepK = moving.m_Range.GetStep();
  if (amount > m_Sum)
    amount = m_Sum;
  amount = amount - amount % stepK;
  CFixedPoint const requested = amount;
  if (moving.m_bLocked || moving.m_Value + stepK > moving.m_Range.GetMax())
    return moving.m_Value;

  int const n = m_Values.GetSize();
  // Within one call the others only go down, so a value that cannot give a step now cannot do so
  // later and is struck off for good.
  std::vector<bool> exhausted(static_cast<std::size_t>(n), false);
  int givers = n - 1;
  while (amount > CFixedPoint() && givers > 0)
  {
    for (int i = 0; i < n; ++i)
    {
      if (i == k || exhausted[static_cast<std::size_t>(i)])
        continue;
      CConstrainedValue& giver = m_Values[i];
      CFixedPoint step = giver.m_Range.GetStep();
      if (giver.m_bLocked || step <= CFixedPoint() || giver.m_Value - step < giver.m_Range.GetMin())
      {
        exhausted[static_cast<std::size_t>(i)] = true;
        --givers;
      }
      else if (i == m_nLastGiver)
        m_nLastGiver = -1;
      else
      {
        CFixedPoint given = amount >= step ? step : amount;
        giver.m_Value -= given;
        amount -= given;
        m_nLastGiver = i;
        if (amount == CFixedPoint())
          break;
      }
    }
  }
  // Only what the others really gave is added, so the total stays the same even when they run out
  // early.
  moving.m_Value += requested - amount;
  return moving.m_Value;
}

// Mirror of IncreaseValue: amount is positive, and the others take up what this value loses.
CFixedPoint CDiscreteConstraint::DecreaseValue(int k, CFixedPoint amount)
{
  CConstrainedValue& moving = m_Values[k];
  CFixedPoint stepK = moving.m_Range.GetStep();
  amount = amount - amount % stepK;
  CFixedPoint const requested = amount;
  if (moving.m_bLocked || moving.m_Value - stepK < moving.m_Range.GetMin())
    return moving.m_Value;

  int const n = m_Values.GetSize();
  std::vector<bool> exhausted(static_cast<std::size_t>(n), false);
  int takers = n - 1;
  while (amount > CFixedPoint() && takers > 0)
  {
    for (int i = 0; i < n; ++i)
    {
      if (i == k || exhausted[static_cast<std::size_t>(i)])
        continue;
      CConstrainedValue& taker = m_Values[i];
      CFixedPoint step = taker.m_Range.GetStep();
      if (taker.m_bLocked || step <= CFixedPoint() || taker.m_Value + step > taker.m_Range.GetMax())
      {
        exhausted[static_cast<std::size_t>(i)] = true;
        --takers;
      }
      else if (i == m_nLastGiver)
        m_nLastGiver = -1;
      else
      {
        CFixedPoint taken = amount >= step ? step : amount;
        taker.m_Value += taken;
        amount -= taken;
        m_nLastGiver = i;
        if (amount == CFixedPoint())
          break;
      }
    }
  }
  moving.m_Value -= requested - amount;
  return moving.m_Value;
}
