#pragma once
// A group of fixed-point values, each confined to a discrete range, that keeps a constant sum:
// when one value moves, the others give or take the difference step by step (the interface's
// linked slider groups). CDiscreteRange alone snaps a single position to the nearest step.
// The last-giver rule spreads repeated one-step moves over the other values instead of always
// draining the first one.

#include "engine/foundation/array.h"
#include "engine/foundation/fixedpoint.h"

class CDiscreteRange
{
public:
  // The step must be positive.
  CDiscreteRange(CFixedPoint const& min, CFixedPoint const& max, CFixedPoint const& step);

  // x % step: the raw remainder, with the sign of x.
  CFixedPoint GetRoundError(CFixedPoint x) const;
  // The step value nearest to x; a tie keeps the lower one, x outside the range gives an end.
  CFixedPoint GetClosest(CFixedPoint x) const;

  CFixedPoint GetMin() const { return m_Min; }
  CFixedPoint GetMax() const { return m_Max; }
  CFixedPoint GetStep() const { return m_Step; }
  int GetCount() const { return m_nCount; }

private:
  CFixedPoint m_Min;
  CFixedPoint m_Max;
  CFixedPoint m_Step;
  int m_nCount; // steps in the range: (max - min) / step truncated, plus 1
};

class CConstrainedValue
{
public:
  // The float converted as CFixedPoint converts floats.
  CConstrainedValue(float value, CDiscreteRange const& range);

  CFixedPoint GetValue() const { return m_Value; }
  void SetValue(CFixedPoint value) { m_Value = value; }
  CDiscreteRange const& GetRange() const { return m_Range; }
  bool IsLocked() const { return m_bLocked; }
  // A locked value neither moves nor gives nor takes.
  void SetLocked(bool locked) { m_bLocked = locked; }

private:
  friend class CDiscreteConstraint;
  CFixedPoint m_Value;
  CDiscreteRange m_Range;
  bool m_bLocked;
};

class CDiscreteConstraint
{
public:
  explicit CDiscreteConstraint(CFixedPoint const& sum);
  virtual ~CDiscreteConstraint() = default;

  // Appends a copy.
  void AddValue(CConstrainedValue& value);

  // Rescales every value to the sum on its steps, then gives or takes single steps until the
  // sum is met (the last step may overshoot by up to one step).
  virtual void Maintain();
  // Sets the sum, then Maintain.
  virtual void ChangeSum(CFixedPoint sum);
  // Moves value i to v through IncreaseValue or DecreaseValue; returns value i afterwards.
  virtual CFixedPoint SetValue(int i, CFixedPoint v);
  // Value i rises by what the others give; returns its new value.
  virtual CFixedPoint IncreaseValue(int i, CFixedPoint amount);
  // Value i falls by what the others take; returns its new value.
  virtual CFixedPoint DecreaseValue(int i, CFixedPoint amount);

  int GetSize() const { return m_Values.GetSize(); }
  CConstrainedValue& GetAt(int i) { return m_Values[i]; }
  CConstrainedValue const& GetAt(int i) const { return m_Values[i]; }
  CFixedPoint GetValue(int i) const { return m_Values[i].GetValue(); }
  CFixedPoint GetSum() const { return m_Sum; }
  int GetLastGiver() const { return m_nLastGiver; }

private:
  void Normalise();

  CArray<CConstrainedValue> m_Values; // held by copy, in the order added
  CFixedPoint m_Sum;
  int m_nLastGiver; // index of the value that last gave or took a step; -1 for none
};
