#pragma once
// The lobby databases the tests run on: SQLite in memory, and a database of its own in the
// PostgreSQL cluster LOBBY_TEST_POSTGRES names (scripts/test starts a throwaway one). Without
// a cluster the PostgreSQL cases skip with the reason scripts/test gave
// (LOBBY_TEST_POSTGRES_MISSING), never in silence; a cluster that refuses the connection fails.

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <ostream>
#include <memory>
#include <string>

#include "engine/lobby/lobbydatabase.h"
#include "lobbyhost/lobbyschema.h"
#include "lobbyhost/postgresdatabase.h"
#include "lobbyhost/sqlitedatabase.h"

// Empty when a cluster is named; else why the PostgreSQL cases skip.
inline std::string PostgresMissing()
{
  if (char const* text = std::getenv("LOBBY_TEST_POSTGRES"); text != nullptr && *text != '\0')
    return std::string();
  char const* reason = std::getenv("LOBBY_TEST_POSTGRES_MISSING");
  return std::string("no PostgreSQL cluster: ") +
         (reason != nullptr && *reason != '\0' ? reason : "LOBBY_TEST_POSTGRES is not set");
}

// A database made for one test in the cluster, dropped with the object.
class CTestPostgresDatabase
{
public:
  CTestPostgresDatabase()
  {
    static std::atomic<int> counter{0};
    m_Name = "lobbytest_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    m_Cluster = std::getenv("LOBBY_TEST_POSTGRES");
    CPostgresDatabase admin{CString(m_Cluster)};
    admin.Query("DROP DATABASE IF EXISTS " + m_Name, CArray<CString>());
    admin.Query("CREATE DATABASE " + m_Name, CArray<CString>());
  }
  ~CTestPostgresDatabase()
  {
    try
    {
      CPostgresDatabase admin{CString(m_Cluster)};
      admin.Query("DROP DATABASE IF EXISTS " + m_Name + " WITH (FORCE)", CArray<CString>());
    }
    catch (CDatabaseException const&)
    {
    }
  }
  CTestPostgresDatabase(CTestPostgresDatabase const&) = delete;
  CTestPostgresDatabase& operator=(CTestPostgresDatabase const&) = delete;

  // The connection text of the test's database (a later dbname overrides the cluster's).
  std::string Connection() const { return m_Cluster + " dbname=" + m_Name; }

private:
  std::string m_Cluster;
  std::string m_Name;
};

// The back end's name in the test listings.
inline void PrintTo(ELobbyDialect dialect, std::ostream* out)
{
  *out << (dialect == ELobbyDialect::POSTGRESQL ? "PostgreSQL" : "SQLite");
}
