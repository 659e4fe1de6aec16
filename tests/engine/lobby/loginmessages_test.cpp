// The login messages as they travel: digests instead of passwords, the keys a login request
// carries, the answer's values, references read under the reading session's name, and the
// sender check where no host runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/foundation/binlexer.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/lobby/lobbydigest.h"
#include "engine/lobby/loginmessages.h"
#include "engine/session/commandfactory.h"
#include "engine/session/server.h"
#include "engine/session/session.h"

#include "lobbybytes.h"

namespace
{
// Turns lobby commands into bytes with Bytes, reads them back with ReadBack and compares the
// fields on both sides. Reading goes through the command factory, so the fixture adds the lobby
// prototypes before each test and calls DeInitOrders after it. ReadBack gives null when the bytes
// yield no command of the wanted type, hence the null checks before a result is used. No host
// application is created, and the last test leaves the encoding aside to post commands to a local
// session.
class LoginMessages : public ::testing::Test
{
protected:
  void SetUp() override { AddLobbyPrototypes(); }
  void TearDown() override { DeInitOrders(); }
};
}

TEST_F(LoginMessages, PasswordsTravelOnlyAsTheirDigest)
{
  EXPECT_EQ(LobbyDigest(CString()).GetStdString(), "d41d8cd98f00b204e9800998ecf8427e");
  CKeepAlive first(CString("alice"), CString("Secret pw"));
  CKeepAlive second(CString("alice"), CString("Secret pw"));
  // The digest has no random part and depends on the password alone: two separate messages agree
  // with each other and with a direct LobbyDigest call that is never given the user name.
  EXPECT_EQ(first.GetVerifiedPassword(), second.GetVerifiedPassword());
  EXPECT_EQ(first.GetVerifiedPassword(), LobbyDigest(CString("Secret pw")));
  CRequestLogin login(CString("alice"), CString("Secret pw"), CRef<TLoginInterface>(LOGIN_HANDLER, CString()));
  for (CCommand* command : std::initializer_list<CCommand*>{&first, &login})
    EXPECT_EQ(Bytes(*command).find("Secret pw"), std::string::npos);
  CLogout logout(CString("alice"), CString("Secret pw"));
  EXPECT_EQ(Bytes(logout).find("Secret pw"), std::string::npos);
  EXPECT_TRUE(first.IsAsynchronous());
  EXPECT_EQ(first.GetIdentity(), 0u);
}

TEST_F(LoginMessages, ALoginRequestKeepsItsFieldsAndCarriesNoVerificationKeys)
{
  CRequestLogin login(CString("alice"), CString("pw"), CRef<TLoginInterface>(LOGIN_HANDLER, CString("mine")));
  std::string const bytes = Bytes(login);
  // The same search finds KW_verifieduser in the keep-alive below, so a miss here means the key is
  // absent and not that the pattern is wrong.
  EXPECT_FALSE(HoldsKey(bytes, KW_verifieduser));
  EXPECT_FALSE(HoldsKey(bytes, KW_verifiedpass));
  std::unique_ptr<CRequestLogin> read = ReadBack<CRequestLogin>(bytes, "S");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetName().GetStdString(), "alice");
  // Reading must not digest again: the field equals one LobbyDigest of the password, not the
  // digest of a digest.
  EXPECT_EQ(read->GetPassword(), LobbyDigest(CString("pw")));
  EXPECT_EQ(read->GetLoginClient().GetID(), LOGIN_HANDLER);
  // The reference was made for session mine but read in S. The sender's session name does not
  // survive the trip, so the handler is looked up on the receiving side.
  EXPECT_EQ(read->GetLoginClient().GetSessionName().GetStdString(), "S");

  CKeepAlive alive(CString("bob"), CString("pw"));
  std::string const aliveBytes = Bytes(alive);
  EXPECT_TRUE(HoldsKey(aliveBytes, KW_verifieduser));
  std::unique_ptr<CKeepAlive> readAlive = ReadBack<CKeepAlive>(aliveBytes);
  ASSERT_NE(readAlive, nullptr);
  EXPECT_EQ(readAlive->GetVerifiedUser().GetStdString(), "bob");
  EXPECT_EQ(readAlive->GetVerifiedPassword(), LobbyDigest(CString("pw")));
}

TEST_F(LoginMessages, TheAnswersValuesComeBackAsTheirLowByte)
{
  CRef<TLoginInterface> const client(LOGIN_HANDLER, CString());
  // Result and type vary independently, so two fields swapped in writing or reading would show,
  // for instance as 5 and 1 coming back as 1 and 5.
  for (int result = 0; result <= 6; ++result)
    for (int type = 0; type <= 2; ++type)
    {
      CLoginResult answer(result, client, 0x0100007F, 4000, 42, type);
      std::unique_ptr<CLoginResult> read = ReadBack<CLoginResult>(Bytes(answer));
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->GetResult(), result);
      EXPECT_EQ(read->GetUserType(), type);
      EXPECT_EQ(read->GetUserId(), 42u);
    }
  // 258 is 0x102, whose low byte is 2. Values above 255 are cut without an error, so results and
  // user types have to stay within 0 to 255.
  CLoginResult wide(258, client, 0, 0, 1, 258);
  std::unique_ptr<CLoginResult> read = ReadBack<CLoginResult>(Bytes(wide));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetResult(), 2);
  EXPECT_EQ(read->GetUserType(), 2);
}

TEST_F(LoginMessages, WithoutAHostTheSenderCheckAnswersFalseAndRepliesFindNoHandler)
{
  CKeepAlive alive(CString("alice"), CString("pw"));
  // With no application to ask, the check answers false instead of failing, so an absent host
  // counts as not verified.
  EXPECT_FALSE(alive.IsVerified());
  // Replies whose handler is not registered do nothing.
  CLoginResult answer(1, CRef<TLoginInterface>(LOGIN_HANDLER, CString()), 0, 0, 1, 0);
  // There is no value to check: the test passes if the call returns although nothing is registered
  // under LOGIN_HANDLER.
  answer.Execute();
  CNotConnected notConnected;
  notConnected.Execute();
  CSendMessageOfTheDay motd(CString("line one\nline two"), 0, 0);
  std::unique_ptr<CSendMessageOfTheDay> read = ReadBack<CSendMessageOfTheDay>(Bytes(motd));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetText().GetStdString(), "line one\nline two") << "the message of the day is read whole";
  read->Execute();
}

TEST_F(LoginMessages, ALobbySessionKeepsNoCloneOfWhatItExecutes)
{
  // A local session runs what it is posted through its batch, as a running client does.
  for (bool lobby : {false, true})
  {
    CSession session(CString(lobby ? "lobby" : "game"), CString(), SESSION_BASIC_LOCAL, 0, 0, 0, 0, CVersion());
    // Set before anything is posted, so that all 1000 commands run under the same rule.
    session.SetLobbySession(lobby);
    for (int i = 0; i < 1000; ++i)
      session.Post(new CNotConnected());
    session.Update();
    session.Update();
    // An ordinary session keeps one entry for each executed command, 1000 here. A lobby session
    // must stay at 0, or its list would grow with every message for as long as it runs.
    EXPECT_EQ(session.GetSynchList().GetSize(), lobby ? 0 : 1000) << (lobby ? "lobby" : "game");
  }
}
