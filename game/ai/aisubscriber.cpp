/*
 * Keeps the router's lists free of dead subscribers, skipping that clean-up when its entry count
 * is zero, and counts days only while ticks are wanted.
 */
#include "game/ai/aisubscriber.h"

CAISubscriber::~CAISubscriber()
{
  if (m_nRouterEntries > 0)
    CAIRouter::RemoveSubscriber(this);
}

CCountryTag CAISubscriber::GetDrawingCountry() const
{
  return CCountryTag();
}

void CAISubscriber::Update()
{
  if (WantTicks())
    CountDown();
}

void CAISubscriber::Subscribe(CAIRouter::ENotification type, bool front)
{
  CAIRouter::Subscribe(type, this, front);
}

void CAISubscriber::Unsubscribe(CAIRouter::ENotification type)
{
  CAIRouter::Unsubscribe(type, this);
}
