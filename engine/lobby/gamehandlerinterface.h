#pragma once
// Whoever lists the lobby's games: the object registered under METASERVER_GAMEHANDLER, which
// the lobby's game-list reply finds when it executes in the lobby session.

#include "engine/foundation/array.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/wellknownids.h"
#include "engine/lobby/gameinfo.h"

class CGameHandlerInterface : public CReferenceObject
{
public:
  explicit CGameHandlerInterface(CString const& session) : CReferenceObject(METASERVER_GAMEHANDLER, session) {}

  // The reply's records, in its order; they stay the caller's.
  virtual void OnGameListReceived(CArray<CGameInfo*>& games) = 0;
};
