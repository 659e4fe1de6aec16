// The setup page's saved game sent to the joined machines, on 127.0.0.1 with savetransferpeer
// processes: the save of a generated world of 200 countries and 1,500 provinces after 30 days,
// compressed once and sent in acknowledged chunks to one and to three joined machines, each of
// which loads it; the host loads it last. Reports the seconds from the send to the host's load
// (the target: under 5 s to three), the compression's seconds and the host's peak memory.
//
// The multiplayer menu's frames on the front end in process (run under xvfb-run), against
// netpeer hosts on 127.0.0.1 at the game's port: the longest frame of a join to an address
// nobody answers, of a join to a host of another data version, and of one full scan of
// 127.0.0.x with a host to find. The menu's session calls block the frame by design, so these
// are long; they are reported, not judged.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifdef FRONTEND_BENCH_MENU
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "bench/menufrontend.h"
#include "engine/gui/editbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/standardlistbox.h"
#include "engine/session/discovery.h"
#endif

namespace
{
namespace fs = std::filesystem;

std::string ToolPath(char const* name)
{
  char path[PATH_MAX];
  ssize_t const length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  std::string self = length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string("./bench/x");
  return self.substr(0, self.rfind('/')) + "/../tools/" + name;
}

constexpr char const* kWorld = " --generate 200 1500";

// The generated world's save, made once per run of the program.
fs::path const& SaveFolder()
{
  static fs::path folder;
  if (folder.empty())
  {
    char pattern[] = "/tmp/frontendbenchXXXXXX";
    folder = mkdtemp(pattern);
    fs::create_directories(folder / "host");
    std::string const command = ToolPath("headlessgame") + kWorld + " --days 30 --save '" +
                                (folder / "host" / "large.qrv").string() + "' > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
      folder.clear();
  }
  return folder;
}

// The output of each process, started a moment apart, the host first.
std::vector<std::string> Run(std::vector<std::string> const& lines)
{
  std::vector<FILE*> pipes;
  for (std::string const& line : lines)
    pipes.push_back(popen(("timeout 600 " + ToolPath("savetransferpeer") + " " + line + " 2>/dev/null").c_str(), "r"));
  std::vector<std::string> outputs(lines.size());
  for (size_t i = 0; i < pipes.size(); ++i)
  {
    char buffer[4096];
    size_t n;
    while (pipes[i] != nullptr && (n = fread(buffer, 1, sizeof(buffer), pipes[i])) > 0)
      outputs[i].append(buffer, n);
    if (pipes[i] != nullptr)
      pclose(pipes[i]);
  }
  return outputs;
}

void BM_SaveToJoinedMachines(benchmark::State& state)
{
  fs::path const& folder = SaveFolder();
  if (folder.empty())
  {
    state.SkipWithError("the generated world's save could not be made");
    return;
  }
  int const joiners = static_cast<int>(state.range(0));
  std::string const port = std::to_string(41000 + static_cast<int>(getpid() % 1000) * 4 + joiners);
  for (auto _ : state)
  {
    std::vector<std::string> lines = {"--host " + port + " --players " + std::to_string(joiners) + " --save-folder '" +
                                      (folder / "host").string() + "' --send large.qrv --seconds 300" + kWorld};
    for (int i = 0; i < joiners; ++i)
    {
      fs::path const own = folder / ("joiner" + std::to_string(i));
      fs::remove_all(own);
      fs::create_directories(own);
      lines.push_back("--join " + port + " --save-folder '" + own.string() + "' --seconds 300" + kWorld);
    }
    std::vector<std::string> const outputs = Run(lines);
    double pack = 0.0, send = 0.0;
    long peak = 0;
    size_t const at = outputs[0].find("timing ");
    if (outputs[0].find("result LOADED") == std::string::npos || at == std::string::npos ||
        std::sscanf(outputs[0].c_str() + at, "timing pack %lf send %lf peak_kb %ld", &pack, &send, &peak) != 3)
    {
      state.SkipWithError("the transfer did not complete");
      break;
    }
    state.SetIterationTime(send);
    state.counters["pack_s"] = pack;
    state.counters["host_peak_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["save_MB"] = static_cast<double>(fs::file_size(folder / "host" / "large.qrv")) / 1e6;
  }
}
BENCHMARK(BM_SaveToJoinedMachines)->Arg(1)->Arg(3)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

#ifdef FRONTEND_BENCH_MENU
constexpr int kGamePort = CMultiplayerMenuView::GAME_PORT;

// Whether something holds the game's port on 127.0.0.1 (a bind there fails).
bool PortHeld()
{
  int const probe = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(kGamePort);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool const held = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0;
  close(probe);
  return held;
}

// A netpeer host of the menu's kind at the game's port, listening once made; killed with the
// object.
class CMenuHost
{
public:
  explicit CMenuHost(std::string const& options)
  {
    std::string const command =
        ToolPath("netpeer") + " host --game-host --port " + std::to_string(kGamePort) + " " + options + " >/dev/null 2>&1 & echo $!";
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
      char line[32] = {};
      if (std::fgets(line, sizeof(line), pipe) != nullptr)
        m_nPid = std::atoi(line);
      pclose(pipe);
    }
    for (int i = 0; i < 200 && m_nPid > 0 && !PortHeld(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~CMenuHost()
  {
    if (m_nPid > 0)
      kill(m_nPid, SIGKILL);
    for (int i = 0; i < 100 && PortHeld(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  bool IsListening() const { return m_nPid > 0 && PortHeld(); }

private:
  int m_nPid = 0;
};

CMenuFrontEnd* g_pMenu = nullptr;

// The front end, made at the first menu benchmark; null without a display.
CMenuFrontEnd* MenuFrontEnd()
{
  static bool opened = false;
  if (!opened)
  {
    opened = true;
    g_pMenu = new CMenuFrontEnd;
    if (!g_pMenu->Open())
    {
      g_pMenu->Close();
      delete g_pMenu;
      g_pMenu = nullptr;
    }
    else
    {
      // The version netpeer's hosts play (data version 1).
      CVersion version(CString("netpeer"));
      version.SetExecutableValue(1);
      version.SetDataValue(1);
      g_pMenu->Application().AccessVersion() = version;
      g_pMenu->Menu()->GetMenuWindow()->GetEditBox(CString("playername"))->SetString(CString("bench"));
    }
  }
  return g_pMenu;
}

// The frames' times in seconds: the click's frame first, then the frames after it.
class CFrameTimes
{
public:
  template <class F>
  void Time(F&& frame)
  {
    auto const begin = std::chrono::steady_clock::now();
    frame();
    m_Seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
  }
  double Worst() const { return m_Seconds.empty() ? 0.0 : *std::max_element(m_Seconds.begin(), m_Seconds.end()); }
  double Total() const
  {
    double total = 0.0;
    for (double s : m_Seconds)
      total += s;
    return total;
  }
  void Report(benchmark::State& state) const
  {
    state.SetIterationTime(Worst());
    state.counters["worst_frame_s"] = Worst();
    state.counters["frames"] = static_cast<double>(m_Seconds.size());
    state.counters["mean_frame_ms"] = m_Seconds.empty() ? 0.0 : 1000.0 * Total() / static_cast<double>(m_Seconds.size());
    state.counters["total_s"] = Total();
  }

private:
  std::vector<double> m_Seconds;
};

// A join by address typed into the naming window: its click's frame and ten frames after.
// The last line of the connection log, or empty.
std::string TimedJoin(CMenuFrontEnd& menu, char const* address, CFrameTimes& times)
{
  CMultiplayerMenuView& page = *menu.Menu();
  page.JoinDirect();
  page.GetNamingWindow()->GetEditBox(CString("edit"))->SetString(CString(address));
  times.Time([&] {
    menu.Frame();
    page.DoJoinDirect();
  });
  for (int i = 0; i < 10; ++i)
    times.Time([&] { menu.Frame(); });
  CList<CString> const log = page.GetConnectionLog();
  std::string const last = log.IsEmpty() ? std::string() : log.GetTailData().GetStdString();
  page.BackFromConnection();
  return last;
}

// What every menu case needs: a display and the game's port free.
CMenuFrontEnd* MenuOrSkip(benchmark::State& state)
{
  CMenuFrontEnd* menu = MenuFrontEnd();
  if (menu == nullptr)
    state.SkipWithError("no display: run under xvfb-run");
  else if (PortHeld())
  {
    state.SkipWithError("the game's port 1632 is held by another program");
    menu = nullptr;
  }
  return menu;
}

void BM_MenuJoinToNobody(benchmark::State& state)
{
  CMenuFrontEnd* menu = MenuOrSkip(state);
  if (menu == nullptr)
    return;
  for (auto _ : state)
  {
    CFrameTimes times;
    std::string const last = TimedJoin(*menu, "127.0.0.1", times);
    if (last != "No game was found at that address.")
    {
      state.SkipWithError(("the join ended with \"" + last + "\"").c_str());
      break;
    }
    times.Report(state);
  }
}
BENCHMARK(BM_MenuJoinToNobody)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_MenuJoinToOtherVersion(benchmark::State& state)
{
  CMenuFrontEnd* menu = MenuOrSkip(state);
  if (menu == nullptr)
    return;
  CMenuHost const host("--data-version 2 --serve-seconds 120");
  if (!host.IsListening())
  {
    state.SkipWithError("the netpeer host does not listen");
    return;
  }
  for (auto _ : state)
  {
    CFrameTimes times;
    std::string const last = TimedJoin(*menu, "127.0.0.1", times);
    if (last != "The host plays another version.")
    {
      state.SkipWithError(("the join ended with \"" + last + "\"").c_str());
      break;
    }
    times.Report(state);
  }
}
BENCHMARK(BM_MenuJoinToOtherVersion)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The scan's click, one frame for each of the 255 addresses it probes, a few more, and the
// click that stops it.
void BM_MenuScanOfTheNetwork(benchmark::State& state)
{
  CMenuFrontEnd* menu = MenuOrSkip(state);
  if (menu == nullptr)
    return;
  CMenuHost const host("--serve-seconds 120 --name scanned");
  if (!host.IsListening())
  {
    state.SkipWithError("the netpeer host does not listen");
    return;
  }
  SetLocalGamesNetwork(CString("127.0.0."));
  CMultiplayerMenuView& page = *menu->Menu();
  for (auto _ : state)
  {
    CFrameTimes times;
    times.Time([&] {
      menu->Frame();
      page.Scan();
    });
    for (int i = 0; i < 260; ++i)
      times.Time([&] { menu->Frame(); });
    int const found = page.GetGames()->GetNumberOfItems();
    times.Time([&] {
      menu->Frame();
      page.Scan();
    });
    if (found != 1)
    {
      state.SkipWithError(("the scan listed " + std::to_string(found) + " games, not the one host").c_str());
      break;
    }
    times.Report(state);
    state.counters["games"] = found;
  }
  SetLocalGamesNetwork(CString());
}
BENCHMARK(BM_MenuScanOfTheNetwork)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
#endif
} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
#ifdef FRONTEND_BENCH_MENU
  if (g_pMenu != nullptr)
  {
    g_pMenu->Close();
    delete g_pMenu;
  }
#endif
  return 0;
}
