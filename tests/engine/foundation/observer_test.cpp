/*
 * Checks how CObservable keeps, walks and counts its observers, through a tick event whose
 * recorders append their names to a shared log. NotifyTick passes each observer to OnTick, so the
 * log holds the calls in order. A recorder can also run an action from inside OnTick, which lets a
 * test change the subject's list in the middle of a notification. A second instantiation of the
 * template shows that live observables are counted per instantiation.
 */
#include "engine/foundation/observer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class CTickObserver
{
public:
  virtual ~CTickObserver() = default;
  virtual void OnTick(int value) = 0;
};
// Never defined here: the tests only compare GetClassObservable() with null, which an incomplete
// type permits.
class CTickClassObservable;

class CTickObservable : public CObservable<CTickObserver, CTickClassObservable>
{
public:
  void NotifyTick(int value)
  {
    NotifyObservers([value](CTickObserver* observer) { observer->OnTick(value); });
  }
};

struct SRecorder : CTickObserver
{
  // Keeps the address of the log, so the log must outlive the recorder.
  SRecorder(std::string name, std::vector<std::string>& log) : m_Name(name), m_pLog(&log) {}
  void OnTick(int) override
  {
    m_pLog->push_back(m_Name);
    // Runs after the name is logged, so a recorder that detaches itself still shows up for that
    // tick.
    if (m_pAction)
      m_pAction(*this);
  }
  std::string m_Name;
  std::vector<std::string>* m_pLog;
  // A plain function pointer takes only lambdas without captures, so an action finds its subject
  // and the other observer through the two members below.
  void (*m_pAction)(SRecorder&) = nullptr;
  CTickObservable* m_pSubject = nullptr;
  CTickObserver* m_pOther = nullptr;
};

// A second instantiation, counted apart.
class COtherObserver
{
public:
  virtual ~COtherObserver() = default;
};
class COtherClassObservable;
using COtherObservable = CObservable<COtherObserver, COtherClassObservable>;
}

TEST(Observer, NotifiesInOrderOfAttachmentOncePerAttachment)
{
  std::vector<std::string> log;
  SRecorder a("A", log), b("B", log);
  CTickObservable subject;
  subject.Attach(&a);
  subject.Attach(&b);
  subject.Attach(&a);
  subject.NotifyTick(1);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "A"}));

  log.clear();
  // Removes one attachment, the earliest: A, B, A becomes B, A.
  subject.Detach(&a);
  subject.NotifyTick(2);
  EXPECT_EQ(log, (std::vector<std::string>{"B", "A"}));

  log.clear();
  SRecorder stranger("S", log);
  // Detaching an observer that was never attached leaves the list as it was.
  subject.Detach(&stranger);
  subject.NotifyTick(3);
  EXPECT_EQ(log, (std::vector<std::string>{"B", "A"}));
}

TEST(Observer, ObserversMayDetachOrAttachWhileBeingNotified)
{
  std::vector<std::string> log;
  CTickObservable subject;
  SRecorder self("self", log), other("other", log), late("late", log), last("last", log);
  self.m_pSubject = &subject;
  self.m_pOther = &other;
  self.m_pAction = [](SRecorder& r) { r.m_pSubject->Detach(&r); };
  other.m_pSubject = &subject;
  other.m_pOther = &late;
  // Attaching, detaching and attaching again leaves one entry for `late`, which must not be called
  // during the current walk.
  other.m_pAction = [](SRecorder& r) { r.m_pSubject->Attach(r.m_pOther); r.m_pSubject->Detach(r.m_pOther); r.m_pSubject->Attach(r.m_pOther); };
  subject.Attach(&self);
  subject.Attach(&other);
  subject.Attach(&last);
  subject.NotifyTick(1);
  // Everyone attached before the walk is told once; the newcomer waits for the next event.
  EXPECT_EQ(log, (std::vector<std::string>{"self", "other", "last"}));
  // Three were attached, `self` left and `late` joined: 3 - 1 + 1 = 3.
  EXPECT_EQ(subject.GetObserverCount(), 3);

  log.clear();
  // Without this the second tick would attach `late` once more.
  other.m_pAction = nullptr;
  subject.NotifyTick(2);
  EXPECT_EQ(log, (std::vector<std::string>{"other", "last", "late"}));
}

TEST(Observer, ClassObservableIsNullAndLiveObservablesAreCounted)
{
  // The counts are static, so the test compares against their starting values instead of assuming
  // zero.
  int const ticks = CTickObservable::_nReferenceCount;
  int const others = COtherObservable::_nReferenceCount;
  {
    CTickObservable first;
    {
      CTickObservable second;
      EXPECT_EQ(CTickObservable::_nReferenceCount, ticks + 2);
      EXPECT_EQ(second.GetClassObservable(), nullptr);
    }
    EXPECT_EQ(CTickObservable::_nReferenceCount, ticks + 1);
    COtherObservable other;
    EXPECT_EQ(other.GetClassObservable(), nullptr);
    EXPECT_EQ(COtherObservable::_nReferenceCount, others + 1);
  }
  EXPECT_EQ(CTickObservable::_nReferenceCount, ticks);
  EXPECT_EQ(COtherObservable::_nReferenceCount, others);
}
