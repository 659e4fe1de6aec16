#pragma once
// The lobby page's login: posts the login request on the lobby session and keeps the answer
// (status, user id, user type) with the name and password as typed, for the digests the page's
// later requests make. The offline word as name and password logs in at once, with no lobby.
// Observers hear of each answer; one attached after it is not told.

#include "engine/foundation/observer.h"
#include "engine/frame/userinfo.h"
#include "engine/lobby/lobbyhandlers.h"

class CSession;

class CLoginObserver
{
public:
  virtual ~CLoginObserver() = default;
  virtual void OnLoginCompleted() = 0;
};

class CLoginClassObservable;

class CLoginObservable : public CObservable<CLoginObserver, CLoginClassObservable>
{
public:
  CLoginObservable() : CObservable(false) {}
  void NotifyLoginCompleted()
  {
    NotifyObservers([](CLoginObserver* observer) { observer->OnLoginCompleted(); });
  }
};

class CLoginHandler : public TLoginInterface, public CLoginObservable
{
public:
  // With a session, registered where the login answer finds it; without, for the offline word.
  explicit CLoginHandler(CSession* session);
  ~CLoginHandler() override = default;

  void Login(CString const& user, CString const& password);
  void OnLoginReturned(ELoginResponceTypes result, unsigned int userId, EMetaUserType type) override;

  ELoginResponceTypes GetLoginStatus() const { return m_eStatus; }
  EMetaUserType GetUserType() const { return m_eUserType; }
  CUserInfo const& GetUserInfo() const { return m_UserInfo; }
  // The lobby's offline word (no account may take it) as name and as password.
  static bool IsOffline(CString const& user, CString const& password);

private:
  ELoginResponceTypes m_eStatus = LOGINRESPONCE_DATABASE_ERROR;
  EMetaUserType m_eUserType = METAUSER_ORDINARY;
  CSession* m_pSession = nullptr;
  CUserInfo m_UserInfo;
};
