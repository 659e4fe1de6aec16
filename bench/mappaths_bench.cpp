// Neighbour-path search at a cold start on a generated world of about 2,000 provinces on
// 4096 x 2048 pixels: every province searches the pixel path to each neighbour and writes its
// cache, as the first start after a map change does. Two runs: the visited grid cleared only
// where the last search marked it and shared by the whole load (how the map loads), and a
// fresh grid per province cleared whole before every search (for comparison).
//
// The world is a jittered grid of Voronoi cells that wraps east to west, a third of them sea.
// It is drawn from a private generator, so the synchronised generator's draw count stays 0;
// the digest sums the pixel counts and costs of every path, equal for both runs.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "game/map/mapgeometry.h"
#include "game/map/provincetemplate.h"
#include "game/map/visiblepath.h"
#include "game/map/neighbourpathsearch.h"
#include "game/rules/terrain.h"
#include "game/rules/terrainset.h"

namespace
{
constexpr int WIDTH = 4096;
constexpr int HEIGHT = 2048;
constexpr int CELL = 64; // a 64 x 32 grid of cells: 2,048 provinces

class CGeneratedMap : public TMapGeometry
{
public:
  CGeneratedMap()
  {
    CBlob text;
    std::string const definitions = "plains = { color = { 1 } movement_cost = 1.0 }\n"
                                    "ocean = { color = { 2 } movement_cost = 1.0 is_water = yes }\n";
    text.Append(definitions.data(), static_cast<unsigned long>(definitions.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&text, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    m_Terrains.Read(reader);

    // One seed per cell, jittered inside it; a third of the cells are sea. Land ids come first.
    int const columns = WIDTH / CELL + (WIDTH % CELL != 0 ? 1 : 0);
    int const rows = HEIGHT / CELL + (HEIGHT % CELL != 0 ? 1 : 0);
    CSimpleRandom random;
    random.Seed(42);
    std::vector<CPixel> seeds;
    std::vector<bool> sea;
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column)
      {
        int const x = column * CELL + random.GetInteger() % CELL;
        int const y = row * CELL + random.GetInteger() % CELL;
        seeds.push_back(CPixel(x % WIDTH, y < HEIGHT ? y : HEIGHT - 1));
        sea.push_back(random.GetInteger() % 3 == 0);
      }
    std::vector<int> idOfCell(seeds.size());
    int next = 1;
    for (int pass = 0; pass < 2; ++pass)
      for (std::size_t cell = 0; cell < seeds.size(); ++cell)
        if (sea[cell] == (pass == 1))
          idOfCell[cell] = next++;
    m_nSeaStart = 1;
    for (bool s : sea)
      m_nSeaStart += s ? 0 : 1;

    SetInstance(this);
    for (int id = 0; id < next; ++id)
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, static_cast<unsigned int>(id)));
    m_PixelMap.assign(static_cast<std::size_t>(WIDTH) * HEIGHT, nullptr);
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x)
      {
        int const column = x / CELL;
        int const row = y / CELL;
        long best = -1;
        std::size_t owner = 0;
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -1; dc <= 1; ++dc)
          {
            int const r = row + dr;
            if (r < 0 || r >= rows)
              continue;
            int const c = (column + dc + columns) % columns;
            std::size_t const cell = static_cast<std::size_t>(r * columns + c);
            long dx = std::labs(static_cast<long>(seeds[cell].x - x));
            if (dx > WIDTH / 2)
              dx = WIDTH - dx;
            long const dy = seeds[cell].y - y;
            long const distance = dx * dx + dy * dy;
            if (best < 0 || distance < best)
            {
              best = distance;
              owner = cell;
            }
          }
        CProvinceTemplate* province = m_Templates[static_cast<std::size_t>(idOfCell[owner])].get();
        m_PixelMap[Index(x, y)] = province;
        province->AddPixel(CPixel(x, y));
      }
    int const steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x)
      {
        CProvinceTemplate* province = m_PixelMap[Index(x, y)];
        for (auto const& step : steps)
        {
          int const nx = (x + step[0] + WIDTH) % WIDTH;
          int const ny = y + step[1];
          if (ny < 0 || ny >= HEIGHT)
            continue;
          CProvinceTemplate* other = m_PixelMap[Index(nx, ny)];
          if (other != province)
            province->AddAdjacency(SAdjacency{ADJACENCY_PLAIN, other->GetID(), 0});
        }
      }
    for (auto const& province : m_Templates)
    {
      province->ReAlignPixels();
      province->ClearLoadTime();
    }
  }
  ~CGeneratedMap() override
  {
    m_Templates.clear();
    SetInstance(nullptr);
  }

  int GetWidth() const override { return WIDTH; }
  int GetHeight() const override { return HEIGHT; }
  int GetSeaStart() const override { return m_nSeaStart; }
  int GetMaxNumberOfProvinces() const override { return static_cast<int>(m_Templates.size()); }
  CProvinceTemplate* GetProvinceTemplate(int id) const override
  {
    return id >= 0 && id < GetMaxNumberOfProvinces() ? m_Templates[static_cast<std::size_t>(id)].get() : nullptr;
  }
  CProvinceTemplate* GetTemplateAt(int x, int y) const override { return m_PixelMap[Index(x, y)]; }
  CTerrain* GetTerrain(CPixel const& pixel) const override
  {
    return m_Terrains.GetTerrain(m_PixelMap[Index(pixel.x, pixel.y)]->IsLand() ? 1 : 2);
  }
  int GetRiver(CPixel const&) const override { return 255; }

  int CountAdjacencies() const
  {
    int count = 0;
    for (auto const& province : m_Templates)
      count += province->GetNumberOfAdjacencies();
    return count;
  }

private:
  static std::size_t Index(int x, int y) { return static_cast<std::size_t>(y) * WIDTH + static_cast<std::size_t>(x); }

  CTerrainSet m_Terrains;
  int m_nSeaStart = 1;
  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<CProvinceTemplate*> m_PixelMap;
};

CGeneratedMap& Map()
{
  static CGeneratedMap* map = new CGeneratedMap;
  return *map;
}

// The pixel counts and raw costs of every path, mixed.
uint32_t Digest(CGeneratedMap& map)
{
  uint32_t digest = 2166136261u;
  for (int id = 1; id < map.GetMaxNumberOfProvinces(); ++id)
  {
    CProvinceTemplate& province = *map.GetProvinceTemplate(id);
    for (int i = 0; i < province.GetNumberOfVisiblePaths(); ++i)
    {
      CVisiblePath const& path = *province.GetVisiblePath(i);
      digest = (digest ^ static_cast<uint32_t>(path.GetPixels().GetSize())) * 16777619u;
      digest = (digest ^ static_cast<uint32_t>(path.GetCost().GetRaw())) * 16777619u;
    }
  }
  return digest;
}

void Report(benchmark::State& state, CGeneratedMap& map)
{
  state.counters["provinces"] = map.GetMaxNumberOfProvinces() - 1;
  state.counters["adjacencies"] = map.CountAdjacencies();
  state.counters["draws"] = static_cast<double>(CSystem::_nRandomCount);
  state.counters["digest"] = static_cast<double>(Digest(map));
}

void BM_NeighbourPathsColdTouchedClear(benchmark::State& state)
{
  CGeneratedMap& map = Map();
  CPixelTable table;
  table.Build(map);
  for (auto _ : state)
  {
    CNeighbourPathSearch search(map, table);
    for (int id = 1; id < map.GetMaxNumberOfProvinces(); ++id)
    {
      map.GetProvinceTemplate(id)->CalculateNeighborPaths(true, search);
      map.GetProvinceTemplate(id)->CalculatePathCosts();
    }
  }
  Report(state, map);
}

void BM_NeighbourPathsColdWholeGridClear(benchmark::State& state)
{
  CGeneratedMap& map = Map();
  CPixelTable table;
  table.Build(map);
  for (auto _ : state)
    for (int id = 1; id < map.GetMaxNumberOfProvinces(); ++id)
    {
      CNeighbourPathSearch search(map, table, true);
      map.GetProvinceTemplate(id)->CalculateNeighborPaths(true, search);
      map.GetProvinceTemplate(id)->CalculatePathCosts();
    }
  Report(state, map);
}

BENCHMARK(BM_NeighbourPathsColdTouchedClear)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NeighbourPathsColdWholeGridClear)->Unit(benchmark::kMillisecond)->Iterations(1);

// The caches go to a folder of the run's own, removed at the end.
struct SCacheFolder
{
  SCacheFolder()
  {
    char folder[] = "/tmp/mappathsXXXXXX";
    if (mkdtemp(folder) != nullptr)
    {
      m_Folder = folder;
      setenv("XDG_DATA_HOME", folder, 1);
    }
  }
  ~SCacheFolder()
  {
    if (!m_Folder.empty())
      std::system(("rm -rf " + m_Folder).c_str());
  }
  std::string m_Folder;
};
}

int main(int argc, char** argv)
{
  SCacheFolder folder;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete &Map();
  CLexer::DestroyTokens();
  return 0;
}
