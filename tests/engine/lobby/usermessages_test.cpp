// The user record as it travels (the ladder group only with a score, types and statuses by
// their low 8 bits, lists appended to), and the host's requests over a database that records
// and fails statements: what a failing read logs, and an announce filed under its sender with
// nothing of the peer's players or bytes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/referenceobject.h"
#include "engine/lobby/gamemessages.h"
#include "engine/lobby/lobbydigest.h"
#include "engine/lobby/loginmessages.h"
#include "engine/lobby/metaserverapplication.h"
#include "engine/lobby/metaserveruser.h"
#include "engine/lobby/simplerequest.h"
#include "engine/lobby/usermessages.h"
#include "engine/session/commandfactory.h"
#include "lobbybytes.h"
#include "recordingdatabase.h"
#include "tests/engine/foundation/capturelogger.h"

namespace
{
// Runs a real lobby application with two logged-in users over a database that only records, so
// requests can be executed directly and judged by the log, the journal and the application's game
// list.
class UserMessages : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The configuration is reached through a static call and outlives each test, so it is reset
    // both before and after.
    CMetaServerApplication::GetConfig()->Reset();
    // Set before the application is created and cleared only after it is destroyed, so the
    // application never runs without a database.
    CMetaServerApplication::SetDatabase(&m_Database);
    m_pLogger = new CCaptureLogger();
    CLogger::SetInstance(m_pLogger);
    CReferenceObject::TotalInit(0, 1);
    AddLobbyPrototypes();
    m_pApplication = std::make_unique<CMetaServerApplication>();
    // Each logs in with his name as password.
    unsigned int id = 0;
    for (char const* name : {"alice", "bob"})
    {
      ++id;
      // The counter gives alice id 1 and port 4001, bob id 2 and port 4002.
      m_pApplication->SetUserLoggedIn(new CMetaserverUser(CString(name), LobbyDigest(CString(name)), id, 0x0100007F,
                                                          static_cast<unsigned short>(4000 + id), CString()));
    }
  }
  void TearDown() override
  {
    m_pApplication.reset();
    DeInitOrders();
    CMetaServerApplication::SetDatabase(nullptr);
    CMetaServerApplication::GetConfig()->Reset();
    CLogger::SetInstance(nullptr);
  }
  int Count(std::string const& bytes, int keyword)
  {
    std::string const key = {static_cast<char>(keyword & 0xFF), static_cast<char>(keyword >> 8), 0x01, 0x00};
    int count = 0;
    // Continues one byte after each match, so every occurrence counts, including those in nested
    // records.
    for (size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1))
      ++count;
    return count;
  }

  std::vector<std::string> m_Journal;
  // The database keeps a reference to the journal, so the journal must be declared, and thus
  // constructed, before it.
  CRecordingDatabase m_Database{m_Journal};
  CCaptureLogger* m_pLogger = nullptr;
  std::unique_ptr<CMetaServerApplication> m_pApplication;
};
}

TEST_F(UserMessages, ARecordCarriesItsLadderFiguresOnlyWithAScore)
{
  CArray<CMetaserverUserInfo> users;
  users.Add(CMetaserverUserInfo());
  // 258 is 0x102, and only the low 8 bits travel, so both type and status read back as 2.
  users.Add(CMetaserverUserInfo(7, CString("bob"), static_cast<EMetaUserType>(258), true,
                                static_cast<EMetaUserStatus>(258)));
  CSendUserListing listing(0, 0, users, CSendUserListing::TARGET_LADDER);
  std::string const bytes = Bytes(listing);
  EXPECT_EQ(Count(bytes, KW_name), 2);
  EXPECT_EQ(Count(bytes, KW_rank), 1) << "the default record has no ladder group";
  // The score is 0 here and the group is still written: having a score decides, not its size.
  for (int keyword : {KW_started, KW_finish, KW_win, KW_loss, KW_draw, KW_score})
    EXPECT_EQ(Count(bytes, keyword), 1) << keyword;
  std::unique_ptr<CSendUserListing> read = ReadBack<CSendUserListing>(bytes);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetUsers().GetSize(), 2);
  EXPECT_FALSE(read->GetUsers()[0].HasLadderInfo());
  EXPECT_EQ(read->GetUsers()[0].GetRank(), -1);
  EXPECT_EQ(read->GetUsers()[1].GetType(), 2);
  EXPECT_EQ(read->GetUsers()[1].GetStatus(), 2);
  EXPECT_EQ(read->GetUsers()[1].GetScore(), 0);
  EXPECT_EQ(read->GetUsers()[1].GetId(), 0u) << "the id never travels";
  EXPECT_EQ(read->GetTarget(), CSendUserListing::TARGET_LADDER);

  // An empty list has no key.
  CArray<CMetaserverUserInfo> none;
  CSendUserListing empty(0, 0, none, CSendUserListing::TARGET_ADMIN);
  EXPECT_EQ(Count(Bytes(empty), KW_userslist), 0);
  std::unique_ptr<CSendUserListing> readEmpty = ReadBack<CSendUserListing>(Bytes(empty));
  ASSERT_NE(readEmpty, nullptr);
  EXPECT_TRUE(readEmpty->GetUsers().IsEmpty());
  readEmpty->Execute(); // no admin view here: nothing
}

TEST_F(UserMessages, FailingReadsLogTheirLineAndAnswerNothing)
{
  // alice is staff by her row; every listing's own read fails.
  m_Database.m_Answers.push_back({"SELECT type FROM", CQueryResponce()});
  CQueryResponce staff;
  staff.AddRow(LobbyValues({CString("administrator")}));
  // The database matches answers by the statement's text, whoever is asked about. While this row
  // stands, every lookup of a type answers "administrator".
  m_Database.m_Answers.front().second = staff;
  // Failing texts are checked before canned answers, so a listing that contains one is refused
  // even if an answer would match. The type lookup contains none of them and still succeeds.
  m_Database.m_Failing = {"ORDER BY", "status = 'SAVED'", "JOIN"};
  struct SCase
  {
    int m_nKind;
    char const* m_Line;
  } const cases[] = {{3, "Failed to get userlist"},
                     {4, "Failed own games request. Query SELECT"},
                     {5, "Failed to find users games"},
                     {6, "Failed to get ladder"}};
  for (SCase const& c : cases)
  {
    CSimpleRequest request(static_cast<CSimpleRequest::ESimpleRequestType>(c.m_nKind), CString("alice"), CString("alice"));
    request.Execute();
    EXPECT_TRUE(m_pLogger->Contains(c.m_Line, LogCategory::METASERVER)) << c.m_nKind;
  }
  EXPECT_TRUE(m_pLogger->Contains("Query: SELECT u.id", LogCategory::METASERVER));

  // An ordinary sender's row: every account and the admin lookup are refused with a line.
  m_Database.m_Answers.front().second = CQueryResponce();
  CSimpleRequest all(CSimpleRequest::REQUEST_ALL_USERS, CString("bob"), CString("bob"));
  all.Execute();
  EXPECT_TRUE(m_pLogger->Contains("Refused: bob asked for every account", LogCategory::METASERVER));
  CFindUser find(CString("alice"), CFindUser::SOURCE_ADMIN, CString("bob"), CString("bob"));
  find.Execute();
  EXPECT_TRUE(m_pLogger->Contains("Refused: bob looked up an account", LogCategory::METASERVER));
}

TEST_F(UserMessages, AnAnnouncedGameIsItsSendersWhateverCreatorItNames)
{
  CGameInfo game(CGameInfo::TYPE_ANNOUNCED, 0, 0, CString("Empire"), CString("alice"), false, CString(),
                 CMetaserverDate());
  // What a peer may add to its record: players of its own and stored-game bytes.
  game.GetPlayers().Add(CString("mallory"));
  auto* bytes = new CBlob();
  bytes->Append(CString("a large stored game"));
  game.SetGame(bytes);
  CAnnounceGame announce(&game, CString("bob"), CString("bob"), false);
  // Sent through its bytes and rebuilt, so the command executed is what a host would decode, not
  // the object built above.
  std::unique_ptr<CAnnounceGame> read = ReadBack<CAnnounceGame>(Bytes(announce), CMetaServerApplication::SESSION_NAME);
  ASSERT_NE(read, nullptr);
  read->Execute();
  // The record names alice as creator, but bob sent it. The game must be found under bob and not
  // under alice, or one user could list games in another's name.
  EXPECT_EQ(m_pApplication->GetGame(CString("alice")), nullptr);
  CGameInfo* listed = m_pApplication->GetGame(CString("bob"));
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(listed->GetName().GetStdString(), "Empire");
  // The record was announced with port 0; the listed game has 1632.
  EXPECT_EQ(listed->GetGamePort(), 1632u);
  ASSERT_EQ(listed->GetPlayers().GetSize(), 1);
  EXPECT_EQ(listed->GetPlayers()[0].GetStdString(), "bob") << "the peer's own players dropped";
  EXPECT_EQ(listed->GetGame(), nullptr) << "nor stored-game bytes relayed";
  // The journal is new for each test, so this also shows that logging the two users in ran no
  // statement.
  EXPECT_TRUE(m_Journal.empty()) << "not stored: no statement";
}
