#pragma once
// A PostgreSQL cluster of the test program's own when none is named in LOBBY_TEST_POSTGRES:
// started by scripts/lobby-postgres in a fresh folder before the first case and stopped after
// the last. When it cannot start, LOBBY_TEST_POSTGRES_MISSING says why and the PostgreSQL cases
// skip with it (testdatabases.h). Register it once per program:
//   static auto* const cluster = ::testing::AddGlobalTestEnvironment(new CTestPostgresCluster);

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class CTestPostgresCluster : public ::testing::Environment
{
public:
  void SetUp() override
  {
    if (char const* named = std::getenv("LOBBY_TEST_POSTGRES"); named != nullptr && *named != '\0')
      return;
    char pattern[] = "/tmp/lobby-postgres.XXXXXX";
    if (mkdtemp(pattern) == nullptr)
    {
      setenv("LOBBY_TEST_POSTGRES_MISSING", "no folder for the test's own cluster", 1);
      return;
    }
    m_Folder = pattern;
    std::string connection;
    if (FILE* started = popen(Script("start_lobby_postgres_in " + m_Folder + " >&2 && printf %s \"$LOBBY_TEST_POSTGRES\"").c_str(), "r"))
    {
      char buffer[512];
      while (std::fgets(buffer, sizeof buffer, started) != nullptr)
        connection += buffer;
      pclose(started);
    }
    if (connection.empty())
    {
      // The script has removed the folder and printed why.
      setenv("LOBBY_TEST_POSTGRES_MISSING", "the test's own cluster did not start", 1);
      m_Folder.clear();
      return;
    }
    setenv("LOBBY_TEST_POSTGRES", connection.c_str(), 1);
  }
  void TearDown() override
  {
    if (m_Folder.empty())
      return;
    if (std::system(Script("stop_lobby_postgres_in " + m_Folder).c_str()) != 0)
      std::fprintf(stderr, "the test's own cluster in %s did not stop\n", m_Folder.c_str());
    unsetenv("LOBBY_TEST_POSTGRES");
    m_Folder.clear();
  }

private:
  static std::string Script(std::string const& command)
  {
    return "bash -c 'source " PROJECT_SOURCE_DIR "/scripts/lobby-postgres && " + command + "'";
  }
  std::string m_Folder;
};
