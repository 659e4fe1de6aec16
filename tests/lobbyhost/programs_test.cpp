// The operator's road with the real programs: lobbyhost --init-db, lobbyadmin, the host serving
// on 127.0.0.1 and a free port, the game's probe through lobbypeer, a second host on the same
// port, SIGTERM; on a SQLite file and on a PostgreSQL database of its own.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/lobby/lobbydigest.h"
#include "engine/lobby/lobbytables.h"
#include "game/state/gameversion.h"
#include "lobbyhost/lobbyaccounts.h"
#include "programrun.h"
#include "testdatabases.h"

namespace
{
// Runs the lobby's programs as separate processes and judges them by exit status, printed text and
// the rows they leave behind. The fixture prepares just a folder, a free port, a database and
// host.txt; creating tables, adding accounts and starting or stopping a host are steps of the
// tests themselves. Config names a file for the command line, while Open gives a direct connection
// for checking or changing rows between the steps. Exit status 1 stands for a refused
// configuration or action, and 2 for a bad command line.
class LobbyPrograms : public ::testing::TestWithParam<ELobbyDialect>
{
protected:
  // Creates no tables, because the first test begins with a host that must refuse to start without
  // them.
  void SetUp() override
  {
    m_Folder = fs::temp_directory_path() / ("lobbyprograms-" + std::to_string(getpid()) + "-" +
                                            (GetParam() == ELobbyDialect::POSTGRESQL ? "pg" : "sqlite"));
    fs::remove_all(m_Folder);
    fs::create_directories(m_Folder);
    if (GetParam() == ELobbyDialect::POSTGRESQL)
    {
      std::string const missing = PostgresMissing();
      // A skip ends SetUp here, before a database or configuration exists; TearDown still runs and
      // removes the folder.
      if (!missing.empty())
        GTEST_SKIP() << missing;
      m_pPostgres = std::make_unique<CTestPostgresDatabase>();
      m_Database = "postgresql:" + m_pPostgres->Connection();
    }
    else
      m_Database = (m_Folder / "lobby.sqlite").string();
    m_nPort = FreePort();
    // Needs m_nPort and m_Database, which are both set by now. The name hostA is the one the marks
    // in the first test refer to.
    WriteConfig("host.txt", "hostA", "grandstrategy", m_Database);
  }
  void TearDown() override
  {
    // Stops no process, so a test has to end the host it started before it returns.
    m_pPostgres.reset();
    std::error_code ignored;
    fs::remove_all(m_Folder, ignored);
  }
  // Puts the values between quotes just as they are, so a test can write a game name the host has
  // to refuse.
  void WriteConfig(char const* file, char const* name, char const* game, std::string const& database)
  {
    std::ofstream(m_Folder / file) << "name = \"" << name << "\"\naddress = \"127.0.0.1\"\nport = " << m_nPort
                                   << "\ngame = \"" << game << "\"\nmotd = \"Welcome\"\n"
                                   << "channellist = { channel = { name = \"GENERAL\" type = 1 } }\n"
                                   << "database = \"" << database << "\"\ndatafolder = \"" << PROJECT_SOURCE_DIR
                                   << "/data\"\n";
  }
  // Builds the path and nothing else; the file has to be written beforehand.
  std::string Config(char const* file = "host.txt") { return (m_Folder / file).string(); }
  std::unique_ptr<CLobbyDatabase> Open() { return OpenLobbyDatabase(CString(m_Database)); }
  // Counts tables and indexes together on both databases. The totals may differ between the two,
  // so a test compares a count with an earlier one from the same database.
  int SchemaObjects()
  {
    std::unique_ptr<CLobbyDatabase> database = Open();
    char const* query = GetParam() == ELobbyDialect::POSTGRESQL
                          ? "SELECT tablename FROM pg_tables WHERE schemaname = 'public' UNION ALL "
                            "SELECT indexname FROM pg_indexes WHERE schemaname = 'public'"
                          : "SELECT name FROM sqlite_master";
    return database->Query(CString(query), CArray<CString>()).GetNumberOfRows();
  }

  fs::path m_Folder;
  std::string m_Database;
  int m_nPort = 0;
  std::unique_ptr<CTestPostgresDatabase> m_pPostgres;
};

std::string Name(::testing::TestParamInfo<ELobbyDialect> const& info)
{
  return info.param == ELobbyDialect::POSTGRESQL ? "PostgreSQL" : "SQLite";
}
}

INSTANTIATE_TEST_SUITE_P(Backends, LobbyPrograms, ::testing::Values(ELobbyDialect::SQLITE, ELobbyDialect::POSTGRESQL),
                         Name);

// The steps build on each other: a refused start, the tables, the accounts, the marks, the running
// host, its probes, a second host beside it, the stop and the release of another host's mark.
TEST_P(LobbyPrograms, AnOperatorMakesTheDatabaseAddsAccountsAndServesTheGamesProbe)
{
  std::string const host = Program("lobbyhost"), admin = Program("lobbyadmin"), peer = Program("lobbypeer");
  // Without tables the host will not start, and says what to run.
  SRun const early = RunProgram(m_Folder, {host, "--config", Config()});
  EXPECT_EQ(early.m_nStatus, 1);
  EXPECT_NE(early.m_Output.find("run lobbyhost --init-db"), std::string::npos) << early.m_Output;

  ASSERT_EQ(RunProgram(m_Folder, {host, "--config", Config(), "--init-db"}).m_nStatus, 0);
  // Kept to show that a second --init-db adds and removes no table or index.
  int const objects = SchemaObjects();
  EXPECT_GT(objects, 7);

  // Contains a space and punctuation, so the digest check below also shows that the whole input
  // line was taken as the password.
  std::string const password = "T3st-Pass word!";
  std::string const digest = LobbyDigest(CString(password)).GetStdString();
  SRun const added = RunProgram(m_Folder, {admin, "--config", Config(), "add-user", "alice"}, password + "\n");
  ASSERT_EQ(added.m_nStatus, 0) << added.m_Output;
  EXPECT_EQ(added.m_Output.find(password), std::string::npos);
  EXPECT_EQ(RunProgram(m_Folder, {admin, "--config", Config(), "add-user", "admin", "--type", "administrator"}, "x\n").m_nStatus, 0);
  // The same password was accepted for "admin" just before, so it is the name "offline" that is
  // refused.
  EXPECT_EQ(RunProgram(m_Folder, {admin, "--config", Config(), "add-user", "offline"}, "x\n").m_nStatus, 1);
  ASSERT_EQ(RunProgram(m_Folder, {host, "--config", Config(), "--init-db"}).m_nStatus, 0) << "a second run";
  EXPECT_EQ(SchemaObjects(), objects);

  {
    // The block closes this connection before the host is started.
    std::unique_ptr<CLobbyDatabase> database = Open();
    CQueryResponce const row = database->Query("SELECT * FROM " + LobbyTables::CommonUsers() + " WHERE username = $1",
                                               LobbyValues({CString("alice")}));
    ASSERT_EQ(row.GetNumberOfRows(), 1) << "the account survived the second --init-db";
    // Cells are taken by position from SELECT *, so these checks depend on the column order: 2 is
    // the password digest, and further below 3 is idletime and 6 is host.
    std::string const stored = row.GetValue(0, 2).GetStdString();
    EXPECT_EQ(stored, digest);
    EXPECT_EQ(stored.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(stored.size(), 32u);
    EXPECT_EQ(database
                ->Query("SELECT type FROM " + LobbyTables::CommonUsers() + " WHERE username = $1",
                        LobbyValues({CString("admin")}))
                .GetValue(0, 0)
                .GetStdString(),
              "administrator");
    // Marks a host left behind: this host's, and another's.
    for (char const* name : {"bob", "carol"})
      ASSERT_EQ(LobbyAccounts::AddUser(*database, CString(LobbyTables::DEFAULT_GAME), CString(name), CString("pw"),
                                       CString()),
                "");
    // Bob gets the name from host.txt and carol a different one, so the host's start should clear
    // one mark and leave the other.
    database->Query("UPDATE " + LobbyTables::CommonUsers() + " SET idletime = 1, host = $1 WHERE username = $2",
                    LobbyValues({CString("hostA"), CString("bob")}));
    database->Query("UPDATE " + LobbyTables::CommonUsers() + " SET idletime = 1, host = $1 WHERE username = $2",
                    LobbyValues({CString("hostB"), CString("carol")}));
  }

  fs::path const hostOutput = m_Folder / "host-output.txt";
  // Started without waiting for its end, since the probes and the second host need it running.
  pid_t const serving = Start(m_Folder, {host, "--config", Config()}, std::string(), hostOutput);
  // Holds address, port, game and database kind, so finding it also shows that the configuration
  // was read as written.
  std::string const listening = "lobbyhost: listening 127.0.0.1:" + std::to_string(m_nPort) + " game grandstrategy database " +
                                (GetParam() == ELobbyDialect::POSTGRESQL ? "postgresql" : "sqlite");
  auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Looks every 50 ms for up to 30 s. The output is read once more afterwards, so a timeout fails
  // with the text the host did print.
  while (ReadFile(hostOutput).find(listening) == std::string::npos && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_NE(ReadFile(hostOutput).find(listening), std::string::npos) << ReadFile(hostOutput);
  // The note is expected because the test serves on a free port and not on 1636.
  EXPECT_NE(ReadFile(hostOutput).find("port 1636"), std::string::npos) << "a note: the game connects to 1636";

  {
    std::unique_ptr<CLobbyDatabase> database = Open();
    // Asks again on each call, so it shows the rows as they are after the host's start.
    auto flag = [&](char const* name, int column) {
      return database
        ->Query("SELECT * FROM " + LobbyTables::CommonUsers() + " WHERE username = $1", LobbyValues({CString(name)}))
        .GetValue(0, column)
        .GetStdString();
    };
    EXPECT_EQ(flag("bob", 3), "0") << "the host's own marks are cleared at its start";
    EXPECT_EQ(flag("bob", 6), "");
    EXPECT_EQ(flag("carol", 3), "1") << "another host's stay";
    EXPECT_EQ(flag("carol", 6), "hostB");
  }

  std::string const port = std::to_string(m_nPort);
  // Without --data-version the probe is answered with state 0. The next one sends 12345 and gets
  // the same version name but state 10, so the data version alone makes the difference.
  SRun const probe = RunProgram(m_Folder, {peer, "probe", "--address", "127.0.0.1", "--port", port});
  EXPECT_NE(probe.m_Output.find(std::string("RESULT type 4 version ") + GAME_VERSION_NAME + " state 0"),
            std::string::npos)
    << probe.m_Output;
  SRun const other = RunProgram(m_Folder, {peer, "probe", "--address", "127.0.0.1", "--port", port, "--data-version", "12345"});
  EXPECT_NE(other.m_Output.find(std::string("RESULT type 4 version ") + GAME_VERSION_NAME + " state 10"),
            std::string::npos)
    << other.m_Output;

  // Has to run while the first host still holds the port; after the SIGTERM below there would be
  // nothing to collide with.
  SRun const second = RunProgram(m_Folder, {host, "--config", Config()});
  EXPECT_EQ(second.m_nStatus, 1);
  EXPECT_NE(second.m_Output.find("port " + port + " in use"), std::string::npos) << second.m_Output;

  kill(serving, SIGTERM);
  // Collects the process and expects a normal exit with 0; death by the signal itself would give
  // 128 + 15 = 143.
  EXPECT_EQ(Wait(serving), 0) << ReadFile(hostOutput);

  // Carol's mark outlived the start of hostA, and this command clears it by host name, from 1 to
  // 0.
  SRun const released = RunProgram(m_Folder, {admin, "--config", Config(), "release-host", "hostB"});
  EXPECT_EQ(released.m_nStatus, 0) << released.m_Output;
  EXPECT_EQ(Open()
              ->Query("SELECT idletime FROM " + LobbyTables::CommonUsers() + " WHERE username = $1",
                      LobbyValues({CString("carol")}))
              .GetValue(0, 0)
              .GetStdString(),
            "0");

  // Nothing of the password or its digest in what the programs wrote.
  std::string const written = ReadFile(hostOutput) + ReadFile(m_Folder / "logs" / "lobbyhost.log") +
                              probe.m_Output + other.m_Output + second.m_Output + released.m_Output;
  // An empty or absent log would let the two searches below pass without having looked at
  // anything.
  EXPECT_FALSE(ReadFile(m_Folder / "logs" / "lobbyhost.log").empty());
  EXPECT_EQ(written.find(password), std::string::npos);
  EXPECT_EQ(written.find(digest), std::string::npos);
}

// Separates two kinds of refusal by exit status: 1 when the configuration is not accepted, 2 when
// the command line is not.
TEST_P(LobbyPrograms, ConfigurationsTheHostRefuses)
{
  std::string const host = Program("lobbyhost");
  struct SCase
  {
    char const* m_Game;
    // The key the host's message has to name after the word "key".
    char const* m_Cause;
  } const cases[] = {{"Bad Name", "game"}, {"lobby_users;drop", "game"}, {"", "game"}};
  // The three names have a space, a semicolon and no characters at all. LobbyTables::Games takes
  // the game's name and gives the table name that is joined into the SQL text, where it cannot be
  // passed as a bound value.
  for (SCase const& c : cases)
  {
    WriteConfig("bad.txt", "hostA", c.m_Game, m_Database);
    SRun const run = RunProgram(m_Folder, {host, "--config", Config("bad.txt"), "--init-db"});
    EXPECT_EQ(run.m_nStatus, 1) << c.m_Game;
    EXPECT_NE(run.m_Output.find(std::string("key ") + c.m_Cause), std::string::npos) << run.m_Output;
  }
  // Leaves out the database key, so the message has to mention it. The file is used again below.
  std::ofstream(m_Folder / "nodb.txt") << "name = \"h\"\n";
  SRun const noDatabase = RunProgram(m_Folder, {host, "--config", Config("nodb.txt")});
  EXPECT_EQ(noDatabase.m_nStatus, 1);
  EXPECT_NE(noDatabase.m_Output.find("database"), std::string::npos) << noDatabase.m_Output;
  std::ofstream(m_Folder / "unknown.txt") << "name = \"h\"\nbogus = 3\n";
  EXPECT_EQ(RunProgram(m_Folder, {host, "--config", Config("unknown.txt")}).m_nStatus, 1);

  // Every program answers --help and refuses an option it does not know.
  for (char const* program : {"lobbyhost", "lobbyadmin", "lobbypeer"})
  {
    SRun const help = RunProgram(m_Folder, {Program(program), "--help"});
    EXPECT_EQ(help.m_nStatus, 0) << program;
    EXPECT_NE(help.m_Output.find("usage: "), std::string::npos) << program;
    // An unknown option gives 2, unlike the 1 of a refused configuration.
    EXPECT_EQ(RunProgram(m_Folder, {Program(program), "--no-such-option"}).m_nStatus, 2) << program;
  }
  // Numbers out of range or not whole are refused before anything starts.
  std::vector<std::vector<std::string>> const badNumbers = {
    {host, "--config", Config("nodb.txt"), "--peer-timeout", "50"},
    {host, "--config", Config("nodb.txt"), "--peer-timeout", "1000ms"},
    {Program("lobbypeer"), "probe", "--port", "0"},
    {Program("lobbypeer"), "probe", "--port", "1636x"},
    {Program("lobbypeer"), "probe", "--port", "1636", "--data-version", "99999999999"}};
  // Prints the last argument on failure, so the bad value belongs at the end of each line.
  for (std::vector<std::string> const& line : badNumbers)
    EXPECT_EQ(RunProgram(m_Folder, line).m_nStatus, 2) << line[line.size() - 1];
}
