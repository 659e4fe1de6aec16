// Saving and loading the large world (the map and province histories of `worldgen large`, 200
// countries) after 50 simulated years: the size of the save, the seconds to write it (the whole
// safe write: text, temporary file, flush, rename) and to read it back. Each run prints the
// synchronised generator's draw count and the state digest. A damaged save (the same save with
// its quotation marks and "=" signs removed, cut to 1 and 2 MB) is refused: its time against the read's, per
// byte, shows that refusing costs what reading costs.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/system.h"
#include "game/state/gamestate.h"
#include "game/state/savegame.h"
#include "tools/headless/headlessgame.h"
#include "bench/rulesworld.h"

#ifndef SAVEGAME_BENCH_DATA_FOLDER
#define SAVEGAME_BENCH_DATA_FOLDER "data"
#endif
#ifndef SAVEGAME_BENCH_WORLDGEN
#define SAVEGAME_BENCH_WORLDGEN "worldgen"
#endif

namespace
{
constexpr int YEARS = 50;
constexpr int COUNTRIES = 200;

struct SWorld
{
  std::filesystem::path folder;
  std::unique_ptr<CHeadlessGame> game;
};

SWorld& World()
{
  static SWorld s_World = [] {
    SWorld world;
    world.folder = MakeLargeWorldFolder("savegame_bench", SAVEGAME_BENCH_DATA_FOLDER, SAVEGAME_BENCH_WORLDGEN, COUNTRIES);
    SHeadlessOptions options;
    options.dataFolder = world.folder.string();
    world.game = std::make_unique<CHeadlessGame>(options);
    if (!world.folder.empty() && world.game->Start())
      world.game->RunDays(YEARS * 365);
    return world;
  }();
  return s_World;
}

void Report(char const* name, long long bytes)
{
  std::printf("%s: %lld bytes, %s after %d days\n", name, bytes, World().game->Summary().c_str(),
              World().game->DaysRun());
}

void BM_LargeWorldSave(benchmark::State& state)
{
  SWorld& world = World();
  if (world.game->DaysRun() == 0)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CString const path((world.folder / "bench.qrv").string().c_str());
  long long bytes = 0;
  for (auto _ : state)
  {
    if (!CCurrentGameState::AccessInstance().Save(path))
      state.SkipWithError("the save could not be written");
  }
  bytes = static_cast<long long>(std::filesystem::file_size(world.folder / "bench.qrv"));
  state.counters["bytes"] = static_cast<double>(bytes);
  Report("large world save", bytes);
}

void BM_LargeWorldLoad(benchmark::State& state)
{
  SWorld& world = World();
  if (world.game->DaysRun() == 0)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CString const path((world.folder / "bench.qrv").string().c_str());
  CCurrentGameState::AccessInstance().Save(path);
  for (auto _ : state)
  {
    if (!CCurrentGameState::AccessInstance().Load(path))
      state.SkipWithError("the save could not be read");
  }
  long long const bytes = static_cast<long long>(std::filesystem::file_size(world.folder / "bench.qrv"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
  Report("large world load", bytes);
}

// The save without its quotation marks and "=" signs, cut (or repeated) to the size at a line's
// end: the generated world's names hold no spaces, so without the "=" signs nearly every line is
// an error.
std::string DamagedSave(std::filesystem::path const& save, std::size_t size)
{
  std::ifstream in(save, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string clean;
  for (char c : text)
    if (c != '"' && c != '=')
      clean += c;
  std::string damaged;
  while (!clean.empty() && damaged.size() < size)
    damaged += clean;
  damaged.resize(std::min(damaged.size(), size));
  std::size_t const end = damaged.rfind('\n');
  damaged.resize(end == std::string::npos ? 0 : end + 1);
  return damaged;
}

void BM_DamagedSaveRefusal(benchmark::State& state)
{
  SWorld& world = World();
  if (world.game->DaysRun() == 0)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CCurrentGameState::AccessInstance().Save(CString((world.folder / "bench.qrv").string().c_str()));
  std::filesystem::path const damaged = world.folder / "damaged.qrv";
  std::string const text = DamagedSave(world.folder / "bench.qrv", static_cast<std::size_t>(state.range(0)) << 20);
  std::ofstream(damaged, std::ios::binary) << text;
  CString const path(damaged.string().c_str());
  for (auto _ : state)
  {
    if (CCurrentGameState::AccessInstance().Load(path))
      state.SkipWithError("the damaged save was read");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
  std::printf("damaged save refused: %zu bytes, %s\n", text.size(), world.game->Summary().c_str());
}
} // namespace

BENCHMARK(BM_LargeWorldSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeWorldLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DamagedSaveRefusal)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
  return RunBenchmarksOnLargeWorld(argc, argv, &World);
}
