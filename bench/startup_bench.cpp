// The game's start, as the player waits for it: from starting the program to the main menu's
// first drawn frame, on the sample data and on the large generated world, with no intro
// movies. Each run is a fresh process over a copy of the data folder and a user data folder of
// its own (the settings dialog off). Cold is the first run on a fresh copy of the data and a new
// user folder (the map caches are built); warm is the median of the next five (they read them).
// Run under xvfb-run. The timing lines are the seconds at which each loading step's text
// appeared, from the cold run ("cold timing") and from the last run, with the game's own timing
// lines (a step's own seconds between "<" and ">", the front end's steps at their seconds since
// the program started) and the last run's "Total loadtime was" line.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "largeworld.h"

extern char** environ;

namespace
{
namespace fs = std::filesystem;

std::string ReadAll(fs::path const& path)
{
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A game folder beside the large world's: its own or the sample data, with the start's
// pictures, cursors, texts and interface from the sample data, no movies, windowed. The large
// world keeps its own flags (the sample's have but a few of its countries, and a missing flag
// file rebuilds the flag atlas at every start).
fs::path PrepareFolder(fs::path const& folder, bool largeWorld)
{
  fs::path const sample = fs::path(PROJECT_SOURCE_DIR) / "data";
  if (!largeWorld)
  {
    fs::remove_all(folder);
    fs::create_directories(folder.parent_path());
    fs::copy(sample, folder, fs::copy_options::recursive);
  }
  else
  {
    fs::path const flags = folder / "gfx" / "flags", keptFlags = folder.parent_path() / "world-flags";
    fs::remove_all(keptFlags);
    if (fs::exists(flags))
      fs::rename(flags, keptFlags);
    for (char const* part : {"localisation", "interface", "gfx", "sound", "music"})
    {
      fs::remove_all(folder / part);
      fs::copy(sample / part, folder / part, fs::copy_options::recursive);
    }
    if (fs::exists(keptFlags))
    {
      fs::remove_all(flags);
      fs::rename(keptFlags, flags);
    }
    fs::copy_file(sample / "settings.txt", folder / "settings.txt", fs::copy_options::overwrite_existing);
  }
  fs::remove_all(folder / "movies");
  std::string settings = ReadAll(folder / "settings.txt");
  size_t const at = settings.find("fullScreen=yes");
  if (at != std::string::npos)
    settings.replace(at, 14, "fullScreen=no");
  std::ofstream(folder / "settings.txt", std::ios::binary) << settings;
  return folder;
}

struct SStart
{
  double seconds = -1;                     // to the main menu's first frame; -1: not reached
  std::vector<std::string> timing;         // "<seconds> <load text line>"
  std::string loadtime;                    // the game's own "Total loadtime was" line
};

SStart RunOnce(fs::path const& folder, fs::path const& user)
{
  fs::create_directories(user / "grandstrategy");
  std::ofstream(user / "grandstrategy" / "preferences.plist")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
         "\t<key>QLDXShowSettingsDialogAgain</key>\n\t<false/>\n</dict>\n</plist>\n";
  fs::path const output = user / "stdout.txt";
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    env.push_back(*e);
  env.push_back("XDG_DATA_HOME=" + user.string());
  env.push_back("QLDX_ANSWER_ALERTS=1");
  env.push_back("SDL_AUDIODRIVER=dummy");
  std::vector<char*> envp;
  for (auto& entry : env)
    envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = GAME_PATH, data = folder.string();
  char* argv[] = {program.data(), data.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0644);
  pid_t pid = -1;
  auto const start = std::chrono::steady_clock::now();
  SStart result;
  if (posix_spawn(&pid, GAME_PATH, &actions, nullptr, argv, envp.data()) != 0)
    return result;
  posix_spawn_file_actions_destroy(&actions);
  size_t seen = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(300))
  {
    std::string const text = ReadAll(output);
    double const now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (size_t end; (end = text.find('\n', seen)) != std::string::npos; seen = end + 1)
    {
      std::string const line = text.substr(seen, end - seen);
      if (line.rfind("load text: ", 0) == 0 || line.rfind("timing: ", 0) == 0 ||
          line.rfind("frontend: first frame", 0) == 0)
        result.timing.push_back(std::to_string(now) + " " + line);
      if (line.rfind("frontend: first frame", 0) == 0)
        result.seconds = now;
      if (line.rfind("frontend: Total loadtime was", 0) == 0)
        result.loadtime = line.substr(10);
    }
    if (result.seconds >= 0 || waitpid(pid, nullptr, WNOHANG) == pid)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return result;
}

// One cold run, then five warm ones, each reported as an iteration; the counters give the cold
// time and the warm median.
void Run(benchmark::State& state, char const* name, std::function<fs::path()> const& fresh, fs::path const& user)
{
  SStart last;
  std::vector<std::string> coldTiming;
  std::vector<double> warm;
  double cold = -1;
  fs::path folder;
  for (auto _ : state)
  {
    bool const first = cold < 0;
    if (first)
    {
      folder = fresh();
      fs::remove_all(user);
    }
    last = RunOnce(folder, user);
    if (last.seconds < 0)
    {
      state.SkipWithError("the main menu's first frame was not reached");
      return;
    }
    state.SetIterationTime(last.seconds);
    if (first)
    {
      cold = last.seconds;
      coldTiming = last.timing;
    }
    else
      warm.push_back(last.seconds);
  }
  std::sort(warm.begin(), warm.end());
  state.counters["cold_s"] = cold;
  state.counters["warm_median_s"] = warm.empty() ? -1.0 : warm[warm.size() / 2];
  for (std::string const& line : coldTiming)
    std::printf("  cold timing %s: %s\n", name, line.c_str());
  for (std::string const& line : last.timing)
    std::printf("  timing %s: %s\n", name, line.c_str());
  std::printf("  %s: %s\n", name, last.loadtime.c_str());
}

void BM_StartToMainMenuSampleData(benchmark::State& state)
{
  static fs::path const root = fs::temp_directory_path() / ("startupbench-" + std::to_string(::getpid()));
  Run(state, "sample data", [] { return PrepareFolder(root / "data", false); }, root / "user");
}

void BM_StartToMainMenuLargeWorld(benchmark::State& state)
{
  Run(state, "large world", [] { return PrepareFolder(LargeWorld::Folder() / "world", true); },
      LargeWorld::Folder() / "user");
}
} // namespace

BENCHMARK(BM_StartToMainMenuSampleData)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_StartToMainMenuLargeWorld)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code error;
  fs::remove_all(fs::temp_directory_path() / ("startupbench-" + std::to_string(::getpid())), error);
  return 0;
}
