// The drawn map's terrain build on a real device (run under xvfb-run): the generated world
// ("worldgen world", seed 7) and the large generated world (4096 x 2048). Times the load's
// build of the quads (shore strips, decoration, the surface off the map), then builds every
// quad's terrain meshes (vertices, terrain, province and border lists; the game builds them as
// quads come into view), timed apart, and reports the buffer bytes by kind, the province
// objects' time, the synchronised
// generator's draw count (the build draws only from the map's own) and a digest of every
// vertex and index the quads hold.
//
// Targets: the generated world under 1.5 s and 150 MB of buffers; the large world is reported.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/benchgraphics.h"
#include "bench/largeworld.h"
#include "bench/mapbench.h"
#include "engine/graphics/graphicsset.h"
#include "game/map/map.h"
#include "game/worldmap/provincemanager.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"

namespace
{
TBenchGraphics<CQRVGraphics>& Graphics()
{
  static TBenchGraphics<CQRVGraphics>* const graphics = MapBench::OpenGraphics("terrainbuild_bench", 320, 240, false);
  return *graphics;
}

// The generated world, written once per run.
std::string GeneratedMapFolder() { return MapBench::GeneratedMapFolder("terrainbuild"); }

struct SBytes
{
  uint64_t vertices = 0, terrainIndices = 0, provinceIndices = 0, border = 0, beach = 0, surface = 0;
  uint64_t objects = 0, waves = 0;
  uint32_t digest = 2166136261u;

  uint64_t Total() const { return vertices + terrainIndices + provinceIndices + border + beach + surface; }
};

void Hash(SBytes& bytes, void const* data, std::size_t size)
{
  auto const* p = static_cast<uint8_t const*>(data);
  for (std::size_t i = 0; i < size; ++i)
    bytes.digest = (bytes.digest ^ p[i]) * 16777619u;
}

uint64_t VertexBytes(CPrimitivesContainer& container, SBytes& bytes)
{
  if (container.GetVertexBuffer() == nullptr)
    return 0;
  Windows::D3DVERTEXBUFFER_DESC desc{};
  container.GetVertexBuffer()->GetDesc(&desc);
  if (void const* data = container.LockVertices())
  {
    Hash(bytes, data, desc.Size);
    container.UnlockVertices();
  }
  return desc.Size;
}

uint64_t IndexBytes(CPrimitivesContainer& container, SBytes& bytes)
{
  if (container.GetIndexBuffer() == nullptr)
    return 0;
  Windows::D3DINDEXBUFFER_DESC desc{};
  container.GetIndexBuffer()->GetDesc(&desc);
  if (void const* data = container.LockIndices())
  {
    Hash(bytes, data, desc.Size);
    container.UnlockIndices();
  }
  return desc.Size;
}

SBytes Measure(CProvinceManager& manager)
{
  SBytes bytes;
  for (int q = 0; q < manager.GetNumQuads(); ++q)
  {
    SProvincesQuad& quad = manager.AccessQuad(q);
    bytes.vertices += VertexBytes(quad.vertices, bytes);
    for (auto& list : quad.terrainIndices)
      bytes.terrainIndices += IndexBytes(*list, bytes);
    for (auto& list : quad.provinceIndices)
      bytes.provinceIndices += IndexBytes(*list, bytes);
    bytes.border += IndexBytes(quad.borderIndices, bytes);
    bytes.beach += VertexBytes(quad.beach, bytes) + IndexBytes(quad.beach, bytes);
    bytes.surface += VertexBytes(quad.pti, bytes) + IndexBytes(quad.pti, bytes);
    bytes.objects += quad.mapObjects.size();
    for (SOneMapObject const& object : quad.mapObjects)
      Hash(bytes, &object, sizeof object);
    bytes.waves += manager.GetBeachManager()->GetWaves(q).size();
  }
  return bytes;
}

void BuildWorld(benchmark::State& state, std::string const& folder, char const* name)
{
  TBenchGraphics<CQRVGraphics>& graphics = Graphics();
  if (graphics.graphics == nullptr)
  {
    state.SkipWithError("no display or device");
    return;
  }
  std::unique_ptr<CMap> map = CMap::CreateFromFile(CString(folder.c_str()), false);
  CQRVMapCache cache(*map, CString((std::filesystem::path(folder).parent_path() / "map.bin").string()));
  double provinceSeconds = 0.0, terrainSeconds = 0.0;
  SBytes bytes;
  for (auto _ : state)
  {
    state.PauseTiming();
    {
      CGraphicsSet objects, arrows, meshes;
      auto manager = std::make_unique<CProvinceManager>(*graphics.graphics, *map, objects, arrows, meshes);
      manager->PrepareBuild(cache);
      auto const start = std::chrono::steady_clock::now();
      manager->CreateProvinces();
      provinceSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.ResumeTiming();
      manager->CreateMeshes();
      state.PauseTiming();
      // The terrain meshes wait for the view in the game; here every quad's, timed apart.
      auto const terrainStart = std::chrono::steady_clock::now();
      for (int q = 0; q < manager->GetNumQuads(); ++q)
        manager->BuildQuadTerrain(q);
      terrainSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - terrainStart).count();
      bytes = Measure(*manager);
      manager.reset();
    }
    state.ResumeTiming();
  }
  auto const mb = [](uint64_t value) { return static_cast<double>(value) / 1048576.0; };
  std::printf("%s: %d x %d, %d quads; buffers %.1f MB: terrain vertices %.1f, terrain indices %.1f, province "
              "indices %.1f, border %.1f, shore %.1f, off-map surface %.2f; %llu decoration objects, %llu wave "
              "pieces; province objects %.2f s, every quad's terrain meshes %.2f s; draws %d digest %08x\n",
              name, map->GetWidth(), map->GetHeight(), (map->GetWidth() / 50 + 1) * (map->GetHeight() / 50 + 1),
              mb(bytes.Total()), mb(bytes.vertices), mb(bytes.terrainIndices), mb(bytes.provinceIndices),
              mb(bytes.border), mb(bytes.beach), mb(bytes.surface), static_cast<unsigned long long>(bytes.objects),
              static_cast<unsigned long long>(bytes.waves), provinceSeconds, terrainSeconds, CSystem::_nRandomCount,
              bytes.digest);
  state.counters["buffer_MB"] = mb(bytes.Total());
}

// Targets: under 1.5 s and 150 MB.
void BM_BuildGeneratedWorld(benchmark::State& state)
{
  BuildWorld(state, GeneratedMapFolder(), "generated world");
}
BENCHMARK(BM_BuildGeneratedWorld)->Unit(benchmark::kMillisecond)->Iterations(2);

// Reported: 7,750,759 land pixels, about 1.24 GB of terrain vertices.
void BM_BuildLargeWorld(benchmark::State& state)
{
  BuildWorld(state, LargeWorld::MapFolder(), "large world");
}
BENCHMARK(BM_BuildLargeWorld)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

BENCHMARK_MAIN();
