/*
 * Checks the way of an order through local sessions: Post stamps it with the tick, the server
 * numbers it if it is synchronous, each living local session gets its own read-back, and Update
 * executes it. Executed test orders leave their session name and value in the global g_Journal;
 * tests of identities and stamps instead look at the commands through Collected, before they run.
 * The order classes defined here vary the read-back: one posts another order in the middle of it,
 * one can be delivered as the very object posted, and one inherits that ability but has to be
 * refused it.
 */
#include "engine/session/localserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <typeinfo>

#include "testcommands.h"

namespace
{
class LocalServerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The journal is shared by the whole process, so entries left by another test would show up in
    // this one's comparisons.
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
    // The base has to read the value first, since the order posted below is built from it: 5 posts
    // 105.
    CTestOrder::ReadMember(reader, token);
    if (token == KW_value && s_pPostTo != nullptr)
    {
      CSession* session = s_pPostTo;
      // Cleared before posting: the posted order is itself read back through this prototype and
      // would otherwise post again.
      s_pPostTo = nullptr;
      session->Post(new CTestOrder(GetValue() + 100));
    }
  }
  CCommand* Clone(CString sessionName) override
  {
    // Copies as its own class; a plain CTestOrder copy would lose the ReadMember above and post
    // nothing.
    CPostingOrder* copy = new CPostingOrder(*this);
    copy->SetSessionName(sessionName);
    return copy;
  }

  static inline CSession* s_pPostTo = nullptr;
};

// A test order whose members go through the bytes as they are: an object of exactly this
// class turns into its own read-back.
class CExactOrder : public CTestOrder
{
public:
  using CTestOrder::CTestOrder;
  bool BecomeReadBack(CCommand const& prototype, CString const& sessionName) override
  {
    // An object of a derived class reaches this inherited method too; returning false sends it
    // through its bytes.
    if (typeid(*this) != typeid(CExactOrder))
      return false;
    BecomeReadBackBase(prototype, sessionName);
    return true;
  }
  CCommand* Clone(CString sessionName) override
  {
    CExactOrder* copy = new CExactOrder(*this);
    copy->SetSessionName(sessionName);
    return copy;
  }
};

// Of a class derived from one that turns into its read-back: it may carry more.
class CDerivedExactOrder : public CExactOrder
{
public:
  using CExactOrder::CExactOrder;
  CCommand* Clone(CString sessionName) override
  {
    CDerivedExactOrder* copy = new CDerivedExactOrder(*this);
    copy->SetSessionName(sessionName);
    return copy;
  }
};

// Records what a session's server hands over, without executing it.
std::vector<CCommand*> Collected(CSession& session)
{
  // The pointers returned are borrowed: callers finish with ClearOrderLists or let the session's
  // Update execute the commands, and do not delete them.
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
  // The asynchronous order keeps the 77 it was given and uses up no number, so the next
  // synchronous one is 2, not 3.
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
  // The refused order with value -5 leaves no gap in the numbering: the order after it is number
  // 1.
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
    // Six of the seven orders run; the faulty one stood between 2 and 3. The last identity is 6,
    // not 7, so it took no number.
    EXPECT_EQ(JournalValues(), (std::vector<int>{1, 2, 3, 4, 5, 6})) << fault;
    EXPECT_EQ(session->GetLastIdentity(), 6u) << fault;
    EXPECT_FALSE(session->HasEnded()) << fault;
  }
}

TEST_F(LocalServerTest, NetworkLibraryStaysInitialisedWhileAnyServerLives)
{
  // The count is shared by the process, so the test measures from its value at the start instead
  // of assuming 0.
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
  // Runs only the first session's copy; the second one's waits for its own Update, which gives the
  // journal its order.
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
  // Both orders are collected after the tick has moved to 32768, yet the first carries 32767: the
  // stamp is taken when an order is posted, not when it is collected.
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
  // The order is held back, not dropped: this Update leaves it alone and the one after Connect
  // executes it.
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
  // Takes the place of the prototype under the keyword the test orders share, so that the order
  // with value 5 is read back as a CPostingOrder.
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
    // 105 comes first because it is delivered in the middle of reading 5 back. Seeing 5 in the
    // second session shows that the inner order did not overwrite its bytes.
    EXPECT_EQ(values, (std::vector<int>{105, 5})) << session->GetName().GetString();
    session->ClearOrderLists();
  }
}

// Alone in the process, a session receives an order that turns into its read-back as the
// object posted, numbered, stamped and named as a read-back is; an order read back into another
// class (the prototype filed under its keyword is not of its own), one of a derived class and
// every order while another local session lives go through their bytes.
TEST_F(LocalServerTest, AnOrderReceivedAsPostedIsWhatItsBytesWouldReadBackAs)
{
  struct SReceived
  {
    bool posted;
    std::string type;
    uint32_t identity;
    uint16_t tick;
    uint32_t sender;
    uint32_t recipient;
    std::string session;
  };
  auto receive = [](CSession& session, std::vector<CCommand*> const& orders) {
    for (CCommand* order : orders)
    {
      // A value the bytes do not carry: by either way of delivery it has to end as the prototype's
      // 0.
      order->SetRecipientAdress(99);
      session.Post(order);
    }
    std::vector<SReceived> received;
    // A pointer found among the orders posted means the object itself was delivered. The fields
    // are read here because the Update below executes the commands.
    for (CCommand* command : Collected(session))
      received.push_back({std::find(orders.begin(), orders.end(), command) != orders.end(), typeid(*command).name(),
                          command->GetIdentity(), command->GetTickStamp(), command->GetSender(),
                          command->GetRecipientAdress(), command->GetSessionName().GetStdString()});
    session.Update();
    return received;
  };
  std::string const plain = typeid(CTestOrder).name();
  std::string const exact = typeid(CExactOrder).name();

  std::unique_ptr<CSession> alone = Local("alone");
  alone->SetTick(40000);
  // The prototype filed is still a CTestOrder, so this order comes back as one; tick 40000 is past
  // 32767 and gives stamp 0.
  std::vector<SReceived> received = receive(*alone, {new CExactOrder(1)});
  CCommandFactory::AddPrototype(new CExactOrder());
  alone->SetTick(7);
  std::vector<SReceived> more =
      receive(*alone, {new CExactOrder(2), new CTestOrder(3), new CDerivedExactOrder(4), new CExactOrder(5)});
  received.insert(received.end(), more.begin(), more.end());
  uint32_t const machine = alone->GetInternalSessionID();
  struct SExpected
  {
    bool posted;
    std::string type;
    uint32_t identity;
    uint16_t tick;
  };
  // Orders 3 (a plain CTestOrder) and 4 (of the derived class) come back as CExactOrder, whose
  // prototype is now under their keyword; 2 and 5 are the posted objects themselves.
  std::vector<SExpected> const expected = {
      {false, plain, 1, 0}, {true, exact, 2, 7}, {false, exact, 3, 7}, {false, exact, 4, 7}, {true, exact, 5, 7}};
  ASSERT_EQ(received.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(received[i].posted, expected[i].posted);
    EXPECT_EQ(received[i].type, expected[i].type);
    EXPECT_EQ(received[i].identity, expected[i].identity);
    EXPECT_EQ(received[i].tick, expected[i].tick);
    EXPECT_EQ(received[i].sender, machine);
    EXPECT_EQ(received[i].recipient, 0u) << "not in the bytes: the prototype's";
    EXPECT_EQ(received[i].session, "alone");
  }
  EXPECT_EQ(JournalValues(), (std::vector<int>{1, 2, 3, 4, 5}));

  // Beside another local session, each receives its own read-back.
  g_Journal.clear();
  // With two local sessions one posted object cannot serve both, so even a CExactOrder goes
  // through its bytes again.
  std::unique_ptr<CSession> second = Local("second");
  std::vector<SReceived> const shared = receive(*alone, {new CExactOrder(6)});
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_FALSE(shared[0].posted);
  EXPECT_EQ(shared[0].type, exact);
  EXPECT_EQ(shared[0].identity, 6u);
  EXPECT_EQ(shared[0].session, "alone");
  second->Update();
  EXPECT_EQ(g_Journal, (std::vector<SJournalEntry>{{"alone", 6}, {"second", 6}}));
}
