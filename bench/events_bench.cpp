// The event manager on the large world (worldgen large, 200 countries, the sample rules) with
// 300 generated events (200 country events, 100 province events, each with a condition of two
// or three leaves, a mean time with a modifier and two options): the monthly rebuild of every
// country's and province's candidates, and the daily tests of a country day and of a province
// day. Each prints the candidates, the firings, the synchronised generator's draw count and
// the state digest. Targets: a month under 20 ms, a day under 1 ms.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/rulesworld.h"
#include "engine/foundation/random.h"
#include "engine/foundation/system.h"
#include "game/script/eventmanager.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"

#ifndef EVENTS_BENCH_DATA_FOLDER
#define EVENTS_BENCH_DATA_FOLDER "data"
#endif
#ifndef EVENTS_BENCH_WORLDGEN
#define EVENTS_BENCH_WORLDGEN "worldgen"
#endif

namespace
{
constexpr int COUNTRIES = 200;
constexpr int COUNTRY_EVENTS = 200;
constexpr int PROVINCE_EVENTS = 100;

// Events whose conditions mostly hold and whose long mean times rarely fire: every candidate
// is tested and draws.
void WriteEvents(std::filesystem::path const& folder)
{
  std::filesystem::create_directories(folder);
  std::ofstream out(folder / "generated.txt");
  for (int i = 0; i < COUNTRY_EVENTS + PROVINCE_EVENTS; ++i)
  {
    bool const province = i >= COUNTRY_EVENTS;
    out << (province ? "province_event" : "country_event") << " = {\n  id = " << 5000 + i << "\n"
        << "  trigger = {\n    year = " << 1400 + i % 50 << "\n"
        << "    NOT = { has_country_flag = bench_flag_" << i << " }\n";
    if (i % 3 == 0)
      out << "    stability = -3\n";
    out << "  }\n  mean_time_to_happen = {\n    years = " << 200 + i % 100 << "\n"
        << "    modifier = { factor = 0.8 treasury = " << i % 20 << " }\n  }\n"
        << "  title = \"BENCH_" << i << "\"\n  desc = \"BENCH_" << i << "_DESC\"\n"
        << "  option = { name = \"BENCH_A\" ai_chance = { factor = 60 } set_country_flag = bench_flag_" << i
        << " treasury = 1 }\n"
        << "  option = { name = \"BENCH_B\" ai_chance = { factor = 40 } set_country_flag = bench_flag_" << i
        << " prestige = 0.01 }\n}\n";
  }
}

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
    world.folder = MakeLargeWorldFolder("events_bench", EVENTS_BENCH_DATA_FOLDER, EVENTS_BENCH_WORLDGEN, COUNTRIES);
    if (world.folder.empty())
      return world;
    WriteEvents(world.folder / "events");
    SHeadlessOptions options;
    options.dataFolder = world.folder.string();
    world.game = std::make_unique<CHeadlessGame>(options);
    world.started = world.game->Start();
    return world;
  }();
  return s_World;
}

size_t CandidateCount()
{
  CEventManager const* manager = CEventManager::AccessInstance();
  size_t count = 0;
  for (int index = 0; index < CCurrentGameState::AccessInstance().GetMaxNumberOfCountries(); ++index)
    count += manager->GetCountryCandidates(index).size();
  for (int id = 0; id < CEventManager::LandProvinceEnd(); ++id)
    count += manager->GetProvinceCandidates(id).size();
  return count;
}

void Report(char const* name, SWorld& world, long long passes)
{
  CEventManager const* manager = CEventManager::AccessInstance();
  std::printf("%s: %zu events, %zu candidates, %zu firings, %s after %lld passes\n", name,
              static_cast<size_t>(manager->GetCountryEvents().GetSize() + manager->GetProvinceEvents().GetSize()),
              CandidateCount(), manager->GetFirings().size(), world.game->Summary().c_str(), passes);
}

void BM_ProcessMonthly(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CEventManager* manager = CEventManager::AccessInstance();
  for (auto _ : state)
    manager->ProcessMonthly();
  Report("monthly candidates", world, static_cast<long long>(state.iterations()));
}

// One test day of the kind: the date is set to a day of that parity first.
void RunDaily(benchmark::State& state, bool countryDay, char const* name)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CCurrentGameState& game = CCurrentGameState::AccessInstance();
  CQRVDate date = game.GetDate();
  if ((date.GetJulianDay() % 2 != 0) != countryDay)
    date.AddDay();
  game.SetDate(date);
  CEventManager* manager = CEventManager::AccessInstance();
  manager->ProcessMonthly();
  int const draws = CSystem::_nRandomCount;
  CRandom::SetForBidden(false);
  for (auto _ : state)
    manager->ProcessDaily();
  CRandom::SetForBidden(true);
  state.counters["draws/day"] =
      static_cast<double>(CSystem::_nRandomCount - draws) / static_cast<double>(state.iterations());
  Report(name, world, static_cast<long long>(state.iterations()));
}

void BM_ProcessDailyCountries(benchmark::State& state)
{
  RunDaily(state, true, "country day");
}

void BM_ProcessDailyProvinces(benchmark::State& state)
{
  RunDaily(state, false, "province day");
}
} // namespace

BENCHMARK(BM_ProcessMonthly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessDailyCountries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessDailyProvinces)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
  return RunBenchmarksOnLargeWorld(argc, argv, &World);
}
