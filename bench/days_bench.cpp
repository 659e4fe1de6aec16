// Days per second of a whole headless game with every country run by the computer: the
// sample world of the data folder, a generated world of realistic size (200 countries,
// 2,000 provinces) and the large map (`worldgen large` with the sample rules), the time of one daily pass of the large world, and of one monthly pass and
// one spread of discoveries over the large map (`worldgen large` with the sample rules, whose
// goods, buildings and groups the passes use). Each run ends by printing the synchronised
// generator's draw count and the state digest.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "bench/rulesworld.h"

#include "engine/foundation/random.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/map/revolts.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"

#ifndef DAYS_BENCH_DATA_FOLDER
#define DAYS_BENCH_DATA_FOLDER "data"
#endif
#ifndef DAYS_BENCH_WORLDGEN
#define DAYS_BENCH_WORLDGEN "worldgen"
#endif

namespace
{
constexpr int DAYS_PER_ITERATION = 100;

SHeadlessOptions SampleWorld()
{
  SHeadlessOptions options;
  options.dataFolder = DAYS_BENCH_DATA_FOLDER;
  return options;
}

// The generated world over the sample rules: every province owned and controlled, so that its
// countries book income, expenses and history.
SHeadlessOptions LargeWorld()
{
  SHeadlessOptions options;
  options.dataFolder = DAYS_BENCH_DATA_FOLDER;
  options.generatedCountries = 200;
  options.generatedProvinces = 2000;
  return options;
}

void Report(char const* name, CHeadlessGame& game)
{
  std::printf("%s: %s after %d days\n", name, game.Summary().c_str(), game.DaysRun());
}

void RunDays(benchmark::State& state, char const* name, SHeadlessOptions const& options)
{
  auto game = std::make_unique<CHeadlessGame>(options);
  if (!game->Start())
  {
    state.SkipWithError(game->Error().c_str());
    return;
  }
  for (auto _ : state)
    game->RunDays(DAYS_PER_ITERATION);
  state.SetItemsProcessed(state.iterations() * DAYS_PER_ITERATION);
  state.counters["days/s"] = benchmark::Counter(static_cast<double>(state.iterations() * DAYS_PER_ITERATION),
                                                benchmark::Counter::kIsRate);
  Report(name, *game);
}

void BM_SampleWorldDays(benchmark::State& state)
{
  RunDays(state, "sample world", SampleWorld());
}

void BM_LargeWorldDays(benchmark::State& state)
{
  RunDays(state, "large world", LargeWorld());
}

// One executed tick of the large world: the date, the step check, the daily pass (and the
// monthly and yearly ones when they fall due), then the opponents it queued.
void BM_LargeWorldDailyPass(benchmark::State& state)
{
  auto game = std::make_unique<CHeadlessGame>(LargeWorld());
  if (!game->Start())
  {
    state.SkipWithError(game->Error().c_str());
    return;
  }
  CCurrentGameState& gameState = CCurrentGameState::AccessInstance();
  for (auto _ : state)
  {
    CRandom::SetForBidden(false);
    gameState.HandleDailyTick(gameState.GetStoredSeed(), gameState.GetStoredRandomCount());
    CRandom::SetForBidden(true);
    gameState.ProcessAI();
  }
  std::printf("large world daily pass: %s after %lld ticks\n", game->Summary().c_str(),
              static_cast<long long>(state.iterations()));
}

// The large map with the sample rules after a month of play, made once for the benchmarks that
// time single passes over it.
// It is released before the program's statics go (the game's end reads some of them).
struct SLargeMap
{
  std::filesystem::path folder;
  std::unique_ptr<CHeadlessGame> game;
  void Release()
  {
    game.reset();
    if (!folder.empty())
      std::filesystem::remove_all(folder);
    folder.clear();
  }
};
SLargeMap s_Map;

// The large map's data folder, made once; empty when worldgen failed.
std::filesystem::path const& LargeMapFolder()
{
  if (s_Map.folder.empty())
    s_Map.folder = MakeLargeWorldFolder("days_bench", DAYS_BENCH_DATA_FOLDER, DAYS_BENCH_WORLDGEN, 200);
  return s_Map.folder;
}

SHeadlessOptions LargeMapWorld()
{
  SHeadlessOptions options;
  options.dataFolder = LargeMapFolder().string();
  return options;
}

CHeadlessGame* LargeMap(benchmark::State& state)
{
  static bool const s_bMade = [] {
    s_Map.game = std::make_unique<CHeadlessGame>(LargeMapWorld());
    if (LargeMapFolder().empty() || !s_Map.game->Start())
    {
      s_Map.game.reset();
      return false;
    }
    s_Map.game->RunDays(31);
    return true;
  }();
  if (!s_bMade)
    state.SkipWithError("the large map did not start");
  return s_Map.game.get();
}

// Days per second of the whole headless game on the large map from its start, in a fixed
// number of days so that the draws and digest it prints compare between runs. Its game ends
// before the single-pass benchmarks make theirs.
void BM_LargeMapDays(benchmark::State& state)
{
  if (LargeMapFolder().empty())
  {
    state.SkipWithError("worldgen failed");
    return;
  }
  RunDays(state, "large map", LargeMapWorld());
}

// The same days with the computer countries only answering requests, as they did before they
// ran their realms: the simulation's own speed, apart from the opponents' thinking.
void BM_LargeMapDaysIdleOpponents(benchmark::State& state)
{
  if (LargeMapFolder().empty())
  {
    state.SkipWithError("worldgen failed");
    return;
  }
  SHeadlessOptions options = LargeMapWorld();
  options.idleOpponents = true;
  RunDays(state, "large map, idle opponents", options);
}

// One monthly pass: production and building counts, the goods' prices, every province and
// country.
void BM_LargeMapMonthlyPass(benchmark::State& state)
{
  CHeadlessGame* game = LargeMap(state);
  if (game == nullptr)
    return;
  CCurrentGameState& gameState = CCurrentGameState::AccessInstance();
  CRandom::SetForBidden(false);
  for (auto _ : state)
    gameState.MonthlyUpdate();
  CRandom::SetForBidden(true);
  std::printf("large map monthly pass: %s after %lld passes\n", game->Summary().c_str(),
              static_cast<long long>(state.iterations()));
}

// The monthly spread of discoveries over every province of the large map: alone, and in a
// pass that reads the countries once, as the monthly pass runs it.
void SpreadDiscoveriesOverLargeMap(benchmark::State& state, bool inPass)
{
  CHeadlessGame* game = LargeMap(state);
  if (game == nullptr)
    return;
  CCurrentGameState& gameState = CCurrentGameState::AccessInstance();
  for (auto _ : state)
  {
    std::optional<CProvince::CSpreadPass> pass;
    if (inPass)
      pass.emplace();
    for (int id = 0; id < gameState.GetMaxNumberOfProvinces(); ++id)
      gameState.GetProvince(id)->SpreadDiscoveries(false);
  }
  std::printf("large map spread of discoveries%s: %s after %lld passes\n", inPass ? " in a pass" : "",
              game->Summary().c_str(), static_cast<long long>(state.iterations()));
}

void BM_LargeMapSpreadDiscoveries(benchmark::State& state)
{
  SpreadDiscoveriesOverLargeMap(state, false);
}

void BM_LargeMapSpreadDiscoveriesInPass(benchmark::State& state)
{
  SpreadDiscoveriesOverLargeMap(state, true);
}

// The provinces' daily pass over the large map: constructions, control handed back, looting.
void BM_LargeMapProvinceDays(benchmark::State& state)
{
  CHeadlessGame* game = LargeMap(state);
  if (game == nullptr)
    return;
  CCurrentGameState& gameState = CCurrentGameState::AccessInstance();
  CRandom::SetForBidden(false);
  for (auto _ : state)
    for (int id = 0; id < gameState.GetMaxNumberOfProvinces(); ++id)
      gameState.GetProvince(id)->DailyUpdate();
  CRandom::SetForBidden(true);
  std::printf("large map provinces' days: %s after %lld passes\n", game->Summary().c_str(),
              static_cast<long long>(state.iterations()));
}

// The provinces' monthly updates (winter, sum, spread, growth, blockades) and every country's
// revolt pass over the large map.
void BM_LargeMapProvinceMonthsAndRevolts(benchmark::State& state)
{
  CHeadlessGame* game = LargeMap(state);
  if (game == nullptr)
    return;
  CCurrentGameState& gameState = CCurrentGameState::AccessInstance();
  CRandom::SetForBidden(false);
  for (auto _ : state)
  {
    for (int id = 0; id < gameState.GetMaxNumberOfProvinces(); ++id)
      gameState.GetProvince(id)->MonthlyUpdate();
    for (int index = 1; index < gameState.GetMaxNumberOfCountries(); ++index)
      if (CCountry* country = gameState.GetCountryAt(index))
        CRevoltManager::AccessInstance()->MonthlyUpdate(country);
  }
  CRandom::SetForBidden(true);
  std::printf("large map provinces' months and revolts: %s after %lld passes\n", game->Summary().c_str(),
              static_cast<long long>(state.iterations()));
}
} // namespace

BENCHMARK(BM_SampleWorldDays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeWorldDays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeWorldDailyPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargeMapDays)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LargeMapDaysIdleOpponents)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LargeMapMonthlyPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargeMapSpreadDiscoveries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargeMapSpreadDiscoveriesInPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargeMapProvinceDays)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargeMapProvinceMonthsAndRevolts)->Unit(benchmark::kMicrosecond);
int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  s_Map.Release();
  benchmark::Shutdown();
  return 0;
}
