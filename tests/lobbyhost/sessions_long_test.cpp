// A lobby client killed while logged in: nothing tells the host, so the login ends when the
// connection times out (30 to 60 s), not by the idle pass (set far beyond).
#include "lobbysessions.h"

namespace
{
class LobbyKilledClient : public LobbySessions
{
protected:
  LobbyKilledClient() { m_nIdle = 3600; }
};
}

INSTANTIATE_TEST_SUITE_P(Backends, LobbyKilledClient,
                         ::testing::Values(ELobbyDialect::SQLITE, ELobbyDialect::POSTGRESQL), Name);

TEST_P(LobbyKilledClient, IsLoggedOutWhenItsConnectionTimesOut)
{
  pid_t const client = Client("alice", "alice's Pa55", {"login", "wait 120"});
  auto const loggedIn = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Flag("alice") != "1/h1" && std::chrono::steady_clock::now() < loggedIn)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(Flag("alice"), "1/h1");
  kill(client, SIGKILL);
  Wait(client);
  auto const killed = std::chrono::steady_clock::now();
  while (Flag("alice") != "0/" && std::chrono::steady_clock::now() < killed + std::chrono::seconds(90))
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
  EXPECT_EQ(Flag("alice"), "0/");
  EXPECT_GE(seconds, 25.0) << "the time-out, not something sooner";
  EXPECT_LE(seconds, 75.0);
  EXPECT_NE(ReadFile(m_Folder / "host-output.txt").find("User alice logged out."), std::string::npos);
}
