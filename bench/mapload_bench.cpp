// Loading the large generated world (about 2,000 provinces on 4096 x 2048 pixels) cold: no
// neighbour-path or naval-distance cache, as the first start after a map change; and again with
// the caches and the stamp a complete start leaves, as every later start. Each runs with one
// load thread and with the machine's count (the argument; 0 is the machine's). Each reports
// the three timing figures the load logs (tables, bounding boxes, total) as counters and prints
// them with the synchronised generator's draw count (the load draws nothing), a digest of the
// geography it built, a digest of every cache file's bytes (the same for every thread count),
// the sea searches used and run, and the process's resident memory with the map loaded.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/largeworld.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/system.h"
#include "engine/frame/platformsystem.h"
#include "game/map/loadworkers.h"
#include "game/map/map.h"
#include "game/map/provincetemplate.h"

namespace
{
class CQuietLogger : public CLogger
{
public:
  using CLogger::Log;
  void Log(int, CString const&, int, CString const&) override {}
};

uint32_t Digest(CMap const& map)
{
  uint32_t digest = 2166136261u;
  auto mix = [&digest](int value) { digest = (digest ^ static_cast<uint32_t>(value)) * 16777619u; };
  mix(map.GetNavalCount());
  for (int id = 0; id < map.GetMaxNumberOfProvinces(); ++id)
  {
    CProvinceTemplate const& province = *map.GetProvinceTemplate(id);
    mix(province.GetPixels().GetSize());
    mix(province.GetNavalIndex());
    for (int n = 0; n < province.GetNumberOfAdjacencies(); ++n)
      mix(province.GetAdjacency(n).neighbour * 4 + province.GetAdjacency(n).type);
  }
  return digest;
}

// FNV-1a over every cache file's name and bytes, in name order.
uint32_t CacheDigest()
{
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (auto const& entry :
       std::filesystem::recursive_directory_iterator(LargeWorld::Folder() / "user" / "grandstrategy" / "cache", error))
    if (entry.is_regular_file())
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  uint32_t digest = 2166136261u;
  auto mix = [&digest](char c) { digest = (digest ^ static_cast<uint8_t>(c)) * 16777619u; };
  for (std::filesystem::path const& file : files)
  {
    for (char c : file.filename().string())
      mix(c);
    std::ifstream stream(file, std::ios::binary);
    for (auto it = std::istreambuf_iterator<char>(stream); it != std::istreambuf_iterator<char>(); ++it)
      mix(*it);
  }
  return digest;
}

// The process's resident set in megabytes (VmRSS).
double ResidentMegabytes()
{
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0)
      return std::stod(line.substr(6)) / 1024.0;
  return 0.0;
}

void Load(benchmark::State& state, char const* name, bool cold)
{
  LoadWorkers::SetThreadCount(static_cast<int>(state.range(0)));
  std::string const folder = LargeWorld::MapFolder();
  if (CSystem::AccessInstance() == nullptr)
    CSystem::SetInstance(new CMSWIN_DX_System());
  CLogger::SetInstance(new CQuietLogger());
  if (!cold)
  {
    // One load writes the caches and the stamp, as a complete start does.
    LargeWorld::RemoveCaches();
    CMap::CreateFromFile(CString(folder.c_str()))->CreateTimeFile();
  }
  double tables = 0, boxes = 0, total = 0, resident = 0;
  uint32_t digest = 0;
  int provinces = 0, searches = 0, searchesRun = 0;
  for (auto _ : state)
  {
    state.PauseTiming();
    if (cold)
      LargeWorld::RemoveCaches();
    state.ResumeTiming();
    std::unique_ptr<CMap> map = CMap::CreateFromFile(CString(folder.c_str()));
    state.PauseTiming();
    tables += map->GetTablesSeconds();
    boxes += map->GetBoundingBoxSeconds();
    total += map->GetTotalSeconds();
    digest = Digest(*map);
    provinces = map->GetMaxNumberOfProvinces();
    searches = map->GetNavalSearches();
    searchesRun = map->GetNavalSearchesRun();
    resident = ResidentMegabytes();
    map.reset();
    state.ResumeTiming();
  }
  double const runs = static_cast<double>(state.iterations());
  state.counters["tables_s"] = tables / runs;
  state.counters["boxes_s"] = boxes / runs;
  state.counters["total_s"] = total / runs;
  state.counters["provinces"] = provinces;
  state.counters["rss_MB"] = resident;
  uint32_t const caches = CacheDigest();
  std::printf("%s, %d load threads:\n", name, LoadWorkers::GetThreadCount());
  std::printf("It takes <%g> seconds to generate map tables.\n", tables / runs);
  std::printf("It takes <%g> seconds to generate bounding boxes.\n", boxes / runs);
  std::printf("It takes <%g> in total to init map-logics.\n", total / runs);
  std::printf("provinces %d draws %d digest %08x cache bytes digest %08x\n", provinces, CSystem::_nRandomCount,
              digest, caches);
  std::printf("sea searches used %d, run %d; resident memory with the map loaded %.1f MB\n", searches, searchesRun,
              resident);
  CLogger::SetInstance(nullptr);
  LoadWorkers::SetThreadCount(0);
}
void BM_LoadLargeWorldCold(benchmark::State& state)
{
  Load(state, "cold (no caches)", true);
}

void BM_LoadLargeWorldWithCaches(benchmark::State& state)
{
  Load(state, "with current caches", false);
}

BENCHMARK(BM_LoadLargeWorldCold)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1)->Arg(0);
BENCHMARK(BM_LoadLargeWorldWithCaches)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1)->Arg(0);
}

BENCHMARK_MAIN();
