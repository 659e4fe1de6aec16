// The lobby host as its operator runs it: the real lobbyhost over a fresh SQLite file on
// 127.0.0.1 and a free port, an account made by lobbyadmin, and lobbypeer clients.
//
// KeepAlivesFromOneClient: one logged-in client sends 100,000 keep-alives; the host's resident
// memory (VmRSS) after the login and after the last one has been handled (a chat line sent
// behind them has come back), and the keep-alives per second. A host that kept what it executes
// would grow with every one.

#include <benchmark/benchmark.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/lobbyhost/programrun.h"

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
  CBenchHost()
  {
    m_Folder = fs::temp_directory_path() / ("lobbyhost-bench-" + std::to_string(getpid()));
    fs::remove_all(m_Folder);
    fs::create_directories(m_Folder);
    m_nPort = FreePort();
    std::ofstream(m_Folder / "host.txt") << "name = \"bench\"\naddress = \"127.0.0.1\"\nport = " << m_nPort
                                         << "\nidle = 3600\nchannellist = { channel = { name = \"GENERAL\" type = 1 } }\n"
                                         << "database = \"" << (m_Folder / "lobby.sqlite").string() << "\"\n";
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
}

BENCHMARK_MAIN();
