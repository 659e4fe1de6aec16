#pragma once
// What the lobby's replies call on a client: the login handler (the login answer) and the server
// message handler (the failed sender check, the message of the day). Each registers under its
// fixed id, where the replies find it.

#include <cstdint>

#include "engine/foundation/referenceobject.h"
#include "engine/foundation/wellknownids.h"

// Result codes of a login answer.
enum ELoginResponceTypes : int32_t
{
  LOGINRESPONCE_DATABASE_ERROR = 0,
  LOGINRESPONCE_OK = 1,
  LOGINRESPONCE_BAD_PASSWORD = 2,
  LOGINRESPONCE_BAD_USERNAME = 3,
  LOGINRESPONCE_OFFLINE = 4,
  LOGINRESPONCE_BANNED = 5,
  LOGINRESPONCE_ALREADY_LOGGED_IN = 6,
};

enum EMetaUserType : int32_t
{
  METAUSER_ORDINARY = 0,
  METAUSER_STAFF = 1,
  METAUSER_ADMINISTRATOR = 2,
};

class TLoginInterface : public CReferenceObject
{
public:
  explicit TLoginInterface(CString const& session) : CReferenceObject(LOGIN_HANDLER, session) {}
  virtual void OnLoginReturned(ELoginResponceTypes result, unsigned int userId, EMetaUserType type) = 0;
};

class CServerInterface : public CReferenceObject
{
public:
  explicit CServerInterface(CString const& session) : CReferenceObject(METASERVER_SERVERHANDLER, session) {}
  virtual void OnNotConnected() = 0;
  virtual void OnMotDReceived(CString const& text) = 0;
};
