// Orders and whole-world passes on the large world (`worldgen large` with the sample rules, 200
// countries): a move order's check and execution against one route search of the same army
// (target: at most 2.2 times the search), a move order's binary encoding and decoding (under
// 2 µs), the pirates' target search and the monthly natives pass (under 0.5 ms each), the
// integrity check (under 20 ms) and a tag change and back (under 5 ms). Each prints the
// synchronised generator's draw count and the state digest.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/rulesworld.h"

#include "engine/foundation/associativearray.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/random.h"
#include "engine/session/server.h"
#include "game/country/country.h"
#include "game/map/path.h"
#include "game/map/pathfind.h"
#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitorders.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"

#ifndef ORDERS_BENCH_DATA_FOLDER
#define ORDERS_BENCH_DATA_FOLDER "data"
#endif
#ifndef ORDERS_BENCH_WORLDGEN
#define ORDERS_BENCH_WORLDGEN "worldgen"
#endif

namespace
{
struct SWorld
{
  std::filesystem::path folder;
  std::unique_ptr<CHeadlessGame> game;
  CArmy* army = nullptr;       // of the country with the most provinces, in its first one
  CProvince* target = nullptr;  // its farthest own province by route
};

SWorld& World()
{
  static SWorld s_World;
  return s_World;
}

CGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

// An army of five militia in the first province of the country with the most land, sent to
// the province of that country whose route is longest.
void MakeArmy(SWorld& world)
{
  CCountry* largest = nullptr;
  for (int index = 1; index < State().GetMaxNumberOfCountries(); ++index)
    if (CCountry* country = State().GetCountryAt(index);
        country != nullptr && (largest == nullptr || country->GetOwnedProvinces().GetSize() > largest->GetOwnedProvinces().GetSize()))
      largest = country;
  if (largest == nullptr || largest->GetOwnedProvinces().IsEmpty())
    return;
  CProvince* home = State().GetProvince(largest->GetOwnedProvinces().GetHeadData());
  CArmy* army = new CArmy();
  army->Create(CUnit::GetNextID(), "");
  army->SetName(CString("Bench army"));
  largest->AddUnit(army);
  for (int i = 0; i < 5; ++i)
  {
    CRegiment* regiment = new CRegiment();
    regiment->Create(CUnit::GetNextID(), "");
    regiment->SetSubUnitType(CSubUnitDataBase::AccessInstance()->GetSubUnit("militia"));
    regiment->SetHome(home);
    army->AddSubUnit(regiment);
  }
  army->SetLocation(home);
  world.army = army;
  int longest = -1;
  for (int id : largest->GetOwnedProvinces())
  {
    CPath path;
    CProvince* province = State().GetProvince(id);
    if (CPathFind().Find(army, home, province, &path) && path.GetSize() > longest)
    {
      longest = path.GetSize();
      world.target = province;
    }
  }
}

bool Start(benchmark::State& state)
{
  SWorld& world = World();
  if (world.game != nullptr)
    return world.army != nullptr && world.target != nullptr;
  world.folder = MakeLargeWorldFolder("orders_bench", ORDERS_BENCH_DATA_FOLDER, ORDERS_BENCH_WORLDGEN, 200);
  SHeadlessOptions options;
  options.dataFolder = world.folder.string();
  world.game = std::make_unique<CHeadlessGame>(options);
  if (world.folder.empty() || !world.game->Start())
  {
    state.SkipWithError("the large world did not start");
    return false;
  }
  CProvince::s_bTI = false;
  MakeArmy(world);
  if (world.army == nullptr || world.target == nullptr)
  {
    state.SkipWithError("no army or target");
    return false;
  }
  return true;
}

void Report(char const* name)
{
  std::printf("%s: %s\n", name, World().game->Summary().c_str());
}

void BM_RouteSearch(benchmark::State& state)
{
  if (!Start(state))
    return;
  SWorld& world = World();
  for (auto _ : state)
  {
    CPath path;
    benchmark::DoNotOptimize(CPathFind().Find(world.army, world.army->GetLocation(), world.target, &path));
  }
  Report("route search");
}

void BM_MoveOrderCheckAndExecute(benchmark::State& state)
{
  if (!Start(state))
    return;
  SWorld& world = World();
  for (auto _ : state)
  {
    CMoveOrderCommand order(world.army, world.target->GetID(), true);
    if (order.IsValid())
      order.Execute();
  }
  world.army->CancelMovement();
  Report("move order");
}

void BM_MoveOrderWire(benchmark::State& state)
{
  if (!Start(state))
    return;
  SWorld& world = World();
  CMoveOrderCommand order(world.army, world.target->GetID(), false);
  CValueAssociativeArray<CString, void const*> context;
  for (auto _ : state)
  {
    std::unique_ptr<CBlob> blob(CServer::SerializeCommand(order));
    std::unique_ptr<CCommand> back(CServer::ReadCommand(blob->GetData(), blob->GetSize(), context, CString("game")));
    benchmark::DoNotOptimize(back.get());
  }
  Report("move order wire");
}

void BM_BestPirateTarget(benchmark::State& state)
{
  if (!Start(state))
    return;
  for (auto _ : state)
    benchmark::DoNotOptimize(State().GetBestPirateTarget());
  Report("pirate target");
}

void BM_NativesMonth(benchmark::State& state)
{
  if (!Start(state))
    return;
  CRandom::SetForBidden(false);
  for (auto _ : state)
    State().MaintainNatives();
  CRandom::SetForBidden(true);
  Report("natives month");
}

void BM_VerifyIntegrity(benchmark::State& state)
{
  if (!Start(state))
    return;
  for (auto _ : state)
    State().VerifyIntegrity();
  Report("integrity");
}

void BM_ChangeTagsAndBack(benchmark::State& state)
{
  if (!Start(state))
    return;
  CCountryTag const first = State().GetCountryAt(1)->GetTag();
  CCountryTag const second = State().GetCountryAt(2)->GetTag();
  for (auto _ : state)
  {
    State().ChangeTags(first, second);
    State().ChangeTags(first, second);
  }
  Report("tag change and back");
}

double P99(std::vector<double> const& values)
{
  std::vector<double> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  return sorted[static_cast<size_t>(static_cast<double>(sorted.size() - 1) * 0.99)];
}
} // namespace

BENCHMARK(BM_RouteSearch)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("p99", P99);
BENCHMARK(BM_MoveOrderCheckAndExecute)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("p99", P99);
BENCHMARK(BM_MoveOrderWire)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BestPirateTarget)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NativesMonth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VerifyIntegrity)->Unit(benchmark::kMillisecond);
// Every tag change records an owner and a controller change in each province of the two
// countries, so each one walks a longer history than the one before: a fixed count keeps the
// measure and the printed digest from depending on how many runs the timing asks for.
BENCHMARK(BM_ChangeTagsAndBack)->Unit(benchmark::kMillisecond)->Iterations(100);

int main(int argc, char** argv)
{
  return RunBenchmarksOnLargeWorld(argc, argv, &World);
}
