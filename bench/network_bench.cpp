// What the players of a network game wait for, on 127.0.0.1 with netpeer processes: the time
// a machine takes to join a game whose saved game is 10 MB (admission, synch, the compressed
// file in acknowledged chunks, checksum), and the commands per second a host sequences for
// four joined machines that post as fast as their frames allow.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The key=value words of one process's RESULT line. A key that was not printed is simply absent.
typedef std::map<std::string, std::string> CResult;

std::string NetpeerPath()
{
  // readlink writes no terminating zero, so the string is built from the returned length. If the
  // call fails, the fallback gives ./bench/../tools/netpeer, relative to the working folder.
  char path[PATH_MAX];
  ssize_t const length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  std::string self = length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string("./bench/x");
  return self.substr(0, self.rfind('/')) + "/../tools/netpeer";
}

int Port(int offset)
{
  // Process 12345 gets 40000 + 345 * 10 + offset, so 43451 for offset 1. Offsets must stay below
  // 10, or they run into the next process's block.
  return 40000 + static_cast<int>(getpid() % 1000) * 10 + offset;
}

CResult Parse(std::string const& output)
{
  CResult result;
  size_t const at = output.find("RESULT ");
  if (at == std::string::npos)
    return result;
  // The 7 is the length of "RESULT ". With no newline after it the count becomes huge and substr
  // stops at the end of the output.
  std::istringstream words(output.substr(at + 7, output.find('\n', at) - at - 7));
  std::string word;
  // Words without an equals sign are skipped, and a repeated key keeps its last value.
  while (words >> word)
    if (size_t equals = word.find('='); equals != std::string::npos)
      result[word.substr(0, equals)] = word.substr(equals + 1);
  return result;
}

// Starts the processes a moment apart and returns their results.
std::vector<CResult> Run(std::vector<std::string> const& lines)
{
  std::vector<FILE*> pipes;
  for (std::string const& line : lines)
  {
    // popen returns at once, so the processes run side by side. The timeout ends a hung one, which
    // also ends the read below.
    pipes.push_back(popen(("timeout 600 " + NetpeerPath() + " " + line).c_str(), "r"));
    // Gives the host, first in both callers' lists, a head start on the machines that join it.
    usleep(300000);
  }
  std::vector<CResult> results(lines.size());
  // Read from the last process to the first, each until it closes its output; results keep the
  // order of the lines.
  for (size_t i = pipes.size(); i-- > 0;)
  {
    std::string output;
    char buffer[4096];
    size_t n;
    while (pipes[i] != nullptr && (n = fread(buffer, 1, sizeof(buffer), pipes[i])) > 0)
      output.append(buffer, n);
    if (pipes[i] != nullptr)
      pclose(pipes[i]);
    results[i] = Parse(output);
  }
  return results;
}

// A missing or unreadable value gives 0, which the benchmarks take as failure for their times.
double Number(CResult const& result, char const* key)
{
  auto const it = result.find(key);
  return it != result.end() ? std::atof(it->second.c_str()) : 0.0;
}

void BM_JoinWith10MBSavedGame(benchmark::State& state)
{
  std::string const port = " --port " + std::to_string(Port(1));
  for (auto _ : state)
  {
    auto const results = Run({"host --clients 1 --orders 1 --blob-bytes 10000000" + port,
                              "join --orders 1 --expect-file" + port});
    double const seconds = Number(results[1], "join_seconds");
    // The count comes first because at() throws on a missing key.
    if (results[1].count("file_ok") == 0 || results[1].at("file_ok") != "1" || seconds <= 0.0)
    {
      state.SkipWithError("the join did not complete");
      break;
    }
    // The time netpeer measured itself, which leaves out process start and the pauses in Run.
    state.SetIterationTime(seconds);
    state.counters["synch_s"] = Number(results[1], "synch_seconds");
    state.counters["file_bytes"] = Number(results[1], "file_bytes");
  }
}
BENCHMARK(BM_JoinWith10MBSavedGame)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_CommandsPerSecondWithFourClients(benchmark::State& state)
{
  std::string const port = " --port " + std::to_string(Port(2));
  std::string const orders = " --orders 600 --per-frame " + std::to_string(state.range(0));
  for (auto _ : state)
  {
    // The host goes first, so results[0] below is the host's.
    std::vector<std::string> lines = {"host --clients 4" + orders + port};
    for (int i = 0; i < 4; ++i)
      lines.push_back("join" + orders + port);
    auto const results = Run(lines);
    double const seconds = Number(results[0], "play_seconds");
    if (seconds <= 0.0)
    {
      state.SkipWithError("the game did not complete");
      break;
    }
    state.SetIterationTime(seconds);
    state.counters["commands_per_s"] = Number(results[0], "rate");
    state.counters["commands"] = Number(results[0], "executed");
  }
}
// The arguments are the orders per frame, 1 and then 10.
BENCHMARK(BM_CommandsPerSecondWithFourClients)->Arg(1)->Arg(10)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
}

BENCHMARK_MAIN();
