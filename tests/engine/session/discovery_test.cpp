// The local-network scan, over 127.0.0.x only: which hosts are listed, a host that leaves and
// comes back, the pause before a new round, and the blocking sweep against a netpeer host.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/session/clientproxy.h"
#include "engine/session/host.h"
#include "netplay.h"
#include "testcommands.h"

namespace
{
// Builds an ordinary host session, then swaps its configuration for one with the given game name
// and status. The other values are taken from the session's own configuration.
std::unique_ptr<CSession> MakeHost(char const* address, int port, char const* name, EGameStatus status)
{
  auto host = std::make_unique<CSession>(CString("host"), CString(address), SESSION_BASIC_HOST, port, 16, 0, 0,
                                         CVersion());
  CSessionConfiguration const& own = host->GetSessionConfiguration();
  // The new configuration is complete before the assignment starts, so reading from own, which
  // refers to the object being replaced, still gives the old values.
  host->GetSessionConfiguration() =
    CSessionConfiguration(own.GetSessionName(), own.GetAddressAsString(), own.GetPort(), CString(name),
                          own.GetAddress(), own.GetType(), own.GetBasicType(), status, own.GetVersion(), false);
  return host;
}

class DiscoveryTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    RegisterNetworkTransports();
    SetLocalGamesNetwork(CString("127.0.0."));
    m_nPort = TestPort(2);
    m_pScanner = std::make_unique<CSession>(CString("scan"), CString("127.0.0.1"), SESSION_BASIC_CLIENT, m_nPort, 0,
                                            0, 0, CVersion());
  }
  void TearDown() override
  {
    m_pScanner.reset();
    // The setting belongs to no session, so it would otherwise carry over into the tests that
    // follow.
    SetLocalGamesNetwork(CString());
  }
  // One frame of the scan view with the hosts serviced; the games of the host type.
  CList<CSessionConfiguration> Frame(std::vector<CSession*> const& hosts)
  {
    // The scanner goes before the hosts, so what a host answers in this frame can appear in the
    // list no earlier than the next one.
    CList<CSessionConfiguration> games = m_pScanner->CheckLocalGames();
    for (CSession* host : hosts)
      host->Update();
    return games;
  }
  // The cast is unchecked and relies on the scanner having been made as a client session.
  CProxyServer& Proxy() { return *static_cast<CProxyServer*>(m_pScanner->GetServer()); }

  COrderRegistration m_Orders;
  int m_nPort = 0;
  std::unique_ptr<CSession> m_pScanner;
};

TEST(LocalGamesNetwork, ProbesTheSettingOrTheOwnAddressUpToItsLastDot)
{
  SetLocalGamesNetwork(CString("127.0.0.9"));
  EXPECT_EQ(GetLocalGamesPrefix(), CString("127.0.0."));
  SetLocalGamesNetwork(CString("127.0.0."));
  EXPECT_EQ(GetLocalGamesPrefix(), CString("127.0.0."));
  SetLocalGamesNetwork(CString("nodots"));
  EXPECT_EQ(GetLocalGamesPrefix(), CString());
  SetLocalGamesNetwork(CString());
}

TEST_F(DiscoveryTest, ListsOpenGamesOnlyDropsAHostThatLeavesAndFindsItAgainNextRound)
{
  auto open = MakeHost("127.0.0.1", m_nPort, "Open Game", GAME_STATUS_OPEN);
  auto closed = MakeHost("127.0.0.2", m_nPort, "Closed Game", GAME_STATUS_NONE);
  // Both hosts share a port number on different addresses. A failed bind stops the test here and
  // not later as a missing game.
  ASSERT_TRUE(static_cast<CNetworkServer*>(open->GetServer())->IsListening());
  ASSERT_TRUE(static_cast<CNetworkServer*>(closed->GetServer())->IsListening());

  m_pScanner->StartLocalGamesCheck(SESSION_TYPE_HOST);
  EXPECT_TRUE(m_pScanner->IsChecking());
  ASSERT_EQ(Proxy().GetScanEntries().GetSize(), 255);
  CList<CSessionConfiguration> games;
  // Runs all 40 frames even after a game appears, which gives the closed host time to be listed by
  // mistake.
  for (int frame = 0; frame < 40; ++frame)
    games = Frame({open.get(), closed.get()});
  ASSERT_EQ(games.GetSize(), 1);
  CSessionConfiguration const& game = games.GetHeadData();
  EXPECT_EQ(game.GetName(), CString("Open Game"));
  EXPECT_EQ(game.GetAddressAsString(), CString("127.0.0.1"));
  EXPECT_EQ(game.GetPort(), m_nPort);
  EXPECT_EQ(game.GetStatus(), GAME_STATUS_OPEN);
  EXPECT_EQ(game.GetType(), SESSION_TYPE_HOST);
  EXPECT_EQ(Proxy().GetScanEntries().Get(CServer::GetInetAddress(CString("127.0.0.1"))).m_nStatus,
            SLocalGamesType::LISTED);
  // The host that answered status 0 was asked and is never listed.
  EXPECT_EQ(Proxy().GetScanEntries().Get(CServer::GetInetAddress(CString("127.0.0.2"))).m_nStatus,
            SLocalGamesType::ASKED);

  open->Disconnect(0);
  open.reset();
  // The open host is destroyed by now and its pointer is null, so it must stay out of the list
  // that Frame updates.
  for (int frame = 0; frame < 10 && !games.IsEmpty(); ++frame)
    games = Frame({closed.get()});
  EXPECT_TRUE(games.IsEmpty());
  EXPECT_EQ(Proxy().GetScanEntries().Get(CServer::GetInetAddress(CString("127.0.0.1"))).m_nStatus,
            SLocalGamesType::NOT_ANSWERED);

  // Once every address was probed, a new round waits until 5 seconds after the last probe.
  open = MakeHost("127.0.0.1", m_nPort, "Open Game", GAME_STATUS_OPEN);
  while (Proxy().GetProbeIndex() < 255)
    Frame({open.get(), closed.get()});
  auto const lastProbe = std::chrono::steady_clock::now();
  // The clock is read after the last probe went out, so the half second left before the 5 seconds
  // shrinks by that delay.
  while (std::chrono::steady_clock::now() - lastProbe < std::chrono::milliseconds(4500))
  {
    games = Frame({open.get(), closed.get()});
    // The index staying at 255 shows that no new round has begun.
    ASSERT_EQ(Proxy().GetProbeIndex(), 255);
  }
  EXPECT_TRUE(games.IsEmpty());
  for (int frame = 0; frame < 60 && games.IsEmpty(); ++frame)
    games = Frame({open.get(), closed.get()});
  ASSERT_EQ(games.GetSize(), 1);
  EXPECT_EQ(games.GetHeadData().GetName(), CString("Open Game"));

  m_pScanner->StopLocalGamesCheck();
  EXPECT_FALSE(m_pScanner->IsChecking());
}

TEST(LocalGamesSweep, BlockingSweepFindsANetpeerHost)
{
  std::string const port = " --port " + std::to_string(TestPort(3));
  // Results come in the order of the command lines, so index 1 is the scan. The host serves for 14
  // seconds to be there while the sweep runs.
  auto const results = RunNetpeers({"host --serve-seconds 14 --name Swept" + port, "scan --sweep --network 127.0.0." + port});
  // Checked first because at() throws on an absent key, while this failure prints the process
  // output.
  ASSERT_EQ(results[1].count("missing"), 0u) << results[1].at("output");
  EXPECT_EQ(results[1].at("found"), "1");
  EXPECT_EQ(results[1].at("games"), "Swept");
  EXPECT_EQ(results[1].at("status"), std::to_string(GAME_STATUS_OPEN));
}
}
