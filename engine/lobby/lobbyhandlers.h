#pragma once
// What the lobby's replies call on a client: the login handler (the login answer) and the server
// message handler (the failed sender check, the message of the day). Each registers under its
// fixed id, where the replies find it.

#include <cstdint>

#include "engine/foundation/array.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/string.h"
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

class CChannel;
class CChatMessage;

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
  // Not registered: no reply can find it (a login that needs no lobby).
  TLoginInterface() = default;
  virtual void OnLoginReturned(ELoginResponceTypes result, unsigned int userId, EMetaUserType type) = 0;
};

class CServerInterface : public CReferenceObject
{
public:
  explicit CServerInterface(CString const& session) : CReferenceObject(METASERVER_SERVERHANDLER, session) {}
  virtual void OnNotConnected() = 0;
  virtual void OnMotDReceived(CString const& text) = 0;
};

// The client's channel list and user list.
class TChannelHandlerInterface : public CReferenceObject
{
public:
  explicit TChannelHandlerInterface(CString const& session) : CReferenceObject(METASERVER_CHANNELHANDLER, session) {}
  virtual void OnChannelListReceived(CArray<CChannel*>& channels) = 0;
  virtual void OnUserListReceived(CArray<CString>& users, CString const& channel) = 0;
  virtual void OnUserChange(CString const& user, CString const& channel, bool joined) = 0;
};

// The client's chat window.
class CMessageHandlerInterface : public CReferenceObject
{
public:
  explicit CMessageHandlerInterface(CString const& session)
    : CReferenceObject(METASERVER_CHATMESSAGEHANDLER, session)
  {
  }
  virtual void OnIncommingMessage(CChatMessage* message, bool notice) = 0;
};
