#pragma once
// Whoever shows the lobby's games on a client: the objects the game replies find when they
// execute in the lobby session. The game list is registered under METASERVER_GAMEHANDLER, the
// player's own games under METASERVER_MYGAMESHANDLER, and the confirmation of an announced game
// goes to METASERVER_GAMELAUNCHHANDLER. User listings and lookups go to the administration view
// (METASERVER_ADMINHANDLER) or the ladder view (METASERVER_LADDERHANDLER), which no screen of the
// game has.

#include "engine/foundation/array.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/wellknownids.h"
#include "engine/lobby/gameinfo.h"
#include "engine/lobby/userinfo.h"

class CGameHandlerInterface : public CReferenceObject
{
public:
  explicit CGameHandlerInterface(CString const& session) : CReferenceObject(METASERVER_GAMEHANDLER, session) {}

  // The reply's records, in its order; they stay the caller's.
  virtual void OnGameListReceived(CArray<CGameInfo*>& games) = 0;
};

class CGameLaunchInterface : public CReferenceObject
{
public:
  explicit CGameLaunchInterface(CString const& session) : CReferenceObject(METASERVER_GAMELAUNCHHANDLER, session) {}

  // The game as the host listed it; the caller's, copied by what keeps it.
  virtual void OnGameLaunched(CGameInfo* game) = 0;
};

class CMyGamesHandlerInterface : public CReferenceObject
{
public:
  explicit CMyGamesHandlerInterface(CString const& session) : CReferenceObject(METASERVER_MYGAMESHANDLER, session) {}

  virtual void OnGameListReceived(CArray<CGameInfo*>& games) = 0;
  virtual void OnStartOwnGame(CGameInfo& game) = 0;
};

class CAdminHandlerInterface : public CReferenceObject
{
public:
  explicit CAdminHandlerInterface(CString const& session) : CReferenceObject(METASERVER_ADMINHANDLER, session) {}

  virtual void OnUserListReceived(CArray<CMetaserverUserInfo>& users) = 0;
  virtual void OnUserFound(CMetaserverUserInfo& user) = 0;
};

class CLadderHandlerInterface : public CReferenceObject
{
public:
  explicit CLadderHandlerInterface(CString const& session) : CReferenceObject(METASERVER_LADDERHANDLER, session) {}

  virtual void OnUserListReceived(CArray<CMetaserverUserInfo>& users) = 0;
  virtual void OnUserFound(CMetaserverUserInfo& user) = 0;
  virtual void OnGameListReceived(CArray<CGameInfo*>& games) = 0;
  virtual void OnGameReceived(CGameInfo& game) = 0;
};
