// The lobby host's transport seen from bare ENet peers in this process: admission, the version
// answer, commands handed to the session with their senders, posts to one peer or to all, and
// strangers on the command channel.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/foundation/binlexer.h"
#include "engine/foundation/file.h"
#include "engine/frame/version.h"
#include "engine/session/metaserver.h"
#include "tests/engine/session/netplay.h"
#include "tests/engine/session/testcommands.h"

namespace
{
// Holds copies of what a command carried when it ran, not a pointer to it, so a check does not
// depend on how long the command object lives.
struct SExecuted
{
  int m_nValue;
  uint32_t m_nAddress;
  uint16_t m_nPort;
  std::string m_Session;
};
// Lives outside the fixture because a command's Execute has no way to reach the fixture. Entries
// stand in order of execution, and SetUp and TearDown both clear them so that no test sees
// another's.
std::vector<SExecuted> g_Executed;

// A lobby message with a number; its execution records where its answer would go.
class CLobbyTestOrder : public CCommand
{
public:
  static constexpr int TOKEN = KW_fonts;
  CLobbyTestOrder() : CCommand(TOKEN, true) {}
  // Asynchronous unless told otherwise. The posting test passes false for the one command that
  // must also run on the host.
  explicit CLobbyTestOrder(int value, bool asynchronous = true) : CCommand(TOKEN, asynchronous), m_nValue(value) {}
  void WriteMembers(CWriter& writer) override
  {
    // The base writes its own members first. ReadMember passes every token but KW_value back to
    // the base, so the two methods must stay a matching pair.
    CCommand::WriteMembers(writer);
    writer.Write(KW_value, m_nValue);
  }
  void ReadMember(CReader& reader, int token) override
  {
    if (token == KW_value)
      reader.Read(m_nValue);
    else
      CCommand::ReadMember(reader, token);
  }
  void Execute() override
  {
    // On a command that came over the network the recipient fields name the sender, which is where
    // an answer would go; the tests compare them with the sending socket.
    g_Executed.push_back({m_nValue, GetRecipientAdress(), GetRecipientPort(), GetSessionName().GetStdString()});
  }
  int GetSpecificTokenType() override { return TOKEN; }
  bool MustSynch() override { return false; }
  CCommand* Clone(CString name) override
  {
    // The copy constructor carries the value and the base's members over. The session name is then
    // replaced by the given one, which Execute records.
    auto* copy = new CLobbyTestOrder(*this);
    copy->SetSessionName(name);
    return copy;
  }
  bool IsValid() override { return true; }
  int GetValue() const { return m_nValue; }

private:
  int m_nValue = 0;
};

// The bytes 127, 0, 0, 1 lie in memory in network order; a little-endian machine reads them as
// 0x7F plus 0x01 shifted left by 24, which is 0x0100007F.
constexpr uint32_t LOOPBACK = 0x0100007F; // 127.0.0.1 as ENet holds it

// The version statement of a version message's payload.
CVersion ReadVersion(std::vector<unsigned char> const& packet)
{
  CVersion version;
  CBlob bytes;
  // Skips the control header. The packet must be at least CONTROL_MESSAGE_SIZE long, since the
  // unsigned subtraction would otherwise wrap to a huge length.
  bytes.Append(packet.data() + CONTROL_MESSAGE_SIZE, static_cast<unsigned long>(packet.size() - CONTROL_MESSAGE_SIZE));
  CReader reader(new CBinLexer(new CMemoryFile(&bytes, false, FILE_TYPE_BINARY)), CString("probe"));
  // Reads up to the key, so that the key can be checked before the version takes the value from
  // the same reader.
  reader.ReadSimpleStatement();
  EXPECT_EQ(reader.GetKey().GetKind(), CServer::VERSION_TOKEN);
  version.Read(reader);
  return version;
}

uint16_t LocalPort(CRawPeer const& peer)
{
  ENetAddress address{};
  // Asks the socket itself, because the system picked the client's port. ENet gives it in host
  // byte order, so it compares directly with a command's recipient port.
  enet_socket_get_address(peer.m_pHost->socket, &address);
  return address.port;
}

class LobbyTransport : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_Executed.clear();
    RegisterNetworkTransports();
    CCommandFactory::AddPrototype(new CLobbyTestOrder());
    m_nPort = TestPort(11);
    m_pLogger = new CCaptureLogger();
    // Installed before the session is built, so lines logged during its creation are captured too.
    CLogger::SetInstance(m_pLogger);
    CVersion version(CString("lobby test"));
    version.SetDataValue(77);
    m_pHost = std::make_unique<CSession>(CString("METASESSION"), CString("127.0.0.1"), SESSION_BASIC_LOBBY_HOST,
                                         m_nPort, HOST_PEER_LIMIT, 0, 0, version);
  }
  void TearDown() override
  {
    // The session goes while the capture logger is still installed, so whatever it logs on closing
    // has somewhere to go.
    m_pHost.reset();
    CLogger::SetInstance(nullptr);
    g_Executed.clear();
  }
  // Takes a peer through both stages: the ENet connection, then the request to join, which counts
  // as granted once a MESSAGE_GAME_STATE control has come back. False means one of the two waits
  // ran out.
  bool Admit(CRawPeer& peer, std::vector<CRawPeer*> const& all)
  {
    if (!PumpUntil(*m_pHost, all, [&] { return peer.m_bConnected; }))
      return false;
    peer.SendControl(CServer::MESSAGE_CONNECTION_REQUEST, 0);
    return PumpUntil(*m_pHost, all, [&] {
      for (auto const& control : peer.Controls())
        if (control.first == CServer::MESSAGE_GAME_STATE)
          return true;
      return false;
    });
  }
  // Decodes all that the peer has received so far, so calling it again gives the earlier values
  // again. The command objects are the caller's, hence the delete, which also covers commands of
  // other types.
  std::vector<int> Received(CRawPeer const& peer)
  {
    std::vector<int> values;
    for (CCommand* command : peer.Commands())
    {
      if (auto* order = dynamic_cast<CLobbyTestOrder*>(command))
        values.push_back(order->GetValue());
      delete command;
    }
    return values;
  }

  // As a member it is constructed before SetUp adds the test's prototype, and destroyed only after
  // TearDown has released the session.
  COrderRegistration m_Orders;
  int m_nPort = 0;
  CCaptureLogger* m_pLogger = nullptr;
  std::unique_ptr<CSession> m_pHost;
};
}

TEST_F(LobbyTransport, RunsFromItsCreationAndAnswersTheVersionRequestWithTwoPackets)
{
  auto* server = dynamic_cast<CMetaServer*>(m_pHost->GetServer());
  ASSERT_NE(server, nullptr);
  EXPECT_TRUE(server->IsListening());
  EXPECT_EQ(m_pHost->GetState(), SESSION_RUNNING);
  EXPECT_EQ(m_pHost->CheckSessionType(), 4);

  CRawPeer probe(m_nPort);
  ASSERT_TRUE(PumpUntil(*m_pHost, {&probe}, [&] { return probe.m_bConnected; }));
  probe.SendControl(CServer::MESSAGE_VERSION_REQUEST, 0);
  ASSERT_TRUE(PumpUntil(*m_pHost, {&probe}, [&] { return probe.ControlPackets().size() >= 2; }));
  // The wait ends at the second packet. These extra rounds give a third one time to arrive, which
  // the exact count below would then catch.
  for (int i = 0; i < 5; ++i)
  {
    m_pHost->Update();
    probe.Pump();
  }
  std::vector<SRawPacket> const packets = probe.ControlPackets();
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0].Control().m_nType, CServer::MESSAGE_VERSION);
  CVersion const version = ReadVersion(packets[0].m_Bytes);
  EXPECT_EQ(version.GetName().GetStdString(), "lobby test");
  EXPECT_EQ(version.GetData(), 77);
  EXPECT_EQ(packets[1].Control().m_nType, CServer::MESSAGE_SESSION_TYPE);
  EXPECT_EQ(packets[1].Control().m_nValue, 4);
}

TEST_F(LobbyTransport, CommandsOfOneUpdateRunInArrivalOrderAddressedToTheirSenders)
{
  CRawPeer first(m_nPort), second(m_nPort);
  std::vector<CRawPeer*> const all{&first, &second};
  ASSERT_TRUE(Admit(first, all));
  ASSERT_TRUE(Admit(second, all));
  // The same number from both users: one user's numbering does not silence the other's.
  CLobbyTestOrder a(1), b(2), c(3);
  // The first peer sends numbers 5 and 6, the second sends 5. If numbers were compared across
  // users, the command with value 2 would be taken for a repeat and the wait would run out.
  a.SetIdentity(5);
  b.SetIdentity(5);
  c.SetIdentity(6);
  first.SendCommand(a);
  second.SendCommand(b);
  first.SendCommand(c);
  ASSERT_TRUE(PumpUntil(*m_pHost, all, [] { return g_Executed.size() >= 3; }));
  ASSERT_EQ(g_Executed.size(), 3u);
  EXPECT_EQ(g_Executed[0].m_nValue, 1);
  EXPECT_EQ(g_Executed[1].m_nValue, 2);
  EXPECT_EQ(g_Executed[2].m_nValue, 3);
  for (SExecuted const& executed : g_Executed)
  {
    EXPECT_EQ(executed.m_nAddress, LOOPBACK);
    EXPECT_EQ(executed.m_Session, "METASESSION");
  }
  // Both peers share the loopback address, so only the port tells the senders apart.
  EXPECT_EQ(g_Executed[0].m_nPort, LocalPort(first));
  EXPECT_EQ(g_Executed[1].m_nPort, LocalPort(second));
  EXPECT_EQ(g_Executed[2].m_nPort, LocalPort(first));
  EXPECT_NE(LocalPort(first), LocalPort(second));
}

TEST_F(LobbyTransport, PostsReachTheirRecipientOrEveryone)
{
  CRawPeer first(m_nPort), second(m_nPort);
  std::vector<CRawPeer*> const all{&first, &second};
  ASSERT_TRUE(Admit(first, all));
  ASSERT_TRUE(Admit(second, all));

  // To one peer: that peer alone, and not executed here.
  auto* answer = new CLobbyTestOrder(10);
  answer->SetRecipientAdress(LOOPBACK);
  answer->SetRecipientPort(LocalPort(second));
  m_pHost->Post(answer);
  // To an address no peer has: nobody.
  auto* astray = new CLobbyTestOrder(11);
  astray->SetRecipientAdress(LOOPBACK);
  // Same address as both peers but another port, so a match on the address alone would deliver it
  // wrongly.
  astray->SetRecipientPort(1);
  m_pHost->Post(astray);
  ASSERT_TRUE(PumpUntil(*m_pHost, all, [&] { return !Received(second).empty(); }));
  // The condition never holds, so each call just pumps until its limit. This leaves time for the
  // stray command or a second copy of the answer to show up.
  for (int i = 0; i < 5; ++i)
    PumpUntil(*m_pHost, all, [] { return false; }, 1);
  EXPECT_EQ(Received(second), std::vector<int>{10});
  EXPECT_TRUE(Received(first).empty());
  EXPECT_TRUE(g_Executed.empty());

  // Not asynchronous: executed here and sent to every admitted peer.
  m_pHost->Post(new CLobbyTestOrder(12, false));
  // The second peer counts two because the earlier 10 is still among its received commands; the
  // first has only the 12.
  ASSERT_TRUE(PumpUntil(*m_pHost, all, [&] { return Received(first).size() == 1 && Received(second).size() == 2; }));
  ASSERT_EQ(g_Executed.size(), 1u);
  EXPECT_EQ(g_Executed[0].m_nValue, 12);
  EXPECT_EQ(Received(first), std::vector<int>{12});
}

TEST_F(LobbyTransport, ACommandFromAPeerThatNeverAskedToJoinIsDroppedAndThePeerLetGo)
{
  CRawPeer stranger(m_nPort);
  ASSERT_TRUE(PumpUntil(*m_pHost, {&stranger}, [&] { return stranger.m_bConnected; }));
  CLobbyTestOrder order(1);
  stranger.SendCommand(order);
  // A packet too short to be a control message is dropped; the peer stays until its command.
  unsigned char const shortControl[3] = {13, 0, 0};
  stranger.Send(CONTROL_CHANNEL, shortControl, sizeof(shortControl));
  ASSERT_TRUE(PumpUntil(*m_pHost, {&stranger}, [&] { return stranger.m_bDisconnected; }));
  for (int i = 0; i < 5; ++i)
    m_pHost->Update();
  EXPECT_TRUE(g_Executed.empty());
  // Counted rather than merely looked for, so logging the same refusal twice fails the test.
  int lines = 0;
  for (auto const& line : m_pLogger->m_Lines)
    lines += line.second.find("never admitted") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1);
}

TEST_F(LobbyTransport, AClientThatLeavesIsRecordedWithItsAddressForTheSession)
{
  struct SWatch : CSessionInfoObserver
  {
    int m_nLost = 0;
    void OnSessionChange(ESessionInfoType type) override { m_nLost += type == INFO_MACHINES_LOST ? 1 : 0; }
  } watch;
  m_pHost->Attach(&watch);
  auto peer = std::make_unique<CRawPeer>(m_nPort);
  ASSERT_TRUE(Admit(*peer, {peer.get()}));
  uint16_t const port = LocalPort(*peer);
  // The only admitted peer is the newest entry, so the tail of the list is its machine number.
  uint32_t const machine = m_pHost->GetConnectionList().GetTailData();
  enet_peer_disconnect(peer->m_pPeer, 0);
  // enet_peer_disconnect only queues the notice; the flush sends it at once.
  enet_host_flush(peer->m_pHost);
  ASSERT_TRUE(PumpUntil(*m_pHost, {peer.get()}, [&] { return watch.m_nLost > 0; }));
  // The observer is a local and the session lives until TearDown, so it must be detached before
  // the test ends.
  m_pHost->Detach(&watch);
  SAdresspair address;
  ASSERT_TRUE(m_pHost->TakeDroppedPlayerAdress(machine, address));
  EXPECT_EQ(address.m_nAddress, LOOPBACK);
  EXPECT_EQ(address.m_nPort, port);
  EXPECT_FALSE(m_pHost->TakeDroppedPlayerAdress(machine, address)) << "taken once";
}

TEST_F(LobbyTransport, ASecondHostOnTheSamePortDoesNotListen)
{
  CSession second(CString("METASESSION2"), CString("127.0.0.1"), SESSION_BASIC_LOBBY_HOST, m_nPort, HOST_PEER_LIMIT, 0,
                  0, CVersion());
  // The fixture's session already holds the port. The second session still gets its server object,
  // so the failure shows only in IsListening and in the log.
  auto* server = dynamic_cast<CMetaServer*>(second.GetServer());
  ASSERT_NE(server, nullptr);
  EXPECT_FALSE(server->IsListening());
  EXPECT_TRUE(m_pLogger->Contains("could not be created on port " + std::to_string(m_nPort)));
}
