/*
 * Passes a new message to the attached observers through a lambda.
 */
#include "engine/session/chatmessageobserver.h"

void CChatMessageObservable::NotifyNewMessage(CChatMessage* message)
{
  NotifyObservers([message](CChatMessageObserver* observer) { observer->OnNewMessage(message); });
}
