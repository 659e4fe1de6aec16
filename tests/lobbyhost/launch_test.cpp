// Players joining and leaving a listed game and its owner's launch, as lobbypeer processes
// against a real lobby host, on SQLite and on PostgreSQL; the players and stored-games tables
// read back.
#include <algorithm>

#include "lobbysessions.h"
#include "testcluster.h"

namespace
{
// Plays scripted alice and bob clients against a running lobby host, then compares the REPLY lines
// they printed with the rows left in the database and with the host's log. The scripts run side by
// side and are ordered only by their wait steps, so moving one wait can change which command
// reaches the host first. Game ids are written into the scripts as 1, 2 and 3, which relies on
// each test starting with an empty games table. The cluster registered here is owned by
// GoogleTest, which sets it up before the first test and deletes it itself.
auto* const sCluster = ::testing::AddGlobalTestEnvironment(new CTestPostgresCluster);

class LobbyLaunch : public LobbySessions
{
protected:
  // A missing row gives the text "(none)", so a failed comparison says so and no cell of an empty
  // result is read.
  std::string Status(std::string const& id)
  {
    CQueryResponce const row =
      Query("SELECT status FROM " + LobbyTables::Games(CString(LobbyTables::DEFAULT_GAME)).GetStdString() +
              " WHERE id = $1",
            LobbyValues({CString(id.c_str())}));
    return row.IsEmpty() ? std::string("(none)") : row.GetValue(0, 0).GetStdString();
  }
  // The users come back in the order of their stored text, so callers sort what they expect before
  // comparing.
  std::vector<std::string> PlayersOf(std::string const& id)
  {
    CQueryResponce const rows = Query("SELECT \"user\" FROM " + LobbyTables::Players().GetStdString() +
                                        " WHERE game = $1 ORDER BY \"user\"",
                                      LobbyValues({CString(id.c_str())}));
    std::vector<std::string> users;
    for (int i = 0; i < rows.GetNumberOfRows(); ++i)
      users.push_back(rows.GetValue(i, 0).GetStdString());
    return users;
  }
};

// Matches the part anywhere inside a line, and gives false for an empty list.
bool Holds(std::vector<std::string> const& lines, std::string const& part)
{
  return std::any_of(lines.begin(), lines.end(), [&](std::string const& line) { return line.find(part) != std::string::npos; });
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, LobbyLaunch, ::testing::Values(ELobbyDialect::SQLITE, ELobbyDialect::POSTGRESQL),
                         Name);

// Counted from the logins, alice announces at about 0.5 s, bob joins from 1.5 s and tries his
// launch at about 2 s, and alice launches at about 4.5 s and again at 5.5 s. Bob's attempts
// therefore meet an open game. The longest wait, 5 s, stays below the fixture's idle limit of 6 s.
TEST_P(LobbyLaunch, JoinsByNameOrCreatorAndOnlyTheOwnerLaunches)
{
  // The temporary stream closes at the end of the statement, so the bytes are on disk before
  // alice's client is started.
  std::ofstream(m_Folder / "save.txt") << "a stored game's bytes";
  // alice's game is the first filed (id 1); bob joins it while it is open, the wrong password
  // and an unknown key change nothing, twice in and once out leaves him listed once.
  pid_t const alice = Client("alice", "alice's Pa55",
                             {"login", "wait 0.5", "announce Conquest pw", "wait 4", "launch 1", "wait 1",
                              "launch 1 " + (m_Folder / "save.txt").string(), "wait 3"});
  pid_t const bob = Client("bob", "bob pw",
                           {"login", "wait 1.5", "joingame Conquest wrong", "joingame nothing pw", "joingame alice pw",
                            "joingame Conquest pw", "leavegame Conquest", "wait 0.5", "request 2", "launch 1", "wait 5"});
  // Bob ends at about 7 s and alice at about 8.5 s, so waiting for bob first leaves time to read
  // the status while alice is still logged in.
  std::vector<std::string> const bobReplies = Replies(bob);
  // Running from the lobby while its creator is logged in (her log-out sets it back to running).
  auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polled before Replies(alice), because that call waits for her exit and the status has changed
  // again by then. If the status never appears, the loop gives up after 10 s and the check below
  // reports the last value.
  while (Status("1") != "RUNNING_LOBBY" && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Status("1"), "RUNNING_LOBBY");
  std::vector<std::string> const aliceReplies = Replies(alice);
  CQueryResponce const filed = Query("SELECT id FROM " + LobbyTables::Games(CString(LobbyTables::DEFAULT_GAME)).GetStdString() +
                                     " WHERE creator = 'alice'");
  // The later queries use id 1 directly, so the test stops here if alice's game was filed
  // differently.
  ASSERT_EQ(filed.GetNumberOfRows(), 1);
  ASSERT_EQ(filed.GetValue(0, 0).GetStdString(), "1") << "the script launches id 1";

  EXPECT_TRUE(Holds(bobReplies, "name=Conquest creator=alice")) << ::testing::PrintToString(bobReplies);
  EXPECT_TRUE(Holds(bobReplies, "players=alice,bob date=")) << ::testing::PrintToString(bobReplies);
  EXPECT_FALSE(Holds(bobReplies, "gamelaunched")) << "bob may not launch alice's game";
  // Compares whole lines, one for each of alice's two launch commands: the first without a file,
  // the second with save.txt.
  EXPECT_EQ(std::count(aliceReplies.begin(), aliceReplies.end(), "gamelaunched"), 2)
    << ::testing::PrintToString(aliceReplies);

  // The launch: both players entered, the bytes stored compressed.
  std::vector<std::string> expected = {Id("alice"), Id("bob")};
  // Account ids depend on the order in which the accounts were made, so they are looked up and
  // sorted as text to match the ORDER BY in PlayersOf.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(PlayersOf("1"), expected);
  CQueryResponce const stored =
    Query("SELECT games FROM " + LobbyTables::StoredGames().GetStdString() + " WHERE id = 1");
  ASSERT_EQ(stored.GetNumberOfRows(), 1);
  std::string text = stored.GetValue(0, 0).GetStdString();
  // Turns the hex form back into characters so that both databases meet the same check below. For
  // "\x516c" the loop starts after the two-character prefix, reads "51" as Q and then "6c" as l.
  // SQLite's text lacks the prefix and passes unchanged.
  if (text.rfind("\\x", 0) == 0) // PostgreSQL shows the bytes of its binary column in hex
  {
    std::string bytes;
    for (size_t i = 2; i + 1 < text.size(); i += 2)
      bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    text = bytes;
  }
  // Only the start is compared, since a bzip2 stream opens with a fixed signature while the rest
  // depends on the content.
  EXPECT_EQ(text.rfind("QlpoO", 0), 0u) << "bzip2 bytes in Base64: " << text;

  std::string const log = ReadFile(m_Folder / "logs" / "lobbyhost.log");
  // The phrases must equal the host's log text character by character, spelling included.
  EXPECT_NE(log.find("Warning: Atempt to join non-existant game nothing"), std::string::npos);
  EXPECT_NE(log.find("Refused: bob tried to launch the game with id 1"), std::string::npos);
  // Gathers the log and the output of both clients, so the password is searched for on either side
  // of the connection.
  std::string written = log;
  for (fs::path const& output : m_Outputs)
    written += ReadFile(output);
  EXPECT_EQ(written.find("alice's Pa55"), std::string::npos);
}

// Alice launches at about 3 s, sends an unknown status and her first result at about 4 s, and
// repeats the result half a second later, when bob sends his own report too. The ladder row is
// inserted before the clients start, so it is there when the result arrives.
TEST_P(LobbyLaunch, AFinishedGameCountsOnceOnTheLadderAndOnlyItsCreatorReports)
{
  // alice's game 1 launched with bob in it; alice has a ladder row, bob has none.
  Query("INSERT INTO " + LobbyTables::Ladder().GetStdString() +
          " (\"user\", started, finnished, won, lost, draw, score) VALUES ($1, 3, 2, 1, 1, 0, 1000)",
        LobbyValues({CString(Id("alice").c_str())}));
  pid_t const alice = Client("alice", "alice's Pa55",
                             {"login", "wait 0.5", "announce Conquest", "wait 2.5", "launch 1", "wait 1",
                              "status 1 9", "status 1 2 alice", "wait 0.5", "status 1 2 alice", "wait 3"});
  pid_t const bob = Client("bob", "bob pw",
                           {"login", "wait 1.5", "joingame Conquest", "wait 3", "status 1 3", "wait 2"});
  // Both clients must have ended before the ladder, the status and the log are read; which one is
  // waited for first does not matter.
  Replies(bob);
  Replies(alice);
  CQueryResponce const ladder = Query("SELECT started, finnished, won, lost, draw FROM " +
                                      LobbyTables::Ladder().GetStdString() + " WHERE \"user\" = $1",
                                      LobbyValues({CString(Id("alice").c_str())}));
  ASSERT_EQ(ladder.GetNumberOfRows(), 1);
  std::vector<std::string> row;
  for (int column = 0; column < 5; ++column)
    row.push_back(ladder.GetValue(0, column).GetStdString());
  // From the inserted 3, 2, 1, 1, 0, one won game raises finnished from 2 to 3 and won from 1 to
  // 2. Counting the repeated report as well would give 4 and 3.
  EXPECT_EQ(row, (std::vector<std::string>{"3", "3", "2", "1", "0"})) << "finished and won once, though reported twice";
  EXPECT_EQ(Query("SELECT * FROM " + LobbyTables::Ladder().GetStdString() + " WHERE \"user\" = $1",
                  LobbyValues({CString(Id("bob").c_str())}))
              .GetNumberOfRows(),
            0)
    << "a participant without a row: no row changed";
  // In the listing of the next test FINNISHED shows as status 2 and SAVED as 3, the number bob
  // sent, so a report of his that was accepted would show here.
  EXPECT_EQ(Status("1"), "FINNISHED") << "bob's report refused";
  std::string const log = ReadFile(m_Folder / "logs" / "lobbyhost.log");
  EXPECT_NE(log.find("Failed to store game. Gamewithout proper status. ID: 1"), std::string::npos);
  EXPECT_NE(log.find("Refused: bob tried to report the game with id 1"), std::string::npos);
  EXPECT_NE(log.find("Calculator: Creating calculator. Winner is " + Id("alice")), std::string::npos) << log;
  // Counts the occurrences by searching again from one character past the last match; without that
  // step the loop would find the same place forever.
  auto const calculations = [&log] {
    int n = 0;
    for (size_t at = log.find("Calculator: Creating"); at != std::string::npos; at = log.find("Calculator: Creating", at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(calculations(), 1);
}

// The two rows inserted first take ids 1 and 2, so the game alice announces gets id 3, which her
// script uses. Her owner commands come after the listing and the fetches, so those still show her
// as the creator.
TEST_P(LobbyLaunch, StoredGamesAreListedFetchedAndHandedOnByTheirOwnerOrStaff)
{
  // Three games of alice's filed, the last launched with its bytes; bob played in the first.
  std::ofstream(m_Folder / "save.txt") << "saved bytes";
  std::string const games = LobbyTables::Games(CString(LobbyTables::DEFAULT_GAME)).GetStdString();
  Query("INSERT INTO " + games + " (name, creator, status, ladder, password, datetime, type) VALUES "
        "('One', 'alice', 'SAVED', 0, '', '2026-01-01-00-00', 'NORMAL'), "
        "('Two', 'alice', 'FINNISHED', 1, '', '2026-01-02-00-00', 'NORMAL')");
  // Makes bob a participant of game 1 only. That is why alice can hand him that game, and why he
  // counts as a stranger to game 2.
  Query("INSERT INTO " + LobbyTables::Players().GetStdString() + " (game, \"user\") VALUES ('1', $1)",
        LobbyValues({CString(Id("bob").c_str())}));
  pid_t const alice = Client("alice", "alice's Pa55",
                             {"login", "wait 0.5", "announce Three", "wait 1", "launch 3 " + (m_Folder / "save.txt").string(),
                              "wait 1", "games alice", "games nobody", "fetch 3", "fetch 2", "startown 3", "wait 1",
                              "owner 3 ghost", "owner 1 bob", "wait 0.5"});
  std::vector<std::string> const aliceReplies = Replies(alice);
  // The listing, last row first; fetching: the stored bytes, or none without a stored row.
  auto at = std::find(aliceReplies.begin(), aliceReplies.end(), "gamelist kind=2 records=3");
  ASSERT_NE(at, aliceReplies.end()) << ::testing::PrintToString(aliceReplies);
  // The header line and three records make four lines; this must hold before at[1] to at[3] are
  // read.
  ASSERT_GE(aliceReplies.end() - at, 4);
  EXPECT_NE(at[1].find("id=3 name=Three"), std::string::npos) << at[1];
  EXPECT_NE(at[2].find("id=2 name=Two creator=alice status=2 type=1"), std::string::npos) << at[2];
  EXPECT_NE(at[2].find("ladder=1"), std::string::npos) << at[2];
  EXPECT_NE(at[3].find("id=1 name=One creator=alice status=3"), std::string::npos) << at[3];
  // Counts listing headers whatever their record number, so an empty listing for "nobody" would
  // raise the count to 2.
  EXPECT_EQ(std::count_if(aliceReplies.begin(), aliceReplies.end(),
                          [](std::string const& line) { return line.rfind("gamelist kind=2", 0) == 0; }),
            1)
    << "no listing for a user without games";
  EXPECT_TRUE(Holds(aliceReplies, "gamereceived id=3 ")) << ::testing::PrintToString(aliceReplies);
  // Cuts the end of game 3's line from " stored=" onward, so a game without bytes would give "
  // stored=0". Without such a line the result is empty, a case the check for "gamereceived id=3 "
  // above covers.
  std::string const stored3 = [&] {
    for (std::string const& line : aliceReplies)
      if (line.rfind("gamereceived id=3 ", 0) == 0)
        return line.substr(line.find(" stored="));
    return std::string();
  }();
  EXPECT_NE(stored3, " stored=0") << "the compressed bytes";
  EXPECT_TRUE(Holds(aliceReplies, "gamereceived id=2 ")) << "no stored row: an empty game";
  EXPECT_TRUE(Holds(aliceReplies, "stored=0"));
  EXPECT_TRUE(Holds(aliceReplies, "startowngame id=3 "));

  // Handing on: to a name without account nothing; to a participant by the creator, moved; by
  // a stranger, nothing; by staff to anyone, moved.
  auto creatorOf = [&](char const* id) {
    // Reads the first cell directly, so the game must exist. Each call opens a new connection and
    // sees what the host has written by then.
    return Query("SELECT creator FROM " + games + " WHERE id = $1", LobbyValues({CString(id)})).GetValue(0, 0).GetStdString();
  };
  EXPECT_EQ(creatorOf("1"), "bob");
  // Run returns after the client has exited, so the creator read below already reflects both
  // refused attempts.
  Run("mallory", "mallory pw", {"login", "wait 0.5", "owner 2 mallory", "wait 0.5"});
  Run("bob", "bob pw", {"login", "wait 0.5", "owner 2 bob", "wait 0.5"});
  EXPECT_EQ(creatorOf("2"), "alice") << "neither the creator nor staff";
  Run("sue", "sue's pw", {"login", "wait 0.5", "owner 2 bob", "wait 0.5"});
  EXPECT_EQ(creatorOf("2"), "bob") << "staff hands it to a stranger";
}
