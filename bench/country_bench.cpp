// The country record on the large world of the save benchmark (worldgen large, 200 countries)
// a month after the sample start: one country's modifier rebuilt from all its sources, the
// countries taken in turn; the knowledge refresh of all 200; and the monthly pass of every
// country, with its 200 x 200 relations drifting (the orders it posts, bank loans and
// bankruptcies, executed untimed after each pass). Each prints the synchronised generator's
// draw count and the state digest.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/rulesworld.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"

#ifndef COUNTRY_BENCH_DATA_FOLDER
#define COUNTRY_BENCH_DATA_FOLDER "data"
#endif
#ifndef COUNTRY_BENCH_WORLDGEN
#define COUNTRY_BENCH_WORLDGEN "worldgen"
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
    world.folder = MakeLargeWorldFolder("country_bench", COUNTRY_BENCH_DATA_FOLDER, COUNTRY_BENCH_WORLDGEN, COUNTRIES);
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

void BM_CalculateModifier(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CCurrentGameState& game = CCurrentGameState::AccessInstance();
  int index = 1;
  for (auto _ : state)
  {
    game.GetCountryAt(index)->CalculateModifier();
    index = index % COUNTRIES + 1;
  }
  std::printf("modifier: %s\n", world.game->Summary().c_str());
}

void BM_RefreshKnowledge(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CCurrentGameState& game = CCurrentGameState::AccessInstance();
  for (auto _ : state)
    for (int index = 1; index <= COUNTRIES; ++index)
      game.GetCountryAt(index)->RefreshKnowledge();
  std::printf("knowledge: %s\n", world.game->Summary().c_str());
}

void BM_CountriesMonthlyPass(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CCurrentGameState& game = CCurrentGameState::AccessInstance();
  for (auto _ : state)
  {
    for (int index = 1; index <= COUNTRIES; ++index)
      game.GetCountryAt(index)->MonthlyUpdate();
    state.PauseTiming();
    world.game->GetSession()->Update();
    state.ResumeTiming();
  }
  std::printf("monthly pass: %s\n", world.game->Summary().c_str());
}
} // namespace

BENCHMARK(BM_CalculateModifier)->Unit(benchmark::kMicrosecond);
// The target: all 200 countries' knowledge under 2 ms.
BENCHMARK(BM_RefreshKnowledge)->Unit(benchmark::kMillisecond);
// The target: the 200 countries' monthly pass under 5 ms.
BENCHMARK(BM_CountriesMonthlyPass)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
  return RunBenchmarksOnLargeWorld(argc, argv, &World);
}
