/*
 * Carries a login from typed name and password to stored answer: Login keeps what was typed, then
 * either answers itself or posts a request, and OnLoginReturned stores the result before it
 * notifies the observers.
 */
#include "game/frontend/loginhandler.h"

#include "engine/foundation/ref.h"
#include "engine/lobby/lobbytables.h"
#include "engine/lobby/loginmessages.h"
#include "engine/session/session.h"

CLoginHandler::CLoginHandler(CSession* session) : m_pSession(session)
{
  if (session != nullptr)
    Create(LOGIN_HANDLER, CString());
}

bool CLoginHandler::IsOffline(CString const& user, CString const& password)
{
  CString const offline(LobbyTables::OFFLINE_NAME);
  return user == offline && password == offline;
}

void CLoginHandler::Login(CString const& user, CString const& password)
{
  m_UserInfo = CUserInfo(user, password, 0);
  if (IsOffline(user, password))
  {
    // The answer comes inside this call, so an observer must be attached before Login.
    OnLoginReturned(LOGINRESPONCE_OFFLINE, 0, METAUSER_ORDINARY);
    return;
  }
  if (m_pSession != nullptr)
    m_pSession->Post(new CRequestLogin(user, password, CRef<TLoginInterface>(this)));
}

void CLoginHandler::OnLoginReturned(ELoginResponceTypes result, unsigned int userId, EMetaUserType type)
{
  m_UserInfo = CUserInfo(m_UserInfo.GetName(), m_UserInfo.GetPass(), userId);
  m_eUserType = type;
  m_eStatus = result;
  NotifyLoginCompleted();
}
