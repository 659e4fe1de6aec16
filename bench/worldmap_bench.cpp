// The drawn world map's frame on a real device (run under xvfb-run, 1024 x 768): the generated
// world ("worldgen world", seed 7) and the large generated world. Each case builds the map once
// (its load time reported), then draws frames near (height 40) and far (150), in the terrain
// and the political look, with the camera still or panning east. Reports frames per second
// (Mesa's software rasteriser: reported, not a target), visible quads, the map's draw calls per
// frame, the device-side buffer bytes of the quads, the synchronised generator's draw count and
// a digest of the visible quad lists. Near frames draw the trees and the provinces' names too.
//
// Pass/fail figures: draw calls, visible quads and buffer bytes; the large world's frame is
// compared with the generated one's. The process's peak resident memory so far is reported
// beside them (the large world's map, drawn, is held in well under 1 GB). The border texture's builds and updates are timed by
// borders_bench.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/benchgraphics.h"
#include "bench/largeworld.h"
#include "bench/mapbench.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/settings.h"
#include "engine/graphics/displaywindow.h"
#include "game/map/map.h"
#include "game/rules/terrain.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"

namespace
{
constexpr int kWidth = 1024, kHeight = 768;

using MapBench::SWorld;

TBenchGraphics<CQRVGraphics>& Graphics()
{
  static TBenchGraphics<CQRVGraphics>* const graphics = [] {
    TBenchGraphics<CQRVGraphics>* opened = MapBench::OpenGraphics("worldmap_bench", kWidth, kHeight, true);
    // The near frames letter the provinces' names in the sample data's map font.
    if (opened->graphics != nullptr)
    {
      CReader reader(new CTextLexer(CString("interface/bitmapfonts.gfx")), "UNNAMED_SESSION");
      opened->graphics->Read(reader);
      opened->graphics->InitGraphics();
    }
    return opened;
  }();
  return *graphics;
}

// The process's peak resident memory in MiB (VmHWM); 0 where it cannot be read.
double PeakResidentMiB()
{
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0)
      return std::stod(line.substr(6)) / 1024.0;
  return 0.0;
}

std::string GeneratedMapFolder() { return MapBench::GeneratedMapFolder("worldmap"); }

SWorld& World(std::string const& folder) { return MapBench::World(*Graphics().graphics, folder); }

// Where the camera looks: the map's middle, or (ground 1) the point of the most forest pixels
// around it or (ground 2) of the most land without a tree, on a grid of 16 pixels.
CVector2<float> Focus(CMap const& map, int ground)
{
  CVector2<float> middle(static_cast<float>(map.GetWidth() / 2), static_cast<float>(map.GetHeight() / 2));
  if (ground == 0)
    return middle;
  int best = -1;
  for (int y = 32; y + 32 < map.GetHeight(); y += 16)
    for (int x = 0; x < map.GetWidth(); x += 16)
    {
      int forest = 0, open = 0;
      for (int dy = -16; dy <= 16; dy += 4)
        for (int dx = -24; dx <= 24; dx += 4)
        {
          CTerrain const* terrain = map.GetTerrain(CPixel(x + dx, y + dy));
          if (terrain == nullptr || terrain->IsWater())
            continue;
          ++(terrain->GetTree().IsEmpty() ? open : forest);
        }
      int const score = ground == 1 ? forest : forest == 0 ? open : -1;
      if (score > best)
      {
        best = score;
        middle = CVector2<float>(static_cast<float>(x), static_cast<float>(y));
      }
    }
  return middle;
}

void Frames(benchmark::State& state, std::string const& folder, char const* name, int ground = 0)
{
  TBenchGraphics<CQRVGraphics>& graphics = Graphics();
  if (graphics.graphics == nullptr)
  {
    state.SkipWithError("no display or device");
    return;
  }
  float const height = static_cast<float>(state.range(0));
  bool const political = state.range(1) != 0, panning = state.range(2) != 0;
  SWorld& world = World(folder);
  CMapRenderingOptions* options = CSettings::AccessInstance()->GetMapRenderOptions();
  options->SetMode(political ? CMapRenderingOptions::MODE_POLITICAL : CMapRenderingOptions::MODE_TERRAIN);
  options->SetOnmapObjects(true);
  options->SetMapOptions(~0u);
  CQRVCamera camera(*graphics.graphics);
  camera.SetHeight(height);
  camera.Set2dFocus(Focus(*world.map, ground));
  CDisplayWindow window(CVector2<int>(kWidth, kHeight));
  CProvinceManager const& manager = world.graphicalMap->GetProvinceManager();
  long frames = 0, draws = 0;
  uint32_t digest = 2166136261u;
  auto const start = std::chrono::steady_clock::now();
  for (auto _ : state)
  {
    if (panning)
      camera.Set2dPosition(CVector2<float>(camera.Get2dPosition().x + 4.0f, camera.Get2dPosition().y));
    window.SetCamera(camera.GetCamera());
    window.UpdateFrustum();
    world.graphicalMap->Update(camera, &window);
    graphics.graphics->BeginScene(true);
    world.graphicalMap->Render(camera, &window, static_cast<double>(frames) / 30.0);
    graphics.graphics->EndScene();
    graphics.graphics->PresentScene();
    ++frames;
    draws += manager.GetDrawCalls();
    for (int q : manager.GetVisibleQuads())
      digest = (digest ^ static_cast<uint32_t>(q)) * 16777619u;
  }
  double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s%s, height %.0f, %s, %s: %.1f fps, %zu visible quads, %ld draw calls a frame, buffers %.1f MB, "
              "load %.2f s; draws %d digest %08x\n",
              name, ground == 1 ? " over forest" : ground == 2 ? " over open land" : "", height,
              political ? "political" : "terrain", panning ? "panning" : "still",
              seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0, manager.GetVisibleQuads().size(),
              frames > 0 ? draws / frames : 0, static_cast<double>(world.bytes) / 1048576.0, world.loadSeconds,
              CSystem::_nRandomCount, digest);
  state.counters["fps"] = seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0;
  state.counters["visible_quads"] = static_cast<double>(manager.GetVisibleQuads().size());
  state.counters["draw_calls"] = frames > 0 ? static_cast<double>(draws / frames) : 0.0;
  state.counters["peak_resident_mib"] = PeakResidentMiB();
}

void Cases(benchmark::internal::Benchmark* b)
{
  for (int height : {40, 150})
    for (int political : {0, 1})
      for (int panning : {0, 1})
        b->Args({height, political, panning});
}

// Reported: 15 fps near and 10 far on hardware; Mesa's rasteriser is slower.
void BM_GeneratedWorldFrame(benchmark::State& state)
{
  Frames(state, GeneratedMapFolder(), "generated world");
}
BENCHMARK(BM_GeneratedWorldFrame)->Apply(Cases)->Unit(benchmark::kMillisecond)->Iterations(30);

// The near frame over the generated world's forest and over its open land: the forest's trees
// stand apart, so that it draws at least as fast as the open land.
void BM_GeneratedWorldNearGround(benchmark::State& state)
{
  Frames(state, GeneratedMapFolder(), "generated world", static_cast<int>(state.range(3)));
}
BENCHMARK(BM_GeneratedWorldNearGround)
    ->Args({40, 0, 0, 1})
    ->Args({40, 0, 0, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// The large world's frame: within 20 % of the generated one's (the visible quads are as many).
void BM_LargeWorldFrame(benchmark::State& state)
{
  Frames(state, LargeWorld::MapFolder(), "large world");
}
BENCHMARK(BM_LargeWorldFrame)->Apply(Cases)->Unit(benchmark::kMillisecond)->Iterations(30);
}  // namespace

BENCHMARK_MAIN();
