// The computer opponents' worst cases on the large world (worldgen large, 200 countries).
// Area change: 10,000 changes of a random land province's controller to the controller of one
// of its land neighbours, each as play makes it (recorded, so the allied areas are rebuilt
// after it), on a fixed sequence of the benchmark's own generator. Target: under 100 µs a
// change. Prints the areas and allied areas left, the synchronised generator's draw count and
// the state digest.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "bench/rulesworld.h"
#include "game/map/alliedarea.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"

#ifndef AI_BENCH_DATA_FOLDER
#define AI_BENCH_DATA_FOLDER "data"
#endif
#ifndef AI_BENCH_WORLDGEN
#define AI_BENCH_WORLDGEN "worldgen"
#endif

namespace
{
constexpr int COUNTRIES = 200;
constexpr int CHANGES = 10000;

struct SWorld
{
  std::filesystem::path folder;
  std::unique_ptr<CHeadlessGame> game;
  bool started = false;
  std::vector<CProvince*> land;  // land provinces with a land neighbour
};

SWorld& World()
{
  static SWorld s_World = [] {
    SWorld world;
    world.folder = MakeLargeWorldFolder("ai_bench", AI_BENCH_DATA_FOLDER, AI_BENCH_WORLDGEN, COUNTRIES);
    SHeadlessOptions options;
    options.dataFolder = world.folder.string();
    world.game = std::make_unique<CHeadlessGame>(options);
    world.started = !world.folder.empty() && world.game->Start();
    CGameState& state = CCurrentGameState::AccessInstance();
    for (int id = 1; world.started && id < state.GetMaxNumberOfProvinces(); ++id)
    {
      CProvince* province = state.GetProvince(id);
      if (province == nullptr || !province->IsLand() || province->GetTemplate() == nullptr)
        continue;
      CProvinceTemplate const* shape = province->GetTemplate();
      for (int i = 0; i < shape->GetNumberOfAdjacencies(); ++i)
        if (CProvince* neighbour = state.GetProvince(shape->GetNeighbour(i)); neighbour != nullptr && neighbour->IsLand())
        {
          world.land.push_back(province);
          break;
        }
    }
    return world;
  }();
  return s_World;
}

// One change: the province goes to a land neighbour's controller.
void ChangeController(std::mt19937& generator, std::vector<CProvince*> const& land)
{
  CGameState& state = CCurrentGameState::AccessInstance();
  CProvince* province = land[generator() % land.size()];
  CProvinceTemplate const* shape = province->GetTemplate();
  std::vector<CProvince*> neighbours;
  for (int i = 0; i < shape->GetNumberOfAdjacencies(); ++i)
    if (CProvince* neighbour = state.GetProvince(shape->GetNeighbour(i)); neighbour != nullptr && neighbour->IsLand())
      neighbours.push_back(neighbour);
  CProvince* from = neighbours[generator() % neighbours.size()];
  province->SetController(from->GetController(), state.GetDate(), true);
}

void BM_AreaChangeWithAlliedRebuild(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started || world.land.empty())
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  std::mt19937 generator(1);
  std::clock_t const begin = std::clock();
  for (auto _ : state)
    for (int change = 0; change < CHANGES; ++change)
      ChangeController(generator, world.land);
  double const cpu = static_cast<double>(std::clock() - begin) / CLOCKS_PER_SEC;
  state.SetItemsProcessed(state.iterations() * CHANGES);
  std::printf("area changes: %d a run over %zu land provinces, %.1f us CPU a change (target 100); %zu areas, %d "
              "allied areas; %s\n",
              CHANGES, world.land.size(), cpu * 1e6 / static_cast<double>(state.iterations() * CHANGES),
              COwnerArea::GetAllAreas().size(), CAlliedArea::GetNumberOfAlliedAreas(), world.game->Summary().c_str());
}
} // namespace

BENCHMARK(BM_AreaChangeWithAlliedRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
  return RunBenchmarksOnLargeWorld(argc, argv, &World);
}
