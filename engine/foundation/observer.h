#pragma once
// The engine's observer pattern. An observable keeps a list of observers (plain interface
// classes with one virtual operation per event) and tells each about its events, from the
// first attached to the last. TObservable is the interface, CObservable its one implementation,
// a template over the observer class O and a class-wide observable class C. Concrete observables
// derive from an instance and add their notifying operations, built on NotifyObservers.
//
// The observable holds plain pointers and owns nothing: an observer must be detached before it
// is destroyed. The class-wide observable is never created, so GetClassObservable answers null;
// the per-instantiation statics still count the live observables.

#include <cstdint>

#include "engine/foundation/list.h"

template <class O, class C>
class TObservable
{
public:
  virtual ~TObservable() = default;
  virtual void Attach(O* observer) = 0;
  virtual void Detach(O* observer) = 0;
  virtual C* GetClassObservable() = 0;
};

template <class O, class C>
class CObservable : public TObservable<O, C>
{
public:
  // The argument has no effect.
  explicit CObservable(bool = false) { ++_nReferenceCount; }
  CObservable(CObservable const&) : CObservable(false) {}
  CObservable& operator=(CObservable const&) { return *this; }
  // Observers are neither told nor deleted.
  ~CObservable() override { --_nReferenceCount; }

  // Appends the observer; one attached twice is told twice.
  void Attach(O* observer) override
  {
    m_Observers.Append(observer);
    if (m_bCounted)
      ++_nReferenceCount;
  }
  // Removes the first attachment of the observer; nothing when it is not attached.
  void Detach(O* observer) override
  {
    for (typename CList<O*>::Iterator it = m_Observers.GetHead(); it.IsValid(); ++it)
      if (!it.IsRemoved() && *it == observer)
      {
        m_Observers.Remove(it);
        if (m_bCounted)
          --_nReferenceCount;
        return;
      }
  }
  C* GetClassObservable() override { return _pClassObservable; }

  int GetObserverCount() const
  {
    int count = 0;
    for (typename CList<O*>::Iterator it = m_Observers.GetHead(); it.IsValid(); ++it)
      if (!it.IsRemoved())
        ++count;
    return count;
  }

  static int32_t _nReferenceCount;  // live observables of this instantiation
  static C* _pClassObservable;      // the class-wide observable; never set

protected:
  // Calls call(observer) for every observer attached when the walk begins, once per attachment,
  // first to last. An observer may detach itself or others, or attach new ones, meanwhile: the
  // list is locked so that removals only mark, and the walk stops at the tail it started with.
  template <class F>
  void NotifyObservers(F call)
  {
    typename CList<O*>::Iterator last = m_Observers.GetTail();
    if (!last.IsValid())
      return;
    ++m_nNotifyDepth;
    m_Observers.Lock();
    for (typename CList<O*>::Iterator it = m_Observers.GetHead(); it.IsValid();)
    {
      typename CList<O*>::Iterator current = it++;
      if (!current.IsRemoved())
        call(*current);
      if (current == last)
        break;
    }
    if (--m_nNotifyDepth == 0)
      m_Observers.Unlock();
  }

  CList<O*> m_Observers;    // in order of attachment; not owned
  bool m_bCounted = false;  // never set: only the class-wide observable would use it
  int m_nNotifyDepth = 0;   // nested notifications in progress
};

template <class O, class C>
int32_t CObservable<O, C>::_nReferenceCount = 0;
template <class O, class C>
C* CObservable<O, C>::_pClassObservable = nullptr;
