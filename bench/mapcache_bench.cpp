// The drawn map's data cache on the large generated world (4096 x 2048 pixels): calculating
// the heights, normals, corner cuts, river starts and water mask from the map, and reading them
// back from map.bin. Prints the file's size, the synchronised generator's draw count (the cache
// draws nothing) and a digest of the file's bytes (the same on every run).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bench/largeworld.h"
#include "engine/foundation/log.h"
#include "engine/foundation/system.h"
#include "engine/frame/platformsystem.h"
#include "game/map/map.h"
#include "game/worldmap/qrvmapcache.h"

namespace
{
class CQuietLogger : public CLogger
{
public:
  using CLogger::Log;
  void Log(int, CString const&, int, CString const&) override {}
};

// The large world's map, loaded once for every benchmark.
CMap const& Map()
{
  static std::unique_ptr<CMap> const map = [] {
    if (CSystem::AccessInstance() == nullptr)
      CSystem::SetInstance(new CMSWIN_DX_System());
    CLogger::SetInstance(new CQuietLogger());
    return CMap::CreateFromFile(CString(LargeWorld::MapFolder().c_str()), false);
  }();
  return *map;
}

std::string CacheFile()
{
  return (LargeWorld::Folder() / "map.bin").string();
}

uint32_t FileDigest(std::string const& path)
{
  std::ifstream stream(path, std::ios::binary);
  uint32_t digest = 2166136261u;
  for (auto it = std::istreambuf_iterator<char>(stream); it != std::istreambuf_iterator<char>(); ++it)
    digest = (digest ^ static_cast<uint8_t>(*it)) * 16777619u;
  return digest;
}

void Report(char const* name, CQRVMapCache const& cache)
{
  std::error_code error;
  auto const size = std::filesystem::file_size(CacheFile(), error);
  std::printf("%s: %s, map.bin %llu bytes (%.1f MB), %zu river starts, draws %d digest %08x\n", name,
              cache.GetSource() == CQRVMapCache::READ ? "read" : "calculated",
              static_cast<unsigned long long>(error ? 0 : size), static_cast<double>(error ? 0 : size) / 1048576.0,
              cache.GetRiverStarts().size(), CSystem::_nRandomCount, FileDigest(CacheFile()));
}

// Target: under 1.5 s.
void BM_CalculateLargeWorld(benchmark::State& state)
{
  CMap const& map = Map();
  std::unique_ptr<CQRVMapCache> cache;
  for (auto _ : state)
  {
    state.PauseTiming();
    cache.reset();
    std::filesystem::remove(CacheFile());
    state.ResumeTiming();
    cache = std::make_unique<CQRVMapCache>(map, CString());
  }
  // map.bin of one more calculation, for the read benchmark.
  CQRVMapCache const written(map, CString(CacheFile().c_str()));
  Report("calculation", written);
}

// Target: under 0.3 s. The map's digest (the key's part) is taken once by the load's stamp.
void BM_ReadLargeWorld(benchmark::State& state)
{
  CMap const& map = Map();
  map.GetMapDigest();
  std::unique_ptr<CQRVMapCache> cache;
  for (auto _ : state)
  {
    state.PauseTiming();
    cache.reset();
    state.ResumeTiming();
    cache = std::make_unique<CQRVMapCache>(map, CString(CacheFile().c_str()));
  }
  Report("read", *cache);
}

BENCHMARK(BM_CalculateLargeWorld)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadLargeWorld)->Unit(benchmark::kMillisecond)->Iterations(5);
}

BENCHMARK_MAIN();
