// The setup page's saved game sent to the joined machines, on 127.0.0.1 with savetransferpeer
// processes: the save of a generated world of 200 countries and 1,500 provinces after 30 days,
// compressed once and sent in acknowledged chunks to one and to three joined machines, each of
// which loads it; the host loads it last. Reports the seconds from the send to the host's load
// (the target: under 5 s to three), the compression's seconds and the host's peak memory.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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
} // namespace

BENCHMARK_MAIN();
