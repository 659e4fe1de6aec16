// The computer opponents' worth of a building for a province on the large world (worldgen
// large, 200 countries) a month after the sample start: GetQualityFor(province) of every
// building, the world's provinces taken in turn (the target: under 1 microsecond a call).
// Prints the synchronised generator's draw count and the state digest, which the valuation
// leaves as they were.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/rulesworld.h"
#include "game/map/province.h"
#include "game/rules/building.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"

#ifndef VALUATION_BENCH_DATA_FOLDER
#define VALUATION_BENCH_DATA_FOLDER "data"
#endif
#ifndef VALUATION_BENCH_WORLDGEN
#define VALUATION_BENCH_WORLDGEN "worldgen"
#endif

namespace
{
struct SWorld
{
  std::filesystem::path folder;
  std::unique_ptr<CHeadlessGame> game;
  bool started = false;
};

SWorld& World()
{
  static SWorld s_World = [] {
    SWorld world;
    world.folder = MakeLargeWorldFolder("valuation_bench", VALUATION_BENCH_DATA_FOLDER, VALUATION_BENCH_WORLDGEN, 200);
    SHeadlessOptions options;
    options.dataFolder = world.folder.string();
    world.game = std::make_unique<CHeadlessGame>(options);
    world.started = !world.folder.empty() && world.game->Start();
    if (world.started)
      world.game->RunDays(31);
    return world;
  }();
  return s_World;
}

void BM_BuildingQualityForProvince(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  std::printf("before: %s\n", world.game->Summary().c_str());
  CGameState& game = CCurrentGameState::AccessInstance();
  CArray<CBuilding*> const& buildings = CBuildingDataBase::AccessInstance()->GetBuildings();
  int const provinces = game.GetMaxNumberOfProvinces();
  int id = 1;
  int64_t calls = 0;
  CFixedPoint sum;
  for (auto _ : state)
  {
    CProvince const* province = game.GetProvince(id);
    for (CBuilding const* building : buildings)
      sum += building->GetQualityFor(province);
    calls += buildings.GetSize();
    id = id + 1 < provinces ? id + 1 : 1;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(calls);
  state.counters["time_per_call"] =
      benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  std::printf("after: %s\n", world.game->Summary().c_str());
}
} // namespace

BENCHMARK(BM_BuildingQualityForProvince)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
  return RunBenchmarksOnLargeWorld(argc, argv, &World);
}
