// Names and trees of the drawn map (run under xvfb-run for the name cases): the trees of every
// quad placed from the map (the generated and the large world; the map and its data cache only,
// no device), the names' records of the generated world's drawn map, and the per-frame name
// step near the ground (fade, the search for the next name in view and the letters of one).
// Prints the trees placed, the quads' largest tree count, the generator's draw count and a
// digest of the tree positions.
//
// Targets: the large world's trees placed in under 1 s; the name step under 0.2 ms; the map
// widget's rebuild under 5 ms in at most 2 draw calls.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "bench/largeworld.h"
#include "bench/mapbench.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/graphics/displaywindow.h"
#include "game/map/map.h"
#include "game/map/maptree.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/mapwidget.h"
#include "game/worldmap/provincemanager.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"

namespace
{
constexpr int kWidth = 1024, kHeight = 768;

void PlaceTrees(benchmark::State& state, std::string const& folder, char const* name)
{
  std::unique_ptr<CMap> map = CMap::CreateFromFile(CString(folder.c_str()), false);
  if (map == nullptr)
  {
    state.SkipWithError("the map does not load");
    return;
  }
  CQRVMapCache cache(*map, CString((std::filesystem::path(folder).parent_path() / "map.bin").string()));
  std::map<CString, int> types;
  CArray<CTree*> const trees = map->GetTreeList();
  for (int i = 0; i < trees.GetSize(); ++i)
    types[trees[i]->GetName()] = i;
  int const quadsX = map->GetWidth() / CProvinceManager::QUAD_SIZE + 1;
  int const quads = quadsX * (map->GetHeight() / CProvinceManager::QUAD_SIZE + 1);
  long placed = 0;
  int largest = 0;
  uint32_t digest = 2166136261u;
  for (auto _ : state)
  {
    CSimpleRandom random;
    random.Seed(42);
    std::set<CTerrain const*> logged;
    auto lists = std::make_unique<SProvincesQuad[]>(static_cast<std::size_t>(quads));
    placed = 0;
    largest = 0;
    for (int q = 0; q < quads; ++q)
    {
      int const count = PlaceQuadTrees(*map, cache, types, q, quadsX, random, lists[static_cast<std::size_t>(q)], logged);
      placed += count;
      largest = std::max(largest, count);
    }
    state.PauseTiming();
    digest = 2166136261u;
    for (int q = 0; q < quads; ++q)
      for (auto const& type : lists[static_cast<std::size_t>(q)].treePositions)
        for (auto const& province : type)
          for (CVector3<float> const& tree : province)
            digest = (digest ^ static_cast<uint32_t>(tree.x * 7.0f + tree.z * 131.0f)) * 16777619u;
    state.ResumeTiming();
  }
  std::printf("%s: %ld trees in %d quads, at most %d a quad; draws %d digest %08x\n", name, placed, quads, largest,
              CSystem::_nRandomCount, digest);
  state.counters["trees"] = static_cast<double>(placed);
}

void BM_GeneratedWorldTreePlacement(benchmark::State& state)
{
  PlaceTrees(state, MapBench::GeneratedMapFolder("mapdetail"), "generated world");
}
BENCHMARK(BM_GeneratedWorldTreePlacement)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LargeWorldTreePlacement(benchmark::State& state)
{
  PlaceTrees(state, LargeWorld::MapFolder(), "large world");
}
BENCHMARK(BM_LargeWorldTreePlacement)->Unit(benchmark::kMillisecond)->Iterations(2);

TBenchGraphics<CQRVGraphics>& Graphics()
{
  static TBenchGraphics<CQRVGraphics>* const graphics = [] {
    TBenchGraphics<CQRVGraphics>* opened = MapBench::OpenGraphics("mapdetail_bench", kWidth, kHeight, true);
    if (opened->graphics != nullptr)
    {
      // The name font of the sample data (the benchmark graphics work in the data folder).
      CReader reader(new CTextLexer(CString("interface/bitmapfonts.gfx")), "UNNAMED_SESSION");
      opened->graphics->Read(reader);
      opened->graphics->InitGraphics();
    }
    return opened;
  }();
  return *graphics;
}

// Case 0: the names' records of every quad made again; 1: the per-frame step with one name's
// letters built each frame (a visible quad's names freed between frames, untimed).
void BM_GeneratedWorldNames(benchmark::State& state)
{
  TBenchGraphics<CQRVGraphics>& graphics = Graphics();
  if (graphics.graphics == nullptr)
  {
    state.SkipWithError("no display or device");
    return;
  }
  MapBench::SWorld& world = MapBench::World(*graphics.graphics, MapBench::GeneratedMapFolder("mapdetail"));
  CProvinceManager& manager = world.graphicalMap->GetProvinceManager();
  CQRVCamera camera(*graphics.graphics);
  camera.SetHeight(40.0f);
  camera.Set2dFocus(CVector2<float>(static_cast<float>(world.map->GetWidth() / 2),
                                    static_cast<float>(world.map->GetHeight() / 2)));
  CDisplayWindow window(CVector2<int>(kWidth, kHeight));
  window.SetCamera(camera.GetCamera());
  window.UpdateFrustum();
  manager.UpdateQuadVisibility(camera, &window);
  std::size_t records = 0;
  if (state.range(0) == 0)
    for (auto _ : state)
    {
      state.PauseTiming();
      for (int q = 0; q < manager.GetNumQuads(); ++q)
        manager.AccessQuad(q).texts.clear();
      state.ResumeTiming();
      manager.CreateProvinceTexts();
      state.PauseTiming();
      records = 0;
      for (int q = 0; q < manager.GetNumQuads(); ++q)
        records += manager.GetQuad(q).texts.size();
      manager.CreateProvinceTextsGfxData();
      state.ResumeTiming();
    }
  else
    for (auto _ : state)
    {
      state.PauseTiming();
      int const quad = manager.GetVisibleQuads().empty() ? 0 : manager.GetVisibleQuads().front();
      manager.FreeQuadTexts(quad);
      state.ResumeTiming();
      manager.UpdateProvinceTexts();
    }
  int built = 0;
  for (SProvinceTextSlot const& slot : manager.GetTextSlots())
    built += slot.used ? 1 : 0;
  std::printf("generated world names, %s: %zu records, %d names built, %zu visible quads, font %s; draws %d\n",
              state.range(0) == 0 ? "records" : "frame step", records, built, manager.GetVisibleQuads().size(),
              manager.GetNameFont() != nullptr ? "found" : "missing", CSystem::_nRandomCount);
}
BENCHMARK(BM_GeneratedWorldNames)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(200);

// The map widget's texture drawn again: the peace view's 375 x 301 region of the generated
// world, every province in one of two colours, the origin stepped one pixel between runs.
void BM_MapWidgetRebuild(benchmark::State& state)
{
  TBenchGraphics<CQRVGraphics>& graphics = Graphics();
  if (graphics.graphics == nullptr)
  {
    state.SkipWithError("no display or device");
    return;
  }
  MapBench::SWorld& world = MapBench::World(*graphics.graphics, MapBench::GeneratedMapFolder("mapdetail"));
  CArray<unsigned int> colours;
  for (int id = 0; id < world.map->GetMaxNumberOfProvinces(); ++id)
    colours.Add(id % 2 == 0 ? 0xFFC03030u : 0xFF3030C0u);
  CMapWidget widget(*graphics.graphics, 100, 100, 375, 301, 900, 700, colours);
  int x = 900;
  for (auto _ : state)
    widget.SetCoord(++x, 700);
  std::printf("map widget rebuild: %d redraws, %d draw calls the last; draws %d\n", widget.GetRedraws(),
              widget.GetLastDrawCalls(), CSystem::_nRandomCount);
}
BENCHMARK(BM_MapWidgetRebuild)->Unit(benchmark::kMillisecond)->Iterations(50);
}  // namespace

BENCHMARK_MAIN();
