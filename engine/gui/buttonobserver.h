#pragma once
// Button events. Every button-like widget is a CButtonObservable: code that wants its clicks,
// presses and drags attaches a CButtonObserver, and each notification calls one operation on
// every attached observer, first attached first. Buttons pass themselves as the widget
// argument, so one observer attached to many buttons can tell them apart.
//
// A screen usually receives button events as calls of its own member functions through a
// CButtonObserverGlue: it makes one glue, attaches it to each button whose events it wants
// and detaches it before the glue dies (observables own nothing).

#include "engine/foundation/observer.h"

class CGuiObject;

// The state of every button-like widget. The drag button also uses dragging (the left button
// went down on it and is still held) and blocked (the left button was already held when the
// mouse came over it).
enum EButtonState : int
{
  BUTTON_UP = 0,
  BUTTON_DOWN = 1,
  BUTTON_OVER = 2,
  BUTTON_DISABLED = 3,
  BUTTON_DRAGGING = 4,
  BUTTON_BLOCKED = 5,
};

class CButtonObserver
{
public:
  virtual ~CButtonObserver() = default;
  virtual void OnClick() = 0;
  virtual void OnDrag() = 0;
  virtual void OnDown() = 0;
  virtual void OnUp() = 0;
  virtual void OnOver() = 0;
  virtual void OnDblClick() {}
  virtual void OnClick(CGuiObject*) {}
  virtual void OnRightClick(CGuiObject*) {}
  virtual void OnDblClick(CGuiObject*) {}
};

// Exists as a name only: the class-wide observable is never created.
class CButtonClassObservable;

class CButtonObservable : public CObservable<CButtonObserver, CButtonClassObservable>
{
public:
  void NotifyClicked()
  {
    NotifyObservers([](CButtonObserver* o) { o->OnClick(); });
  }
  void NotifyDragged()
  {
    NotifyObservers([](CButtonObserver* o) { o->OnDrag(); });
  }
  void NotifyDowned()
  {
    NotifyObservers([](CButtonObserver* o) { o->OnDown(); });
  }
  void NotifyUpped()
  {
    NotifyObservers([](CButtonObserver* o) { o->OnUp(); });
  }
  void NotifyOver()
  {
    NotifyObservers([](CButtonObserver* o) { o->OnOver(); });
  }
  void NotifyDblClick()
  {
    NotifyObservers([](CButtonObserver* o) { o->OnDblClick(); });
  }
  void NotifyClicked(CGuiObject* widget)
  {
    NotifyObservers([widget](CButtonObserver* o) { o->OnClick(widget); });
  }
  void NotifyRightClick(CGuiObject* widget)
  {
    NotifyObservers([widget](CButtonObserver* o) { o->OnRightClick(widget); });
  }
  void NotifyDblClick(CGuiObject* widget)
  {
    NotifyObservers([widget](CButtonObserver* o) { o->OnDblClick(widget); });
  }
};

// Forwards each button event to a member function of the owner; a null member ignores it.
template <class T>
class CButtonObserverGlue : public CButtonObserver
{
public:
  using Plain = void (T::*)();
  using WithWidget = void (T::*)(CGuiObject*);

  CButtonObserverGlue(T& owner, Plain click, Plain down, Plain up, Plain drag, Plain over, Plain dblClick,
                      WithWidget clickWith, WithWidget rightClickWith, WithWidget dblClickWith)
    : m_Owner(owner), m_pClick(click), m_pDown(down), m_pUp(up), m_pDrag(drag), m_pOver(over),
      m_pDblClick(dblClick), m_pClickWith(clickWith), m_pRightClickWith(rightClickWith),
      m_pDblClickWith(dblClickWith)
  {
  }

  void OnClick() override { Call(m_pClick); }
  void OnDrag() override { Call(m_pDrag); }
  void OnDown() override { Call(m_pDown); }
  void OnUp() override { Call(m_pUp); }
  void OnOver() override { Call(m_pOver); }
  void OnDblClick() override { Call(m_pDblClick); }
  void OnClick(CGuiObject* widget) override { Call(m_pClickWith, widget); }
  void OnRightClick(CGuiObject* widget) override { Call(m_pRightClickWith, widget); }
  void OnDblClick(CGuiObject* widget) override { Call(m_pDblClickWith, widget); }

private:
  void Call(Plain member)
  {
    if (member != nullptr)
      (m_Owner.*member)();
  }
  void Call(WithWidget member, CGuiObject* widget)
  {
    if (member != nullptr)
      (m_Owner.*member)(widget);
  }

  T& m_Owner;
  Plain m_pClick, m_pDown, m_pUp, m_pDrag, m_pOver, m_pDblClick;
  WithWidget m_pClickWith, m_pRightClickWith, m_pDblClickWith;
};
