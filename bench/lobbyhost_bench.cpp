// The lobby host as its operator runs it: the real lobbyhost over a fresh SQLite file on
// 127.0.0.1 and a free port, an account made by lobbyadmin, and lobbypeer clients.
//
// KeepAlivesFromOneClient: one logged-in client sends 100,000 keep-alives; the host's resident
// memory (VmRSS) after the login and after the last one has been handled (a chat line sent
// behind them has come back), and the keep-alives per second. A host that kept what it executes
// would grow with every one.
//
// TwoThousandPlayers/SQLite and /PostgreSQL (the latter when LOBBY_TEST_POSTGRES names a
// cluster): 2,000 simulated players in this process (lobbyhost/lobbyload.h) log in, join 40
// channels of 50, and for 60 s send keep-alives every 10 s, a line every 30 s and a request for
// the open games every 30 s while 200 of them announce a game. Reported: logins per second,
// steady requests per second, p50/p90/p99/max of login to answer, line to its own echo and
// request to listing (ms), the host's CPU seconds, and its resident memory at the start and the
// end of the steady phase.

#include <benchmark/benchmark.h>

#include <signal.h>

#include <chrono>
#include <memory>
#include <utility>
#include <string>
#include <thread>

#include "lobbyhost/lobbyload.h"
#include "tests/lobbyhost/programrun.h"
#include "tests/lobbyhost/testdatabases.h"

namespace
{
// Resident memory of the process in kB, 0 when it cannot be read.
long ResidentKb(pid_t pid)
{
  std::istringstream lines(ReadFile("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("VmRSS:", 0) == 0)
      return std::atol(line.c_str() + 6);
  return 0;
}

bool WaitFor(fs::path const& file, char const* text, int seconds)
{
  auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (ReadFile(file).find(text) == std::string::npos)
  {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A host with the account alice in a folder of its own, stopped at the end.
class CBenchHost
{
public:
  explicit CBenchHost(std::string database = std::string())
  {
    m_Folder = fs::temp_directory_path() / ("lobbyhost-bench-" + std::to_string(getpid()));
    fs::remove_all(m_Folder);
    fs::create_directories(m_Folder);
    m_nPort = FreePort();
    std::ofstream(m_Folder / "host.txt") << "name = \"bench\"\naddress = \"127.0.0.1\"\nport = " << m_nPort
                                         << "\nidle = 3600\nchannellist = { channel = { name = \"GENERAL\" type = 1 } }\n"
                                         << "database = \""
                                         << (database.empty() ? (m_Folder / "lobby.sqlite").string() : database)
                                         << "\"\n";
    m_Database = database.empty() ? (m_Folder / "lobby.sqlite").string() : database;
    std::string const config = (m_Folder / "host.txt").string();
    m_bReady = RunProgram(m_Folder, {Program("lobbyhost"), "--config", config, "--init-db"}).m_nStatus == 0 &&
               RunProgram(m_Folder, {Program("lobbyadmin"), "--config", config, "add-user", "alice"}, "bench pw\n")
                   .m_nStatus == 0;
    if (!m_bReady)
      return;
    m_nHost = Start(m_Folder, {Program("lobbyhost"), "--config", config}, std::string(), m_Folder / "host-output.txt");
    m_bReady = WaitFor(m_Folder / "host-output.txt", "listening", 30);
  }
  ~CBenchHost()
  {
    if (m_nHost > 0)
    {
      kill(m_nHost, SIGTERM);
      Wait(m_nHost);
    }
    std::error_code ignored;
    fs::remove_all(m_Folder, ignored);
  }
  // Starts alice's client on the script.
  pid_t Client(std::string const& script, fs::path const& output)
  {
    std::ofstream(m_Folder / "script.txt") << script;
    return Start(m_Folder,
                 {Program("lobbypeer"), "session", "--address", "127.0.0.1", "--port", std::to_string(m_nPort), "--name",
                  "alice", "--script", (m_Folder / "script.txt").string()},
                 "bench pw\n", output);
  }

  fs::path m_Folder;
  std::string m_Database;
  int m_nPort = 0;
  pid_t m_nHost = 0;
  bool m_bReady = false;
};

void BM_KeepAlivesFromOneClient(benchmark::State& state)
{
  long const count = state.range(0);
  for (auto _ : state)
  {
    CBenchHost host;
    if (!host.m_bReady)
    {
      state.SkipWithError("the lobby host did not start");
      return;
    }
    fs::path const output = host.m_Folder / "client.txt";
    pid_t const client = host.Client("login\nwait 1\njoin GENERAL\nwait 1\nsay start\nwait 1\nkeepalive " +
                                       std::to_string(count) + "\nsay done\nwait 600\n",
                                     output);
    if (!WaitFor(output, "text=§Yalice§W: start", 30))
    {
      kill(client, SIGKILL);
      Wait(client);
      state.SkipWithError("the client did not log in and join");
      return;
    }
    long const before = ResidentKb(host.m_nHost);
    auto const start = std::chrono::steady_clock::now();
    bool const handled = WaitFor(output, "text=§Yalice§W: done", 600);
    double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long const after = ResidentKb(host.m_nHost);
    kill(client, SIGKILL);
    Wait(client);
    if (!handled)
    {
      state.SkipWithError("the keep-alives were not all handled in 600 s");
      return;
    }
    state.SetIterationTime(seconds);
    state.counters["rss_start_kb"] = static_cast<double>(before);
    state.counters["rss_end_kb"] = static_cast<double>(after);
    state.counters["rss_growth_pct"] = before > 0 ? 100.0 * static_cast<double>(after - before) / static_cast<double>(before) : 0.0;
    state.counters["keepalives_per_s"] = static_cast<double>(count) / seconds;
  }
}
BENCHMARK(BM_KeepAlivesFromOneClient)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The host's user and system CPU seconds so far.
double CpuSeconds(pid_t pid)
{
  std::string const stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long user = 0, system = 0;
  for (int i = 3; fields >> field; ++i)
    if (i == 14)
      user = std::atol(field.c_str());
    else if (i == 15)
    {
      system = std::atol(field.c_str());
      break;
    }
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct SSteady
{
  pid_t m_nHost = 0;
  long m_nRssStart = 0, m_nRssEnd = 0;
};

void OnSteady(bool start, void* data)
{
  auto* steady = static_cast<SSteady*>(data);
  (start ? steady->m_nRssStart : steady->m_nRssEnd) = ResidentKb(steady->m_nHost);
}

void Players(benchmark::State& state, bool postgres)
{
  std::unique_ptr<CTestPostgresDatabase> cluster;
  if (postgres)
  {
    if (std::string const missing = PostgresMissing(); !missing.empty())
    {
      state.SkipWithError(missing.c_str());
      return;
    }
    cluster = std::make_unique<CTestPostgresDatabase>();
  }
  SLobbyLoadOptions options;
  options.m_nPlayers = static_cast<int>(state.range(0));
  options.m_nChannelSize = 50;
  options.m_nGames = options.m_nPlayers / 10;
  options.m_fSteadySeconds = 60;
  if (std::string const limit = RaiseOpenFileLimit(options.m_nPlayers); !limit.empty())
  {
    state.SkipWithError(limit.c_str());
    return;
  }
  for (auto _ : state)
  {
    CBenchHost host(cluster != nullptr ? "postgresql:" + cluster->Connection() : std::string());
    if (!host.m_bReady)
    {
      state.SkipWithError("the lobby host did not start");
      return;
    }
    if (std::string const refused = MakeLobbyLoadAccounts(host.m_Database, options); !refused.empty())
    {
      state.SkipWithError(refused.c_str());
      return;
    }
    options.m_nPort = host.m_nPort;
    SSteady steady;
    steady.m_nHost = host.m_nHost;
    double const cpuBefore = CpuSeconds(host.m_nHost);
    SLobbyLoadResult const result = RunLobbyLoad(options, OnSteady, &steady);
    double const cpu = CpuSeconds(host.m_nHost) - cpuBefore;
    if (!result.m_Error.empty())
    {
      state.SkipWithError(result.m_Error.c_str());
      return;
    }
    state.SetIterationTime(result.m_fLoginSeconds);
    state.counters["logins_per_s"] = result.m_nLoggedIn / result.m_fLoginSeconds;
    state.counters["requests_per_s"] = result.m_fSteadyRequestsPerSecond;
    for (auto const& [name, latencies] :
         {std::pair{"login", result.m_Login}, std::pair{"echo", result.m_Echo}, std::pair{"listing", result.m_Listing}})
    {
      state.counters[std::string(name) + "_p50_ms"] = latencies.m_fP50;
      state.counters[std::string(name) + "_p90_ms"] = latencies.m_fP90;
      state.counters[std::string(name) + "_p99_ms"] = latencies.m_fP99;
      state.counters[std::string(name) + "_max_ms"] = latencies.m_fMax;
    }
    state.counters["lines_received_pct"] =
      result.m_nLinesExpected > 0 ? 100.0 * result.m_nLinesReceived / result.m_nLinesExpected : 0.0;
    state.counters["listings_received_pct"] =
      result.m_nListingsAsked > 0 ? 100.0 * result.m_nListingsReceived / result.m_nListingsAsked : 0.0;
    state.counters["announced"] = result.m_nAnnounced;
    state.counters["host_cpu_s"] = cpu;
    state.counters["rss_start_kb"] = static_cast<double>(steady.m_nRssStart);
    state.counters["rss_end_kb"] = static_cast<double>(steady.m_nRssEnd);
    state.counters["rss_growth_pct"] =
      steady.m_nRssStart > 0 ? 100.0 * static_cast<double>(steady.m_nRssEnd - steady.m_nRssStart) / steady.m_nRssStart : 0.0;
  }
}

void BM_TwoThousandPlayers_SQLite(benchmark::State& state)
{
  Players(state, false);
}
void BM_TwoThousandPlayers_PostgreSQL(benchmark::State& state)
{
  Players(state, true);
}
BENCHMARK(BM_TwoThousandPlayers_SQLite)->Arg(2000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_TwoThousandPlayers_PostgreSQL)->Arg(2000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
}

BENCHMARK_MAIN();
