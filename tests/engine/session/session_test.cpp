#include "engine/session/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/writer.h"
#include "engine/session/localserver.h"
#include "testcommands.h"

namespace
{
class CRecordingObserver : public CSessionInfoObserver
{
public:
  void OnSessionChange(ESessionInfoType type) override { m_Changes.push_back(type); }
  void OnMessageReceived() override { ++m_nMessages; }
  std::vector<ESessionInfoType> m_Changes;
  int m_nMessages = 0;
};

class SessionTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_Journal.clear();
    m_pLogger = new CCaptureLogger();
    CLogger::SetInstance(m_pLogger);
  }
  void TearDown() override
  {
    CLogger::SetInstance(nullptr);
    g_Journal.clear();
  }

  COrderRegistration m_Orders;
  CCaptureLogger* m_pLogger = nullptr;
};

// Writes a synch list the way a host sends it as the game state.
CBlob* WriteSynchList(CList<CCommand*> const& list)
{
  CBlob* blob = new CBlob();
  CWriter writer(new CMemoryFile(blob, true, FILE_TYPE_BINARY));
  writer.Write(CServer::COMMANDLIST_TOKEN, list);
  return blob;
}
}

TEST_F(SessionTest, CommandBeforeItsPredecessorWaitsForItAndRepeatsAreSkipped)
{
  std::unique_ptr<CSession> session(MakeTestSession(CString("game")));
  CTestServer& server = TestServerOf(*session);
  server.AddCollected(Sequenced(4, 4));
  session->Update();
  ASSERT_EQ(session->GetLastIdentity(), 4u);

  for (uint32_t identity : {5u, 6u, 8u, 6u, 7u})
    server.AddCollected(Sequenced(static_cast<int>(identity), identity));
  EXPECT_TRUE(session->Update());
  server.AddCollected(Sequenced(9, 9));
  server.AddCollected(Sequenced(4, 4));
  EXPECT_TRUE(session->Update());

  EXPECT_EQ(JournalValues(), (std::vector<int>{4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(session->GetLastIdentity(), 9u);
  EXPECT_TRUE(m_pLogger->Contains("Out of order message with id 6 Last id processed was 6"));
  EXPECT_TRUE(m_pLogger->Contains("Out of order message with id 4 Last id processed was 9"));
  EXPECT_FALSE(session->HasEnded());
}

TEST_F(SessionTest, GapTheBatchDoesNotFillEndsTheSessionWithItsReason)
{
  std::unique_ptr<CSession> session(MakeTestSession(CString("game")));
  CTestServer& server = TestServerOf(*session);
  CRecordingObserver observer;
  session->Attach(&observer);
  server.AddCollected(Sequenced(4, 4));
  server.AddCollected(Sequenced(5, 5));
  server.AddCollected(Sequenced(7, 7));
  server.AddAsynchronous(new CTestOrder(20, false, true));
  EXPECT_FALSE(session->Update());

  // Nothing after the gap runs, now or later: this machine would play another game.
  server.AddCollected(Sequenced(6, 6));
  EXPECT_FALSE(session->Update());
  EXPECT_EQ(JournalValues(), (std::vector<int>{4, 5}));
  EXPECT_TRUE(session->HasEnded());
  EXPECT_EQ(session->GetEndReason(), CString("Command 6 of the game's sequence never arrived (command 7 came instead); "
                                             "this machine can no longer play the same game"));
  EXPECT_TRUE(m_pLogger->Contains("ends: Command 6 of the game's sequence never arrived"));
  EXPECT_EQ(session->GetState(), SESSION_DISCONNECTED);
  EXPECT_EQ(observer.m_Changes, (std::vector<ESessionInfoType>{INFO_SESSION_ENDED}));
  session->Detach(&observer);
}

TEST_F(SessionTest, ExecuteThatThrowsDropsThatCommandAndTheSessionRunsOn)
{
  for (CFaultyOrder::EFault fault : {CFaultyOrder::THROWS_FILE_EXCEPTION, CFaultyOrder::THROWS_STANDARD_EXCEPTION,
                                     CFaultyOrder::THROWS_SOMETHING_ELSE})
  {
    g_Journal.clear();
    std::unique_ptr<CSession> session(MakeTestSession(CString("game")));
    CTestServer& server = TestServerOf(*session);
    server.AddCollected(Sequenced(1, 1));
    CFaultyOrder* faulty = new CFaultyOrder(fault);
    faulty->SetIdentity(2);
    server.AddCollected(faulty);
    server.AddCollected(Sequenced(3, 3));
    EXPECT_TRUE(session->Update()) << fault;
    server.AddCollected(Sequenced(4, 4));
    EXPECT_TRUE(session->Update()) << fault;

    EXPECT_EQ(JournalValues(), (std::vector<int>{1, -1000 - fault, 3, 4})) << fault;
    EXPECT_FALSE(session->IsExecuting()) << fault;
    EXPECT_EQ(session->GetLastIdentity(), 4u) << fault;
    EXPECT_TRUE(m_pLogger->Contains("Command 29 with id 2 failed in its execution")) << fault;
    // What failed midway is not handed to joining machines.
    EXPECT_TRUE(session->GetSynchList().IsEmpty()) << fault;
  }
}

TEST_F(SessionTest, FirstCommandRunsWhateverItsIdentityAndIdentityZeroChangesNothing)
{
  std::unique_ptr<CSession> session(MakeTestSession(CString("game")));
  CTestServer& server = TestServerOf(*session);
  server.AddCollected(Sequenced(1, 0));
  server.AddCollected(Sequenced(2, 17));
  server.AddCollected(Sequenced(3, 18));
  session->Update();
  EXPECT_EQ(JournalValues(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(session->GetLastIdentity(), 18u);
}

TEST_F(SessionTest, InvalidCommandIsNotExecutedButAdvancesTheSequence)
{
  std::unique_ptr<CSession> session(MakeTestSession(CString("game")));
  CTestServer& server = TestServerOf(*session);
  server.AddCollected(Sequenced(1, 1));
  server.AddCollected(Sequenced(-1, 2));
  server.AddCollected(Sequenced(3, 3));
  session->Update();
  EXPECT_EQ(JournalValues(), (std::vector<int>{1, 3}));
  EXPECT_TRUE(m_pLogger->Contains("Atempted to execute invalid order with token 270"));
  // Executed and skipped commands alike are freed by the session.
  EXPECT_TRUE(server.Collect().IsEmpty());
}

// A command not due yet waits in the session, and the sequence after it waits behind it, in
// order, over as many updates as it takes; no gap is seen in what waits.
TEST_F(SessionTest, ACommandNotDueWaitsWithEverythingAfterItInOrder)
{
  std::unique_ptr<CSession> session(MakeTestSession(CString("game")));
  CTestServer& server = TestServerOf(*session);
  g_bLateOrdersDue = false;
  server.AddCollected(Sequenced(1, 1));
  server.AddCollected(Sequenced(100, 2));
  server.AddCollected(Sequenced(3, 3));
  server.AddCollected(Sequenced(5, 5));
  server.AddCollected(Sequenced(4, 4));
  EXPECT_TRUE(session->Update());
  server.AddCollected(Sequenced(6, 6));
  EXPECT_TRUE(session->Update());
  EXPECT_EQ(JournalValues(), (std::vector<int>{1}));
  EXPECT_EQ(session->GetLastIdentity(), 1u);
  EXPECT_EQ(session->GetWaitingCommands().GetSize(), 5);
  EXPECT_FALSE(session->HasEnded());
  g_bLateOrdersDue = true;
  server.AddCollected(Sequenced(7, 7));
  EXPECT_TRUE(session->Update());
  EXPECT_EQ(JournalValues(), (std::vector<int>{1, 100, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(session->GetWaitingCommands().IsEmpty());
  // What waits when the session goes is freed with it.
  g_bLateOrdersDue = false;
  server.AddCollected(Sequenced(101, 8));
  server.AddCollected(Sequenced(9, 9));
  EXPECT_TRUE(session->Update());
  EXPECT_EQ(session->GetWaitingCommands().GetSize(), 2);
  g_bLateOrdersDue = true;
}

TEST_F(SessionTest, AsynchronousDuplicatesAreSkippedOnlyWithinTheRecentIdentities)
{
  std::unique_ptr<CSession> session(MakeTestSession(CString("game")));
  CTestServer& server = TestServerOf(*session);
  auto asynchronous = [](int value, uint32_t identity) {
    CTestOrder* order = new CTestOrder(value, false, true);
    order->SetIdentity(identity);
    return order;
  };

  server.AddCollected(Sequenced(1, 1));
  session->Update();
  server.AddAsynchronous(asynchronous(10, 1)); // same identity as the order just executed
  server.AddAsynchronous(asynchronous(11, 0)); // identity 0 is never a duplicate
  server.AddAsynchronous(asynchronous(12, 0));
  session->Update();
  EXPECT_EQ(JournalValues(), (std::vector<int>{1, 11, 12}));
  EXPECT_TRUE(m_pLogger->Contains("Command double! Skipping."));

  // After 100 further executions identity 1 has left the recent list and runs again.
  for (uint32_t identity = 2; identity <= 101; ++identity)
    server.AddCollected(Sequenced(0, identity));
  session->Update();
  EXPECT_EQ(session->GetRecentIdentities().GetSize(), CSession::RECENT_LIMIT);
  g_Journal.clear();
  server.AddAsynchronous(asynchronous(13, 1));
  session->Update();
  EXPECT_EQ(JournalValues(), (std::vector<int>{13}));
}

// The recent identities are the last ones executed, oldest first, as a list that appends each
// and drops from the front holds them, however many pass through a full record.
TEST_F(SessionTest, RecentIdentitiesAreTheLastExecutedInOrder)
{
  std::unique_ptr<CSession> session(MakeTestSession(CString("game")));
  CTestServer& server = TestServerOf(*session);
  std::vector<uint32_t> executed;
  auto recent = [&session] {
    std::vector<uint32_t> identities;
    for (uint32_t identity : session->GetRecentIdentities())
      identities.push_back(identity);
    return identities;
  };
  auto lastOf = [&executed] {
    size_t const kept = std::min(executed.size(), static_cast<size_t>(CSession::RECENT_LIMIT));
    return std::vector<uint32_t>(executed.end() - static_cast<std::ptrdiff_t>(kept), executed.end());
  };
  uint32_t next = 1;
  // Batches below, up to, and far beyond the limit, then single commands through a full record.
  for (int batch : {3, 97, 1, 250, 1, 1, 99})
  {
    for (int i = 0; i < batch; ++i, ++next)
    {
      server.AddCollected(Sequenced(0, next));
      executed.push_back(next);
    }
    session->Update();
    ASSERT_EQ(recent(), lastOf()) << "after a batch of " << batch;
  }
}

TEST_F(SessionTest, UpdateFromInsideExecuteOnlyLetsTheServerWork)
{
  std::unique_ptr<CSession> session(MakeTestSession(CString("game")));
  CTestServer& server = TestServerOf(*session);

  // An order whose execution updates the session again.
  class CReentrantOrder : public CTestOrder
  {
  public:
    CReentrantOrder(CSession* session, CTestServer* server) : CTestOrder(1), m_pSession(session), m_pServer(server) {}
    void Execute() override
    {
      m_pServer->AddCollected(Sequenced(2, 2));
      m_bResult = m_pSession->Update();
      CTestOrder::Execute();
    }
    CSession* m_pSession;
    CTestServer* m_pServer;
    bool m_bResult = false;
  };
  CReentrantOrder* order = new CReentrantOrder(session.get(), &server);
  order->SetIdentity(1);
  server.AddCollected(order);
  int const updatesBefore = server.m_nUpdates;
  session->Update();
  EXPECT_EQ(server.m_nUpdates, updatesBefore + 2);
  EXPECT_TRUE(m_pLogger->Contains("Update within execution. Skipping."));
  EXPECT_EQ(JournalValues(), (std::vector<int>{1}));
  // The order collected during the nested update waits for the next frame.
  session->Update();
  EXPECT_EQ(JournalValues(), (std::vector<int>{1, 2}));
}

// A command that holds the session: what follows it in its batch and in later batches, out of
// sequence or asynchronous, waits unexecuted while the server goes on; resumed, all runs in order.
TEST_F(SessionTest, HeldCommandsWaitAfterTheHoldingCommandUntilResumed)
{
  std::unique_ptr<CSession> session(MakeTestSession(CString("game")));
  CTestServer& server = TestServerOf(*session);

  class CHoldingOrder : public CTestOrder
  {
  public:
    CHoldingOrder(CSession* session) : CTestOrder(2), m_pSession(session) {}
    void Execute() override
    {
      CTestOrder::Execute();
      m_pSession->HoldCommands();
    }
    CSession* m_pSession;
  };
  server.AddCollected(Sequenced(1, 1));
  CHoldingOrder* hold = new CHoldingOrder(session.get());
  hold->SetIdentity(2);
  server.AddCollected(hold);
  server.AddCollected(Sequenced(4, 4));
  server.AddCollected(Sequenced(3, 3));
  session->Update();
  EXPECT_EQ(JournalValues(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(session->IsHoldingCommands());
  int const updatesBefore = server.m_nUpdates;
  server.AddCollected(Sequenced(5, 5));
  server.AddAsynchronous(new CTestOrder(10, false, true));
  session->Update();
  EXPECT_EQ(server.m_nUpdates, updatesBefore + 1);
  EXPECT_EQ(JournalValues(), (std::vector<int>{1, 2}));
  EXPECT_EQ(session->GetLastIdentity(), 2u);
  EXPECT_FALSE(session->HasEnded()) << "a hold is no gap in the sequence";

  session->ResumeCommands();
  session->Update();
  EXPECT_EQ(JournalValues(), (std::vector<int>{1, 2, 3, 4, 5, 10}));
  EXPECT_TRUE(session->GetWaitingCommands().IsEmpty());
}

TEST_F(SessionTest, SynchListReplaysIntoAJoiningSession)
{
  // The host plays alone for a while: kept orders go to its synch list as clones.
  std::unique_ptr<CSession> host(new CSession(CString("host"), CString("localhost"), SESSION_BASIC_LOCAL, 666, 0, 0, 0,
                                              CVersion(CString("v"))));
  host->Post(new CTestOrder(1, true));
  host->Post(new CTestOrder(2, false));
  host->Post(new CTestOrder(3, true));
  host->Post(new CTestOrder(4, true));
  host->Update();
  ASSERT_EQ(JournalValues(), (std::vector<int>{1, 2, 3, 4}));
  ASSERT_EQ(host->GetSynchList().GetSize(), 3);
  g_Journal.clear();
  g_CheckedValues.clear();

  std::unique_ptr<CSession> joining(MakeTestSession(CString("joining"), false));
  CTestServer& server = TestServerOf(*joining);
  CRecordingObserver observer;
  joining->Attach(&observer);
  joining->SetSynchData(WriteSynchList(host->GetSynchList()));
  joining->SetState(SESSION_WAITING_FOR_SYNCH);

  // While waiting, only asynchronous commands run; synchronous ones stay with the server.
  server.AddAsynchronous(new CTestOrder(20, false, true));
  server.AddBeforeSynch(Sequenced(30, 5));
  server.AddCollected(Sequenced(40, 6));
  joining->Update();
  EXPECT_EQ(JournalValues(), (std::vector<int>{20}));

  joining->RequestSynch();
  // Replay first, in the host's order, then what the server held back before the synch, then
  // the batch that was waiting.
  EXPECT_EQ(JournalValues(), (std::vector<int>{20, 1, 3, 4, 30, 40}));
  // Only what the session has just checked runs as checked: the host's replay is not.
  EXPECT_EQ(g_CheckedValues, (std::vector<int>{20, 30, 40}));
  for (size_t i = 1; i < g_Journal.size(); ++i)
    EXPECT_EQ(g_Journal[i].m_Session, i < 4 ? "joining" : "joined");
  EXPECT_EQ(joining->GetState(), SESSION_RUNNING);
  // The replayed commands and the held-back one are kept for machines that join later.
  EXPECT_EQ(joining->GetSynchList().GetSize(), 4);
  EXPECT_EQ(observer.m_Changes, (std::vector<ESessionInfoType>{INFO_SYNCH_ARRIVED, INFO_RUNNING}));
  joining->Detach(&observer);
}

TEST_F(SessionTest, SynchListWithUnreadableEntriesReplaysTheRest)
{
  CList<CCommand*> list;
  CTestOrder first(1, true), last(3, true);
  list.Append(&first);
  list.Append(&last);
  CBlob* data = WriteSynchList(list);
  // Bytes 6 and 7 hold the first command's keyword (after 200, "=" and "{"): make it one that
  // names no command class. Its block is passed over and the list reads on.
  ASSERT_EQ(static_cast<unsigned char>(data->GetData()[6]), static_cast<unsigned char>(CTestOrder::TOKEN & 0xFF));
  data->GetData()[6] = static_cast<char>(KW_month & 0xFF);
  data->GetData()[7] = static_cast<char>(KW_month >> 8);

  std::unique_ptr<CSession> joining(MakeTestSession(CString("joining"), false));
  joining->SetSynchData(data);
  joining->SetState(SESSION_WAITING_FOR_SYNCH);
  joining->RequestSynch();
  EXPECT_EQ(JournalValues(), (std::vector<int>{3}));
  EXPECT_TRUE(m_pLogger->Contains("No command for token 120"));
  EXPECT_EQ(joining->GetState(), SESSION_RUNNING);
}

TEST_F(SessionTest, JoiningWithoutSynchDataGoesStraightToRunning)
{
  std::unique_ptr<CSession> joining(MakeTestSession(CString("joining"), false));
  CRecordingObserver observer;
  joining->Attach(&observer);
  joining->RequestSynch(); // not waiting: nothing happens
  EXPECT_EQ(joining->GetState(), SESSION_DISCONNECTED);
  joining->SetState(SESSION_WAITING_FOR_SYNCH);
  joining->RequestSynch();
  EXPECT_EQ(joining->GetState(), SESSION_RUNNING);
  EXPECT_TRUE(m_pLogger->Contains("Connected with previously empty gamestate"));
  // Entering a state raises its notice once; staying in it raises nothing.
  joining->SetState(SESSION_RUNNING);
  joining->SetState(SESSION_KICKED);
  EXPECT_EQ(observer.m_Changes,
            (std::vector<ESessionInfoType>{INFO_SYNCH_ARRIVED, INFO_RUNNING, INFO_KICKED}));
  joining->Detach(&observer);
}

TEST_F(SessionTest, StatesThatCannotGoOnStopUpdates)
{
  std::unique_ptr<CSession> session(MakeTestSession(CString("game")));
  CRecordingObserver observer;
  session->Attach(&observer);
  session->SetState(SESSION_REJOIN_REFUSED);
  EXPECT_FALSE(session->Update());
  session->SetState(SESSION_RECONNECT_FAILED);
  EXPECT_FALSE(session->Update());
  session->SetServerLost();
  session->SetState(SESSION_RUNNING);
  EXPECT_TRUE(session->Update());
  EXPECT_EQ(observer.m_Changes,
            (std::vector<ESessionInfoType>{INFO_REJOIN_REFUSED, INFO_RECONNECT_FAILED, INFO_RUNNING, INFO_SERVER_LOST,
                                           INFO_SESSION_ENDED}));
  session->Detach(&observer);
}

TEST_F(SessionTest, ConnectionListKeepsMachinesAndRecordsTheLost)
{
  std::unique_ptr<CSession> session(MakeTestSession(CString("game")));
  EXPECT_EQ(session->GetMachineID(), 2u);
  EXPECT_EQ(session->GetMachineID(), 3u);
  session->AddToConnectionList(1);
  session->AddToConnectionList(2);
  session->AddToConnectionList(3);
  session->AddToConnectionList(2);

  EXPECT_EQ(session->RemoveFromConnectionList(9), 1u); // not listed: nothing changes
  EXPECT_TRUE(session->ReadLostClients().IsEmpty());
  EXPECT_EQ(session->RemoveFromConnectionList(1), 2u);
  EXPECT_EQ(session->RemoveFromConnectionList(2), 3u); // every entry of the id goes
  EXPECT_EQ(session->GetConnectionList().GetSize(), 1);
  CList<uint32_t> lost = session->ReadLostClients();
  EXPECT_EQ(lost.GetSize(), 2);
  EXPECT_TRUE(session->ReadLostClients().IsEmpty());
  EXPECT_EQ(session->RemoveFromConnectionList(3), 0u);

  // The test server knows no machine, so nothing is banned.
  session->BanUser(3);
  EXPECT_FALSE(session->IsBanned(0xFFFFFFFFu));
}

TEST_F(SessionTest, SessionsAreListedByNameWhileTheyLive)
{
  CSession* session = MakeTestSession(CString("listed"));
  EXPECT_EQ(CReferenceObject::GetSession(CString("listed")), session);
  EXPECT_EQ(CReferenceObject::GetSession(CString("LISTED")), nullptr);
  delete session;
  EXPECT_EQ(CReferenceObject::GetSession(CString("listed")), nullptr);
}

TEST_F(SessionTest, HostAndLocalSessionsLeadAndRunFromTheStart)
{
  CSession local(CString("alone"), CString("localhost"), SESSION_BASIC_LOCAL, 666, 0, 0, 0, CVersion());
  EXPECT_TRUE(local.IsHost());
  EXPECT_EQ(local.GetState(), SESSION_RUNNING);
  EXPECT_EQ(local.GetSessionType(), SESSION_TYPE_LOCAL);
  EXPECT_TRUE(local.GetConnectionList().IsEmpty());

  std::unique_ptr<CSession> client(MakeTestSession(CString("client"), false));
  EXPECT_FALSE(client->IsHost());
  EXPECT_EQ(client->GetState(), SESSION_DISCONNECTED);
  EXPECT_EQ(client->GetSessionType(), SESSION_TYPE_CLIENT);

  CSessionConfiguration configuration(CString("configured"), CString(), 666, CString("Game"), 0u, SESSION_TYPE_GAME_HOST,
                                      SESSION_BASIC_LOCAL, GAME_STATUS_OPEN, CVersion(CString("cv")), false);
  CSession fromConfiguration(configuration);
  EXPECT_EQ(fromConfiguration.GetName(), CString("configured"));
  EXPECT_EQ(fromConfiguration.GetSessionType(), SESSION_TYPE_GAME_HOST);
  EXPECT_EQ(fromConfiguration.GetVersion().GetName(), CString("cv"));
  EXPECT_EQ(fromConfiguration.GetState(), SESSION_RUNNING);
}
