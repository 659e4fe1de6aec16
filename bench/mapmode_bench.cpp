// The map modes on a real device (run under xvfb-run, 1024 x 768), on the generated world
// ("worldgen world", seed 7) and the large generated world: a map-mode change (the political
// colour rule over every province and both colour textures drawn) with its draw calls, and
// 10,000 random window points picked over a still frame at height 60 (mean and 99th
// percentile). Targets: a change under 5 ms with at most 3 draw calls (draw calls pass/fail,
// times reported under Mesa's software rasteriser); a pick under 0.2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/benchgraphics.h"
#include "bench/largeworld.h"
#include "bench/mapbench.h"
#include "engine/frame/settings.h"
#include "engine/graphics/displaywindow.h"
#include "game/map/map.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/provinceinterface.h"
#include "game/map/provincetemplate.h"
#include "game/worldmap/viewstexture.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"

namespace
{
constexpr int kWidth = 1024, kHeight = 768;

using MapBench::SWorld;

TBenchGraphics<CQRVGraphics>& Graphics()
{
  static TBenchGraphics<CQRVGraphics>* const graphics = MapBench::OpenGraphics("mapmode_bench", kWidth, kHeight, true);
  return *graphics;
}

std::string GeneratedMapFolder() { return MapBench::GeneratedMapFolder("mapmode"); }

SWorld& World(std::string const& folder) { return MapBench::World(*Graphics().graphics, folder); }

// The colour rule of the political look over every province, then both colour textures.
void ModeChange(benchmark::State& state, std::string const& folder, char const* name)
{
  if (Graphics().graphics == nullptr)
  {
    state.SkipWithError("no display or device");
    return;
  }
  SWorld& world = World(folder);
  CProvinceManager& manager = world.graphicalMap->GetProvinceManager();
  int draws = 0;
  for (auto _ : state)
  {
    world.graphicalMap->SetCountryColors();
    world.graphicalMap->UpdateColorTexture();
    draws = manager.GetViewsTextureManager()->GetLastDrawCalls();
  }
  uint32_t digest = 2166136261u;
  for (CProvinceInterface* province : manager.GetProvinces())
    if (province != nullptr)
      digest = (digest ^ province->GetPrimaryColor()) * 16777619u;
  std::printf("%s: map-mode change with %d draw calls (target 3 at most), %zu provinces; draws 0, digest %08x\n",
              name, draws, manager.GetProvinces().size() - 1, digest);
  state.counters["draw_calls"] = draws;
}

// 10,000 random window points over a still frame at height 60: the province under each.
void Picks(benchmark::State& state, std::string const& folder, char const* name)
{
  TBenchGraphics<CQRVGraphics>& graphics = Graphics();
  if (graphics.graphics == nullptr)
  {
    state.SkipWithError("no display or device");
    return;
  }
  SWorld& world = World(folder);
  CProvinceManager& manager = world.graphicalMap->GetProvinceManager();
  CQRVCamera camera(*graphics.graphics);
  camera.SetHeight(60.0f);
  camera.Set2dFocus(CVector2<float>(static_cast<float>(world.map->GetWidth() / 2),
                                    static_cast<float>(world.map->GetHeight() / 2)));
  CDisplayWindow window(CVector2<int>(kWidth, kHeight));
  window.SetCamera(camera.GetCamera());
  window.UpdateFrustum();
  world.graphicalMap->SetQRVCamera(&camera);
  world.graphicalMap->Update(camera, &window);
  std::vector<double> times;
  uint32_t digest = 2166136261u;
  uint32_t seed = 12345u;
  for (auto _ : state)
  {
    times.clear();
    for (int i = 0; i < 10000; ++i)
    {
      // A private linear congruential generator: the points are the same every run.
      seed = seed * 1664525u + 1013904223u;
      float const x = static_cast<float>(seed >> 8 & 0x3FF) * static_cast<float>(kWidth) / 1024.0f;
      seed = seed * 1664525u + 1013904223u;
      float const y = static_cast<float>(seed >> 8 & 0x3FF) * static_cast<float>(kHeight) / 1024.0f;
      bool offMap = false;
      auto const start = std::chrono::steady_clock::now();
      CProvinceInterface* found = manager.GetProvince(CVector2<float>(x, y), &window, offMap);
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      digest = (digest ^ static_cast<uint32_t>(found != nullptr && found->GetTemplate() != nullptr
                                                   ? found->GetTemplate()->GetID()
                                                   : (offMap ? -2 : -1))) *
               16777619u;
    }
  }
  world.graphicalMap->SetQRVCamera(nullptr);
  std::sort(times.begin(), times.end());
  double mean = 0.0;
  for (double t : times)
    mean += t;
  mean = times.empty() ? 0.0 : mean / static_cast<double>(times.size());
  double const p99 = times.empty() ? 0.0 : times[times.size() * 99 / 100];
  std::printf("%s: pick mean %.4f ms, 99th percentile %.4f ms (target 0.2); draws 0, digest %08x\n", name, mean, p99,
              digest);
  state.counters["pick_mean_ms"] = mean;
  state.counters["pick_p99_ms"] = p99;
}

void BM_GeneratedWorldModeChange(benchmark::State& state) { ModeChange(state, GeneratedMapFolder(), "generated world"); }
BENCHMARK(BM_GeneratedWorldModeChange)->Unit(benchmark::kMillisecond)->Iterations(20);
void BM_GeneratedWorldPick(benchmark::State& state) { Picks(state, GeneratedMapFolder(), "generated world"); }
BENCHMARK(BM_GeneratedWorldPick)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_LargeWorldModeChange(benchmark::State& state) { ModeChange(state, LargeWorld::MapFolder(), "large world"); }
BENCHMARK(BM_LargeWorldModeChange)->Unit(benchmark::kMillisecond)->Iterations(20);
void BM_LargeWorldPick(benchmark::State& state) { Picks(state, LargeWorld::MapFolder(), "large world"); }
BENCHMARK(BM_LargeWorldPick)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

BENCHMARK_MAIN();
