/*
 * Gives each test a lobby host process of its own, with fresh accounts, and lets it play clients
 * against that host. SetUp writes the configuration, creates the tables, adds the accounts, starts
 * the host and waits until it reports that it is listening; TearDown stops it before its database
 * goes. A test starts clients with Client and collects their answers with Replies, or does both
 * with Run. The process id ties the two together, since it leads to the output file of that
 * client. The query helpers go past the host and read the database over their own connections.
 */
#pragma once
// A lobby host serving on 127.0.0.1 and a free port over SQLite or a PostgreSQL database of its
// own, with the accounts alice, bob, mallory (banned), sue (staff) and root (administrator) made
// by lobbyadmin, and lobbypeer clients run by script; the REPLY lines each printed and the
// accounts' flags as read back.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/lobby/lobbydigest.h"
#include "engine/lobby/lobbytables.h"
#include "programrun.h"
#include "testdatabases.h"

// SetUp reads m_nIdle and m_HostOptions, so a derived fixture has to set them before this SetUp
// runs, for example in its constructor.
class LobbySessions : public ::testing::TestWithParam<ELobbyDialect>
{
protected:
  void SetUp() override
  {
    // The process id and the backend keep the folders of test processes running at the same time
    // apart. Anything left under the same name is removed first, so no old database is picked up.
    m_Folder = fs::temp_directory_path() / ("lobbysessions-" + std::to_string(getpid()) + "-" +
                                            (GetParam() == ELobbyDialect::POSTGRESQL ? "pg" : "sqlite"));
    fs::remove_all(m_Folder);
    fs::create_directories(m_Folder);
    if (GetParam() == ELobbyDialect::POSTGRESQL)
    {
      std::string const missing = PostgresMissing();
      // Skipping returns from SetUp, but TearDown still runs, with m_nHost at 0.
      if (!missing.empty())
        GTEST_SKIP() << missing;
      m_pPostgres = std::make_unique<CTestPostgresDatabase>();
      m_Database = "postgresql:" + m_pPostgres->Connection();
    }
    else
      m_Database = (m_Folder / "lobby.sqlite").string();
    m_nPort = FreePort();
    // The escape \xA7 ends at the Y because Y is no hex digit; a letter from a to f in that place
    // would become part of the number. The stream closes with the statement, so the programs read
    // a complete file.
    std::ofstream(m_Folder / "host.txt") << "name = \"h1\"\naddress = \"127.0.0.1\"\nport = " << m_nPort
                                         << "\nmotd = \"Welcome \xA7Yhere\"\nidle = " << m_nIdle << "\n"
                                         << "channellist = { channel = { name = \"GENERAL\" type = 1 } "
                                         << "channel = { name = \"Staff\" type = 1 password = \"secret\" } }\n"
                                         << "database = \"" << m_Database << "\"\ndatafolder = \"" << PROJECT_SOURCE_DIR
                                         << "/data\"\n";
    // Comes before the accounts, which need the tables.
    ASSERT_EQ(RunProgram(m_Folder, {Program("lobbyhost"), "--config", Config(), "--init-db"}).m_nStatus, 0);
    // The password goes in on standard input, ended by a newline, and is not among the arguments.
    for (auto const& [name, password] : m_Accounts)
      ASSERT_EQ(RunProgram(m_Folder, {Program("lobbyadmin"), "--config", Config(), "add-user", name}, password + "\n")
                  .m_nStatus,
                0);
    for (auto const& [name, type, password] : m_Privileged)
      ASSERT_EQ(RunProgram(m_Folder, {Program("lobbyadmin"), "--config", Config(), "add-user", name, "--type", type},
                           password + "\n")
                  .m_nStatus,
                0);
    {
      // The ban is written straight into the table, and the block closes this connection before
      // the host starts.
      std::unique_ptr<CLobbyDatabase> database = OpenLobbyDatabase(CString(m_Database));
      database->Query("UPDATE " + LobbyTables::CommonUsers() + " SET status = 'ban' WHERE username = $1",
                      LobbyValues({CString("mallory")}));
    }
    std::vector<std::string> host = {Program("lobbyhost"), "--config", Config()};
    host.insert(host.end(), m_HostOptions.begin(), m_HostOptions.end());
    // Start returns as soon as the process exists, so the loop below has to wait for the host's
    // own message.
    m_nHost = Start(m_Folder, host, std::string(), m_Folder / "host-output.txt");
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReadFile(m_Folder / "host-output.txt").find("listening") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_NE(ReadFile(m_Folder / "host-output.txt").find("listening"), std::string::npos);
  }
  void TearDown() override
  {
    // Stays 0 when SetUp ended early. The test matters because kill with 0 would signal the whole
    // process group of the test, and with -1 every process it may signal.
    if (m_nHost > 0)
    {
      kill(m_nHost, SIGTERM);
      // Wait gives 128 plus the signal number for a killed process, so a host that did not handle
      // SIGTERM would show 143 and not 0.
      EXPECT_EQ(Wait(m_nHost), 0) << ReadFile(m_Folder / "host-output.txt");
    }
    // Follows the host's exit, so the host no longer holds a connection to the database; on SQLite
    // the pointer is empty and this does nothing.
    m_pPostgres.reset();
    std::error_code ignored;
    fs::remove_all(m_Folder, ignored);
  }
  std::string Config() const { return (m_Folder / "host.txt").string(); }
  // Starts a client running the script's lines as the user, the password on its input.
  pid_t Client(char const* name, std::string const& password, std::vector<std::string> const& lines)
  {
    // Numbers the files by client, so the first uses script-1.txt and client-1.txt, and one user
    // can be run several times in a test.
    std::string const tag = std::to_string(++m_nClients);
    std::ofstream script(m_Folder / ("script-" + tag + ".txt"));
    for (std::string const& line : lines)
      script << line << "\n";
    // Writes out the buffered lines before the client process opens the script.
    script.close();
    m_Outputs.push_back(m_Folder / ("client-" + tag + ".txt"));
    pid_t const client =
      Start(m_Folder,
            {Program("lobbypeer"), "session", "--address", "127.0.0.1", "--port", std::to_string(m_nPort), "--name", name,
             "--script", (m_Folder / ("script-" + tag + ".txt")).string()},
            password + "\n", m_Outputs.back());
    m_OutputOf[client] = m_Outputs.back();
    return client;
  }
  // The REPLY lines of a client that ran to its end.
  std::vector<std::string> Replies(pid_t client)
  {
    // Blocks until the client exits, which also makes its output complete. The wait collects the
    // process, so call this once for each client.
    EXPECT_EQ(Wait(client), 0);
    std::vector<std::string> replies;
    std::istringstream lines(ReadFile(m_OutputOf[client]));
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("REPLY ", 0) == 0)
        replies.push_back(line.substr(6));
    return replies;
  }
  std::vector<std::string> Run(char const* name, std::string const& password, std::vector<std::string> const& lines)
  {
    return Replies(Client(name, password, lines));
  }
  // The account's logged-in flag and host.
  std::string Flag(char const* name)
  {
    std::unique_ptr<CLobbyDatabase> database = OpenLobbyDatabase(CString(m_Database));
    CQueryResponce const row = database->Query("SELECT idletime, host FROM " + LobbyTables::CommonUsers() +
                                                 " WHERE username = $1",
                                               LobbyValues({CString(name)}));
    // Joins both cells with a slash, as in "1/h1" for a user marked on this host; the account must
    // exist.
    return row.GetValue(0, 0).GetStdString() + "/" + row.GetValue(0, 1).GetStdString();
  }
  CQueryResponce Query(std::string const& statement, CArray<CString> const& values = CArray<CString>())
  {
    std::unique_ptr<CLobbyDatabase> database = OpenLobbyDatabase(CString(m_Database));
    return database->Query(CString(statement.c_str()), values);
  }
  std::string Id(char const* name)
  {
    std::unique_ptr<CLobbyDatabase> database = OpenLobbyDatabase(CString(m_Database));
    return database
      ->Query("SELECT id FROM " + LobbyTables::CommonUsers() + " WHERE username = $1", LobbyValues({CString(name)}))
      .GetValue(0, 0)
      .GetStdString();
  }

  // The tests repeat these passwords in their Client calls, so a change here has to be made there
  // too.
  std::vector<std::pair<std::string, std::string>> const m_Accounts = {
    {"alice", "alice's Pa55"}, {"bob", "bob pw"}, {"mallory", "mallory pw"}};
  std::vector<std::tuple<std::string, std::string, std::string>> const m_Privileged = {
    {"sue", "staff", "sue's pw"}, {"root", "administrator", "root pw"}};
  fs::path m_Folder;
  std::string m_Database;
  int m_nPort = 0;
  int m_nIdle = 6; // seconds a user may stay silent
  std::vector<std::string> m_HostOptions;
  pid_t m_nHost = 0;
  int m_nClients = 0;
  std::vector<fs::path> m_Outputs;
  std::map<pid_t, fs::path> m_OutputOf;
  std::unique_ptr<CTestPostgresDatabase> m_pPostgres;
};

// GoogleTest adds this to the test's name; it has to be unique within the suite and made of
// letters, digits or underscores.
inline std::string Name(::testing::TestParamInfo<ELobbyDialect> const& info)
{
  return info.param == ELobbyDialect::POSTGRESQL ? "PostgreSQL" : "SQLite";
}
