#pragma once
// Scroll-bar events and the scroll-bar interface. Every change of a scroll bar's value reaches
// its observers as OnValueSet(bar, value) followed by OnValueChange(), first attached first;
// the increase and decrease events exist for callers that report steps (no scroll bar sends
// them). TScrollbar is what list boxes, windows, slider groups and screens hold of a bar.
// Screens receive the events as calls of their own member functions through a
// CScrollbarObserverGlue, detached before the glue dies.

#include "engine/foundation/constrainedvalue.h"
#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/observer.h"

class TScrollbar;

class CScrollbarObserver
{
public:
  virtual ~CScrollbarObserver() = default;
  virtual void OnValueChange() = 0;
  virtual void OnValueSet(TScrollbar*, CFixedPoint) {}
  virtual void OnValueIncrease(TScrollbar*, CFixedPoint) {}
  virtual void OnValueDecrease(TScrollbar*, CFixedPoint) {}
};

// Exists as a name only: the class-wide observable is never created.
class CScrollbarClassObservable;

class CScrollbarObservable : public CObservable<CScrollbarObserver, CScrollbarClassObservable>
{
public:
  void NotifyValueSet(TScrollbar* bar, CFixedPoint value)
  {
    NotifyObservers([bar, value](CScrollbarObserver* o) { o->OnValueSet(bar, value); });
  }
  void NotifyValueChange()
  {
    NotifyObservers([](CScrollbarObserver* o) { o->OnValueChange(); });
  }
};

class TScrollbar : public CScrollbarObservable
{
public:
  virtual float GetValue() = 0;
  virtual void SetRange(CDiscreteRange const& range) = 0;
  virtual CDiscreteRange GetRange() = 0;
  // The grid point nearest to the value; changed marks it as the user's.
  virtual void SetValue(CFixedPoint value, bool changed) = 0;
  // An integer the owner keeps with the bar (a slider group: the bar's index); the bar never
  // reads it.
  virtual void SetConstrainedValue(int value) = 0;
  virtual int GetConstrainedValue() = 0;
};

// Forwards each scroll-bar event to a member function of the owner; the value-change member is
// required, a null increase, decrease or set member ignores its event.
template <class T>
class CScrollbarObserverGlue : public CScrollbarObserver
{
public:
  using Plain = void (T::*)();
  using WithValue = void (T::*)(TScrollbar*, CFixedPoint);

  CScrollbarObserverGlue(T& owner, Plain change, WithValue increase, WithValue decrease, WithValue set)
    : m_Owner(owner), m_pChange(change), m_pIncrease(increase), m_pDecrease(decrease), m_pSet(set)
  {
  }

  void OnValueChange() override { (m_Owner.*m_pChange)(); }
  void OnValueSet(TScrollbar* bar, CFixedPoint value) override { Call(m_pSet, bar, value); }
  void OnValueIncrease(TScrollbar* bar, CFixedPoint value) override { Call(m_pIncrease, bar, value); }
  void OnValueDecrease(TScrollbar* bar, CFixedPoint value) override { Call(m_pDecrease, bar, value); }

private:
  void Call(WithValue member, TScrollbar* bar, CFixedPoint value)
  {
    if (member != nullptr)
      (m_Owner.*member)(bar, value);
  }

  T& m_Owner;
  Plain m_pChange;
  WithValue m_pIncrease, m_pDecrease, m_pSet;
};
