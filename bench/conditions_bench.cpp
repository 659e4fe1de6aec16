// Conditions asked as the daily event and modifier passes ask them. On the sample world: a
// typical condition of about twenty leaves (nested `or` and `not`, a scope block and
// `any_neighbor_province`) in each land province's scope. On a large world of 200 countries:
// a relation condition (`any_neighbor_country` over the country's neighbours, `relation`,
// `is_possible_vassal`) in each country's scope. Each prints the leaves per condition, the heap
// allocations per evaluation, the synchronised generator's draw count and the state digest.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "bench/rulesworld.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/script/eventscope.h"
#include "game/script/trigger.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"

#ifndef CONDITIONS_BENCH_DATA_FOLDER
#define CONDITIONS_BENCH_DATA_FOLDER "data"
#endif
#ifndef CONDITIONS_BENCH_WORLDGEN
#define CONDITIONS_BENCH_WORLDGEN "worldgen"
#endif

// Heap allocations of the whole program, counted.
namespace
{
long long s_nAllocations = 0;
}

// The replacements are kept out of line: inlined, the malloc of one and the free of the other
// would be checked against the new expressions and the static objects' destruction.
[[gnu::noinline]] void* operator new(std::size_t size)
{
  ++s_nAllocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size))
    return memory;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept
{
  std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept
{
  std::free(memory);
}

namespace
{
constexpr int LARGE_COUNTRIES = 200;

// The typical condition of a province event: 20 leaves.
char const TYPICAL[] = R"(
  owned_by = this
  is_colony = no
  not = { has_siege = yes unit_in_battle = yes revolt_risk = 10 }
  or = { citysize = 1000 port = yes native_size = 0 }
  religion = this
  not = { has_province_flag = never_set }
  any_neighbor_province = { owned_by = this not = { is_core = this } }
  owner = { stability = -3 treasury = 0 war = no num_of_cities = 1 }
  infantry_in_province = 0
  units_in_province = 0
  not = { province_id = 0 }
  year = 1400
)";

// The relation condition of a country event.
char const RELATIONS[] = R"(
  any_neighbor_country = { relation = { who = this value = 200 } }
  not = { is_possible_vassal = AAB }
  num_of_allies = 0
  war_with = REB
)";

struct SWorld
{
  std::filesystem::path folder;
  std::unique_ptr<CHeadlessGame> game;
  bool started = false;
};

SWorld s_World;
bool s_bLarge = false;

// Starts the world the benchmark asks for, ending the other one first.
SWorld& Use(bool large)
{
  if (s_World.game != nullptr && s_bLarge == large)
    return s_World;
  s_World.game.reset();
  if (!s_World.folder.empty())
    std::filesystem::remove_all(s_World.folder);
  s_World = SWorld();
  s_bLarge = large;
  SHeadlessOptions options;
  options.dataFolder = CONDITIONS_BENCH_DATA_FOLDER;
  if (large)
  {
    s_World.folder = MakeLargeWorldFolder("conditions_bench", CONDITIONS_BENCH_DATA_FOLDER, CONDITIONS_BENCH_WORLDGEN,
                                          LARGE_COUNTRIES);
    options.dataFolder = s_World.folder.string();
  }
  s_World.game = std::make_unique<CHeadlessGame>(options);
  s_World.started = (!large || !s_World.folder.empty()) && s_World.game->Start();
  if (s_World.started)
    s_World.game->RunDays(2);
  return s_World;
}

std::unique_ptr<CAndTrigger> Read(char const* text)
{
  std::string const body = std::string(text) + "}";
  CBlob blob;
  blob.Append(body.data(), static_cast<unsigned long>(body.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "conditions_bench.txt");
  auto condition = std::make_unique<CAndTrigger>();
  reader.Read(*condition);
  return condition;
}

int CountLeaves(CTrigger const& condition)
{
  int leaves = 0;
  for (CTrigger const* child : condition)
    leaves += child->IsEmpty() && dynamic_cast<CAndTrigger const*>(child) == nullptr ? 1 : CountLeaves(*child);
  return leaves;
}

void Report(benchmark::State& state, char const* name, CTrigger const& condition, int scopes, int holding,
            long long allocations)
{
  long long const evaluations = static_cast<long long>(state.iterations()) * scopes;
  state.counters["leaves"] = CountLeaves(condition);
  state.counters["allocs/eval"] = evaluations == 0 ? 0.0 : static_cast<double>(allocations) / evaluations;
  state.SetItemsProcessed(evaluations);
  std::printf("%s: %d leaves, %d scopes, %d hold, %.2f allocations per evaluation; %s\n", name,
              CountLeaves(condition), scopes, holding,
              evaluations == 0 ? 0.0 : static_cast<double>(allocations) / evaluations, s_World.game->Summary().c_str());
}

void BM_ProvinceCondition(benchmark::State& state)
{
  SWorld& world = Use(false);
  if (!world.started)
  {
    state.SkipWithError("the sample world did not start");
    return;
  }
  auto condition = Read(TYPICAL);
  CGameState& game = CCurrentGameState::AccessInstance();
  std::vector<CEventScope> scopes;
  for (int id = 1; id < game.GetMaxNumberOfProvinces(); ++id)
    if (CProvince* province = game.GetProvince(id); province != nullptr && province->GetOwner().IsCountry())
    {
      CEventScope scope;
      scope.SetCountry(province->GetOwner());
      scope.SetProvince(id);
      scope.SetDate(game.GetDate());
      scopes.push_back(scope);
    }
  int holding = 0;
  long long const before = s_nAllocations;
  for (auto _ : state)
  {
    holding = 0;
    for (CEventScope& scope : scopes)
    {
      // The outermost scope of each question is the scope itself.
      CEventScope own = scope;
      own.SetParent(&own);
      holding += condition->Evaluate(own) ? 1 : 0;
    }
    benchmark::DoNotOptimize(holding);
  }
  Report(state, "province condition", *condition, static_cast<int>(scopes.size()), holding, s_nAllocations - before);
}

void BM_RelationCondition(benchmark::State& state)
{
  SWorld& world = Use(true);
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  auto condition = Read(RELATIONS);
  CGameState& game = CCurrentGameState::AccessInstance();
  std::vector<CEventScope> scopes;
  int neighbours = 0;
  for (int index = 1; index < game.GetMaxNumberOfCountries(); ++index)
    if (CCountry* country = game.GetCountryAt(index); country != nullptr && !country->GetOwnedProvinces().IsEmpty())
    {
      CEventScope scope;
      scope.SetCountry(country->GetTag());
      scope.SetDate(game.GetDate());
      scopes.push_back(scope);
      neighbours += country->GetNeighbours().GetSize();
    }
  int holding = 0;
  long long const before = s_nAllocations;
  for (auto _ : state)
  {
    holding = 0;
    for (CEventScope& scope : scopes)
    {
      CEventScope own = scope;
      own.SetParent(&own);
      holding += condition->Evaluate(own) ? 1 : 0;
    }
    benchmark::DoNotOptimize(holding);
  }
  state.counters["neighbours/country"] = scopes.empty() ? 0.0 : static_cast<double>(neighbours) / scopes.size();
  Report(state, "relation condition", *condition, static_cast<int>(scopes.size()), holding, s_nAllocations - before);
}
} // namespace

BENCHMARK(BM_ProvinceCondition)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RelationCondition)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  s_World.game.reset();
  if (!s_World.folder.empty())
    std::filesystem::remove_all(s_World.folder);
  benchmark::Shutdown();
  return 0;
}
