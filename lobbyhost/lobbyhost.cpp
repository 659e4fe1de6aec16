// lobbyhost: the online lobby's host. It answers the game's probe as a lobby host of the game's
// own version, keeps the logged-in users, channels and open games, logs out users who go silent
// or whose connection drops, and on SIGTERM or SIGINT logs everyone out and stops.
//
//   lobbyhost --config FILE [--init-db] [--peer-timeout MS]
//
// Logs go to logs/lobbyhost.log in the folder it starts in; "User NAME logged out." lines go to
// standard output.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "engine/foundation/exception.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/programusage.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/system.h"
#include "engine/frame/version.h"
#include "engine/lobby/channel.h"
#include "engine/lobby/lobbydatabase.h"
#include "engine/lobby/lobbytables.h"
#include "engine/lobby/loginmessages.h"
#include "engine/lobby/metaserverapplication.h"
#include "engine/lobby/metaserverconfiguration.h"
#include "engine/session/commandfactory.h"
#include "engine/session/enetinit.h"
#include "engine/session/metaserver.h"
#include "engine/session/session.h"
#include "game/state/gameversion.h"
#include "lobbyhost/hostconfiguration.h"
#include "lobbyhost/lobbyschema.h"

namespace
{
SProgramUsage const kUsage{"lobbyhost",
                           {"lobbyhost --config FILE [--init-db] [--peer-timeout MS]"},
                           {{"--config", "FILE", "the host's configuration (see lobbyhost/lobbyhost.txt)"},
                            {"--init-db", "", "create the database's missing tables and exit"},
                            {"--peer-timeout", "MS", "drop a client that stops answering after MS to twice MS (default 30 to 60 s)"},
                            {"--help", "", "print this and exit"}}};

// Seconds between two passes over the users' idle times and the ladder queue.
constexpr int PASS_SECONDS = 5;
// How long the peers are given to confirm their disconnect at shut-down (ms).
constexpr int SHUTDOWN_WAIT_MS = 1000;

// Set by the signal handler and read by the loop in Serve, which is the one place that acts on it.
std::atomic<bool> g_bStop{false};

// Only stores the flag. Logging, database and network calls are not allowed in a signal handler,
// so the logouts wait until Serve leaves its loop.
void OnSignal(int)
{
  g_bStop = true;
}

int Fail(std::string const& message)
{
  std::fprintf(stderr, "lobbyhost: %s\n", message.c_str());
  return 1;
}

// Every log line, with its category, to logs/lobbyhost.log.
class CHostLogger : public CLogger
{
public:
  // Opened for appending, so the log of an earlier run is kept.
  explicit CHostLogger(std::string const& path) : m_File(path, std::ios::app) {}
  using CLogger::Log;
  // Writes "category: text" and ends the line only if the text does not: both "up" and "up\n" give
  // one line. The empty test comes first because back() on an empty string is undefined. The flush
  // puts each line in the file even if the process is killed right after.
  void Log(int category, CString const&, int, CString const& text) override
  {
    m_File << category << ": " << text.GetStdString();
    if (text.IsEmpty() || text.GetStdString().back() != '\n')
      m_File << '\n';
    m_File.flush();
  }
  bool IsOpen() const { return m_File.is_open(); }

private:
  std::ofstream m_File;
};

// A machine that dropped logs its user out.
class CDropWatch : public CSessionInfoObserver
{
public:
  // Keeps references only, so the session and the application must both outlive the watch's use.
  CDropWatch(CSession& session, CMetaServerApplication& application) : m_Session(session), m_Application(application) {}
  void OnSessionChange(ESessionInfoType type) override
  {
    if (type != INFO_MACHINES_LOST)
      return;
    for (uint32_t machine : m_Session.ReadLostClients())
    {
      SAdresspair address;
      // The machine id means something only to the session, so it is turned into the address and
      // port by which the application finds the user. A machine with no address to take is
      // skipped.
      if (m_Session.TakeDroppedPlayerAdress(machine, address))
        m_Application.LogoutUserAt(address.m_nAddress, address.m_nPort);
    }
  }

private:
  CSession& m_Session;
  CMetaServerApplication& m_Application;
};

// The game's version over its data folder, as the game's programs announce it.
bool MakeVersion(CMetaserverConfiguration const& config, CVersion& version, std::string& error)
{
  // Without a data folder the version has just its name, and that counts as success; an error is
  // set only when a configured folder cannot be entered.
  version = CVersion(CString(GAME_VERSION_NAME));
  if (config.GetDataFolder().IsEmpty() || MakeGameVersionOver(config.GetDataFolder().GetCharPtr(), version))
    return true;
  error = "invalid key datafolder: cannot enter " + config.GetDataFolder().GetStdString();
  return false;
}

// Owns the database for the whole run, while the application gets a plain pointer to it. The order
// matters: logger first, then database, then command prototypes, then application and session.
// Shut-down clears the borrowed pointer before the database closes at return.
int Serve(CMetaserverConfiguration& config, std::unique_ptr<CLobbyDatabase> database, ELobbyDialect dialect)
{
  CVersion version;
  std::string error;
  if (!MakeVersion(config, version, error))
    return Fail(error);
  std::error_code failure;
  // The error code is not looked at: if the folder could not be made, opening the log file fails
  // just below and is reported there.
  std::filesystem::create_directories("logs", failure);
  auto* logger = new CHostLogger("logs/lobbyhost.log");
  if (!logger->IsOpen())
  {
    // The logger was not handed to CLogger yet, so it has to be deleted here. After SetInstance,
    // CLogger frees it.
    delete logger;
    return Fail("cannot write logs/lobbyhost.log in the folder it started in");
  }
  CLogger::SetInstance(logger);
  Log(__FILE__, __LINE__, LogCategory::METASERVER)
    << "Lobby host " << config.GetName() << " starting: game " << config.GetGame() << ", database "
    << MaskDatabaseText(config.GetDatabase().GetStdString()) << ", version " << version.GetName() << std::endl;

  CMetaServerApplication::SetDatabase(database.get());
  // What this host marked logged in before it stopped is free again.
  CMetaServerApplication::ReleaseHost(*database, config.GetGame(), config.GetName());

  // The transports and command prototypes are registered before the session starts to listen, so
  // they are in place when the first client arrives.
  CReferenceObject::TotalInit(0, 1);
  RegisterNetworkTransports();
  AddLobbyPrototypes();
  {
    // The inner block ends the application's life before the database pointer is cleared and the
    // prototypes are dropped below.
    CMetaServerApplication application;
    for (CChannel* channel : config.TakeChannels())
      application.AddChannel(channel);
    application.SetMessageOfTheDay(config.GetMessageOfTheDay());

    std::unique_ptr<CSession> session = std::make_unique<CSession>(
      CString(CMetaServerApplication::SESSION_NAME), config.GetAddress(), SESSION_BASIC_LOBBY_HOST, config.GetPort(),
      HOST_PEER_LIMIT, 0, 0, version);
    // The cast also gives null when the session has no server, so one test covers no server, a
    // server of another type and a port that could not be opened.
    auto* server = dynamic_cast<CMetaServer*>(session->GetServer());
    if (server == nullptr || !server->IsListening())
    {
      Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Lobby host could not listen on port " << config.GetPort()
                                                       << std::endl;
      session.reset();
      CMetaServerApplication::SetDatabase(nullptr);
      CLogger::SetInstance(nullptr);
      return Fail("port " + std::to_string(config.GetPort()) + " in use");
    }
    // Declared after the session, but the session is reset by hand at the end of this block while
    // the watch still exists. That is why it is detached first there.
    CDropWatch watch(*session, application);
    session->Attach(&watch);
    std::printf("lobbyhost: listening %s:%d game %s database %s\n", config.GetAddress().GetCharPtr(), config.GetPort(),
                config.GetGame().GetCharPtr(), dialect == ELobbyDialect::POSTGRESQL ? "postgresql" : "sqlite");
    if (config.GetPort() != LOBBY_PORT)
      std::printf("lobbyhost: note: the game connects to its lobby on port %d\n", LOBBY_PORT);
    // Output to a pipe or file is buffered in blocks; without the flush a program waiting for the
    // "listening" line would not see it.
    std::fflush(stdout);

    // Installed once the host listens. Until then a signal has its default effect and simply ends
    // the process.
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    // A steady clock, so setting the system time neither skips nor repeats passes.
    auto lastPass = std::chrono::steady_clock::now();
    while (!g_bStop)
    {
      session->Update();
      auto const now = std::chrono::steady_clock::now();
      auto const elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - lastPass).count();
      if (elapsed >= PASS_SECONDS)
      {
        // Moves on by the whole seconds handed to the pass, not to now, so fractions are not lost.
        // At 5.7 s the pass gets 5 and the other 0.7 s count towards the next one; after a stall
        // of 12.3 s a single pass gets 12.
        lastPass += std::chrono::seconds(elapsed);
        application.PeriodicPass(static_cast<unsigned int>(elapsed));
      }
    }
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Lobby host stopping: every user logged out" << std::endl;
    // Comes before the disconnect, while the session and the database are both still there to be
    // used.
    application.LogoutEveryone();
    std::fflush(stdout);
    // Gives the peers a bounded time to confirm, so a client that has gone silent cannot hold up
    // the stop.
    session->Disconnect(SHUTDOWN_WAIT_MS);
    session->Detach(&watch);
    session.reset();
  }
  CMetaServerApplication::SetDatabase(nullptr);
  DeInitOrders();
  CLogger::SetInstance(nullptr); // frees the logger
  CSystem::Destroy();
  return 0;
}

int Main(int argc, char** argv)
{
  std::string configPath;
  bool initialise = false;
  for (int i = 1; i < argc; ++i)
  {
    std::string const argument = argv[i];
    if (argument == "--config" && i + 1 < argc)
      configPath = argv[++i];
    else if (argument == "--init-db")
      initialise = true;
    else if (argument == "--peer-timeout" && i + 1 < argc)
    {
      int timeout = 0;
      if (!ParseProgramNumber(argv[++i], 100, 600000, timeout))
        return ProgramUsageError(kUsage, "--peer-timeout is 100 to 600000 ms");
      // The second limit is twice the first: 5000 gives 5000 and 10000 ms. The largest input,
      // 600000, doubles to 1200000 and fits. Set while the arguments are read, so before the
      // session exists.
      SetPeerTimeouts(static_cast<uint32_t>(timeout), 2 * static_cast<uint32_t>(timeout));
    }
    else
      return ProgramUsageError(kUsage, "unexpected argument " + argument);
  }
  if (configPath.empty())
    return ProgramUsageError(kUsage, "--config FILE is needed");

  CMetaserverConfiguration& config = *CMetaServerApplication::GetConfig();
  std::string error;
  if (!LoadHostConfiguration(configPath, config, error))
    return Fail(error);
  std::unique_ptr<CLobbyDatabase> database;
  ELobbyDialect dialect = ELobbyDialect::SQLITE;
  try
  {
    database = OpenLobbyDatabase(config.GetDatabase(), &dialect);
    // Leaves before the check for missing tables, which would refuse the very database this option
    // is meant to fill.
    if (initialise)
    {
      LobbySchema::Create(*database, dialect, config.GetGame());
      std::printf("lobbyhost: tables of game %s ready\n", config.GetGame().GetCharPtr());
      return 0;
    }
    CString const missing = LobbySchema::FindMissingTable(*database, config.GetGame());
    if (!missing.IsEmpty())
      return Fail("table " + missing.GetStdString() + " missing (run lobbyhost --init-db)");
    // Called inside the try block, so a database exception that escapes while the host runs is
    // also reported below and gives exit code 1.
    return Serve(config, std::move(database), dialect);
  }
  catch (CDatabaseException const& exception)
  {
    // The database text is masked here as it is in the log, because this message goes to standard
    // error.
    return Fail("database " + MaskDatabaseText(config.GetDatabase().GetStdString()) + ": " +
                exception.GetDescription().GetStdString());
  }
}
}

int main(int argc, char** argv)
{
  if (int const status = CheckProgramOptions(argc, argv, kUsage); status >= 0)
    return status;
  int const status = Main(argc, argv);
  // Reached on each way out of Main, failed starts included, since Main returns its errors instead
  // of exiting.
  ReleaseHostConfiguration(*CMetaServerApplication::GetConfig());
  return status;
}
