// The monthly expiry check on the large world (worldgen large) with 250 countries, each in
// relations of every kind with its neighbours in the tag order: every country's status towards
// every country that owns land is checked, as the monthly pass does. The relations were made
// recently enough that none lapses, so each run checks the same set. Prints the synchronised
// generator's draw count and the state digest.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/rulesworld.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"

#ifndef RELATIONS_BENCH_DATA_FOLDER
#define RELATIONS_BENCH_DATA_FOLDER "data"
#endif
#ifndef RELATIONS_BENCH_WORLDGEN
#define RELATIONS_BENCH_WORLDGEN "worldgen"
#endif

namespace
{
constexpr int COUNTRIES = 250;

struct SWorld
{
  std::filesystem::path folder;
  std::unique_ptr<CHeadlessGame> game;
  // Stays false when the folder could not be made or the game did not start; the benchmark then
  // skips itself.
  bool started = false;
  // Counts the whole active list once MakeRelations is done, so a relation the game already held
  // is included. Printed beside the count after the runs, where a lapse would show as a
  // difference.
  int relations = 0;
};

// The date is set before the relation enters the active list, and it is enabled only once it is
// listed. The object comes from new and is not deleted here.
template <class R>
R* Start(CCountry* first, CCountry* second)
{
  R* relation = new R();
  relation->Init(first->GetTag(), second->GetTag(), CCountry::GetToday());
  CCurrentGameState::AccessInstance().GetDiplomacy().AddActive(relation, false);
  relation->OnEnable();
  return relation;
}

// With last = 250, each country starts eight relations and every tenth one a vassalage as well:
// 250 * 8 + 25 = 2,025.
void MakeRelations()
{
  CGameState& state = CCurrentGameState::AccessInstance();
  int const last = state.GetMaxNumberOfCountries() - 1;
  // Wraps past the end without ever giving index 0: for last = 250, index 250 stays 250 and index
  // 251 becomes 250 % 250 + 1 = 1.
  auto at = [&](int index) { return state.GetCountryAt((index - 1) % last + 1); };
  for (int index = 1; index <= last; ++index)
  {
    CCountry* country = at(index);
    Start<CAlliance>(country, at(index + 1));
    Start<CRoyalMarriage>(country, at(index + 2));
    Start<CTradeAgreement>(country, at(index + 3));
    Start<CGuarantee>(country, at(index + 4));
    Start<CWarning>(country, at(index + 5));
    Start<CCasusBelli>(country, at(index + 6));
    Start<CCasusBelli>(country, at(index + 7));
    Start<COpenMarket>(country, at(index + 8));
    if (index % 10 == 0)
      Start<CVassal>(country, at(index + 9));
    country->GetRelation(at(index + 1)->GetTag())->SetValue(CFixedPoint(25));
  }
}

SWorld& World()
{
  static SWorld s_World = [] {
    SWorld world;
    world.folder =
        MakeLargeWorldFolder("relations_bench", RELATIONS_BENCH_DATA_FOLDER, RELATIONS_BENCH_WORLDGEN, COUNTRIES);
    SHeadlessOptions options;
    options.dataFolder = world.folder.string();
    world.game = std::make_unique<CHeadlessGame>(options);
    // An empty folder stops the test before Start is called.
    world.started = !world.folder.empty() && world.game->Start();
    if (world.started)
    {
      // The days run before the relations are made, so Start dates them at the end of this period
      // and they are new when the checks begin.
      world.game->RunDays(31);
      MakeRelations();
      world.relations = CCurrentGameState::AccessInstance().GetDiplomacy().GetActiveRelations().GetSize();
    }
    return world;
  }();
  return s_World;
}

// Walks ordered pairs from index 1, a country with itself included. The land test is on the target
// only, so a landless country still has its own statuses checked.
void MonthlyExpiryCheck()
{
  CGameState& state = CCurrentGameState::AccessInstance();
  for (int owner = 1; owner < state.GetMaxNumberOfCountries(); ++owner)
  {
    CCountry* country = state.GetCountryAt(owner);
    for (int target = 1; target < state.GetMaxNumberOfCountries(); ++target)
      if (!state.GetCountryAt(target)->GetOwnedProvinces().IsEmpty())
        country->GetDiplomacy()[target]->CheckExpirations();
  }
}

void BM_MonthlyExpiryCheck(benchmark::State& state)
{
  // Fetched ahead of the timed loop, so that building the world is not measured.
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  for (auto _ : state)
    MonthlyExpiryCheck();
  int const left = CCurrentGameState::AccessInstance().GetDiplomacy().GetActiveRelations().GetSize();
  state.counters["relations"] = left;
  std::printf("expiry: %d countries, %d relations made, %d in force; %s\n", COUNTRIES, world.relations, left,
              world.game->Summary().c_str());
}
} // namespace

BENCHMARK(BM_MonthlyExpiryCheck)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
  // World goes in as a function, so it is built on its first call; that happens even when a filter
  // selects no benchmark, because the clean-up asks for the folder.
  return RunBenchmarksOnLargeWorld(argc, argv, &World);
}
