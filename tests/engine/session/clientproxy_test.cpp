// The client proxy against a scripted host on 127.0.0.1: the version check, admission, what the
// host's messages do to the session, where early commands go, and the numbering of posts.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <atomic>
#include <memory>
#include <thread>

#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "engine/foundation/writer.h"
#include "engine/frame/sessionconfiguration.h"
#include "engine/session/clientproxy.h"
#include "netplay.h"
#include "testcommands.h"

namespace
{
// A host that answers as the script says; it runs on a thread of its own only while the
// client blocks in CheckSessionType or Connect.
class CScriptedHost
{
public:
  explicit CScriptedHost(int port)
  {
    ENetAddress address;
    enet_address_set_host(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(port);
    // Room for four peers on two channels, one for control messages and one for commands; the
    // zeros leave the bandwidth unlimited.
    m_pHost = enet_host_create(&address, 4, 2, 0, 0);
  }
  ~CScriptedHost()
  {
    // The thread may be inside enet_host_service, so it has to end before the host is destroyed.
    Stop();
    enet_host_destroy(m_pHost);
  }

  // Services until nothing arrives within the milliseconds; answers 13 and 8.
  void Pump(int timeout = 10)
  {
    ENetEvent event;
    while (enet_host_service(m_pHost, &event, static_cast<enet_uint32>(timeout)) > 0)
    {
      // The scripted host remembers one peer, the last to connect; the sending methods need it, so
      // they work only after a client has connected.
      if (event.type == ENET_EVENT_TYPE_CONNECT)
        m_pPeer = event.peer;
      // Connect and disconnect events carry no packet, so they skip the destroy call at the end of
      // the loop.
      if (event.type != ENET_EVENT_TYPE_RECEIVE)
        continue;
      SControlMessage message;
      if (event.channelID == CONTROL_CHANNEL &&
          ReadControlMessage(event.packet->data, static_cast<uint32_t>(event.packet->dataLength), message))
      {
        if (message.m_nType == CServer::MESSAGE_VERSION_REQUEST)
          AnswerVersion();
        if (message.m_nType == CServer::MESSAGE_CONNECTION_REQUEST)
          Admit();
      }
      // The bytes are copied because the packet is destroyed just below; tests read them back
      // later as commands.
      if (event.channelID == COMMAND_CHANNEL)
        m_Received.emplace_back(event.packet->data, event.packet->data + event.packet->dataLength);
      enet_packet_destroy(event.packet);
    }
  }
  void Start()
  {
    // Set before the thread starts, or its loop could see false and end at once.
    m_bRunning = true;
    m_Thread = std::thread([this] {
      while (m_bRunning)
        Pump(5);
    });
  }
  void Stop()
  {
    // The flag is checked between two pumps, so the join waits until the current pump finds
    // nothing for 5 ms. A second call is harmless: the thread is no longer joinable.
    m_bRunning = false;
    if (m_Thread.joinable())
      m_Thread.join();
  }
  void Send(int32_t type, int32_t value)
  {
    SendControlMessage(m_pPeer, type, value);
    // Flushing sends the packet now; otherwise it would wait for the next pump, and many tests
    // update the client before that.
    enet_host_flush(m_pHost);
  }
  void SendRaw(int channel, void const* data, size_t length)
  {
    SendPacket(m_pPeer, channel, data, static_cast<uint32_t>(length));
    enet_host_flush(m_pHost);
  }
  // Takes ownership of the command and deletes it after sending. The identity is set first because
  // it is part of the serialized bytes.
  void SendCommand(CCommand* command, uint32_t identity)
  {
    command->SetIdentity(identity);
    CBlob* blob = CServer::SerializeCommand(*command);
    SendRaw(COMMAND_CHANNEL, blob->GetData(), blob->GetSize());
    delete blob;
    delete command;
  }

  CVersion m_Version;
  bool m_bAdmit = true;
  ENetHost* m_pHost = nullptr;
  ENetPeer* m_pPeer = nullptr;
  std::vector<std::vector<unsigned char> > m_Received;

private:
  void AnswerVersion()
  {
    // The answer is one packet: an eight-byte control header with value 0, followed directly by
    // the version in binary form. The session type follows as a separate message.
    CBlob bytes;
    unsigned char header[8];
    WriteControlMessage(header, CServer::MESSAGE_VERSION, 0);
    bytes.Append(header, 8);
    CBlob version;
    {
      CWriter writer(new CMemoryFile(&version, true, FILE_TYPE_BINARY));
      writer.Write(CServer::VERSION_TOKEN, m_Version);
    }
    bytes.Append(version);
    SendRaw(CONTROL_CHANNEL, bytes.GetData(), bytes.GetSize());
    Send(CServer::MESSAGE_SESSION_TYPE, SESSION_TYPE_HOST);
  }
  void Admit()
  {
    if (!m_bAdmit)
      return;
    // The client becomes machine 3. The three joined messages, its own included, are what fills
    // its connection list, so the tests expect three entries there.
    Send(CServer::MESSAGE_MACHINE_ID, 3);
    Send(CServer::MESSAGE_MACHINE_JOINED, 1);
    Send(CServer::MESSAGE_MACHINE_JOINED, 2);
    Send(CServer::MESSAGE_MACHINE_JOINED, 3);
    Send(CServer::MESSAGE_TICK_RESET, 100);
    // Sent before the game state, as the host's commands of the same update are.
    SendCommand(new CTestOrder(7), 40);
    Send(CServer::MESSAGE_GAME_STATE, 0);
  }

  // Atomic because the test's thread clears it while the host's thread polls it. The other members
  // have no lock: tests touch them while the thread is stopped.
  std::atomic<bool> m_bRunning{false};
  std::thread m_Thread;
};

class ClientProxyTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_Journal.clear();
    RegisterNetworkTransports();
    m_nPort = TestPort(1);
    // The host listens before the session exists, so the first connection attempt already finds
    // it.
    m_pHost = std::make_unique<CScriptedHost>(m_nPort);
    m_pSession = std::make_unique<CSession>(CString("joined"), CString("127.0.0.1"), SESSION_BASIC_CLIENT, m_nPort,
                                            0, 0, 0, CVersion());
  }
  void TearDown() override
  {
    // The session goes first, while the host it may still be connected to exists.
    m_pSession.reset();
    m_pHost.reset();
    g_Journal.clear();
  }
  // Joins through the scripted host; the session then waits for RequestSynch.
  bool Join()
  {
    // Connect blocks until the host has answered, so the host must run on its own thread
    // meanwhile. Afterwards it is stopped, and from then on tests pump it by hand.
    m_pHost->Start();
    bool const connected = m_pSession->Connect(0);
    m_pHost->Stop();
    return connected;
  }
  // One client update with the host serviced before it.
  void Step(int times = 1)
  {
    for (int i = 0; i < times; ++i)
    {
      // Host and client take turns on one thread. Tests ask for several steps because a packet may
      // need more than one turn to arrive and be handled.
      m_pHost->Pump(5);
      m_pSession->Update();
    }
  }

  // Declared first, so it is constructed before the host and the session and destroyed after them.
  COrderRegistration m_Orders;
  int m_nPort = 0;
  std::unique_ptr<CScriptedHost> m_pHost;
  std::unique_ptr<CSession> m_pSession;
};

TEST_F(ClientProxyTest, AdmissionSetsIdConnectionListAndTickAndEarlyCommandsWaitForTheSynch)
{
  ASSERT_TRUE(Join());
  EXPECT_EQ(m_pSession->GetState(), SESSION_WAITING_FOR_SYNCH);
  EXPECT_EQ(m_pSession->GetInternalSessionID(), 3u);
  EXPECT_EQ(m_pSession->GetConnectionList().GetSize(), 3);
  EXPECT_EQ(m_pSession->GetTick(), 100);
  // The command that came before the game state waits with those held back for the synch.
  EXPECT_TRUE(g_Journal.empty());
  m_pHost->SendCommand(new CTestOrder(8), 41);
  Step(3);
  EXPECT_TRUE(g_Journal.empty());
  // Releases the held commands in the order they arrived: 7, sent during admission, then 8, sent
  // while the session was waiting.
  m_pSession->RequestSynch();
  EXPECT_EQ(JournalValues(), (std::vector<int>{7, 8}));
  EXPECT_EQ(m_pSession->GetState(), SESSION_RUNNING);
  // Running, the next command follows on.
  m_pHost->SendCommand(new CTestOrder(9), 42);
  Step(3);
  EXPECT_EQ(JournalValues(), (std::vector<int>{7, 8, 9}));
}

TEST_F(ClientProxyTest, TickMessagesKicksAndShortPacketsActAsTheHostMeantThem)
{
  ASSERT_TRUE(Join());
  m_pSession->RequestSynch();
  CProxyServer* proxy = static_cast<CProxyServer*>(m_pSession->GetServer());
  struct SCase
  {
    int m_nTickSent;
    int m_nExpected;
  };
  // A repeated tick value advances the tick by one; any other value replaces it.
  for (SCase const& step : {SCase{100, 101}, SCase{101, 102}, SCase{250, 250}, SCase{250, 251}})
  {
    // Admission left the tick at 100, so sending 100 repeats it and gives 101, and 101 then gives
    // 102. 250 differs and is taken as it is; the second 250 repeats it and gives 251.
    m_pHost->Send(CServer::MESSAGE_TICK, step.m_nTickSent);
    Step(2);
    EXPECT_EQ(m_pSession->GetTick(), step.m_nExpected) << "tick sent " << step.m_nTickSent;
  }
  // The proxy reports the tick after the advance, 251, not the 250 that was last sent.
  EXPECT_EQ(proxy->GetLastTickReceived(), 251);

  // Five bytes are fewer than the eight of a control message. The 3 is this client's own id, so a
  // session that still runs afterwards shows the packet was ignored.
  unsigned char const shortMessage[5] = {CServer::MESSAGE_KICK, 0, 0, 0, 3};
  m_pHost->SendRaw(CONTROL_CHANNEL, shortMessage, sizeof(shortMessage));
  m_pHost->Send(CServer::MESSAGE_KICK, 2);
  Step(2);
  EXPECT_EQ(m_pSession->GetState(), SESSION_RUNNING);
  EXPECT_FALSE(m_pSession->GetConnectionList().Contains(2u));
  EXPECT_TRUE(m_pSession->GetConnectionList().Contains(3u));

  // The same message ends the session when it names this machine, while naming machine 2 merely
  // took that one off the list.
  m_pHost->Send(CServer::MESSAGE_KICK, 3);
  Step(2);
  EXPECT_EQ(m_pSession->GetState(), SESSION_KICKED);
}

TEST_F(ClientProxyTest, PostedCommandsCarryRisingIdsAndTheCurrentTick)
{
  ASSERT_TRUE(Join());
  m_pSession->RequestSynch();
  m_pSession->Post(new CTestOrder(1));
  m_pSession->Post(new CTestOrder(2));
  m_pSession->Post(new CTestOrder(3, false, true));
  Step(3);
  // One more pump after the last update collects what that update sent.
  m_pHost->Pump(20);
  std::vector<std::pair<uint32_t, bool> > received;
  CValueAssociativeArray<CString, void const*> context;
  for (auto const& bytes : m_pHost->m_Received)
  {
    CCommand* command = CServer::ReadCommand(bytes.data(), static_cast<uint32_t>(bytes.size()), context, CString("h"));
    ASSERT_NE(command, nullptr);
    received.emplace_back(command->GetIdentity(), command->IsAsynchronous());
    // No tick message has come since admission, so all three carry its tick, 100.
    EXPECT_EQ(command->GetTickStamp(), 100);
    delete command;
  }
  // The asynchronous one goes at once; the others at the end of the next update.
  EXPECT_EQ(received, (std::vector<std::pair<uint32_t, bool> >{{0, true}, {2, false}, {3, false}}));
}

TEST_F(ClientProxyTest, UnreadableCommandFromTheHostEndsTheSessionWithItsReason)
{
  ASSERT_TRUE(Join());
  m_pSession->RequestSynch();
  ASSERT_EQ(m_pSession->GetState(), SESSION_RUNNING);
  ASSERT_EQ(JournalValues(), (std::vector<int>{7}));

  // A command cut short, then one that would read: every other machine executes both.
  CTestOrder cut(8);
  cut.SetIdentity(41);
  std::unique_ptr<CBlob> bytes(CServer::SerializeCommand(cut));
  m_pHost->SendRaw(COMMAND_CHANNEL, bytes->GetData(), bytes->GetSize() / 2);
  m_pHost->SendCommand(new CTestOrder(9), 42);
  // The host is serviced from its thread during these updates. The loop ends when Update answers
  // false, and the limit of 20 keeps a session that never ends from hanging the test.
  m_pHost->Start();
  bool goesOn = true;
  for (int i = 0; i < 20 && goesOn; ++i)
    goesOn = m_pSession->Update();
  m_pHost->Stop();

  EXPECT_FALSE(goesOn);
  EXPECT_TRUE(m_pSession->HasEnded());
  EXPECT_NE(m_pSession->GetEndReason().GetString().find("from the host could not be read"), std::string::npos);
  EXPECT_EQ(m_pSession->GetState(), SESSION_DISCONNECTED);
  // Order 9 is intact but must not run: after the lost 8 this machine would no longer match the
  // others.
  EXPECT_EQ(JournalValues(), (std::vector<int>{7}));
}

TEST_F(ClientProxyTest, HostOfAnotherVersionIsReportedAndNotAskedForAMachineId)
{
  // Changed before the thread starts, since the thread reads the version when it answers.
  m_pHost->m_Version = CVersion(CString("other"));
  m_pHost->m_Version.SetDataValue(77);
  m_pHost->Start();
  int const type = m_pSession->CheckSessionType();
  m_pHost->Stop();
  EXPECT_EQ(type, SESSION_TYPE_HOST);
  EXPECT_EQ(m_pSession->GetState(), SESSION_BAD_VERSION);
  EXPECT_EQ(m_pSession->GetBadVersion().GetData(), 77);

  // Connect still answers true here, but the state stays at bad version and the id stays 1 instead
  // of the 3 that admission would bring.
  EXPECT_TRUE(Join());
  EXPECT_EQ(m_pSession->GetState(), SESSION_BAD_VERSION);
  EXPECT_EQ(m_pSession->GetInternalSessionID(), 1u);
}

TEST_F(ClientProxyTest, NoHostMakesTheConnectionFailAfterTheSearch)
{
  // With the host destroyed nothing listens on the port, so the search finds no one.
  m_pHost.reset();
  EXPECT_FALSE(m_pSession->Connect(0));
  EXPECT_EQ(m_pSession->GetState(), SESSION_DISCONNECTED);
}
TEST_F(ClientProxyTest, AConfigurationWithoutAddressTextReachesItsNumericAddress)
{
  // A game joined from a listing: no address text, the listed address in network order.
  CSessionConfiguration const configuration(CString("listed"), CString(), m_nPort, CString("game"),
                                            htonl(INADDR_LOOPBACK), SESSION_TYPE_GAME_JOIN, SESSION_BASIC_CLIENT,
                                            GAME_STATUS_OPEN, CVersion(), true);
  // Replaces the fixture's session, which was built with the address as text.
  m_pSession = std::make_unique<CSession>(configuration);
  m_pHost->Start();
  int const type = m_pSession->CheckSessionType();
  m_pHost->Stop();
  EXPECT_EQ(type, SESSION_TYPE_HOST);
  EXPECT_TRUE(Join());
}
}
