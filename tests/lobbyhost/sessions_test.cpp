// Lobby clients logging in to a real lobby host over 127.0.0.1, as separate lobbypeer
// processes, on SQLite and on PostgreSQL: the login answers, the message of the day, the
// keep-alive and log-out checks, and the log-outs of a dropped and of a silent client as the
// database records them.
#include "lobbysessions.h"

INSTANTIATE_TEST_SUITE_P(Backends, LobbySessions, ::testing::Values(ELobbyDialect::SQLITE, ELobbyDialect::POSTGRESQL),
                         Name);

TEST_P(LobbySessions, LoginsKeepAlivesAndLogouts)
{
  std::string const ok = "loginresponce loginresult=1 user=" + Id("alice") + " type=0";
  std::string const motd = "motd text=Welcome \xC2\xA7Yhere";
  // Refusals: no message of the day.
  struct SCase
  {
    char const* m_Name;
    std::string m_Password;
    char const* m_Answer;
  } const refused[] = {
    {"alice", "wrong", "loginresponce loginresult=2 user=0 type=0"},
    {"nobody", "x", "loginresponce loginresult=3 user=0 type=0"},
    {"ALICE", "alice's Pa55", "loginresponce loginresult=3 user=0 type=0"},
    {"mallory", "mallory pw", "loginresponce loginresult=5 user=0 type=0"},
  };
  for (SCase const& c : refused)
    EXPECT_EQ(Run(c.m_Name, c.m_Password, {"login", "wait 0.5"}), std::vector<std::string>{c.m_Answer}) << c.m_Name;

  // alice logs in and stays; a second client in her name with another password is refused,
  // its keep-alive and log-out answered "notconnected", and alice stays logged in.
  std::vector<std::string> aliceScript = {"login"};
  for (int second = 0; second < 12; ++second)
    aliceScript.insert(aliceScript.end(), {"wait 1", "keepalive"});
  aliceScript.insert(aliceScript.end(), {"wait 0.5", "logout", "wait 1", "keepalive", "wait 0.5"});
  pid_t const alice = Client("alice", "alice's Pa55", aliceScript);
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_EQ(Flag("alice"), "1/h1");
  EXPECT_EQ(Run("alice", "wrong", {"login", "wait 0.5", "keepalive", "wait 0.5", "logout", "wait 0.5"}),
            (std::vector<std::string>{"loginresponce loginresult=6 user=0 type=0", "notconnected", "notconnected"}));
  EXPECT_EQ(Run("nobody", "x", {"keepalive", "wait 0.5"}), std::vector<std::string>{}) << "unknown name: silence";
  EXPECT_EQ(Flag("alice"), "1/h1");
  // Her keep-alives hold the login past the idle time (6 s); her log-out ends it, and a
  // keep-alive after it is not answered.
  EXPECT_EQ(Replies(alice), (std::vector<std::string>{ok, motd}));
  EXPECT_EQ(Flag("alice"), "0/");
  EXPECT_NE(ReadFile(m_Folder / "host-output.txt").find("User alice logged out."), std::string::npos);

  // A client that leaves without logging out, and one that goes silent, are logged out.
  EXPECT_EQ(Run("bob", "bob pw", {"login", "wait 0.5", "disconnect"}).size(), 2u);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(Flag("bob"), "0/");
  pid_t const quiet = Client("bob", "bob pw", {"login", "wait 14", "keepalive", "wait 0.5"});
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_EQ(Flag("bob"), "1/h1");
  // Silent past the idle time: the host's pass logs it out, and its late keep-alive is unknown.
  EXPECT_EQ(Replies(quiet).size(), 2u);
  EXPECT_EQ(Flag("bob"), "0/");

  kill(m_nHost, SIGTERM);
  EXPECT_EQ(Wait(m_nHost), 0);
  m_nHost = 0;
  std::string written = ReadFile(m_Folder / "host-output.txt") + ReadFile(m_Folder / "logs" / "lobbyhost.log");
  for (fs::path const& output : m_Outputs)
    written += ReadFile(output);
  for (auto const& [name, password] : m_Accounts)
  {
    EXPECT_EQ(written.find(password), std::string::npos) << name;
    EXPECT_EQ(written.find(LobbyDigest(CString(password)).GetStdString()), std::string::npos) << name;
  }
}

TEST_P(LobbySessions, ChannelsAndChat)
{
  // bob is in GENERAL when alice joins; alice then writes, tries commands and moves.
  pid_t const bob = Client("bob", "bob pw", {"login", "wait 0.5", "join GENERAL", "wait 9", "logout", "wait 0.3"});
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  pid_t const alice = Client("alice", "alice's Pa55",
                             {"login", "wait 0.5", "join GENERAL", "wait 0.5", "join NoSuchChannel", "wait 0.3",
                              "say hello", "wait 0.5", "say /x", "wait 0.3", "say /JOIN Staff", "wait 0.3",
                              "say /join Staff wrong", "wait 0.3", "say /join Staff secret", "wait 0.5",
                              "say /join Staff secret", "wait 0.3", "say    ", "wait 0.3", "say /j newroom", "wait 0.5",
                              "logout", "wait 0.3"});
  std::vector<std::string> const aliceReplies = Replies(alice);
  std::vector<std::string> const bobReplies = Replies(bob);
  std::vector<std::string> const aliceExpected = {
    "loginresponce loginresult=1 user=" + Id("alice") + " type=0",
    "motd text=Welcome \xC2\xA7Yhere",
    "chatuserschange user=alice joined=1 channel=GENERAL",
    "channeluserlist channel=GENERAL users=bob,alice",
    "distributechat text=\xC2\xA7Yalice\xC2\xA7W: hello notice=0",
    "distributechat text=Illegal Command! notice=1",
    "distributechat text=Illegal Command! notice=1",
    "distributechat text=Bad password, very bad. notice=1",
    "chatuserschange user=alice joined=1 channel=Staff",
    "channeluserlist channel=Staff users=alice",
    "chatuserschange user=alice joined=0 channel=GENERAL",
    "distributechat text=\xC2\xA7Yalice\xC2\xA7W:  notice=0",
    "chatuserschange user=alice joined=1 channel=newroom",
    "channeluserlist channel=newroom users=alice",
    "chatuserschange user=alice joined=0 channel=Staff",
    "chatuserschange user=alice joined=0 channel=newroom",
  };
  EXPECT_EQ(aliceReplies, aliceExpected);
  std::vector<std::string> const bobExpected = {
    "loginresponce loginresult=1 user=" + Id("bob") + " type=0",
    "motd text=Welcome \xC2\xA7Yhere",
    "chatuserschange user=bob joined=1 channel=GENERAL",
    "channeluserlist channel=GENERAL users=bob",
    "chatuserschange user=alice joined=1 channel=GENERAL",
    "distributechat text=\xC2\xA7Yalice\xC2\xA7W: hello notice=0",
    "chatuserschange user=alice joined=0 channel=GENERAL",
    "chatuserschange user=bob joined=0 channel=GENERAL",
  };
  EXPECT_EQ(bobReplies, bobExpected);
  kill(m_nHost, SIGTERM);
  EXPECT_EQ(Wait(m_nHost), 0);
  m_nHost = 0;
  std::string const log = ReadFile(m_Folder / "logs" / "lobbyhost.log");
  EXPECT_NE(log.find("Command: join Staff ***"), std::string::npos);
  EXPECT_EQ(log.find("secret"), std::string::npos) << "a channel password is not logged";
  EXPECT_NE(log.find("Command: j newroom "), std::string::npos);
}

// Several hosts share one account database on PostgreSQL only.
class LobbySharedHosts : public LobbySessions
{
};
INSTANTIATE_TEST_SUITE_P(Backends, LobbySharedHosts, ::testing::Values(ELobbyDialect::POSTGRESQL), Name);

TEST_P(LobbySharedHosts, TwoHostsShareOneAccountDatabase)
{
  // h2 on its own port, over the same database.
  int const secondPort = FreePort();
  std::string text = ReadFile(m_Folder / "host.txt");
  text.replace(text.find("name = \"h1\""), 11, "name = \"h2\"");
  text.replace(text.find("port = " + std::to_string(m_nPort)), 7 + std::to_string(m_nPort).size(),
               "port = " + std::to_string(secondPort));
  std::ofstream(m_Folder / "h2.txt") << text;
  pid_t const h2 = Start(m_Folder, {Program("lobbyhost"), "--config", (m_Folder / "h2.txt").string()}, std::string(),
                         m_Folder / "h2-output.txt");
  auto listening = [&](fs::path const& output) {
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReadFile(output).find("listening") == std::string::npos && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return ReadFile(output).find("listening") != std::string::npos;
  };
  ASSERT_TRUE(listening(m_Folder / "h2-output.txt"));
  auto loginOn = [&](int port) {
    std::swap(port, m_nPort);
    std::vector<std::string> const replies = Run("alice", "alice's Pa55", {"login", "wait 0.5", "disconnect"});
    std::swap(port, m_nPort);
    return replies.empty() ? std::string() : replies.front();
  };
  // alice stays logged in on h1 while a second client asks h2.
  pid_t const alice = Client("alice", "alice's Pa55", {"login", "wait 4"});
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(Flag("alice"), "1/h1");
  EXPECT_EQ(loginOn(secondPort), "loginresponce loginresult=6 user=0 type=0");
  // h1 dies without logging anyone out: the mark stays, h2 still refuses.
  kill(m_nHost, SIGKILL);
  Wait(m_nHost);
  Wait(alice);
  EXPECT_EQ(loginOn(secondPort), "loginresponce loginresult=6 user=0 type=0");
  // h1 comes back: it frees what it marked, and alice logs in on h2.
  m_nHost = Start(m_Folder, {Program("lobbyhost"), "--config", Config()}, std::string(), m_Folder / "h1-again.txt");
  ASSERT_TRUE(listening(m_Folder / "h1-again.txt"));
  EXPECT_EQ(loginOn(secondPort), "loginresponce loginresult=1 user=" + Id("alice") + " type=0");
  kill(h2, SIGTERM);
  EXPECT_EQ(Wait(h2), 0);
}

// A client killed while logged in: nothing tells the host, so the login ends when the
// connection times out (here after 1 to 2 s of silence), not by the idle pass (set far beyond).
class LobbyKilledClient : public LobbySessions
{
protected:
  LobbyKilledClient()
  {
    m_nIdle = 3600;
    m_HostOptions = {"--peer-timeout", "1000"};
  }
};

INSTANTIATE_TEST_SUITE_P(Backends, LobbyKilledClient,
                         ::testing::Values(ELobbyDialect::SQLITE, ELobbyDialect::POSTGRESQL), Name);

TEST_P(LobbyKilledClient, IsLoggedOutWhenItsConnectionTimesOut)
{
  pid_t const client = Client("alice", "alice's Pa55", {"login", "wait 120"});
  auto const loggedIn = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Flag("alice") != "1/h1" && std::chrono::steady_clock::now() < loggedIn)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(Flag("alice"), "1/h1");
  kill(client, SIGKILL);
  Wait(client);
  auto const killed = std::chrono::steady_clock::now();
  while (Flag("alice") != "0/" && std::chrono::steady_clock::now() < killed + std::chrono::seconds(30))
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
  EXPECT_EQ(Flag("alice"), "0/");
  EXPECT_GE(seconds, 0.8) << "the time-out, not something sooner";
  EXPECT_LE(seconds, 15.0);
  EXPECT_NE(ReadFile(m_Folder / "host-output.txt").find("User alice logged out."), std::string::npos);
}
