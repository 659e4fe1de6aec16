// The map's border, river and map-mode textures on a real device (run under xvfb-run,
// 1024 x 768), on the generated world ("worldgen world", seed 7) and the large generated world:
// - the first build of every map texture as the load makes it: the border direction texture
//   and its copy (the fill and an update of every cell) and the three map-mode textures (both
//   colour textures and the winter one), with their draw calls;
// - border updates as the map refresh makes them (country borders and shade) after a change
//   of owner of one province, of 100 provinces and of every land province (the whole map),
//   with the cells redrawn and the draw calls;
// - the border manager's share of the start: its build and the front end's first refresh of
//   the whole map (country borders and shade), until the device has drawn it all;
// - river tracing and the ribbons' vertices (no device), with the rivers and vertices made.
// Targets: the large world's first builds together under 1.5 s (reported: Mesa's software
// rasteriser) in at most 600 draw calls (pass/fail); one province's update under 1 ms.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/benchgraphics.h"
#include "bench/largeworld.h"
#include "bench/mapbench.h"
#include "engine/foundation/system.h"
#include "game/country/countrytag.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/state/qrvdate.h"
#include "game/worldmap/borders.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"
#include "game/worldmap/rivers.h"
#include "game/worldmap/viewstexture.h"

namespace
{
constexpr int kWidth = 1024, kHeight = 768;
constexpr int FIRST_BUILD_DRAW_CALLS = 600;

using MapBench::SWorld;

TBenchGraphics<CQRVGraphics>& Graphics()
{
  static TBenchGraphics<CQRVGraphics>* const graphics = MapBench::OpenGraphics("borders_bench", kWidth, kHeight, true);
  return *graphics;
}

std::string GeneratedMapFolder() { return MapBench::GeneratedMapFolder("borders"); }

SWorld* World(benchmark::State& state, std::string const& folder)
{
  if (Graphics().graphics == nullptr)
  {
    state.SkipWithError("no display or device");
    return nullptr;
  }
  return &MapBench::World(*Graphics().graphics, folder);
}

uint32_t BorderDigest(CBorderManager const& borders)
{
  uint32_t digest = 2166136261u;
  for (int y = 0; y < borders.GetHeight(); y += 7)
    for (int x = 0; x < borders.GetWidth(); x += 5)
      for (int byte : {CBorderManager::PROVINCE, CBorderManager::COUNTRY})
        digest = (digest ^ borders.GetByte(x, y, byte)) * 16777619u;
  return digest;
}

void FirstBuild(benchmark::State& state, std::string const& folder, char const* name)
{
  SWorld* world = World(state, folder);
  if (world == nullptr)
    return;
  CProvinceManager& manager = world->graphicalMap->GetProvinceManager();
  CBorderManager& borders = *manager.GetBorderManager();
  CViewsTextureManager& views = *manager.GetViewsTextureManager();
  std::deque<CRect<int>> const whole{CRect<int>(1, 1, borders.GetWidth() - 2, borders.GetHeight() - 2)};
  borders.GetDirectionsTexture();  // the load's own draws, before the timing
  int borderDraws = 0, viewDraws = 0;
  for (auto _ : state)
  {
    borders.FillTexture();
    borders.UpdateBorders(CBorderManager::UPDATE_COUNTRY | CBorderManager::UPDATE_SHADE, whole, true);
    borderDraws = borders.GetFillDrawCalls() + borders.GetUpdateDrawCalls();
    views.Update(manager.GetProvinces());
    viewDraws = views.GetLastDrawCalls();
    views.UpdateWinter();
    viewDraws += views.GetLastDrawCalls();
  }
  int const draws = borderDraws + viewDraws;
  std::printf("%s: first build of the map textures, %d draw calls (borders %d, map modes %d; target %d at most, "
              "one a cell would be %lld); draws %d digest %08x\n",
              name, draws, borderDraws, viewDraws, FIRST_BUILD_DRAW_CALLS,
              static_cast<long long>(borders.GetWidth()) * borders.GetHeight(), CSystem::_nRandomCount,
              BorderDigest(borders));
  state.counters["draw_calls"] = draws;
  if (draws > FIRST_BUILD_DRAW_CALLS)
    state.SkipWithError("the first build takes more than 600 draw calls");
}

// Case 1: one province; 100: a hundred provinces; 0: the whole map.
void BorderUpdate(benchmark::State& state, std::string const& folder, char const* name)
{
  SWorld* world = World(state, folder);
  if (world == nullptr)
    return;
  CProvinceManager& manager = world->graphicalMap->GetProvinceManager();
  CBorderManager& borders = *manager.GetBorderManager();
  int const count = static_cast<int>(state.range(0));
  // Land provinces spread over the id range, as a refresh after ownership changes lists them.
  std::deque<int> provinces;
  if (count == 0)
    provinces.push_back(-1);
  std::vector<int> land;
  for (CProvinceInterface* province : manager.GetProvinces())
    if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand())
      land.push_back(province->GetTemplate()->GetID());
  for (int i = 0; i < count && !land.empty(); ++i)
    provinces.push_back(land[static_cast<std::size_t>(i) * land.size() / static_cast<std::size_t>(count)]);
  // Each refresh follows a change of owner of the listed provinces, between two countries.
  std::deque<int> const changed = count == 0 ? std::deque<int>(land.begin(), land.end()) : provinces;
  CCountryTag const owners[2] = {CCountryTag("BAA", 1), CCountryTag("BAB", 2)};
  borders.GetDirectionsTexture();  // the load's own draws, before the timing
  int draws = 0, cells = 0, round = 0;
  for (auto _ : state)
  {
    state.PauseTiming();
    for (int id : changed)
      world->map->GetProvince(id)->SetOwner(owners[(round + id) % 2], CQRVDate(), false);
    ++round;
    state.ResumeTiming();
    manager.UpdateMap(1u | 2u, provinces);
    draws = borders.GetUpdateDrawCalls();
    cells = borders.GetUpdateCellsDrawn();
  }
  std::printf("%s: border update of %s, %d cells redrawn in %d draw calls; draws %d digest %08x\n", name,
              count == 0 ? "the whole map" : (std::to_string(count) + (count == 1 ? " province" : " provinces")).c_str(),
              cells, draws, CSystem::_nRandomCount, BorderDigest(borders));
  state.counters["draw_calls"] = draws;
  state.counters["cells"] = cells;
}

// A border manager built as the load builds it, then refreshed as the front end's first frame
// refreshes the whole map; glFinish waits for the device, which draws on its own threads.
void BorderStart(benchmark::State& state, std::string const& folder, char const* name)
{
  SWorld* world = World(state, folder);
  if (world == nullptr)
    return;
  int const width = world->map->GetWidth(), height = world->map->GetHeight();
  std::deque<CRect<int>> const whole{CRect<int>(1, 1, width - 2, height - 2)};
  int draws = 0, cells = 0;
  uint32_t digest = 0;
  double buildMs = 0.0, refreshMs = 0.0;
  std::optional<CBorderManager> borders;
  for (auto _ : state)
  {
    // The last round's manager and its texture go outside the timing.
    state.PauseTiming();
    borders.reset();
    glFinish();
    state.ResumeTiming();
    auto const start = std::chrono::steady_clock::now();
    borders.emplace(Graphics().graphics, *world->map, *world->cache);
    glFinish();
    auto const built = std::chrono::steady_clock::now();
    borders->UpdateBorders(CBorderManager::UPDATE_COUNTRY | 2u, whole, true);
    glFinish();
    buildMs += std::chrono::duration<double, std::milli>(built - start).count();
    refreshMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - built).count();
    draws = borders->GetFillDrawCalls() + borders->GetUpdateDrawCalls();
    cells = borders->GetUpdateCellsDrawn();
  }
  if (borders)
    digest = BorderDigest(*borders);
  std::printf("%s: border build and first refresh, %d cells redrawn, %d draw calls; draws %d digest %08x\n", name,
              cells, draws, CSystem::_nRandomCount, digest);
  state.counters["draw_calls"] = draws;
  state.counters["build_ms"] = buildMs / static_cast<double>(state.iterations());
  state.counters["refresh_ms"] = refreshMs / static_cast<double>(state.iterations());
}

void Rivers(benchmark::State& state, std::string const& folder, char const* name)
{
  SWorld* world = World(state, folder);
  if (world == nullptr)
    return;
  // The drawn map's cache has let its river starts go after the load: the saved cache holds them.
  CQRVMapCache const cache(*world->map, CString((std::filesystem::path(folder).parent_path() / "map.bin").string()));
  int rivers = 0;
  std::size_t vertices = 0;
  uint32_t digest = 2166136261u;
  for (auto _ : state)
  {
    CRiverManager traced(nullptr, *world->map, cache, nullptr);
    rivers = traced.GetNumRivers();
    vertices = 0;
    digest = 2166136261u;
    for (auto const& ribbon : traced.GetVertices())
    {
      vertices += ribbon.size();
      for (SRiverVertex const& v : ribbon)
        digest = (digest ^ static_cast<uint32_t>(v.x * 64.0f) ^ static_cast<uint32_t>(v.z * 64.0f) << 16) * 16777619u;
    }
  }
  std::printf("%s: %d rivers traced, %zu ribbon vertices; draws %d digest %08x\n", name, rivers, vertices,
              CSystem::_nRandomCount, digest);
  state.counters["rivers"] = rivers;
  state.counters["vertices"] = static_cast<double>(vertices);
}

void BM_GeneratedWorldFirstBuild(benchmark::State& state) { FirstBuild(state, GeneratedMapFolder(), "generated world"); }
BENCHMARK(BM_GeneratedWorldFirstBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

// Target: under 1.5 s in at most 600 draw calls.
void BM_LargeWorldFirstBuild(benchmark::State& state) { FirstBuild(state, LargeWorld::MapFolder(), "large world"); }
BENCHMARK(BM_LargeWorldFirstBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GeneratedWorldBorderUpdate(benchmark::State& state)
{
  BorderUpdate(state, GeneratedMapFolder(), "generated world");
}
BENCHMARK(BM_GeneratedWorldBorderUpdate)->Arg(1)->Arg(100)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

// Target: one province under 1 ms.
void BM_LargeWorldBorderUpdate(benchmark::State& state) { BorderUpdate(state, LargeWorld::MapFolder(), "large world"); }
BENCHMARK(BM_LargeWorldBorderUpdate)->Arg(1)->Arg(100)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LargeWorldBorderStart(benchmark::State& state) { BorderStart(state, LargeWorld::MapFolder(), "large world"); }
BENCHMARK(BM_LargeWorldBorderStart)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GeneratedWorldRivers(benchmark::State& state) { Rivers(state, GeneratedMapFolder(), "generated world"); }
BENCHMARK(BM_GeneratedWorldRivers)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LargeWorldRivers(benchmark::State& state) { Rivers(state, LargeWorld::MapFolder(), "large world"); }
BENCHMARK(BM_LargeWorldRivers)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

BENCHMARK_MAIN();
