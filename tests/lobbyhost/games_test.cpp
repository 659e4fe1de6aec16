// Lobby clients asking a real lobby host for listings and announcing and withdrawing games, as
// lobbypeer processes over 127.0.0.1, on SQLite and on PostgreSQL; the games table read back.
#include <algorithm>

#include "lobbysessions.h"

namespace
{
class LobbyGames : public LobbySessions
{
protected:
  std::string GamesTable() const { return LobbyTables::Games(CString(LobbyTables::DEFAULT_GAME)).GetStdString(); }
  // Waits until the client's output holds the text.
  bool Await(pid_t client, std::string const& text)
  {
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ReadFile(m_OutputOf[client]).find(text) == std::string::npos)
    {
      if (std::chrono::steady_clock::now() > deadline)
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }
};

std::string Game(std::string const& id, char const* name, char const* creator, char const* password,
                 char const* players, int status = 0)
{
  return "game id=" + id + " name=" + name + " creator=" + creator + " status=" + std::to_string(status) +
         " type=2 address=127.0.0.1 port=1632 ladder=0 password=" + password + " players=" + players;
}

// The reply lines with each record's date cut off (the host dates what it files).
std::vector<std::string> Undated(std::vector<std::string> lines)
{
  for (std::string& line : lines)
    if (size_t const at = line.find(" date="); at != std::string::npos)
      line.erase(at);
  return lines;
}
}

INSTANTIATE_TEST_SUITE_P(Backends, LobbyGames, ::testing::Values(ELobbyDialect::SQLITE, ELobbyDialect::POSTGRESQL),
                         Name);

TEST_P(LobbyGames, ListingsAnnouncesAndWithdrawals)
{
  // bob has a saved game and a finished tournament filed; the join password only as its digest.
  std::string const digest = LobbyDigest(CString("pw1")).GetStdString();
  Query("INSERT INTO " + GamesTable() +
          " (name, creator, status, ladder, password, datetime, type) VALUES ($1, 'bob', 'SAVED', 1, $2, "
          "'2026-03-04-05-06', 'NORMAL'), ($3, 'bob', 'FINNISHED', 0, '', '2026-01-01-00-00', 'TOURNAMENT'), "
          "($4, 'bob', 'FINNISHED', 0, '', '2026-01-01-00-00', 'NORMAL')",
        LobbyValues({CString("Old War"), CString(digest.c_str()), CString("Cup"), CString("Friendly")}));

  pid_t const alice =
    Client("alice", "alice's Pa55",
           {"login", "wait 0.5", "announce Conquest", "wait 0.5", "announce Empire pw1", "wait 0.5", "join GENERAL",
            "wait 5", "request 5", "wait 0.5", "remove alice", "wait 0.5", "request 2", "wait 0.5"});
  ASSERT_TRUE(Await(alice, "name=Empire"));
  // Both announces filed as created, with the ids the host answered; the second replaced the first.
  CQueryResponce const filed = Query("SELECT id, name, status, password, ladder, type FROM " + GamesTable() +
                                       " WHERE creator = 'alice' ORDER BY id");
  ASSERT_EQ(filed.GetNumberOfRows(), 2);
  std::string const conquest = filed.GetValue(0, 0).GetStdString(), empire = filed.GetValue(1, 0).GetStdString();
  for (int row : {0, 1})
    EXPECT_EQ(filed.GetValue(row, 2).GetStdString(), "created") << row;
  EXPECT_EQ(filed.GetValue(0, 1).GetStdString(), "Conquest");
  EXPECT_EQ(filed.GetValue(0, 3).GetStdString(), "") << "no join password, no digest";
  EXPECT_EQ(filed.GetValue(1, 3).GetStdString(), digest) << "the join password filed as its digest";
  // alice plays in Empire: her open games (kind 5) list it, and not Conquest, whose id no longer
  // is that of her open game.
  Query("INSERT INTO " + LobbyTables::Players().GetStdString() + " (game, \"user\") VALUES ($1, $2), ($3, $2)",
        LobbyValues({CString(empire.c_str()), CString(Id("alice").c_str()), CString(conquest.c_str())}));

  std::vector<std::string> const bob = Undated(Replies(Client(
    "bob", "bob pw",
    {"login", "wait 0.5", "announce Skirmish nostore", "wait 0.5", "request 2", "wait 0.5", "remove alice", "wait 0.5",
     "request 2", "request 0", "request 7", "request 1", "request 4", "wait 0.5"})));
  ASSERT_GE(bob.size(), 2u);
  // Open games: alice's Empire with her among its players and out of her channel, bob's
  // Skirmish listed though not filed; bob may not withdraw alice's game.
  std::vector<std::string> listed = {Game(empire, "Empire", "alice", "***", "alice"),
                                     Game("0", "Skirmish", "bob", "", "bob")};
  std::sort(listed.begin(), listed.end());
  std::vector<std::string> got(bob.begin() + 2, bob.end());
  ASSERT_GE(got.size(), 10u) << ::testing::PrintToString(bob);
  for (int listing : {0, 3})
  {
    EXPECT_EQ(got[listing], "gamelist kind=1 records=2");
    std::vector<std::string> games = {got[listing + 1], got[listing + 2]};
    std::sort(games.begin(), games.end());
    EXPECT_EQ(games, listed) << listing;
  }
  EXPECT_EQ(got[6], "channellistreply channels=GENERAL,Staff") << "kinds 0 and 7 unanswered";
  // Kind 4: bob's saved game and his finished tournament, not the finished normal game.
  ASSERT_EQ(got.size(), 10u) << ::testing::PrintToString(got);
  EXPECT_EQ(got[7], "gamelist kind=0 records=2");
  EXPECT_NE(got[8].find("name=Old War creator=bob status=3 type=1 address=0.0.0.0 port=0 ladder=1 password=***"),
            std::string::npos)
    << got[8];
  EXPECT_NE(got[9].find("name=Cup creator=bob status=2 type=3"), std::string::npos) << got[9];
  EXPECT_EQ(Query("SELECT id FROM " + GamesTable() + " WHERE name = 'Skirmish'").GetNumberOfRows(), 0);

  std::vector<std::string> const aliceReplies = Undated(Replies(alice));
  ASSERT_EQ(aliceReplies.size(), 9u) << ::testing::PrintToString(aliceReplies);
  EXPECT_EQ(aliceReplies[2], "announcedone " + Game(conquest, "Conquest", "alice", "", "alice").substr(5));
  EXPECT_EQ(aliceReplies[3], "announcedone " + Game(empire, "Empire", "alice", "***", "alice").substr(5));
  // Joining GENERAL after the announce, then her own open games, and the open games once her
  // game is withdrawn and bob, gone, has taken his with him.
  EXPECT_EQ(aliceReplies[6], "gamelist kind=0 records=1");
  EXPECT_EQ(aliceReplies[7], Game(empire, "Empire", "alice", "***", "alice"));
  EXPECT_EQ(aliceReplies[8], "gamelist kind=1 records=0");
  EXPECT_EQ(Query("SELECT id FROM " + GamesTable() + " WHERE creator = 'alice'").GetNumberOfRows(), 0)
    << "the withdrawn creator's created rows go";

  std::string const log = ReadFile(m_Folder / "logs" / "lobbyhost.log");
  EXPECT_NE(log.find("alice creates game Conquest with id " + conquest), std::string::npos);
  EXPECT_NE(log.find("alice creates game Empire with id " + empire), std::string::npos);
  EXPECT_NE(log.find("bob creates game Skirmish with id 0"), std::string::npos);
  EXPECT_NE(log.find("Refused: bob tried to remove the game of alice"), std::string::npos);
  std::string written = log + ReadFile(m_Folder / "host-output.txt");
  for (fs::path const& output : m_Outputs)
    written += ReadFile(output);
  EXPECT_EQ(written.find("pw1"), std::string::npos);
  EXPECT_EQ(written.find(digest), std::string::npos);
}

TEST_P(LobbyGames, RemovalsByStaffAndOfUnlistedGames)
{
  pid_t const alice = Client("alice", "alice's Pa55", {"login", "wait 0.5", "announce Conquest", "wait 4"});
  ASSERT_TRUE(Await(alice, "announcedone"));
  EXPECT_EQ(Run("sue", "sue's pw", {"login", "wait 0.5", "remove nobody", "remove alice", "wait 0.5", "request 2", "request 4",
                           "wait 0.5"}),
            (std::vector<std::string>{"loginresponce loginresult=1 user=" + Id("sue") + " type=1",
                                      "motd text=Welcome \xC2\xA7Yhere", "gamelist kind=1 records=0",
                                      "gamelist kind=0 records=0"}));
  std::string const log = ReadFile(m_Folder / "logs" / "lobbyhost.log");
  EXPECT_NE(log.find("Warning: Tried to remove non existand game nobody"), std::string::npos);
  EXPECT_EQ(Query("SELECT id FROM " + GamesTable() + " WHERE creator = 'alice'").GetNumberOfRows(), 0);
  Replies(alice);
}

TEST_P(LobbyGames, AStoredGameIsReplacedOnlyByItsCreatorOrStaff)
{
  // alice's game 7 is stored; the bytes as Base64 text.
  Query("INSERT INTO " + GamesTable() +
          " (id, name, creator, status, ladder, password, datetime, type) VALUES (7, 'Kept', 'alice', 'SAVED', 0, '', "
          "'2026-01-01-00-00', 'NORMAL')");
  Query("INSERT INTO " + LobbyTables::StoredGames().GetStdString() + " (id, games) VALUES (7, 'b2xk')");
  std::ofstream(m_Folder / "bob.bin", std::ios::binary) << "bob's";
  std::ofstream(m_Folder / "alice.bin", std::ios::binary) << "alice's";
  std::ofstream(m_Folder / "sue.bin", std::ios::binary) << "sue's";
  // The column holds bytes (BYTEA on PostgreSQL): read back as the text written.
  std::string const column = GetParam() == ELobbyDialect::POSTGRESQL ? "convert_from(games, 'UTF8')" : "games";
  auto stored = [&] {
    return Query("SELECT " + column + " FROM " + LobbyTables::StoredGames().GetStdString() + " WHERE id = 7")
      .GetValue(0, 0)
      .GetStdString();
  };
  auto update = [&](char const* name, std::string const& password, char const* file) {
    Run(name, password, {"login", "wait 0.5", "update 7 " + (m_Folder / file).string(), "wait 0.5"});
  };
  update("bob", "bob pw", "bob.bin");
  EXPECT_EQ(stored(), "b2xk") << "not bob's game";
  EXPECT_NE(ReadFile(m_Folder / "logs" / "lobbyhost.log").find("Refused: bob tried to store over the game with id 7"),
            std::string::npos);
  update("alice", "alice's Pa55", "alice.bin");
  EXPECT_EQ(stored(), "YWxpY2Uncw=="); // "alice's"
  update("sue", "sue's pw", "sue.bin");
  EXPECT_EQ(stored(), "c3VlJ3M="); // "sue's"
}
