// Saving and loading the large world (the map and province histories of `worldgen large`, 200
// countries) after 50 simulated years: the size of the save, the seconds to write it (the whole
// safe write: text, temporary file, flush, rename) and to read it back. Each run prints the
// synchronised generator's draw count and the state digest.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/rulesworld.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/system.h"
#include "game/state/gamestate.h"
#include "game/state/savegame.h"
#include "tools/headless/headlessgame.h"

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
    world.folder =
        MakeLargeWorldFolder("savegame_bench", SAVEGAME_BENCH_DATA_FOLDER, SAVEGAME_BENCH_WORLDGEN, COUNTRIES);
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
  Report("large world load", static_cast<long long>(std::filesystem::file_size(world.folder / "bench.qrv")));
}
} // namespace

BENCHMARK(BM_LargeWorldSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeWorldLoad)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::filesystem::path const folder = World().folder;
  World().game.reset();
  if (!folder.empty())
    std::filesystem::remove_all(folder);
  benchmark::Shutdown();
  return 0;
}
