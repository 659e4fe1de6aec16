// The running game's frames on the large generated world, as the player sees them: the program
// launched on the world's first country at speed 4 for 600 frames in a 1024x768 window (run
// under xvfb-run; Mesa's llvmpipe draws with LP_NUM_THREADS=4 unless set already). The program
// prints each frame's times (--frame-times); the benchmark reports frames per second over the
// whole run, the average split of a frame (other, map update, 3D, 2D) with the session's update
// and the tick inside it, and the worst frame (a month's turn, say) with its date. Reported, not
// judged: the figures depend on the machine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "largeworld.h"

extern char** environ;

namespace
{
namespace fs = std::filesystem;

constexpr int FRAMES = 600;
constexpr int SPEED = 4;
char const* const LLVMPIPE_THREADS = "4";

std::string ReadAll(fs::path const& path)
{
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The large world with the sample data's interface, pictures, texts and sounds, windowed.
fs::path PrepareFolder(fs::path const& folder)
{
  fs::path const sample = fs::path(PROJECT_SOURCE_DIR) / "data";
  for (char const* part : {"localisation", "interface", "gfx", "sound", "music"})
  {
    fs::remove_all(folder / part);
    fs::copy(sample / part, folder / part, fs::copy_options::recursive);
  }
  fs::copy_file(sample / "settings.txt", folder / "settings.txt", fs::copy_options::overwrite_existing);
  fs::remove_all(folder / "movies");
  std::string settings = ReadAll(folder / "settings.txt");
  size_t const at = settings.find("fullScreen=yes");
  if (at != std::string::npos)
    settings.replace(at, 14, "fullScreen=no");
  std::ofstream(folder / "settings.txt", std::ios::binary) << settings;
  return folder;
}

struct SFrame
{
  double total = 0, session = 0, tick = 0, other = 0, map = 0, render3d = 0, render2d = 0;
  std::string date;  // the game's date in that frame
};

struct SRun
{
  std::vector<SFrame> frames;
  double seconds = 0;  // from the first in-game frame to the last
  bool finished = false;
};

// One run of the program; the frames it reported.
SRun RunOnce(fs::path const& folder, fs::path const& user)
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
  if (std::getenv("LP_NUM_THREADS") == nullptr)
    env.push_back(std::string("LP_NUM_THREADS=") + LLVMPIPE_THREADS);
  std::vector<char*> envp;
  for (auto& entry : env)
    envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = GAME_PATH, data = folder.string(), speed = "--speed", speedValue = std::to_string(SPEED),
              frames = "--frames", framesValue = std::to_string(FRAMES), times = "--frame-times";
  char* argv[] = {program.data(), data.data(), speed.data(), speedValue.data(), frames.data(), framesValue.data(),
                  times.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0644);
  pid_t pid = -1;
  SRun run;
  if (posix_spawn(&pid, GAME_PATH, &actions, nullptr, argv, envp.data()) != 0)
    return run;
  posix_spawn_file_actions_destroy(&actions);
  // The run ends by itself after its frames; ten minutes is a hang.
  auto const start = std::chrono::steady_clock::now();
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0)
  {
    if (std::chrono::steady_clock::now() - start > std::chrono::minutes(10))
    {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  run.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::istringstream lines(ReadAll(output));
  std::string date;
  for (std::string line; std::getline(lines, line);)
  {
    if (line.rfind("ingame: date ", 0) == 0)
      date = line.substr(13);
    SFrame frame;
    int number = 0;
    if (std::sscanf(line.c_str(), "ingame: frame %d ms total %lf session %lf tick %lf other %lf map %lf 3d %lf 2d %lf",
                    &number, &frame.total, &frame.session, &frame.tick, &frame.other, &frame.map, &frame.render3d,
                    &frame.render2d) == 8)
    {
      frame.date = date;
      run.frames.push_back(frame);
    }
  }
  return run;
}

void BM_InGameFramesOnTheLargeWorld(benchmark::State& state)
{
  static fs::path const folder = PrepareFolder(LargeWorld::Folder() / "world");
  SRun last;
  for (auto _ : state)
  {
    last = RunOnce(folder, LargeWorld::Folder() / "user");
    if (!last.finished || last.frames.empty())
    {
      state.SkipWithError("the game did not run its frames to the end");
      return;
    }
    double seconds = 0;
    for (SFrame const& frame : last.frames)
      seconds += frame.total;
    state.SetIterationTime(seconds / 1000.0);
  }
  SFrame sum;
  SFrame worst;
  // The first frame redraws the whole map; the worst of the others is the one to watch.
  SFrame worstAfterFirst;
  for (size_t i = 1; i < last.frames.size(); ++i)
    if (last.frames[i].total > worstAfterFirst.total)
      worstAfterFirst = last.frames[i];
  for (SFrame const& frame : last.frames)
  {
    sum.total += frame.total;
    sum.session += frame.session;
    sum.tick += frame.tick;
    sum.other += frame.other;
    sum.map += frame.map;
    sum.render3d += frame.render3d;
    sum.render2d += frame.render2d;
    if (frame.total > worst.total)
      worst = frame;
  }
  double const n = static_cast<double>(last.frames.size());
  char const* threads = std::getenv("LP_NUM_THREADS");
  state.counters["frames"] = n;
  state.counters["fps"] = sum.total > 0 ? 1000.0 * n / sum.total : 0.0;
  state.counters["worst_ms"] = worst.total;
  std::printf("  frames %d at speed %d, LP_NUM_THREADS=%s: %.1f frames per second\n", static_cast<int>(n), SPEED,
              threads != nullptr ? threads : LLVMPIPE_THREADS, sum.total > 0 ? 1000.0 * n / sum.total : 0.0);
  std::printf("  average ms: frame %.3f = other %.3f + map update %.3f + 3D %.3f + 2D %.3f; session %.3f, tick %.3f\n",
              sum.total / n, sum.other / n, sum.map / n, sum.render3d / n, sum.render2d / n, sum.session / n,
              sum.tick / n);
  for (SFrame const* frame : {&worst, &worstAfterFirst})
    std::printf("  worst frame%s %.3f ms on %s: other %.3f, map update %.3f, 3D %.3f, 2D %.3f, session %.3f, "
                "tick %.3f\n",
                frame == &worst ? "" : " after the first", frame->total, frame->date.c_str(), frame->other, frame->map,
                frame->render3d, frame->render2d, frame->session, frame->tick);
}
} // namespace

BENCHMARK(BM_InGameFramesOnTheLargeWorld)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
