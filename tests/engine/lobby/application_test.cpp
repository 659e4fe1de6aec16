// The lobby host's state: users, games, the log-out and its order, the periodic pass and the
// ladder queue, over a database that records what it is asked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/logcategories.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/wellknownids.h"
#include "engine/lobby/channel.h"
#include "engine/lobby/gameinfo.h"
#include "engine/lobby/laddercalculator.h"
#include "engine/lobby/metaserverapplication.h"
#include "engine/lobby/metaserveruser.h"
#include "recordingdatabase.h"
#include "tests/engine/foundation/capturelogger.h"

namespace
{
// Wires a fresh application to static state for each test: configuration, database and logger are
// set before it is built and taken away after it is destroyed. The database writes its statements
// to m_Journal, and a CStandardOutputCapture adds printed lines to the same vector, so one
// comparison covers statements and output in the order they happened. LogIn and Announce build
// heap objects and hand them to the application; the pointers they return are borrowed and die
// with the record. Failures are provoked by putting text fragments into m_Failing, which lasts
// until a test assigns it again.
class LobbyApplication : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The configuration is static and outlives the application, so a name or idle limit set by one
    // test would otherwise reach the next.
    CMetaServerApplication::GetConfig()->Reset();
    CMetaServerApplication::SetDatabase(&m_Database);
    m_pLogger = new CCaptureLogger();
    CLogger::SetInstance(m_pLogger);
    CReferenceObject::TotalInit(0, 1);
    m_pApplication = std::make_unique<CMetaServerApplication>();
  }
  void TearDown() override
  {
    // Goes first, while the database and the logger are still set: letting go of user records can
    // run statements, as the log-out test shows.
    m_pApplication.reset();
    CMetaServerApplication::SetDatabase(nullptr);
    CMetaServerApplication::GetConfig()->Reset();
    CLogger::SetInstance(nullptr);
  }
  // All users share one address, so a test with several of them passes different ports to keep
  // GetUserAt unambiguous. If the name is already logged in, the new record is destroyed inside
  // SetUserLoggedIn and the returned pointer must not be used.
  CMetaserverUser* LogIn(char const* name, unsigned int id, unsigned short port = 4000)
  {
    auto* user = new CMetaserverUser(CString(name), CString("digest"), id, 0x0100007F, port, CString());
    m_pApplication->SetUserLoggedIn(user);
    return user;
  }
  // The creator is the key under which GetGame finds the game. The pointer is good only until the
  // game is withdrawn or the same creator announces again.
  CGameInfo* Announce(char const* creator, char const* name)
  {
    auto* game = new CGameInfo(CGameInfo::TYPE_ANNOUNCED, 0, 0, CString(name), CString(creator), false, CString(),
                               CMetaserverDate());
    m_pApplication->AddGame(game);
    return game;
  }
  // Takes over the array that GetGames allocates and deletes it, but not the games in it, which
  // stay with the application.
  std::vector<std::string> Names(CArray<CGameInfo*>* games)
  {
    std::vector<std::string> names;
    for (CGameInfo* game : *games)
      names.push_back(game->GetName().GetStdString());
    delete games;
    return names;
  }

  // Declared before m_Database, which is built on it and keeps writing to it; members are built in
  // this order and destroyed in reverse.
  std::vector<std::string> m_Journal;
  CRecordingDatabase m_Database{m_Journal};
  CCaptureLogger* m_pLogger = nullptr;
  std::unique_ptr<CMetaServerApplication> m_pApplication;
};
}

TEST_F(LobbyApplication, IsFoundUnderItsIdAndFindsUsersByExactName)
{
  EXPECT_EQ(CReferenceObject::GetObjectFromID(META_SERVER), m_pApplication.get());
  CMetaserverUser* alice = LogIn("alice", 7);
  EXPECT_EQ(m_pApplication->GetUser(CString("alice")), alice);
  EXPECT_EQ(m_pApplication->GetUser(CString("ALICE")), nullptr);
  EXPECT_EQ(m_pApplication->GetUser(7u), alice);
  EXPECT_EQ(m_pApplication->GetUser(8u), nullptr);
  // Address and port must both match: 4001 at the same address finds nobody.
  EXPECT_EQ(m_pApplication->GetUserAt(0x0100007F, 4000), alice);
  EXPECT_EQ(m_pApplication->GetUserAt(0x0100007F, 4001), nullptr);

  // A second record of the name is destroyed; the first keeps its place.
  LogIn("alice", 9, 4002);
  EXPECT_TRUE(m_Journal.empty()) << "the games of the alice who stays are not cleaned up";
  EXPECT_EQ(m_pApplication->GetUser(CString("alice")), alice);
  EXPECT_EQ(m_pApplication->GetUser(9u), nullptr);
  EXPECT_EQ(m_pApplication->GetUserCount(), 1);

  // Even without channels the result is an allocated, empty array, which the caller deletes.
  CArray<CChannel*>* none = m_pApplication->GetChannelsArray();
  EXPECT_TRUE(none->IsEmpty());
  delete none;
  m_pApplication->AddChannel(new CChannel(CString("GENERAL"), CChannel::CHANNEL_EMPTY));
  m_pApplication->AddChannel(new CChannel(CString("Trade"), CChannel::CHANNEL_USER));
  CArray<CChannel*>* channels = m_pApplication->GetChannelsArray();
  ASSERT_EQ(channels->GetSize(), 2);
  EXPECT_EQ((*channels)[1]->GetName().GetStdString(), "Trade");
  // Only the pointers are dropped here. The application still finds Trade afterwards, so the
  // channels are not the caller's to free.
  channels->RemoveAll();
  delete channels;
  EXPECT_NE(m_pApplication->GetChannel(CString("Trade")), nullptr);
  EXPECT_EQ(m_pApplication->GetChannel(CString("trade")), nullptr);
}

TEST_F(LobbyApplication, ASecondAnnouncementOfACreatorReplacesTheFirstAtTheEnd)
{
  Announce("alice", "first");
  Announce("bob", "bobs");
  Announce("alice", "second");
  // The list was first, bobs; the replacement does not take over index 0 but is appended, so bobs
  // moves up.
  EXPECT_EQ(Names(m_pApplication->GetGames()), (std::vector<std::string>{"bobs", "second"}));
  EXPECT_EQ(m_pApplication->GetGame(CString("alice"))->GetName().GetStdString(), "second");
  EXPECT_TRUE(m_Journal.empty()) << "the old game's rows are not touched";
}

TEST_F(LobbyApplication, LogoutOfAUserWithAnOpenGameRunsItsStepsInOrder)
{
  // With a name configured, the empty host in the first expected statement cannot come from an
  // unset name.
  CMetaServerApplication::GetConfig()->SetName(CString("hostA"));
  LogIn("alice", 7);
  Announce("alice", "g");
  {
    CStandardOutputCapture output(m_Journal);
    m_pApplication->LogoutUser(7u);
  }
  // The flag, the line, the withdrawn game's rows, then the destroyed record's clean-up: its
  // announced games go, its launched ones are marked saved (RUNNING before RUNNING_LOBBY).
  std::vector<std::string> const expected = {
    "SQL UPDATE \"lobby_users\" SET idletime = 0, host = '' WHERE username = $1 [alice]",
    "OUT User alice logged out.",
    "SQL DELETE FROM \"grandstrategy_games\" WHERE creator = $1 AND status = 'created' [alice]",
    "SQL SELECT id FROM \"grandstrategy_games\" WHERE creator = $1 AND status = 'created' [alice]",
    "SQL UPDATE \"grandstrategy_games\" SET status = $1 WHERE creator = $2 AND status = $3 [SAVED] [alice] [RUNNING]",
    "SQL UPDATE \"grandstrategy_games\" SET status = $1 WHERE creator = $2 AND status = $3 [RUNNING] [alice] "
    "[RUNNING_LOBBY]",
    "SQL UPDATE \"grandstrategy_games\" SET status = $1 WHERE creator = $2 AND status = $3 [SAVED] [alice] "
    "[SAVED_LOBBY]",
  };
  // The order of the status updates matters. A RUNNING_LOBBY game becomes RUNNING only after the
  // RUNNING ones have become SAVED; with the two swapped, it would pass through both and end as
  // SAVED in a single log-out.
  EXPECT_EQ(m_Journal, expected);
  EXPECT_EQ(m_pApplication->GetGame(CString("alice")), nullptr);
  EXPECT_EQ(m_pApplication->GetUser(CString("alice")), nullptr);
  EXPECT_EQ(m_pApplication->GetUser(7u), nullptr);
  EXPECT_EQ(m_pApplication->GetUserAt(0x0100007F, 4000), nullptr);

  // Ids no one has, and null, do nothing.
  m_Journal.clear();
  m_pApplication->LogoutUser(7u);
  // The cast names the overload that takes a record instead of an id.
  m_pApplication->LogoutUser(static_cast<CMetaserverUser*>(nullptr));
  EXPECT_TRUE(m_Journal.empty());
}

TEST_F(LobbyApplication, FailingStatementsOfLogoutAndRemoveGame)
{
  LogIn("alice", 7);
  Announce("alice", "g");
  // The flag statement fails: nothing changes here, the failure goes to the caller.
  m_Database.m_Failing = {"UPDATE"};
  // The flag statement comes before any change in memory, so an exception from it leaves both the
  // user and the game listed and the log-out can be tried again.
  EXPECT_THROW(m_pApplication->LogoutUser(7u), CDatabaseException);
  EXPECT_NE(m_pApplication->GetUser(7u), nullptr);
  EXPECT_NE(m_pApplication->GetGame(CString("alice")), nullptr);

  // The delete fails: logged, and the game is withdrawn all the same.
  m_Database.m_Failing = {"DELETE"};
  // Unlike LogoutUser, RemoveGame keeps the database failure to itself, so no exception is
  // expected here.
  m_pApplication->RemoveGame(CString("alice"));
  EXPECT_TRUE(m_pLogger->Contains("Failed to remove games created by alice", LogCategory::METASERVER));
  EXPECT_EQ(m_pApplication->GetGame(CString("alice")), nullptr);
  m_Journal.clear();
  m_pApplication->RemoveGame(CString("alice"));
  EXPECT_TRUE(m_Journal.empty()) << "no listed game: no statement";
}

TEST_F(LobbyApplication, ThePeriodicPassLogsOutTheSilentAndEmptiesTheLadderQueue)
{
  CMetaServerApplication::GetConfig()->SetIdleSeconds(60);
  CMetaserverUser* quiet = LogIn("quiet", 1, 4000);
  CMetaserverUser* talker = LogIn("talker", 2, 4001);
  CStandardOutputCapture output(m_Journal);
  // Each pass counts 5 seconds. talker is touched after every pass and never gathers more than 5,
  // while quiet adds up all of them; its record is gone by the end, so it is looked up by name and
  // not through the pointer.
  for (int pass = 0; pass < 14; ++pass)
  {
    m_pApplication->PeriodicPass(5);
    m_pApplication->TouchUser(talker);
  }
  // 70 s silent against 60: out, its flag back to 0.
  EXPECT_EQ(m_pApplication->GetUser(CString("quiet")), nullptr);
  EXPECT_EQ(m_pApplication->GetUser(CString("talker")), talker);
  (void)quiet;
  // Searches for one line instead of comparing the whole journal, so whatever else the 14 passes
  // write does not matter.
  bool flagCleared = false;
  for (std::string const& line : m_Journal)
    flagCleared = flagCleared || line == "SQL UPDATE \"lobby_users\" SET idletime = 0, host = '' WHERE username = $1 [quiet]";
  EXPECT_TRUE(flagCleared);

  CArray<unsigned int> losers, drawers;
  losers.Add(3);
  m_pApplication->AddCalculation(new CLadderCalculator(CLadderCalculator::NO_WINNER, losers, drawers));
  // NO_WINNER is printed as an unsigned number: 4294967295 is the largest 32-bit value, the one -1
  // turns into.
  EXPECT_TRUE(m_pLogger->Contains("Calculator: Creating calculator. Winner is 4294967295", LogCategory::METASERVER));
  auto* calculation = new CLadderCalculator(5, losers, drawers);
  EXPECT_EQ(calculation->GetFirstCoefficient(), 1.0);
  // The float 0.1f widened to double is about 0.1000000015, not 0.1, so an exact comparison with
  // the plain double literal would fail.
  EXPECT_EQ(calculation->GetSecondCoefficient(), static_cast<double>(0.1f));
  m_pApplication->AddCalculation(calculation);
  EXPECT_EQ(m_pApplication->GetCalculations().GetSize(), 2);
  // One pass takes the whole queue, the calculation without a winner included. The coefficients
  // were read before the hand-over, so nothing touches the calculator after it.
  m_pApplication->PeriodicPass(5);
  EXPECT_TRUE(m_pApplication->GetCalculations().IsEmpty());
}

TEST_F(LobbyApplication, DroppedMachinesAndShutDownLogUsersOut)
{
  LogIn("alice", 1, 4000);
  LogIn("bob", 2, 4001);
  LogIn("carol", 3, 4002);
  CStandardOutputCapture output(m_Journal);
  m_pApplication->LogoutUserAt(0x0100007F, 4001);
  // Nobody is at port 4999, so this call changes nothing and two users remain.
  m_pApplication->LogoutUserAt(0x0100007F, 4999);
  EXPECT_EQ(m_pApplication->GetUser(CString("bob")), nullptr);
  EXPECT_EQ(m_pApplication->GetUserCount(), 2);
  // At shut-down a user the database will not log out is let go all the same.
  m_Database.m_Failing = {"[carol]"};
  // The fragment matches carol's name as a bound parameter, so only her statements fail. The
  // failure is caught for that user alone and does not keep alice from being logged out.
  m_pApplication->LogoutEveryone();
  EXPECT_EQ(m_pApplication->GetUserCount(), 0);
  EXPECT_EQ(m_pApplication->GetUser(CString("carol")), nullptr);
  EXPECT_TRUE(m_pLogger->Contains("Failed to log out user carol", LogCategory::METASERVER));
  std::vector<std::string> out;
  for (std::string const& line : m_Journal)
    if (line.rfind("OUT ", 0) == 0)
      out.push_back(line);
  // carol has no line because it is printed after the flag statement, and hers failed.
  EXPECT_EQ(out, (std::vector<std::string>{"OUT User bob logged out.", "OUT User alice logged out."}));
}
