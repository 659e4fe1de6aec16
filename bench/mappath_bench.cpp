// Routes on the large generated world (about 2,000 provinces on 4096 x 2048 pixels):
// CalcNavalDistances from cold (every sea search run, the cache written), and Find for an army
// and FindSeaPath over 10,000 random pairs each, reporting the mean and the 99th percentile of
// one search and the mean of the nodes it expanded. The pairs come from a private generator,
// so the synchronised generator's draw count stays 0; the digest sums the routes found.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "bench/largeworld.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/id.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/platformsystem.h"
#include "game/country/countrydatabase.h"
#include "game/map/map.h"
#include "game/map/path.h"
#include "game/map/pathfind.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/unit.h"

namespace
{
constexpr int PAIRS = 10000;

class CQuietLogger : public CLogger
{
public:
  using CLogger::Log;
  void Log(int, CString const&, int, CString const&) override {}
};

// The world once per run, with its neighbour paths and naval distances.
CMap& World()
{
  static std::unique_ptr<CMap> map = [] {
    std::string const folder = LargeWorld::MapFolder();
    CSystem::SetInstance(new CMSWIN_DX_System());
    CLogger::SetInstance(new CQuietLogger());
    CBlob empty;
    CReader reader(new CTextLexer(new CMemoryFile(&empty, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    CCountryDataBase::AccessInstance()->InitFromFile(&reader);
    std::unique_ptr<CMap> world = CMap::CreateFromFile(CString(folder.c_str()));
    // The routed army belongs to no country; it knows the whole world.
    for (CProvince* province : world->GetProvinces())
      province->SetDiscoveredBy(CCountryTag(), true);
    return world;
  }();
  return *map;
}


std::vector<std::pair<int, int>> Pairs(bool sea)
{
  CMap const& map = World();
  std::vector<int> ids;
  for (int id = 1; id < map.GetMaxNumberOfProvinces(); ++id)
    if (sea ? map.GetProvinceTemplate(id)->GetNavalIndex() >= 0 : map.GetProvinceTemplate(id)->IsLand())
      ids.push_back(id);
  std::mt19937 random(sea ? 7 : 3);
  std::vector<std::pair<int, int>> pairs;
  for (int i = 0; i < PAIRS; ++i)
    pairs.emplace_back(ids[random() % ids.size()], ids[random() % ids.size()]);
  return pairs;
}

template <class Search>
void RunPairs(benchmark::State& state, char const* name, bool sea, Search search)
{
  CMap const& map = World();
  std::vector<std::pair<int, int>> const pairs = Pairs(sea);
  CPathFind finder;
  CPath path;
  std::vector<double> micros;
  long long expanded = 0;
  int found = 0;
  uint32_t digest = 2166136261u;
  for (auto _ : state)
  {
    micros.clear();
    expanded = 0;
    found = 0;
    digest = 2166136261u;
    for (auto const& pair : pairs)
    {
      path.RemoveAll();
      auto const start = std::chrono::steady_clock::now();
      bool const ok = search(finder, map.GetProvince(pair.first), map.GetProvince(pair.second), &path);
      micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
      expanded += finder.GetLastExpanded();
      found += ok ? 1 : 0;
      for (auto it = path.GetHead(); it.IsValid(); ++it)
        digest = (digest ^ static_cast<uint32_t>(*it)) * 16777619u;
    }
  }
  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  double mean = 0;
  for (double m : micros)
    mean += m;
  mean /= static_cast<double>(micros.size());
  double const p99 = sorted[sorted.size() * 99 / 100];
  double const nodes = static_cast<double>(expanded) / static_cast<double>(pairs.size());
  state.counters["mean_us"] = mean;
  state.counters["p99_us"] = p99;
  state.counters["expanded"] = nodes;
  state.counters["found"] = found;
  std::printf("%s: %d pairs, %d found, mean %.2f us, p99 %.2f us, %.1f nodes expanded; draws %d digest %08x\n", name,
              PAIRS, found, mean, p99, nodes, CSystem::_nRandomCount, digest);
}

void BM_Find(benchmark::State& state)
{
  CArmy const army;
  RunPairs(state, "Find", false, [&army](CPathFind& finder, CProvince const* from, CProvince const* to, CPath* path) {
    return finder.Find(&army, from, to, path);
  });
}

void BM_FindSeaPath(benchmark::State& state)
{
  RunPairs(state, "FindSeaPath", true, [](CPathFind& finder, CProvince const* from, CProvince const* to, CPath* path) {
    return finder.FindSeaPath(from, to, path);
  });
}

void BM_CalcNavalDistancesCold(benchmark::State& state)
{
  CMap& map = World();
  // The run's own cache folder has no stamp, so the table is always computed.
  for (auto _ : state)
    map.CalcNavalDistances();
  uint32_t digest = 2166136261u;
  for (int a = 1; a < map.GetMaxNumberOfProvinces(); a += 7)
    for (int b = 1; b < map.GetMaxNumberOfProvinces(); b += 13)
      digest = (digest ^ static_cast<uint32_t>(map.GetNavalDistance(a, b).GetRaw())) * 16777619u;
  state.counters["nodes"] = map.GetNavalCount();
  state.counters["searches"] = map.GetNavalSearches();
  std::printf("CalcNavalDistances: %d naval nodes, %d searches; draws %d digest %08x\n", map.GetNavalCount(),
              map.GetNavalSearches(), CSystem::_nRandomCount, digest);
}
}

BENCHMARK(BM_CalcNavalDistancesCold)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Find)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FindSeaPath)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
