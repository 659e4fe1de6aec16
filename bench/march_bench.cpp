// Units on the large world (`worldgen large` with the sample rules, 200 countries): 3,000
// armies and fleets of 10 sub-units in their owners' provinces and waters, a third of them
// marching to a province of their own country at any time. Days per second of the whole game
// (target: at least 500) and the time of every unit's monthly update (target: under 3 ms).
// Each run ends by printing the synchronised generator's draw count and the state digest.
//
// A program of its own beside units_bench: that one keeps its own fixed world for the whole
// process, and the headless game here needs the process-wide game state to itself.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/rulesworld.h"

#include "engine/foundation/random.h"
#include "game/country/country.h"
#include "game/map/path.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"

#ifndef MARCH_BENCH_DATA_FOLDER
#define MARCH_BENCH_DATA_FOLDER "data"
#endif
#ifndef MARCH_BENCH_WORLDGEN
#define MARCH_BENCH_WORLDGEN "worldgen"
#endif

namespace
{
constexpr int UNITS = 3000;
constexpr int SUB_UNITS = 10;
constexpr int DAYS_PER_ITERATION = 100;

struct SWorld
{
  std::filesystem::path folder;
  std::unique_ptr<CHeadlessGame> game;
  std::vector<CUnit*> marchers;  // every third unit
};

SWorld& World()
{
  static SWorld s_World;
  return s_World;
}

CSubUnitDefinition* Type(char const* key)
{
  return CSubUnitDataBase::AccessInstance()->GetSubUnit(key);
}

// The units, dealt out over the countries that own land: two armies in three, a fleet in a
// sea zone next to the country's land otherwise.
void MakeUnits(SWorld& world)
{
  CGameState& state = CCurrentGameState::AccessInstance();
  std::vector<CCountry*> owners;
  for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
    if (CCountry* country = state.GetCountryAt(index); country != nullptr && !country->GetOwnedProvinces().IsEmpty())
      owners.push_back(country);
  for (int i = 0; i < UNITS && !owners.empty(); ++i)
  {
    CCountry* country = owners[static_cast<size_t>(i) % owners.size()];
    CList<int> const& owned = country->GetOwnedProvinces();
    int nth = i / static_cast<int>(owners.size()) % owned.GetSize();
    int id = 0;
    for (int owner : owned)
      if (nth-- == 0)
        id = owner;
    CProvince* home = state.GetProvince(id);
    CProvince* location = home;
    bool navy = i % 3 == 2;
    if (navy)
    {
      CProvinceTemplate const* map = home->GetTemplate();
      location = nullptr;
      for (int n = 0; map != nullptr && n < map->GetNumberOfAdjacencies() && location == nullptr; ++n)
        if (CProvince* sea = state.GetProvince(map->GetNeighbour(n)); sea != nullptr && sea->GetID() != 0 && !sea->IsLand())
          location = sea;
      if (location == nullptr)
      {
        navy = false;
        location = home;
      }
    }
    CUnit* unit = navy ? static_cast<CUnit*>(new CNavy()) : new CArmy();
    unit->Create(CUnit::GetNextID(), "");
    unit->SetName(CString("Unit ") + CString(i));
    country->AddUnit(unit);
    for (int s = 0; s < SUB_UNITS; ++s)
    {
      CSubUnit* subUnit = navy ? static_cast<CSubUnit*>(new CShip()) : new CRegiment();
      subUnit->Create(CUnit::GetNextID(), "");
      subUnit->SetSubUnitType(navy ? Type(s % 2 == 0 ? "carrack" : "cog") : Type(s % 3 == 0 ? "knights" : "militia"));
      subUnit->SetName(CString("Sub-unit ") + CString(s));
      subUnit->SetHome(home);
      subUnit->SetStrength(CFixedPoint::FromRaw(1000 - (i + s) % 300));
      unit->AddSubUnit(subUnit);
    }
    unit->SetLocation(location);
    if (i % 3 == 0)
      world.marchers.push_back(unit);
  }
}

// Every marcher that stands is sent on: a few legs through neighbours it may enter (its own
// land or waters, or any sea), as a move order would hand them over.
void KeepMarching(SWorld& world)
{
  CGameState& state = CCurrentGameState::AccessInstance();
  for (size_t i = 0; i < world.marchers.size(); ++i)
  {
    CUnit* unit = world.marchers[i];
    if (unit->IsMoving())
      continue;
    CPath path;
    CProvince const* at = unit->GetLocation();
    for (int leg = 0; leg < 3 && at != nullptr; ++leg)
    {
      CProvinceTemplate const* map = at->GetTemplate();
      int const count = map != nullptr ? map->GetNumberOfAdjacencies() : 0;
      CProvince const* next = nullptr;
      for (int n = 0; n < count && next == nullptr; ++n)
      {
        int const id = map->GetNeighbour(static_cast<int>((i + static_cast<size_t>(leg + n)) % static_cast<size_t>(count)));
        CProvince* neighbour = id > 0 && id < state.GetMaxNumberOfProvinces() ? state.GetProvince(id) : nullptr;
        if (neighbour != nullptr && neighbour->IsLand() == unit->IsArmy() && unit->HaveAccess(neighbour))
          next = neighbour;
      }
      if (next == nullptr)
        break;
      path.Append(next->GetID());
      at = next;
    }
    if (!path.IsEmpty())
      unit->AddMovement(path, true);
  }
}

bool Start(benchmark::State& state)
{
  SWorld& world = World();
  if (world.game != nullptr)
    return true;
  world.folder = MakeLargeWorldFolder("march_bench", MARCH_BENCH_DATA_FOLDER, MARCH_BENCH_WORLDGEN, 200);
  SHeadlessOptions options;
  options.dataFolder = world.folder.string();
  world.game = std::make_unique<CHeadlessGame>(options);
  if (world.folder.empty() || !world.game->Start() || Type("militia") == nullptr || Type("cog") == nullptr)
  {
    state.SkipWithError("the large world did not start");
    world.game.reset();
    return false;
  }
  // The generated world has no discovery history: everything counts as known, so the marches
  // stand for a game's routes over known land.
  CProvince::s_bTI = false;
  MakeUnits(world);
  KeepMarching(world);
  return true;
}

void Report(char const* name)
{
  int moving = 0;
  for (CUnit const* unit : World().marchers)
    moving += unit->IsMoving() ? 1 : 0;
  std::printf("%s: %s, %d units, %d of them marching\n", name, World().game->Summary().c_str(), UNITS, moving);
}

void BM_LargeWorldDaysWithUnits(benchmark::State& state)
{
  if (!Start(state))
    return;
  for (auto _ : state)
  {
    World().game->RunDays(DAYS_PER_ITERATION);
    state.PauseTiming();
    KeepMarching(World());
    state.ResumeTiming();
  }
  state.counters["days/s"] = benchmark::Counter(static_cast<double>(state.iterations() * DAYS_PER_ITERATION),
                                                benchmark::Counter::kIsRate);
  Report("large world days");
}

// Every country's units' monthly update: attrition, overload, reinforcement and repair, morale.
void BM_LargeWorldUnitsMonth(benchmark::State& state)
{
  if (!Start(state))
    return;
  CGameState& gameState = CCurrentGameState::AccessInstance();
  CRandom::SetForBidden(false);
  for (auto _ : state)
    for (int index = 1; index < gameState.GetMaxNumberOfCountries(); ++index)
      if (CCountry* country = gameState.GetCountryAt(index))
        for (CUnit* unit : *country->GetUnits())
          unit->MonthlyUpdate();
  CRandom::SetForBidden(true);
  Report("large world units' month");
}
} // namespace

BENCHMARK(BM_LargeWorldDaysWithUnits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeWorldUnitsMonth)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
  return RunBenchmarksOnLargeWorld(argc, argv, &World);
}
