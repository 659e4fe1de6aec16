// Lobby clients asking a real lobby host about its users, as lobbypeer processes over
// 127.0.0.1, on SQLite and on PostgreSQL: the account listing and the admin lookup for staff
// only, the ladder listing and lookup for anyone, and bans that log their user out.
#include <algorithm>

#include "lobbysessions.h"

namespace
{
class LobbyUsers : public LobbySessions
{
protected:
  // 25 ladder rows: bob and p01 share the best score, p02 is next, alice's is 1234.9, sue's
  // the lowest; root has none. Two accounts that never log in: ada, a banned administrator,
  // and cap, whose status is "Ban" and whose flag is 2.
  void FillLadder()
  {
    std::string const users = LobbyTables::CommonUsers().GetStdString(), ladder = LobbyTables::Ladder().GetStdString();
    for (int i = 1; i <= 22; ++i)
    {
      std::string const name = (i < 10 ? "p0" : "p") + std::to_string(i);
      Query("INSERT INTO " + users + " (username, password, idletime, type, status, host) VALUES ($1, '', 0, '', "
                                     "'normal', '')",
            LobbyValues({CString(name.c_str())}));
    }
    Query("INSERT INTO " + users + " (username, password, idletime, type, status, host) VALUES ('ada', '', 0, "
                                   "'administrator', 'ban', ''), ('cap', '', 2, '', 'Ban', '')");
    auto score = [&](std::string const& name, char const* value) {
      Query("INSERT INTO " + ladder + " (\"user\", started, finnished, won, lost, draw, score) VALUES ($1, 9, 8, 5, 2, "
                                      "1, " + value + ")",
            LobbyValues({CString(Id(name.c_str()).c_str())}));
    };
    score("bob", "5000");
    score("p01", "5000");
    score("p02", "4000");
    for (int i = 3; i <= 22; ++i)
      score((i < 10 ? "p0" : "p") + std::to_string(i), std::to_string(3000 - i).c_str());
    score("alice", "1234.9");
    score("sue", "100");
  }
};

std::string const kMotd = "motd text=Welcome \xC2\xA7Yhere";
}

INSTANTIATE_TEST_SUITE_P(Backends, LobbyUsers, ::testing::Values(ELobbyDialect::SQLITE, ELobbyDialect::POSTGRESQL), Name);

TEST_P(LobbyUsers, ListingsAndLookups)
{
  FillLadder();
  // An ordinary user: the ladder, yes; every account or an admin lookup, nothing.
  std::vector<std::string> const alice =
    Run("alice", "alice's Pa55",
        {"login", "wait 0.5", "request 3", "find bob admin", "request 6", "find bob ladder", "find p01 ladder",
         "find p02 ladder", "find alice ladder", "find root ladder", "wait 0.5"});
  ASSERT_EQ(alice.size(), 2u + 21u + 5u) << ::testing::PrintToString(alice);
  EXPECT_EQ(alice[2], "alluserlist target=1 records=20");
  EXPECT_EQ(alice[3], "user name=bob type=0 loggedin=0 status=0 started=9 finished=8 won=5 lost=2 draws=1 score=5000 rank=1");
  EXPECT_EQ(alice[4], "user name=p01 type=0 loggedin=0 status=0 started=9 finished=8 won=5 lost=2 draws=1 score=5000 rank=2");
  EXPECT_EQ(alice[5].substr(0, 14), "user name=p02 ");
  EXPECT_NE(alice[22].find(" rank=20"), std::string::npos) << alice[22];
  std::string const figures = " started=9 finished=8 won=5 lost=2 draws=1";
  EXPECT_EQ(alice[23], "finduserresponce source=1 user name=bob type=0 loggedin=0 status=0" + figures + " score=5000 rank=1");
  EXPECT_EQ(alice[24], "finduserresponce source=1 user name=p01 type=0 loggedin=0 status=0" + figures + " score=5000 rank=1");
  EXPECT_EQ(alice[25], "finduserresponce source=1 user name=p02 type=0 loggedin=0 status=0" + figures + " score=4000 rank=3");
  EXPECT_EQ(alice[26], "finduserresponce source=1 user name=alice type=0 loggedin=1 status=0" + figures + " score=1234 rank=24");
  EXPECT_EQ(alice[27], "finduserresponce source=1 user name=root type=2 loggedin=0 status=0 started=0 finished=0 won=0 "
                       "lost=0 draws=0 score=0 rank=0");
  std::string const log = ReadFile(m_Folder / "logs" / "lobbyhost.log");
  EXPECT_NE(log.find("Refused: alice asked for every account"), std::string::npos);
  EXPECT_NE(log.find("Refused: alice looked up an account"), std::string::npos);

  // A three-row ladder ranks 1 to 3.
  Query("DELETE FROM " + LobbyTables::Ladder().GetStdString() + " WHERE score < 4000");
  std::vector<std::string> const sue =
    Run("sue", "sue's pw", {"login", "wait 0.5", "request 6", "request 3", "wait 0.5"});
  ASSERT_GE(sue.size(), 6u) << ::testing::PrintToString(sue);
  EXPECT_EQ(sue[2], "alluserlist target=1 records=3");
  EXPECT_NE(sue[5].find("name=p02 "), std::string::npos);
  EXPECT_NE(sue[5].find(" rank=3"), std::string::npos);
  // Staff read every account: an administrator text gives 2 though banned, "Ban" is no ban,
  // a flag of 2 is not logged in; their ladder figures travel as zeros.
  auto line = [&](char const* name) {
    for (std::string const& reply : sue)
      if (reply.rfind(std::string("user name=") + name + " ", 0) == 0)
        return reply;
    return std::string();
  };
  EXPECT_NE(std::find(sue.begin(), sue.end(), "alluserlist target=0 records=" + std::to_string(5 + 22 + 2)), sue.end())
    << ::testing::PrintToString(sue);
  std::string const zeros = " started=0 finished=0 won=0 lost=0 draws=0 score=0 rank=0";
  EXPECT_EQ(line("ada"), "user name=ada type=2 loggedin=0 status=1" + zeros);
  EXPECT_EQ(line("cap"), "user name=cap type=0 loggedin=0 status=0" + zeros);
  EXPECT_EQ(line("mallory"), "user name=mallory type=0 loggedin=0 status=1" + zeros);
  EXPECT_EQ(line("sue"), "user name=sue type=1 loggedin=1 status=0" + zeros);

  // Admin lookups by an administrator: the name trimmed; nobody found gives the empty record.
  EXPECT_EQ(Run("root", "root pw", {"login", "wait 0.5", "find \"  bob \" admin", "find nobody admin", "wait 0.5"}),
            (std::vector<std::string>{"loginresponce loginresult=1 user=" + Id("root") + " type=2", kMotd,
                                      "finduserresponce source=0 user name=bob type=0 loggedin=0 status=0" + zeros,
                                      "finduserresponce source=0 user name= type=0 loggedin=0 status=0"}));
}

TEST_P(LobbyUsers, BansLogTheirUserOutAndRefuseTheNextLogin)
{
  pid_t const bob = Client("bob", "bob pw", {"login", "wait 6"});
  auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Flag("bob") != "1/h1" && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(Flag("bob"), "1/h1");
  // Neither an ordinary user nor a name with a trailing blank bans anyone.
  EXPECT_EQ(Run("alice", "alice's Pa55", {"login", "wait 0.5", "ban bob", "wait 0.5"}).size(), 2u);
  EXPECT_EQ(Run("root", "root pw", {"login", "wait 0.5", "ban bob ", "wait 0.5"}).size(), 2u);
  EXPECT_EQ(Flag("bob"), "1/h1");
  std::string const zeros = " started=0 finished=0 won=0 lost=0 draws=0 score=0 rank=0";
  std::vector<std::string> const banned = Run("root", "root pw", {"login", "wait 0.5", "ban bob", "wait 0.5"});
  ASSERT_EQ(banned.size(), 3u);
  EXPECT_EQ(banned[2], "finduserresponce source=0 user name=bob type=0 loggedin=0 status=1" + zeros);
  EXPECT_EQ(Flag("bob"), "0/") << "logged out by the ban";
  Replies(bob);
  EXPECT_EQ(Run("bob", "bob pw", {"login", "wait 0.5"}),
            std::vector<std::string>{"loginresponce loginresult=5 user=0 type=0"});
  EXPECT_EQ(Run("sue", "sue's pw", {"login", "wait 0.5", "unban bob", "wait 0.5"})[2],
            "finduserresponce source=0 user name=bob type=0 loggedin=0 status=0" + zeros);
  EXPECT_EQ(Run("bob", "bob pw", {"login", "wait 0.5"}).size(), 2u) << "lifted: bob logs in";
}
