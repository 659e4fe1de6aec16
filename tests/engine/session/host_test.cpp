// The network host: admission and its messages, sequencing, kicks and bans, seen from bare ENet
// peers in this process; then whole games of netpeer processes on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/foundation/referenceobject.h"
#include "engine/session/host.h"
#include "netplay.h"
#include "testcommands.h"

namespace
{
// An order that only the host may give (as a daily tick is).
class CHostOnlyOrder : public CCommand
{
public:
  static constexpr int TOKEN = KW_date;
  CHostOnlyOrder() : CCommand(TOKEN) {}
  // 99 is a value the sequencing test does not expect, so a wrongly executed order shows up in its
  // journal.
  void Execute() override { g_Journal.push_back({GetSessionName().GetString(), 99}); }
  int GetSpecificTokenType() override { return TOKEN; }
  bool MustSynch() override { return false; }
  CCommand* Clone(CString name) override
  {
    CHostOnlyOrder* copy = new CHostOnlyOrder(*this);
    copy->SetSessionName(name);
    return copy;
  }
  bool IsValid() override { return true; }
  // Machine 1 is the host; joining machines are numbered from 2.
  bool IsAllowedFrom(uint32_t machine) override { return machine == 1; }
};

// An order carrying a text; its execution journals the text's length.
class CTextOrder : public CCommand
{
public:
  static constexpr int TOKEN = KW_fonts;
  CTextOrder() : CCommand(TOKEN) {}
  explicit CTextOrder(std::string const& text) : CCommand(TOKEN), m_Text(text) {}
  void WriteMembers(CWriter& writer) override
  {
    // The base members are written first, but reading goes by token: ReadMember keeps KW_name for
    // itself and hands other tokens to the base class.
    CCommand::WriteMembers(writer);
    writer.Write(KW_name, m_Text);
  }
  void ReadMember(CReader& reader, int token) override
  {
    if (token == KW_name)
      reader.Read(m_Text);
    else
      CCommand::ReadMember(reader, token);
  }
  // Only the length is journalled, which is enough to tell a cut text from a whole one.
  void Execute() override { g_Journal.push_back({GetSessionName().GetString(), m_Text.GetSize()}); }
  int GetSpecificTokenType() override { return TOKEN; }
  bool MustSynch() override { return false; }
  CCommand* Clone(CString name) override
  {
    CTextOrder* copy = new CTextOrder(*this);
    copy->SetSessionName(name);
    return copy;
  }
  bool IsValid() override { return true; }
  CString const& GetText() const { return m_Text; }

private:
  CString m_Text;
};

class HostTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The journal is global, so entries from an earlier test would be counted in this one.
    g_Journal.clear();
    RegisterNetworkTransports();
    // The tokens of these two orders must be known to the factory before bytes carrying them can
    // be read back as commands.
    CCommandFactory::AddPrototype(new CHostOnlyOrder());
    CCommandFactory::AddPrototype(new CTextOrder());
    m_nPort = TestPort(0);
  }
  void TearDown() override { g_Journal.clear(); }

  std::unique_ptr<CSession> MakeHost(int port)
  {
    auto session = std::make_unique<CSession>(CString("host"), CString("127.0.0.1"), SESSION_BASIC_HOST, port,
                                              HOST_PEER_LIMIT, 0, 0, CVersion());
    return session;
  }
  // Connects the peer and has it admitted.
  bool Admit(CSession& host, CRawPeer& peer, std::vector<CRawPeer*> const& all)
  {
    // Two stages: the ENet connection has to stand before the request can be sent, and admission
    // counts as done when the game state arrives. The peers in all are serviced during both waits,
    // so the others keep up while one joins. False means one of the waits ran out.
    if (!PumpUntil(host, all, [&] { return peer.m_bConnected; }))
      return false;
    peer.SendControl(CServer::MESSAGE_CONNECTION_REQUEST, 0);
    return PumpUntil(host, all, [&] {
      for (auto const& control : peer.Controls())
        if (control.first == CServer::MESSAGE_GAME_STATE)
          return true;
      return false;
    });
  }

  COrderRegistration m_Orders;
  int m_nPort = 0;
};

TEST_F(HostTest, JoiningMachinesHearOfEveryMachineThenOfThemselvesAndTheFirstBecomesSuccessor)
{
  auto host = MakeHost(m_nPort);
  CRawPeer first(m_nPort);
  CRawPeer second(m_nPort);
  std::vector<CRawPeer*> peers = {&first, &second};
  // The order of these two calls fixes the numbers: the first peer becomes machine 2, the second
  // machine 3.
  ASSERT_TRUE(Admit(*host, first, peers));
  ASSERT_TRUE(Admit(*host, second, peers));

  // The address is kept in network byte order, so its value as a number depends on the machine; on
  // a little-endian one it is 16777343.
  uint32_t const loopback = first.m_pPeer->address.host; // 127.0.0.1 as ENet writes it
  // Tick messages depend on how many updates have passed, not on the join. Without them the
  // sequence is the same on each run.
  auto types = [](std::vector<std::pair<int, int> > const& controls) {
    std::vector<std::pair<int, int> > kept;
    for (auto const& control : controls)
      if (control.first != CServer::MESSAGE_TICK && control.first != CServer::MESSAGE_TICK_RESET)
        kept.push_back(control);
    return kept;
  };
  // Each pair is a type and a value. The second peer is the third machine, so the run of type 2
  // names 1, 2 and 3, with itself last.
  std::vector<std::pair<int, int> > const expectedSecond = {
    {0, 3}, {2, 1}, {2, 2}, {2, 3}, {7, 2}, {1, static_cast<int>(loopback)}, {15, 0}};
  EXPECT_EQ(types(second.Controls()), expectedSecond);
  std::vector<std::pair<int, int> > firstFromStart = types(first.Controls());
  // The first peer also hears of the second one's arrival; the first five messages are those of
  // its own join. With fewer than five, resize would fill up with {0, 0} and the comparison would
  // fail.
  firstFromStart.resize(5);
  std::vector<std::pair<int, int> > const expectedFirst = {{0, 2}, {2, 1}, {2, 2}, {7, 2}, {1, static_cast<int>(loopback)}};
  EXPECT_EQ(firstFromStart, expectedFirst);
  // The empty synch list travels as the bare header.
  for (SRawPacket const& packet : second.ControlPackets())
  {
    if (packet.Control().m_nType == CServer::MESSAGE_GAME_STATE)
    {
      EXPECT_EQ(packet.m_Bytes.size(), 8u);
    }
  }
  EXPECT_EQ(static_cast<CNetworkServer*>(host->GetServer())->GetSuccessorID(), 2);
  // The host itself counts as a connection, so two peers make three.
  EXPECT_EQ(host->GetConnectionList().GetSize(), 3);
}

TEST_F(HostTest, FirstTickMessageFollowsTheEleventhUpdateAndGameInformationIsThreePackets)
{
  auto host = MakeHost(m_nPort);
  CRawPeer player(m_nPort);
  CRawPeer scanner(m_nPort);
  std::vector<CRawPeer*> peers = {&player, &scanner};
  ASSERT_TRUE(Admit(*host, player, peers));
  // The scanner connects but never asks for admission, so it is not part of the game when the
  // ticks go out.
  ASSERT_TRUE(PumpUntil(*host, peers, [&] { return scanner.m_bConnected; }));
  scanner.SendControl(CServer::MESSAGE_GAME_INFO_REQUEST, 0);
  ASSERT_TRUE(PumpUntil(*host, peers, [&] {
    for (auto const& control : player.Controls())
      if (control.first == CServer::MESSAGE_TICK)
        return true;
    return false;
  }));
  // The condition never holds, so these calls run to their limit. They give a stray broadcast time
  // to reach the scanner before its packets are counted.
  for (int i = 0; i < 15; ++i)
    PumpUntil(*host, peers, [] { return false; }, 1);

  // Updates count from the host's creation: the eleventh sends the tick it ends on (10).
  int firstTick = -1;
  // Keeps the first tick alone; once firstTick is 10, later ones no longer pass the test for a
  // negative value.
  for (auto const& control : player.Controls())
    if (control.first == CServer::MESSAGE_TICK && firstTick < 0)
      firstTick = control.second;
  EXPECT_EQ(firstTick, 10);
  // The scanner hears its answer only: none of the game's broadcasts.
  std::vector<SRawPacket> const answer = scanner.ControlPackets();
  // The exact count is the check against broadcasts: a tick sent to the scanner would make it
  // four.
  ASSERT_EQ(answer.size(), 3u);
  EXPECT_EQ(answer[0].Control().m_nType, CServer::MESSAGE_SESSION_TYPE);
  EXPECT_EQ(answer[0].Control().m_nValue, SESSION_TYPE_HOST);
  EXPECT_EQ(answer[1].Control().m_nType, CServer::MESSAGE_GAME_STATUS);
  EXPECT_EQ(answer[1].Control().m_nValue, GAME_STATUS_OPEN);
  // The third packet is compared whole, which shows that the name travels as bare text, with
  // neither a header nor a closing zero.
  EXPECT_EQ(std::string(answer[2].m_Bytes.begin(), answer[2].m_Bytes.end()), "Default Game");
}

TEST_F(HostTest, CommandsAreSequencedInOrderOfReceiptAndStaleOrForbiddenOnesAreDropped)
{
  auto host = MakeHost(m_nPort);
  CRawPeer client(m_nPort);
  std::vector<CRawPeer*> peers = {&client};
  ASSERT_TRUE(Admit(*host, client, peers));

  host->Post(new CTestOrder(10));
  // Lets the host's own order be numbered before the client's arrive, which the expected order 10,
  // 20, 23 relies on.
  PumpUntil(*host, peers, [] { return false; }, 2);
  // Takes ownership of the command. The identity is the client's own count, against which the host
  // checks for stale orders; the host's numbering replaces it in what it sends out.
  auto sendWithId = [&](CCommand* command, uint32_t identity) {
    command->SetIdentity(identity);
    client.SendCommand(*command);
    delete command;
  };
  sendWithId(new CTestOrder(20), 5);
  sendWithId(new CTestOrder(21), 5);          // repeats the last id: stale
  sendWithId(new CTestOrder(22), 3);          // below it: stale
  sendWithId(new CHostOnlyOrder(), 6);        // not this machine's to give
  sendWithId(new CTestOrder(23), 7);
  ASSERT_TRUE(PumpUntil(*host, peers, [&] { return g_Journal.size() >= 3; }));
  // A few more rounds after the third entry, so that an order wrongly let through would still
  // reach the journal.
  PumpUntil(*host, peers, [] { return false; }, 3);

  EXPECT_EQ(JournalValues(), (std::vector<int>{10, 20, 23}));
  // Dropped orders use up no number: 10 gets 2, 20 gets 3 and 23 gets 4, although five orders came
  // from the client.
  EXPECT_EQ(host->GetLastIdentity(), 4u);
  // Every machine receives the host's numbering: 2 for the host's own first command, then on.
  std::vector<std::pair<int, uint32_t> > received;
  for (CCommand* command : client.Commands())
  {
    received.emplace_back(static_cast<CTestOrder*>(command)->GetValue(), command->GetIdentity());
    delete command;
  }
  EXPECT_EQ(received, (std::vector<std::pair<int, uint32_t> >{{10, 2}, {20, 3}, {23, 4}}));
}

TEST_F(HostTest, HostExecutesWhatItsClientsReadFromTheBytesItSends)
{
  auto host = MakeHost(m_nPort);
  CRawPeer client(m_nPort);
  std::vector<CRawPeer*> peers = {&client};
  ASSERT_TRUE(Admit(*host, client, peers));
  // Longer than a text of the encoding can be: every machine executes the text cut alike.
  host->Post(new CTextOrder(std::string(400, 'a')));
  std::vector<CCommand*> received;
  // Commands() makes new objects on each call, so those from the previous round are deleted before
  // the list is replaced. The wait ends when the host has executed the order and the client has
  // received it.
  ASSERT_TRUE(PumpUntil(*host, peers, [&] {
    for (CCommand* command : received)
      delete command;
    received = client.Commands();
    return !g_Journal.empty() && !received.empty();
  }));
  ASSERT_EQ(received.size(), 1u);
  int const clientLength = static_cast<CTextOrder*>(received[0])->GetText().GetSize();
  for (CCommand* command : received)
    delete command;
  EXPECT_LT(clientLength, 400);
  // The raw peer executes nothing, so the single entry is the host's. It matches the client's
  // shorter length, which shows that the host did not execute the 400 characters it was given.
  EXPECT_EQ(JournalValues(), (std::vector<int>{clientLength}));
}

// The host's last orders reach a machine that reads them only after the host has closed the
// game, together with the disconnect: they are handed on before the machine hears it go.
TEST_F(HostTest, OrdersSentJustBeforeTheHostClosesReachASlowMachine)
{
  auto host = MakeHost(m_nPort);
  CRawPeer slow(m_nPort);
  std::vector<CRawPeer*> peers = {&slow};
  ASSERT_TRUE(Admit(*host, slow, peers));
  host->Post(new CTextOrder(std::string("last")));
  // The one update hands the order to the network; from here on the peer is not serviced until its
  // thread wakes.
  host->Update();
  // The machine is busy while the host closes; it reads the network again only later.
  std::thread reader([&slow] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Up to 500 rounds with 10 ms between them, so the thread gives up after roughly five seconds
    // if no disconnect arrives.
    for (int i = 0; i < 500 && !slow.m_bDisconnected; ++i)
    {
      slow.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  host->Disconnect(3000);
  // From its start until this join the peer belongs to the thread alone. Reading its packets
  // earlier would race with Pump.
  reader.join();
  EXPECT_TRUE(slow.m_bDisconnected);
  std::vector<CCommand*> const received = slow.Commands();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(static_cast<CTextOrder*>(received[0])->GetText(), CString("last"));
  for (CCommand* command : received)
    delete command;
}

TEST_F(HostTest, GameStateThatCannotBeWrittenWholeFailsTheJoin)
{
  auto host = MakeHost(m_nPort);
  // The first order can be written and the second throws, so the failure comes when part of the
  // state already exists.
  host->GetSynchList().Append(new CTestOrder(1, true));
  host->GetSynchList().Append(new CFaultyOrder(CFaultyOrder::WRITE_FAILS));
  CRawPeer peer(m_nPort);
  std::vector<CRawPeer*> peers = {&peer};
  // Admit cannot be used here, because it waits for the game state that must not arrive.
  ASSERT_TRUE(PumpUntil(*host, peers, [&] { return peer.m_bConnected; }));
  peer.SendControl(CServer::MESSAGE_CONNECTION_REQUEST, 0);
  EXPECT_TRUE(PumpUntil(*host, peers, [&] { return peer.m_bDisconnected; }));
  for (auto const& control : peer.Controls())
    EXPECT_NE(control.first, CServer::MESSAGE_GAME_STATE);
  // The machine leaves the game as any machine that disconnects.
  EXPECT_TRUE(PumpUntil(*host, peers, [&] { return host->GetConnectionList().GetSize() == 1; }));
}

TEST_F(HostTest, KickedMachineIsLetGoAndItsAddressIsThenRefused)
{
  auto host = MakeHost(m_nPort);
  CRawPeer kicked(m_nPort);
  std::vector<CRawPeer*> peers = {&kicked};
  ASSERT_TRUE(Admit(*host, kicked, peers));
  // The ban names the machine by number, so it is given while number 2 still belongs to a
  // connected machine.
  host->BanUser(2);
  host->KickUser(2);
  // The kicked machine does not leave by itself: the host disconnects it.
  EXPECT_TRUE(PumpUntil(*host, peers, [&] { return kicked.m_bDisconnected; }));
  auto const controls = kicked.Controls();
  // Searched for and not compared as a whole list, since the join messages and ticks are in it
  // too. The 2 is the number of the kicked machine.
  EXPECT_NE(std::find(controls.begin(), controls.end(), std::make_pair(16, 2)), controls.end());
  EXPECT_EQ(host->GetConnectionList().GetSize(), 1);

  CRawPeer again(m_nPort);
  peers.push_back(&again);
  // A banned address can still open an ENet connection; the refusal comes as the answer to the
  // request below.
  ASSERT_TRUE(PumpUntil(*host, peers, [&] { return again.m_bConnected; }));
  again.SendControl(CServer::MESSAGE_CONNECTION_REQUEST, 0);
  ASSERT_TRUE(PumpUntil(*host, peers, [&] { return !again.Controls().empty(); }));
  // Extra rounds, so that the exact comparison that follows also proves that no tick or game state
  // comes after the refusal.
  PumpUntil(*host, peers, [] { return false; }, 3);
  EXPECT_EQ(again.Controls(), (std::vector<std::pair<int, int> >{{CServer::MESSAGE_BANNED, 0}}));
  // Anything further from the refused machine ends its connection.
  CTestOrder order(1);
  order.SetIdentity(9);
  again.SendCommand(order);
  EXPECT_TRUE(PumpUntil(*host, peers, [&] { return again.m_bDisconnected; }));
  // The order sent after the refusal ended the connection and was not executed.
  EXPECT_TRUE(g_Journal.empty());
  EXPECT_EQ(host->GetConnectionList().GetSize(), 1);
}

TEST_F(HostTest, HostOnATakenPortSaysItDoesNotListen)
{
  auto first = MakeHost(m_nPort);
  // The first host stays alive and holds the port, so this one is constructed without getting a
  // socket.
  auto second = MakeHost(m_nPort);
  EXPECT_TRUE(static_cast<CNetworkServer*>(first->GetServer())->IsListening());
  EXPECT_FALSE(static_cast<CNetworkServer*>(second->GetServer())->IsListening());
  // Its connect reports the failure; the listening one's succeeds.
  EXPECT_TRUE(first->Connect(0));
  EXPECT_FALSE(second->Connect(0));
  // Without a socket the session still runs its updates.
  EXPECT_TRUE(second->Update());
}

TEST(PeerLimit, ClampsToWhatAnEnetHostAccepts)
{
  // ENet accepts at most 4095 peers and refuses to create a host for more, so 10000 is lowered to
  // that. Zero is raised to 1, and values between stay as they are.
  EXPECT_EQ(ClampPeerLimit(10000), 4095);
  EXPECT_EQ(ClampPeerLimit(4095), 4095);
  EXPECT_EQ(ClampPeerLimit(8), 8);
  EXPECT_EQ(ClampPeerLimit(0), 1);
}

// --- whole games of separate processes

std::string PortArgument(int port)
{
  // Begins with a space because it is appended straight to an argument line.
  return " --port " + std::to_string(port);
}

TEST(NetworkGame, TwoJoiningMachinesReceiveTheSavedGameAndExecuteTheSameCommandsInOrder)
{
  std::string const port = PortArgument(TestPort(10));
  // The results keep this order, with the host at index 0. The differing rates make the machines
  // issue their orders at different paces, yet all must end with one sequence.
  auto const results = RunNetpeers({
    "host --clients 2 --orders 40 --per-frame 3 --blob-bytes 10000000 --blob-repetitive" + port,
    "join --orders 40 --per-frame 2 --expect-file" + port,
    "join --orders 40 --expect-file" + port,
  });
  CResult const& host = results[0];
  ASSERT_EQ(host.count("missing"), 0u) << host.at("output");
  for (size_t i = 1; i < results.size(); ++i)
  {
    CResult const& join = results[i];
    ASSERT_EQ(join.count("missing"), 0u) << join.at("output");
    EXPECT_EQ(join.at("reason"), "stopped");
    // Equal digests together with equal counts stand for the same commands in the same order.
    EXPECT_EQ(join.at("digest"), host.at("digest"));
    EXPECT_EQ(join.at("executed"), host.at("executed"));
    EXPECT_EQ(join.at("file_ok"), "1");
    EXPECT_EQ(join.at("file_bytes"), "10000000");
    EXPECT_EQ(join.at("file_sum"), host.at("file_sum"));
    EXPECT_EQ(join.at("outoforder"), "0");
  }
  // Three machines with 40 orders each: the host's own count and one for each joining machine.
  for (char const* country : {"orders1", "orders2", "orders3"})
    EXPECT_EQ(host.at(country), "40") << country;
  EXPECT_EQ(host.at("joins"), "2");
}

TEST(NetworkGame, BannedMachineIsKickedAndRefusedWhenItComesBack)
{
  std::string const port = PortArgument(TestPort(11));
  // The waiting of the last process lets the other one join first and be banned. It then comes
  // from the same address and takes the part of the machine that returns.
  auto const results =
    RunNetpeers({"host --ban-first --serve-seconds 6" + port, "join" + port, "join --wait-seconds 2" + port});
  EXPECT_EQ(results[1].at("state"), std::to_string(SESSION_KICKED));
  EXPECT_EQ(results[2].at("state"), std::to_string(SESSION_BANNED));
  // The refused attempt does not count as a join, and at the end the host is alone.
  EXPECT_EQ(results[0].at("joins"), "1");
  EXPECT_EQ(results[0].at("machines"), "1");
}

TEST(NetworkGame, MachineOfAnotherVersionIsNeverAdmitted)
{
  std::string const port = PortArgument(TestPort(12));
  auto const results = RunNetpeers({"host --serve-seconds 4" + port, "join --data-version 7" + port});
  EXPECT_EQ(results[1].at("state"), std::to_string(SESSION_BAD_VERSION));
  EXPECT_EQ(results[1].at("reason"), "version");
  // The refusal happens before admission, so the host counts no join at all.
  EXPECT_EQ(results[0].at("joins"), "0");
}

TEST(NetworkGame, MachineLeavingMidGameLeavesTheOthersPlaying)
{
  std::string const port = PortArgument(TestPort(13));
  auto const results = RunNetpeers({"host --clients 2 --orders 40" + port, "join --orders 40 --leave-after 10" + port,
                                    "join --orders 40" + port});
  CResult const& host = results[0];
  ASSERT_EQ(host.count("missing"), 0u) << host.at("output");
  EXPECT_EQ(results[1].at("reason"), "left");
  EXPECT_EQ(results[2].at("reason"), "stopped");
  EXPECT_EQ(results[2].at("digest"), host.at("digest"));
  // Which joining process the host admits first depends on the machine's load.
  EXPECT_EQ(host.at("orders1"), "40");
  // The machine number is taken from the process's own result. If the leaving one was admitted
  // second it is machine 3, and its ten orders stand under orders3.
  EXPECT_EQ(host.at("orders" + results[1].at("machine")), "10");
  EXPECT_EQ(host.at("orders" + results[2].at("machine")), "40");
  // Both joining machines are gone by the end, one early and one after the stop, which leaves the
  // host.
  EXPECT_EQ(host.at("machines"), "1");
}

TEST(NetworkGame, PeerSendingGarbageAndForeignCommandsDoesNotHarmTheGame)
{
  std::string const port = PortArgument(TestPort(14));
  auto const results = RunNetpeers({"host --clients 1 --orders 30" + port, "garbage --seed 7" + port, "join --orders 30" + port});
  CResult const& host = results[0];
  CResult const& garbage = results[1];
  CResult const& join = results[2];
  ASSERT_EQ(host.count("missing"), 0u) << host.at("output");
  ASSERT_EQ(garbage.count("missing"), 0u) << garbage.at("output");
  // The garbage process first tries without being admitted and with a message that is too short,
  // then joins properly; its forged orders are thus judged as those of an admitted machine.
  EXPECT_EQ(garbage.at("refused_unadmitted"), "1");
  EXPECT_EQ(garbage.at("refused_short"), "1");
  EXPECT_EQ(garbage.at("admitted"), "1");
  // Its own order went through; the forged ones (the host's country, tick and stop, another
  // machine's acknowledgement) were refused before sequencing and reached nobody.
  EXPECT_EQ(garbage.at("own_echo"), "1");
  EXPECT_EQ(garbage.at("forged_echo"), "0");
  EXPECT_EQ(host.at("refused"), "4");
  EXPECT_EQ(join.at("reason"), "stopped");
  // The joining machine still agrees with the host on the whole sequence, with the garbage
  // sender's own valid order included.
  EXPECT_EQ(join.at("digest"), host.at("digest"));
  EXPECT_EQ(host.at("orders1"), "30");
  // The garbage sender takes a machine number too, so the joining one may be 2 or 3 and its key is
  // built from what it reports.
  EXPECT_EQ(host.at("orders" + join.at("machine")), "30");
}
}
