// The lobby page's login handler: the offline word answers at once with nothing posted, any
// other pair posts one login request carrying the password's digest, and the answer reaches
// the handler registered under the login id, keeps the name and password as typed, and tells
// the observers attached before it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/foundation/referenceobject.h"
#include "engine/frame/version.h"
#include "engine/lobby/lobbydigest.h"
#include "engine/lobby/loginmessages.h"
#include "engine/session/commandfactory.h"
#include "engine/session/session.h"
#include "game/frontend/loginhandler.h"

namespace
{
class CCountingObserver : public CLoginObserver
{
public:
  void OnLoginCompleted() override { ++m_nCalls; }
  int m_nCalls = 0;
};

class LoginHandler : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CReferenceObject::TotalInit(0, 1);
    AddLobbyPrototypes();
  }
  void TearDown() override { DeInitOrders(); }
  // The login requests a session has run (a game session keeps a copy of each).
  std::vector<CRequestLogin*> Posted(CSession& session)
  {
    session.Update();
    session.Update();
    std::vector<CRequestLogin*> requests;
    for (CCommand* command : session.GetSynchList())
      if (auto* request = dynamic_cast<CRequestLogin*>(command))
        requests.push_back(request);
    return requests;
  }
};
}

TEST_F(LoginHandler, TheOfflineWordLogsInAtOnceAndAnyOtherPairPostsARequest)
{
  struct SCase
  {
    char const* m_User;
    char const* m_Password;
    bool m_bOffline;
  } const cases[] = {{"offline", "offline", true}, {"offline", "other", false}, {"alice", "offline", false},
                     {"OFFLINE", "offline", false}};
  for (SCase const& c : cases)
  {
    CSession session(CString("lobby"), CString(), SESSION_BASIC_LOCAL, 0, 0, 0, 0, CVersion());
    CLoginHandler handler(&session);
    CCountingObserver observer;
    handler.Attach(&observer);
    handler.Login(CString(c.m_User), CString(c.m_Password));
    EXPECT_EQ(observer.m_nCalls, c.m_bOffline ? 1 : 0) << c.m_User << "/" << c.m_Password << ": told inside Login";
    EXPECT_EQ(handler.GetLoginStatus(), c.m_bOffline ? LOGINRESPONCE_OFFLINE : LOGINRESPONCE_DATABASE_ERROR);
    EXPECT_EQ(handler.GetUserInfo().GetName().GetStdString(), c.m_User);
    EXPECT_EQ(handler.GetUserInfo().GetPass().GetStdString(), c.m_Password);
    EXPECT_EQ(handler.GetUserInfo().GetUserId(), 0u);
    std::vector<CRequestLogin*> const posted = Posted(session);
    ASSERT_EQ(posted.size(), c.m_bOffline ? 0u : 1u) << c.m_User << "/" << c.m_Password;
    if (!c.m_bOffline)
    {
      EXPECT_EQ(posted[0]->GetName().GetStdString(), c.m_User);
      EXPECT_EQ(posted[0]->GetPassword(), LobbyDigest(CString(c.m_Password)));
    }
    handler.Detach(&observer);
  }
}

TEST_F(LoginHandler, TheAnswerReachesTheRegisteredHandlerAndItsEarlierObservers)
{
  CSession session(CString("lobby"), CString(), SESSION_BASIC_LOCAL, 0, 0, 0, 0, CVersion());
  auto handler = std::make_unique<CLoginHandler>(&session);
  CCountingObserver before;
  handler->Attach(&before);
  handler->Login(CString("alice"), CString("alice's pw"));
  CLoginResult answer(LOGINRESPONCE_BAD_PASSWORD, CRef<TLoginInterface>(LOGIN_HANDLER, CString()), 0, 0, 17,
                      METAUSER_STAFF);
  answer.Execute();
  EXPECT_EQ(before.m_nCalls, 1);
  EXPECT_EQ(handler->GetLoginStatus(), LOGINRESPONCE_BAD_PASSWORD);
  EXPECT_EQ(handler->GetUserType(), METAUSER_STAFF);
  EXPECT_EQ(handler->GetUserInfo().GetName().GetStdString(), "alice");
  EXPECT_EQ(handler->GetUserInfo().GetPass().GetStdString(), "alice's pw");
  EXPECT_EQ(handler->GetUserInfo().GetUserId(), 17u);
  // An observer attached after the answer is not told of it.
  CCountingObserver after;
  handler->Attach(&after);
  EXPECT_EQ(after.m_nCalls, 0);
  handler->Detach(&after);
  handler->Detach(&before);
  // Gone, the handler is no longer found; one made without a session never was.
  handler.reset();
  CLoginHandler offline(nullptr);
  answer.Execute();
  EXPECT_EQ(offline.GetLoginStatus(), LOGINRESPONCE_DATABASE_ERROR);
}
