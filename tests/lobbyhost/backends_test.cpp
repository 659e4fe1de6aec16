// The lobby database on both back ends: the schema, accounts as the operator makes them, bytes
// that must come back as they went in, and the login's decisions against those accounts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/foundation/logcategories.h"
#include "engine/foundation/referenceobject.h"
#include "engine/lobby/lobbydigest.h"
#include "engine/lobby/lobbytables.h"
#include "engine/lobby/login.h"
#include "engine/lobby/metaserverapplication.h"
#include "engine/lobby/metaserveruser.h"
#include "lobbyhost/lobbyaccounts.h"
#include "testdatabases.h"
#include "tests/engine/foundation/capturelogger.h"

namespace
{
constexpr char SESSION[] = "METASESSION";

// Runs each test once per dialect against a database of its own. SetUp makes no tables, since some
// tests look at the database without them; the others call MakeTables first.
class LobbyBackend : public ::testing::TestWithParam<ELobbyDialect>
{
protected:
  void SetUp() override
  {
    // The configuration is shared by the process, so it is reset before a test as well as after
    // it. The name set next is what a login writes into the host column.
    CMetaServerApplication::GetConfig()->Reset();
    CMetaServerApplication::GetConfig()->SetName(CString("hostA"));
    if (GetParam() == ELobbyDialect::POSTGRESQL)
    {
      std::string const missing = PostgresMissing();
      // Skipping ends SetUp here and the test body does not run, but TearDown does; it then resets
      // pointers that are still null.
      if (!missing.empty())
        GTEST_SKIP() << missing;
      m_pPostgres = std::make_unique<CTestPostgresDatabase>();
      m_pDatabase = std::make_unique<CPostgresDatabase>(CString(m_pPostgres->Connection()));
    }
    else
      m_pDatabase = std::make_unique<CSqliteDatabase>(CString(CSqliteDatabase::MEMORY));
    // The fixture keeps this pointer just to search the log and does not delete it itself; it is
    // not to be used once TearDown has cleared the logger instance.
    m_pLogger = new CCaptureLogger();
    CLogger::SetInstance(m_pLogger);
    CReferenceObject::TotalInit(0, 1);
    m_pApplication = std::make_unique<CMetaServerApplication>();
    CMetaServerApplication::SetDatabase(m_pDatabase.get());
  }
  // Takes things down against the order of SetUp: the application ends while its database is still
  // there, the static database pointer is cleared before the object goes, and the connection
  // closes before the PostgreSQL test database behind it is removed.
  void TearDown() override
  {
    m_pApplication.reset();
    CMetaServerApplication::SetDatabase(nullptr);
    CMetaServerApplication::GetConfig()->Reset();
    m_pDatabase.reset();
    m_pPostgres.reset();
    CLogger::SetInstance(nullptr);
  }
  CLobbyDatabase& Database() { return *m_pDatabase; }
  void MakeTables(char const* game = LobbyTables::DEFAULT_GAME)
  {
    LobbySchema::Create(Database(), GetParam(), CString(game));
  }
  // An empty text from LobbyAccounts means success. The assertion leaves just this helper, so the
  // calling test carries on after a failure.
  void AddUser(char const* name, char const* password, char const* game = LobbyTables::DEFAULT_GAME)
  {
    ASSERT_EQ(LobbyAccounts::AddUser(Database(), CString(game), CString(name), CString(password), CString()), "");
  }
  // The table name comes from LobbyTables already quoted and becomes part of the statement, while
  // the user name is bound to $1. Because of SELECT * the tests read values by column position, so
  // a change in the schema's column order shifts their indices.
  CQueryResponce Row(CString const& table, CString const& name)
  {
    return Database().Query("SELECT * FROM " + table + " WHERE username = $1", LobbyValues({name}));
  }
  int Login(char const* name, CString const& digest, unsigned int* idOut = nullptr)
  {
    // The odd starting value shows whether ProcessLogin wrote the id: a refused login gives 0, a
    // failed database lookup leaves 4321, and a successful one gives the row's id.
    unsigned int id = 4321;
    int const result = ProcessLogin(CString(name), digest, CString(SESSION), id, 0x0100007F, 5000);
    if (idOut != nullptr)
      *idOut = id;
    return result;
  }

  std::unique_ptr<CTestPostgresDatabase> m_pPostgres;
  std::unique_ptr<CLobbyDatabase> m_pDatabase;
  std::unique_ptr<CMetaServerApplication> m_pApplication;
  CCaptureLogger* m_pLogger = nullptr;
};

// Forms the last part of the test name, as in Backends/LobbyBackend.LoginDecisions/SQLite.
// GoogleTest accepts just letters, digits and underscores there.
std::string Name(::testing::TestParamInfo<ELobbyDialect> const& info)
{
  return info.param == ELobbyDialect::POSTGRESQL ? "PostgreSQL" : "SQLite";
}
}

INSTANTIATE_TEST_SUITE_P(Backends, LobbyBackend, ::testing::Values(ELobbyDialect::SQLITE, ELobbyDialect::POSTGRESQL),
                         Name);

TEST_P(LobbyBackend, SchemaIsMadeOnceAndAccountsHoldOnlyDigests)
{
  // The answer is the quoted name of a missing table, or an empty text when none is missing. For
  // othergame below, the common table exists by then, so the game's own table is the one reported.
  EXPECT_EQ(LobbySchema::FindMissingTable(Database(), CString(LobbyTables::DEFAULT_GAME)).GetStdString(),
            "\"lobby_users\"");
  MakeTables();
  AddUser("alice", "s3cret");
  MakeTables(); // again: nothing changes, the account stays
  EXPECT_EQ(LobbySchema::FindMissingTable(Database(), CString(LobbyTables::DEFAULT_GAME)).GetStdString(), "");
  EXPECT_EQ(LobbySchema::FindMissingTable(Database(), CString("othergame")).GetStdString(), "\"othergame_users\"");

  // The common row by position: id, name, the password's digest, logged-in flag 0.
  CQueryResponce const common = Row(LobbyTables::CommonUsers(), CString("alice"));
  ASSERT_EQ(common.GetNumberOfRows(), 1);
  CString const digest = LobbyDigest(CString("s3cret"));
  EXPECT_EQ(common.GetValue(0, 1).GetStdString(), "alice");
  EXPECT_EQ(common.GetValue(0, 2), digest);
  EXPECT_EQ(common.GetValue(0, 3).GetStdString(), "0");
  // The game's own row under the same id: the salted digest of the digest and the salt.
  CQueryResponce const own = Row(LobbyTables::GameUsers(CString(LobbyTables::DEFAULT_GAME)), CString("alice"));
  ASSERT_EQ(own.GetNumberOfRows(), 1);
  EXPECT_EQ(own.GetValue(0, 0), common.GetValue(0, 0));
  EXPECT_EQ(own.GetValue(0, 5).GetStdString(), "alice");
  // The salt differs from account to account, so the test reads it from the row and recomputes the
  // stored digest with it.
  CString const salt = own.GetValue(0, 10);
  EXPECT_EQ(salt.GetSize(), 16);
  EXPECT_EQ(own.GetValue(0, 6), LobbyDigest(digest + salt));
  EXPECT_EQ(own.GetValue(0, 9).GetStdString(), "0");

  // Refused: the same name again, the offline word, an empty password.
  CString const game(LobbyTables::DEFAULT_GAME);
  EXPECT_NE(LobbyAccounts::AddUser(Database(), game, CString("alice"), CString("x"), CString()), "");
  EXPECT_NE(LobbyAccounts::AddUser(Database(), game, CString("offline"), CString("x"), CString()), "");
  EXPECT_NE(LobbyAccounts::AddUser(Database(), game, CString("bob"), CString(), CString()), "");
  // The refusal texts are not compared, but the count is: a single row shows that none of the
  // three refused calls left a common row behind.
  EXPECT_EQ(Database().Query("SELECT id FROM " + LobbyTables::CommonUsers(), CArray<CString>()).GetNumberOfRows(), 1);

  // A new password: new digest forms, new salt.
  EXPECT_EQ(LobbyAccounts::SetPassword(Database(), game, CString("alice"), CString("other")), "");
  EXPECT_EQ(Row(LobbyTables::CommonUsers(), CString("alice")).GetValue(0, 2), LobbyDigest(CString("other")));
  CQueryResponce const changed = Row(LobbyTables::GameUsers(game), CString("alice"));
  // The stored digest can be recomputed only with the salt now filed beside it, so the salt comes
  // from the changed row and not from the earlier one.
  EXPECT_EQ(changed.GetValue(0, 6), LobbyDigest(LobbyDigest(CString("other")) + changed.GetValue(0, 10)));
}

TEST_P(LobbyBackend, NamesComeBackWithTheirBytesAndStatementsCarryNoValues)
{
  MakeTables();
  // Each name would break a different shortcut: quotes and a comment mark that would end a pasted
  // literal, a byte that is not valid UTF-8 by itself, text that looks like a placeholder, and a
  // backslash with the wildcards of LIKE.
  char const* names[] = {"o'brien\"; DROP TABLE lobby_users; --", "J\xF6rg", "$1", "a\\b%_"};
  for (char const* name : names)
    AddUser(name, "pw");
  for (char const* name : names)
  {
    CQueryResponce const row = Row(LobbyTables::CommonUsers(), CString(name));
    ASSERT_EQ(row.GetNumberOfRows(), 1) << name;
    EXPECT_EQ(row.GetValue(0, 1).GetStdString(), name);
    EXPECT_EQ(Login(name, LobbyDigest(CString("pw"))), LOGIN_OK) << name;
  }
  // Four rows also prove that the first name was stored as text and not run as a statement.
  EXPECT_EQ(Database().Query("SELECT id FROM " + LobbyTables::CommonUsers(), CArray<CString>()).GetNumberOfRows(), 4);
  // \xD6 is the capital form of \xF6 in Latin-1, so finding no row shows that letter case counts
  // beyond ASCII too.
  EXPECT_EQ(Row(LobbyTables::CommonUsers(), CString("J\xD6RG")).GetNumberOfRows(), 0);

  // A failing statement names its text with its places, never its values.
  try
  {
    Database().Query("SELECT nosuchcolumn FROM " + LobbyTables::CommonUsers() + " WHERE username = $1",
                     LobbyValues({CString("secretvalue")}));
    // Reached only when the query does not throw, which would otherwise let the test pass without
    // checking the message.
    ADD_FAILURE() << "the statement should fail";
  }
  catch (CDatabaseException const& exception)
  {
    EXPECT_NE(exception.GetInfo().GetStdString().find("username = $1"), std::string::npos);
    EXPECT_EQ(exception.GetInfo().GetStdString().find("secretvalue"), std::string::npos);
  }
  if (GetParam() == ELobbyDialect::POSTGRESQL)
  {
    // A byte the wire's code page does not have fails its statement.
    EXPECT_THROW(Row(LobbyTables::CommonUsers(), CString("bad\x81")), CDatabaseException);
  }
}

TEST_P(LobbyBackend, LoginDecisions)
{
  MakeTables();
  CString const pw = LobbyDigest(CString("pw"));
  CString const wrong = LobbyDigest(CString("nope"));
  CString const users = LobbyTables::CommonUsers();
  // A column name cannot be bound as a parameter, so it is pasted in, while value and user name
  // are bound. The account must exist already; for an unknown name the UPDATE changes no row and
  // reports nothing.
  auto set = [&](char const* name, char const* column, char const* value) {
    Database().Query("UPDATE " + users + " SET " + column + " = $1 WHERE username = $2",
                     LobbyValues({CString(value), CString(name)}));
  };
  struct SCase
  {
    char const* m_Rule;
    char const* m_Name;    // account made with password "pw"
    char const* m_Column;  // set before the login, if any
    char const* m_Value;
    char const* m_Login;   // the name logged in with
    bool m_bRight;         // the right digest, or a wrong one
    int m_nResult;
  };
  // Every case has its own account because a successful login changes the row. The cases also fix
  // the order of the checks: carol's flag 1 and grace's ban are each reported although the
  // password is wrong too. ivan and judy show that the stored password may be plain text or its
  // digest: both accept the same digest from the client.
  std::vector<SCase> cases = {
    {"name in other letter case", "alice", nullptr, nullptr, "ALICE", true, LOGIN_NO_SUCH_USER},
    {"no such row", "bob", nullptr, nullptr, "nobody", true, LOGIN_NO_SUCH_USER},
    {"flag 1 with a wrong password", "carol", "idletime", "1", "carol", false, LOGIN_ALREADY_LOGGED_IN},
    {"flag 2 does not block", "dave", "idletime", "2", "dave", true, LOGIN_OK},
    {"wrong password", "erin", nullptr, nullptr, "erin", false, LOGIN_WRONG_PASSWORD},
    {"banned, right password", "frank", "status", "ban", "frank", true, LOGIN_BANNED},
    {"banned, wrong password", "grace", "status", "ban", "grace", false, LOGIN_BANNED},
    {"Ban is no ban", "heidi", "status", "Ban", "heidi", true, LOGIN_OK},
    {"stored plain text whose digest is given", "ivan", "password", "pw", "ivan", true, LOGIN_OK},
    {"stored digest", "judy", nullptr, nullptr, "judy", true, LOGIN_OK},
  };
  // An empty flag can only stand in SQLite's integer column; PostgreSQL holds numbers there.
  if (GetParam() == ELobbyDialect::SQLITE)
    cases.push_back({"empty flag does not block", "ken", "idletime", "", "ken", true, LOGIN_OK});
  for (SCase const& c : cases)
  {
    AddUser(c.m_Name, "pw");
    if (c.m_Column != nullptr)
      set(c.m_Name, c.m_Column, c.m_Value);
  }
  // The accounts all stand before the first login, so each lookup has to pick the right row among
  // many.
  for (SCase const& c : cases)
  {
    unsigned int id = 0;
    EXPECT_EQ(Login(c.m_Login, c.m_bRight ? pw : wrong, &id), c.m_nResult) << c.m_Rule;
    CQueryResponce const row = Row(users, CString(c.m_Name));
    // A login has two effects that must agree, the row in the database and the user object held by
    // the application; the checks below compare both.
    CMetaserverUser* user = m_pApplication->GetUser(CString(c.m_Login));
    if (c.m_nResult == LOGIN_OK)
    {
      // dave's row started at 2, so this also shows that a login replaces the old flag with 1.
      EXPECT_EQ(row.GetValue(0, 3).GetStdString(), "1") << c.m_Rule;
      EXPECT_EQ(row.GetValue(0, 6).GetStdString(), "hostA") << c.m_Rule;
      ASSERT_NE(user, nullptr) << c.m_Rule;
      EXPECT_EQ(user->GetId(), id);
      EXPECT_EQ(std::to_string(id), row.GetValue(0, 0).GetStdString());
      EXPECT_EQ(user->GetPass(), pw);
      // The default game logs in against the common table, whose password digest has no salt.
      EXPECT_EQ(user->GetSalt().GetStdString(), "");
      EXPECT_EQ(user->GetPort(), 5000);
    }
    else
    {
      EXPECT_EQ(user, nullptr) << c.m_Rule;
      // Login starts the id at 4321, so 0 here was written by ProcessLogin and is not left over
      // from the caller.
      EXPECT_EQ(id, 0u) << c.m_Rule << ": the lookup succeeded";
      // Rows whose idletime was set beforehand are left out, because they keep that value: carol's
      // flag is still 1 after her refusal.
      if (c.m_Column == nullptr || std::string(c.m_Column) != "idletime")
      {
        EXPECT_EQ(row.GetValue(0, 3).GetStdString(), "0") << c.m_Rule << ": nothing changed";
      }
    }
  }

  // Logged in: a second login answers 6; the log-out clears the flag and the host.
  EXPECT_EQ(Login("judy", pw), LOGIN_ALREADY_LOGGED_IN);
  // LogoutUser needs the application's own user object, which exists because the loop above logged
  // judy in.
  m_pApplication->LogoutUser(m_pApplication->GetUser(CString("judy")));
  EXPECT_EQ(Row(users, CString("judy")).GetValue(0, 3).GetStdString(), "0");
  EXPECT_EQ(Row(users, CString("judy")).GetValue(0, 6).GetStdString(), "");
  // This login is needed further down as well: it puts judy back at flag 1 under hostA, ready for
  // ReleaseHost to clear.
  EXPECT_EQ(Login("judy", pw), LOGIN_OK);

  // Another host's marks stay when this one releases its own.
  set("dave", "host", "hostB");
  CMetaServerApplication::ReleaseHost(Database(), CString(LobbyTables::DEFAULT_GAME), CString("hostA"));
  EXPECT_EQ(Row(users, CString("judy")).GetValue(0, 3).GetStdString(), "0");
  EXPECT_EQ(Row(users, CString("dave")).GetValue(0, 3).GetStdString(), "1");
  EXPECT_EQ(Row(users, CString("dave")).GetValue(0, 6).GetStdString(), "hostB");
}

TEST_P(LobbyBackend, TheGamesOwnTableChecksTheSaltedDigest)
{
  // The configured game decides which table a login reads, so it is set before the first one;
  // TearDown resets it. In the game's own table the flag is column 9 and the salt column 10,
  // against flag column 3 in the common table.
  CMetaServerApplication::GetConfig()->SetGame(CString("othergame"));
  MakeTables("othergame");
  CString const pw = LobbyDigest(CString("pw"));
  CString const own = LobbyTables::GameUsers(CString("othergame"));
  // An imported row with salt "s4lt", and one made by the operator's tool.
  Database().Query("INSERT INTO " + own + " (username, password, salt) VALUES ($1, $2, $3)",
                   LobbyValues({CString("salted"), LobbyDigest(pw + CString("s4lt")), CString("s4lt")}));
  // This row keeps its password as plain text beside a salt, and the login below must still accept
  // the digest of "pw".
  Database().Query("INSERT INTO " + own + " (username, password, salt) VALUES ($1, $2, $3)",
                   LobbyValues({CString("plain"), CString("pw"), CString("x")}));
  AddUser("made", "pw", "othergame");
  EXPECT_EQ(Database().Query("SELECT id FROM " + LobbyTables::CommonUsers(), CArray<CString>()).GetNumberOfRows(), 0)
    << "another game's account has no common row";

  EXPECT_EQ(Login("salted", pw), LOGIN_OK);
  ASSERT_NE(m_pApplication->GetUser(CString("salted")), nullptr);
  EXPECT_EQ(m_pApplication->GetUser(CString("salted"))->GetSalt().GetStdString(), "s4lt");
  EXPECT_EQ(Row(own, CString("salted")).GetValue(0, 9).GetStdString(), "1");
  EXPECT_EQ(Login("plain", pw), LOGIN_OK);
  EXPECT_EQ(Login("made", pw), LOGIN_OK);
  // The previous line logged this user in, so the flag answers before the wrong digest is looked
  // at, just as in the common table.
  EXPECT_EQ(Login("made", LobbyDigest(CString("nope"))), LOGIN_ALREADY_LOGGED_IN);
  // The ban word of the own table sits in its status column.
  Database().Query("INSERT INTO " + own + " (username, password, salt, status) VALUES ($1, $2, $3, 'ban')",
                   LobbyValues({CString("banned"), LobbyDigest(pw + CString("s")), CString("s")}));
  // The digest matches the row's salt, so the status word alone causes the refusal.
  EXPECT_EQ(Login("banned", pw), LOGIN_BANNED);
}

TEST_P(LobbyBackend, AFailedLookupAnswers0AndLeavesTheIdAsTheCallerSetIt)
{
  // MakeTables is left out, so the lookup fails on a missing table. The 0 set here is overwritten
  // by Login's own 4321, which ProcessLogin must leave alone; a refusal after a working lookup
  // would give 0.
  unsigned int id = 0;
  EXPECT_EQ(Login("alice", LobbyDigest(CString("pw")), &id), LOGIN_DATABASE_ERROR);
  EXPECT_EQ(id, 4321u);
  EXPECT_TRUE(m_pLogger->Contains("Executing exception: ", LogCategory::METASERVER));
  EXPECT_TRUE(m_pLogger->Contains("Query was: SELECT * FROM \"lobby_users\" WHERE username = $1", LogCategory::METASERVER));
  // A failed lookup must not leave a user object behind in the application.
  EXPECT_EQ(m_pApplication->GetUserCount(), 0);
}

TEST(LobbyDatabaseText, APasswordInItIsMaskedForTheLog)
{
  // Texts without a password pass unchanged. In the keyword form the key matches in either letter
  // case, spaces around the equals sign stay, and the value ends at the next space or, when
  // quoted, at the closing quote, past any escaped one: 'a b\'c' becomes *** as a whole. In the
  // URL form the part between the user's colon and the @ is replaced.
  struct SCase
  {
    char const* m_Text;
    char const* m_Logged;
  } const cases[] = {
    {"lobby.sqlite", "lobby.sqlite"},
    {"postgresql:host=/tmp/s port=5432 user=lobby", "postgresql:host=/tmp/s port=5432 user=lobby"},
    {"postgresql:host=db password=hunter2 user=lobby", "postgresql:host=db password=*** user=lobby"},
    {"postgresql:host=db PASSWORD = 'a b\\'c' dbname=x", "postgresql:host=db PASSWORD = *** dbname=x"},
    {"postgresql:postgresql://lobby:hunter2@db/lobby", "postgresql:postgresql://lobby:***@db/lobby"},
  };
  for (SCase const& c : cases)
    EXPECT_EQ(MaskDatabaseText(c.m_Text), c.m_Logged) << c.m_Text;
}
