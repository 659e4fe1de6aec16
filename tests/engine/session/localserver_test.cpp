#include "engine/session/localserver.h"

#include <gtest/gtest.h>

#include <memory>

#include "testcommands.h"

namespace
{
class LocalServerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_Journal.clear();
    CLogger::SetInstance(new CCaptureLogger());
  }
  void TearDown() override
  {
    CLogger::SetInstance(nullptr);
    g_Journal.clear();
  }

  static std::unique_ptr<CSession> Local(char const* name)
  {
    return std::make_unique<CSession>(CString(name), CString("localhost"), SESSION_BASIC_LOCAL, 666, 0, 0, 0, CVersion());
  }

  COrderRegistration m_Orders;
};

// An order that, read back, posts another order to a session once.
class CPostingOrder : public CTestOrder
{
public:
  CPostingOrder() = default;
  explicit CPostingOrder(int value) : CTestOrder(value) {}

  void ReadMember(CReader& reader, int token) override
  {
    CTestOrder::ReadMember(reader, token);
    if (token == KW_value && s_pPostTo != nullptr)
    {
      CSession* session = s_pPostTo;
      s_pPostTo = nullptr;
      session->Post(new CTestOrder(GetValue() + 100));
    }
  }
  CCommand* Clone(CString sessionName) override
  {
    CPostingOrder* copy = new CPostingOrder(*this);
    copy->SetSessionName(sessionName);
    return copy;
  }

  static inline CSession* s_pPostTo = nullptr;
};

// Records what a session's server hands over, without executing it.
std::vector<CCommand*> Collected(CSession& session)
{
  session.GetServer()->Update(false);
  std::vector<CCommand*> commands;
  for (CCommand* command : session.GetServer()->Collect())
    commands.push_back(command);
  return commands;
}
}

TEST_F(LocalServerTest, SynchronousCommandsAreNumberedFromOneAndAsynchronousOnesKeepTheirId)
{
  std::unique_ptr<CSession> session = Local("alone");
  session->Post(new CTestOrder(1));
  CTestOrder* asynchronous = new CTestOrder(2, false, true);
  asynchronous->SetIdentity(77);
  session->Post(asynchronous);
  session->Post(new CTestOrder(3));
  std::vector<CCommand*> commands = Collected(*session);
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0]->GetIdentity(), 1u);
  EXPECT_EQ(commands[1]->GetIdentity(), 77u);
  EXPECT_EQ(commands[2]->GetIdentity(), 2u);
  session->ClearOrderLists();
}

TEST_F(LocalServerTest, InvalidCommandNeverReachesTheCollectedList)
{
  std::unique_ptr<CSession> session = Local("alone");
  session->Post(new CTestOrder(-5));
  session->Post(new CTestOrder(6));
  std::vector<CCommand*> commands = Collected(*session);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0]->GetIdentity(), 1u);
  session->ClearOrderLists();
}

TEST_F(LocalServerTest, CommandThatDoesNotSurviveItsEncodingTakesNoIdAndTheOrdersAfterItRun)
{
  for (CFaultyOrder::EFault fault : {CFaultyOrder::DOES_NOT_READ_BACK, CFaultyOrder::WRITE_FAILS})
  {
    g_Journal.clear();
    std::unique_ptr<CSession> session = Local("alone");
    session->Post(new CTestOrder(1));
    session->Post(new CTestOrder(2));
    session->Post(new CFaultyOrder(fault));
    for (int value = 3; value <= 6; ++value)
      session->Post(new CTestOrder(value));
    EXPECT_TRUE(session->Update());
    EXPECT_EQ(JournalValues(), (std::vector<int>{1, 2, 3, 4, 5, 6})) << fault;
    EXPECT_EQ(session->GetLastIdentity(), 6u) << fault;
    EXPECT_FALSE(session->HasEnded()) << fault;
  }
}

TEST_F(LocalServerTest, NetworkLibraryStaysInitialisedWhileAnyServerLives)
{
  int const usersBefore = CServer::_nEnetUsers;
  std::unique_ptr<CSession> first = Local("first");
  std::unique_ptr<CSession> second = Local("second");
  EXPECT_EQ(CServer::_nEnetUsers, usersBefore + 2);
  first.reset();
  EXPECT_TRUE(CServer::_bIsInitialised);
  EXPECT_EQ(CServer::_nEnetUsers, usersBefore + 1);
  second.reset();
  EXPECT_EQ(CServer::_nEnetUsers, usersBefore);
  EXPECT_EQ(CServer::_bIsInitialised, usersBefore > 0);
}

TEST_F(LocalServerTest, EveryLocalSessionReceivesItsOwnCopy)
{
  std::unique_ptr<CSession> first = Local("first");
  std::unique_ptr<CSession> second = Local("second");
  first->Post(new CTestOrder(8));
  first->Update();
  second->Update();
  EXPECT_EQ(g_Journal, (std::vector<SJournalEntry>{{"first", 8}, {"second", 8}}));
}

TEST_F(LocalServerTest, TickStampsThePostAndAdvancesEveryUpdate)
{
  std::unique_ptr<CSession> session = Local("alone");
  session->Update();
  session->Update();
  EXPECT_EQ(session->GetTick(), 2);
  session->Post(new CTestOrder(1));
  std::vector<CCommand*> commands = Collected(*session);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0]->GetTickStamp(), 2);
  session->ClearOrderLists();

  // The stamp is 16 bits: ticks from 32768 on stamp 0.
  session->SetTick(32767);
  session->Post(new CTestOrder(1));
  session->SetTick(32768);
  session->Post(new CTestOrder(1));
  commands = Collected(*session);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0]->GetTickStamp(), 32767);
  EXPECT_EQ(commands[1]->GetTickStamp(), 0);
  session->ClearOrderLists();
}

TEST_F(LocalServerTest, ConnectAndDisconnectSetTheSessionState)
{
  std::unique_ptr<CSession> session = Local("alone");
  EXPECT_EQ(session->CheckSessionType(), 3);
  session->Disconnect(0);
  EXPECT_EQ(session->GetState(), SESSION_DISCONNECTED);
  // Disconnected sessions execute nothing.
  session->Post(new CTestOrder(1));
  session->Update();
  EXPECT_TRUE(g_Journal.empty());
  EXPECT_TRUE(session->Connect(0));
  EXPECT_EQ(session->GetState(), SESSION_RUNNING);
  session->Update();
  EXPECT_EQ(JournalValues(), (std::vector<int>{1}));
}

TEST_F(LocalServerTest, UnknownMachinesHaveNoAddress)
{
  std::unique_ptr<CSession> session = Local("alone");
  EXPECT_EQ(session->GetClientAdress(5), 0xFFFFFFFFu);
  EXPECT_EQ(session->GetClientPort(5), 65535);
}

TEST_F(LocalServerTest, OrderPostedWhileAnotherIsReadBackLeavesItsBytesAlone)
{
  CCommandFactory::AddPrototype(new CPostingOrder());
  std::unique_ptr<CSession> first = Local("first");
  std::unique_ptr<CSession> second = Local("second");
  CPostingOrder::s_pPostTo = first.get();
  first->Post(new CPostingOrder(5));
  // The inner order is posted and delivered while the outer one is read back for the first
  // session; the second session still gets the outer one from the outer one's bytes.
  for (CSession* session : {first.get(), second.get()})
  {
    std::vector<int> values;
    for (CCommand* command : Collected(*session))
      values.push_back(static_cast<CTestOrder&>(*command).GetValue());
    EXPECT_EQ(values, (std::vector<int>{105, 5})) << session->GetName().GetString();
    session->ClearOrderLists();
  }
}
