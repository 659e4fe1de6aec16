#pragma once
// The screens that show chat observe a chat buffer: each new message is handed to every
// attached CChatMessageObserver, in attach order.

#include "engine/foundation/observer.h"

class CChatMessage;

class CChatMessageObserver
{
public:
  virtual ~CChatMessageObserver() = default;
  // The message belongs to the chat buffer.
  virtual void OnNewMessage(CChatMessage* message) = 0;
};

// The class-wide observable of chat buffers; never created (see CObservable).
class CChatMessageClassObservable;

class CChatMessageObservable : public CObservable<CChatMessageObserver, CChatMessageClassObservable>
{
public:
  CChatMessageObservable() : CObservable<CChatMessageObserver, CChatMessageClassObservable>(false) {}

  void NotifyNewMessage(CChatMessage* message);
};

// Hands each new message to a member of the owner.
template <class T>
class CChatMessageObserverGlue : public CChatMessageObserver
{
public:
  using Member = void (T::*)(CChatMessage*);
  CChatMessageObserverGlue(T& owner, Member onNewMessage) : m_Owner(owner), m_OnNewMessage(onNewMessage) {}
  void OnNewMessage(CChatMessage* message) override
  {
    if (m_OnNewMessage != nullptr)
      (m_Owner.*m_OnNewMessage)(message);
  }

private:
  T& m_Owner;
  Member m_OnNewMessage;
};
