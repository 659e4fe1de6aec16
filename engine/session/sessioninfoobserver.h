#pragma once
// Screens and servers learn about changes of a session (it started running, the synch data
// arrived, machines joined or left, the host was lost, this machine was kicked) through
// CSessionInfoObserver. The session is a CSessionInfoObservable and tells every attached
// observer, in attach order, with one ESessionInfoType per change.

#include "engine/foundation/observer.h"

// What changed; the numbers are the session's own and are logged and compared as they stand.
enum ESessionInfoType : int
{
  INFO_RUNNING = 0,           // the state became SESSION_RUNNING; a host session was created
  INFO_REJOIN_REFUSED = 2,    // every update while the host refuses to take this machine back
  INFO_SERVER_LOST = 3,       // the connection to the host broke
  INFO_TAKING_OVER = 4,       // this machine takes over as host
  INFO_MACHINES_LOST = 5,     // machines left; their ids wait in the session's lost list
  INFO_MACHINE_JOINED = 6,    // a machine joined
  INFO_RECONNECT_FAILED = 7,  // every update after reconnecting to a new host failed
  INFO_SYNCH_ARRIVED = 8,     // the host's synch data arrived
  INFO_KICKED = 9,            // the host removed this machine
  INFO_SESSION_ENDED = 11,    // the host was lost and the session cannot go on
};

class CSessionInfoObserver
{
public:
  virtual ~CSessionInfoObserver() = default;
  virtual void OnSessionChange(ESessionInfoType type) = 0;
  // An application message arrived while joining.
  virtual void OnMessageReceived() {}
};

// The class-wide observable of sessions; never created (see CObservable).
class CSessionInfoClassObservable;

class CSessionInfoObservable : public CObservable<CSessionInfoObserver, CSessionInfoClassObservable>
{
public:
  CSessionInfoObservable() : CObservable<CSessionInfoObserver, CSessionInfoClassObservable>(false) {}

  void NotifySessionChange(ESessionInfoType type);
  void NotifyMessageReceived();
};
