// The advisor pools of the large world (worldgen large, 200 countries, every pool emptied): the
// monthly step that fills every pool, 3 per group and 3 per landed country, each newcomer
// placed in a weighted province, named, recorded and announced; and a day of the papacy's
// turnover. Each prints the synchronised generator's draw count and the state digest.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/rulesworld.h"
#include "game/rules/advisorpool.h"
#include "game/rules/papacy.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"

#ifndef ADVISORS_BENCH_DATA_FOLDER
#define ADVISORS_BENCH_DATA_FOLDER "data"
#endif
#ifndef ADVISORS_BENCH_WORLDGEN
#define ADVISORS_BENCH_WORLDGEN "worldgen"
#endif

namespace
{
constexpr int COUNTRIES = 200;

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
    world.folder =
        MakeLargeWorldFolder("advisors_bench", ADVISORS_BENCH_DATA_FOLDER, ADVISORS_BENCH_WORLDGEN, COUNTRIES);
    SHeadlessOptions options;
    options.dataFolder = world.folder.string();
    world.game = std::make_unique<CHeadlessGame>(options);
    world.started = !world.folder.empty() && world.game->Start();
    return world;
  }();
  return s_World;
}

void BM_FirstMonthlyAdvisorStep(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CAdvisorManagement& pools = CCurrentGameState::AccessInstance().GetAdvisorManagement();
  int made = 0;
  for (auto _ : state)
  {
    state.PauseTiming();
    pools.Clear();
    state.ResumeTiming();
    pools.MonthlyUpdate();
    state.PauseTiming();
    made = 0;
    for (int i = 0; i < pools.GetNumberOfPools(); ++i)
      made += pools.GetAvailable(i)->GetSize();
    state.ResumeTiming();
  }
  state.counters["advisors"] = made;
  std::printf("first monthly advisor step: %d advisors; %s\n", made, world.game->Summary().c_str());
}

void BM_PapacyDay(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CPapacy& papacy = CCurrentGameState::AccessInstance().GetPapacy();
  for (auto _ : state)
    papacy.DailyUpdate();
  std::printf("papacy day: %d cardinals; %s\n", papacy.GetCardinals().GetSize(), world.game->Summary().c_str());
}
} // namespace

BENCHMARK(BM_FirstMonthlyAdvisorStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PapacyDay)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
  return RunBenchmarksOnLargeWorld(argc, argv, &World);
}
