/*
 * Both methods hand their event to the attached observers through the base class's
 * NotifyObservers, the first with the type captured.
 */
#include "engine/session/sessioninfoobserver.h"

void CSessionInfoObservable::NotifySessionChange(ESessionInfoType type)
{
  NotifyObservers([type](CSessionInfoObserver* observer) { observer->OnSessionChange(type); });
}

void CSessionInfoObservable::NotifyMessageReceived()
{
  NotifyObservers([](CSessionInfoObserver* observer) { observer->OnMessageReceived(); });
}
