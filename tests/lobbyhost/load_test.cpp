// The load driver of the lobby host's bench at a small size: 100 simulated players against a
// real lobby host over 127.0.0.1 for 5 s, on SQLite and on PostgreSQL. Only what must hold is
// checked: every login answered, every line at each member of its channel once, every listing
// back, every announce confirmed.
#include "lobbyhost/lobbyload.h"
#include "lobbysessions.h"

namespace
{
class LobbyLoad : public LobbySessions
{
public:
  int CreatedGames()
  {
    return Query("SELECT id FROM " + LobbyTables::Games(CString(LobbyTables::DEFAULT_GAME)).GetStdString() +
                 " WHERE status = 'created'")
      .GetNumberOfRows();
  }
};
}

INSTANTIATE_TEST_SUITE_P(Backends, LobbyLoad, ::testing::Values(ELobbyDialect::SQLITE, ELobbyDialect::POSTGRESQL), Name);

TEST_P(LobbyLoad, AHundredPlayersAreAllAnswered)
{
  SLobbyLoadOptions options;
  options.m_nPort = m_nPort;
  options.m_nPlayers = 100;
  options.m_nChannelSize = 50;
  options.m_fSteadySeconds = 5;
  ASSERT_EQ(MakeLobbyLoadAccounts(m_Database, options), "");
  ASSERT_EQ(RaiseOpenFileLimit(options.m_nPlayers), "");
  SLobbyLoadResult const result = RunLobbyLoad(options);
  ASSERT_EQ(result.m_Error, "");
  EXPECT_EQ(result.m_nLoggedIn, 100);
  EXPECT_EQ(result.m_Login.m_nCount, 100);
  // In 5 s a sixth of the players' 30-second line and listing periods come round.
  EXPECT_GT(result.m_nLinesSent, 5);
  EXPECT_EQ(result.m_nLinesExpected, result.m_nLinesSent * 50);
  EXPECT_EQ(result.m_nLinesReceived, result.m_nLinesExpected);
  EXPECT_EQ(result.m_nLinesDuplicated, 0);
  EXPECT_EQ(result.m_nEchoesMissing, 0);
  EXPECT_GT(result.m_nListingsAsked, 5);
  EXPECT_EQ(result.m_nListingsReceived, result.m_nListingsAsked);
}

TEST_P(LobbyLoad, AnnouncersAreConfirmedAndJoinTheirChannelAgain)
{
  SLobbyLoadOptions options;
  options.m_nPort = m_nPort;
  options.m_nPlayers = 20;
  options.m_nChannelSize = 10;
  options.m_nGames = 4;
  options.m_fSteadySeconds = 2;
  ASSERT_EQ(MakeLobbyLoadAccounts(m_Database, options), "");
  // The filed games are read while their creators are still logged in: leaving withdraws them.
  struct SFiled
  {
    LobbyLoad* m_pTest;
    int m_nRows = -1;
  } filed{this};
  SLobbyLoadResult const result = RunLobbyLoad(
    options,
    [](bool start, void* data) {
      auto* filed = static_cast<SFiled*>(data);
      if (!start)
        filed->m_nRows = filed->m_pTest->CreatedGames();
    },
    &filed);
  ASSERT_EQ(result.m_Error, "");
  EXPECT_EQ(result.m_nAnnounced, 4);
  EXPECT_EQ(filed.m_nRows, 4);
}
