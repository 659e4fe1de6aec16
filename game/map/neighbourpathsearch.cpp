#include "game/map/neighbourpathsearch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <string>

#include "engine/foundation/log.h"
#include "engine/foundation/logcapture.h"
#include "game/map/loadworkers.h"
#include "game/map/mapcachefolder.h"
#include "game/map/mapgeometry.h"
#include "game/map/provincetemplate.h"
#include "game/rules/gamelog.h"
#include "game/rules/terrain.h"
#include "platform/win32/path.h"

namespace
{
// The eight pixel steps in the order they are tried.
CPixel const edges[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}};

// The visited marks of the 3 x 3 pixels around one, as nine bits: the row above in bits 0-2,
// the pixel's own row in bits 3-5, the row below in bits 6-8, each row from left to right.
// For each such block, the steps (bit k for edges[k]) that lead to a pixel not yet visited.
constexpr std::array<uint8_t, 512> OpenSteps()
{
  constexpr int place[8] = {5, 3, 7, 1, 2, 0, 8, 6}; // (dy + 1) * 3 + dx + 1 of each step
  std::array<uint8_t, 512> open{};
  for (int block = 0; block < 512; ++block)
    for (int k = 0; k < 8; ++k)
      if ((block >> place[k] & 1) == 0)
        open[static_cast<std::size_t>(block)] = static_cast<uint8_t>(open[static_cast<std::size_t>(block)] | 1 << k);
  return open;
}
constexpr std::array<uint8_t, 512> openSteps = OpenSteps();

// The step cost of a pixel that leaves the kind of province a path may cross.
float const ForeignPixelCost = 200.0f;
// The step cost of a sea pixel on the way from a coast to its sea neighbour.
float const SeaPixelCost = 0.01f;

bool InsideMap(CPixel const& pixel, CPixelTable const& table)
{
  return pixel.x >= 0 && pixel.x < table.GetWidth() && pixel.y >= 0 && pixel.y < table.GetHeight();
}
}

CNeighbourPathSearch::CNeighbourPathSearch(TMapGeometry const& map, CPixelTable const& table, bool clearWhole)
    : m_Map(map), m_Table(table), m_Visited(table.GetWidth(), table.GetHeight(), clearWhole)
{
  for (int slot = 0; slot < 256; ++slot)
  {
    CTerrain const* terrain = table.GetTerrainOfSlot(slot);
    m_Steps[slot] = SStep{terrain != nullptr ? terrain->GetMovementCost().Get() : 0.0f, terrain != nullptr};
  }
}

void CNeighbourPathSearch::BuildPath(uint32_t node, CVisiblePath& path) const
{
  std::size_t length = 0;
  for (uint32_t at = node; at != NO_PARENT; at = m_Nodes[at].parent)
    ++length;
  std::vector<CPixel>& pixels = path.GetPixels().GetVector();
  pixels.insert(pixels.begin(), length, CPixel(0, 0));
  for (uint32_t at = node; at != NO_PARENT; at = m_Nodes[at].parent)
    pixels[--length] = CPixel(m_Nodes[at].x, m_Nodes[at].y);
}

void CNeighbourPathSearch::Search(CProvinceTemplate const& from, int index, CVisiblePath& path)
{
  if (index < 0 || index >= from.GetNumberOfAdjacencies())
    return;
  CProvinceTemplate const* neighbour = m_Map.GetProvinceTemplate(from.GetAdjacency(index).neighbour);
  if (neighbour == nullptr || m_Table.GetWidth() != m_Map.GetWidth() || m_Table.GetHeight() != m_Map.GetHeight())
    return;
  bool const land = from.IsLand();
  bool const landToSea = land && !neighbour->IsLand();
  CPixel const start = landToSea ? static_cast<CPixel>(from.GetPortPosition()) : from.GetUnitPoint();
  CPixel const goal = (neighbour->IsLand() && !land) ? static_cast<CPixel>(neighbour->GetPortPosition())
                                                      : neighbour->GetUnitPoint();
  // Anchors come from the positions file; one off the map has no path.
  if (!InsideMap(start, m_Table) || !InsideMap(goal, m_Table))
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Neighbour path from #" << from.GetID() << " to #" << neighbour->GetID()
                                       << " starts or ends outside the map." << std::endl;
    return;
  }

  int const width = m_Table.GetWidth();
  int const height = m_Table.GetHeight();
  int const fromID = from.GetID();
  int const toID = neighbour->GetID();
  uint32_t const* cells = m_Table.GetCells();
  m_Nodes.clear();
  m_Queue.Erase();
  m_Visited.Clear();
  m_Visited.Mark(m_Visited.Index(start.x, start.y));
  m_Nodes.push_back(SNode{start.x, start.y, 0.0f, NO_PARENT});
  m_Queue.Push(0.0f, 0);
  std::ptrdiff_t offsets[8];
  for (int k = 0; k < 8; ++k)
    offsets[k] = static_cast<std::ptrdiff_t>(edges[k].y) * width + edges[k].x;
  for (uint32_t current = 0; m_Queue.Pop(current);)
  {
    // A copy: the store may grow while the children are added.
    SNode const node = m_Nodes[current];
    if (node.x == goal.x && node.y == goal.y)
    {
      BuildPath(current, path);
      break;
    }
    std::size_t const here = m_Visited.Index(node.x, node.y);
    // Away from the seam the eight pixels are distinct and none wraps: their marks are read at
    // once and only the open steps are tried, in the order of edges (a step marks only its own
    // pixel, so the marks read first are those each step would see). On the seam (or a map too
    // narrow for three distinct columns) steps wrap and may meet the same pixel twice: each
    // step's mark is read as it comes.
    bool const seam = node.x <= 0 || node.x >= width - 1;
    std::size_t const stride = static_cast<std::size_t>(width);
    uint32_t const above = node.y <= 0 ? 7 : seam ? 0 : m_Visited.GetThreeAround(here - stride);
    uint32_t const below = node.y >= height - 1 ? 7 : seam ? 0 : m_Visited.GetThreeAround(here + stride);
    uint32_t const row = seam ? 0 : m_Visited.GetThreeAround(here);
    for (uint32_t open = openSteps[above | row << 3 | below << 6]; open != 0; open &= open - 1)
    {
      int const k = std::countr_zero(open);
      int x = node.x + edges[k].x;
      int const y = node.y + edges[k].y;
      std::size_t at = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(here) + offsets[k]);
      if (seam)
      {
        if (x < 0)
          x += width;
        else if (x >= width)
          x -= width;
        at = m_Visited.Index(x, y);
        if (m_Visited.IsVisited(at))
          continue;
      }
      uint32_t const cell = cells[at];
      int const owner = CPixelTable::Owner(cell);
      bool const ownerLand = CPixelTable::IsLand(cell);
      // A third land province is skipped wherever it is reached from, so its pixel is marked
      // at the first visit and never looked at again.
      if (owner >= 0 && owner != fromID && owner != toID && ownerLand)
      {
        m_Visited.Mark(at);
        continue;
      }
      SStep const terrain = m_Steps[CPixelTable::TerrainSlot(cell)];
      if (!terrain.terrain)
      {
        Log(__FILE__, __LINE__, LOG_ERROR) << "WARNING: Pixel without terrain found at " << x << " " << y
                                           << std::endl;
        continue;
      }
      float step = terrain.cost;
      if (landToSea)
      {
        if (owner < 0)
          step = ForeignPixelCost;
        else if (!ownerLand)
          step = SeaPixelCost;
      }
      else if (owner < 0 || ownerLand != land)
        step = ForeignPixelCost;
      if (x == goal.x && y == goal.y)
        step = 0.0f;
      m_Visited.Mark(at);
      if (step < 0.0f)
        continue;
      float const dx = static_cast<float>(goal.x - x);
      float const dy = static_cast<float>(goal.y - y);
      float const key =
          static_cast<float>(step + node.cost + 1.5 * std::sqrt(static_cast<double>(dx * dx + dy * dy)));
      m_Queue.Push(key, static_cast<uint32_t>(m_Nodes.size()));
      m_Nodes.push_back(SNode{x, y, key, current});
    }
  }
  m_Queue.Erase();
}

CArray<CVisiblePath*> CNeighbourPathSearch::SearchAll(CProvinceTemplate const& from)
{
  CArray<CVisiblePath*> paths;
  for (int i = 0; i < from.GetNumberOfAdjacencies(); ++i)
  {
    CVisiblePath* path = new CVisiblePath;
    paths.Add(path);
    Search(from, i, *path);
  }
  return paths;
}

namespace NeighbourPaths
{
void CalculateAll(TMapGeometry const& map, bool recompute)
{
  int const CACHE_READERS = 4;
  int const provinces = map.GetMaxNumberOfProvinces();
  if (provinces <= 1)
    return;
  // Each cache file is read into its own province and only reads the map: the reads run on a
  // few workers, the folder and the digest taken once here, and each province's log lines are
  // kept apart and replayed in province order below. A few, not every core: each thread's
  // allocator keeps pages of its own, which the headless game's resident memory would feel.
  std::vector<std::vector<SCapturedLogLine>> readLines(static_cast<std::size_t>(provinces));
  std::vector<char> cached(static_cast<std::size_t>(provinces), 0);
  if (!recompute)
  {
    CString const folder = MapCacheFolder::GetFolder();
    std::string const digest = map.GetCacheDigest();
    int const chunks = (provinces - 1 + LoadWorkers::PROVINCES_A_TASK - 1) / LoadWorkers::PROVINCES_A_TASK;
    LoadWorkers::CPool readers(std::min(CACHE_READERS, LoadWorkers::GetWorkers(chunks)));
    readers.Run(provinces - 1, [&](int, int index) {
      int const id = index + 1;
      CProvinceTemplate* province = map.GetProvinceTemplate(id);
      if (province == nullptr)
        return;
      CThreadLogCapture capture(readLines[static_cast<std::size_t>(id)]);
      cached[static_cast<std::size_t>(id)] = province->ReadPathCache(folder, digest) ? 1 : 0;
    });
  }
  std::vector<int> searched;
  for (int id = 1; id < provinces; ++id)
    if (map.GetProvinceTemplate(id) != nullptr && cached[static_cast<std::size_t>(id)] == 0)
      searched.push_back(id);

  // One task per adjacency of every province searched: a province's searches differ widely
  // in cost (a wide sea's against a small island's), and so do the provinces' counts of them,
  // so handing out whole provinces would leave the last few threads running long after the
  // others ran out of work. Each task's path and log lines have their place, filled in any
  // order. first[k] is the first task of the k-th province searched.
  struct STask
  {
    int province; // index into searched
    int adjacency;
  };
  std::vector<STask> tasks;
  std::vector<std::size_t> first;
  std::vector<CArray<CVisiblePath*>> paths(searched.size());
  auto release = [&paths] {
    for (CArray<CVisiblePath*>& owned : paths)
      for (CVisiblePath* path : owned)
        delete path;
  };
  try
  {
    for (std::size_t k = 0; k < searched.size(); ++k)
    {
      first.push_back(tasks.size());
      CProvinceTemplate const& province = *map.GetProvinceTemplate(searched[k]);
      for (int i = 0; i < province.GetNumberOfAdjacencies(); ++i)
      {
        paths[k].Add(new CVisiblePath);
        tasks.push_back(STask{static_cast<int>(k), i});
      }
    }
  }
  catch (...)
  {
    release();
    throw;
  }
  first.push_back(tasks.size());

  std::vector<std::vector<SCapturedLogLine>> searchLines(tasks.size());
  if (!tasks.empty())
  {
    CPixelTable built;
    CPixelTable const* table = map.GetPixelTable();
    if (table == nullptr)
    {
      built.Build(map);
      table = &built;
    }
    std::vector<std::unique_ptr<CNeighbourPathSearch>> searches(
        static_cast<std::size_t>(LoadWorkers::GetWorkers(static_cast<int>(tasks.size()))));
    try
    {
      LoadWorkers::Run(static_cast<int>(tasks.size()), [&](int worker, int t) {
        std::unique_ptr<CNeighbourPathSearch>& search = searches[static_cast<std::size_t>(worker)];
        if (!search)
          search = std::make_unique<CNeighbourPathSearch>(map, *table);
        STask const& task = tasks[static_cast<std::size_t>(t)];
        CThreadLogCapture capture(searchLines[static_cast<std::size_t>(t)]);
        search->Search(*map.GetProvinceTemplate(searched[static_cast<std::size_t>(task.province)]), task.adjacency,
                       *paths[static_cast<std::size_t>(task.province)][task.adjacency]);
      });
    }
    catch (...)
    {
      release();
      throw;
    }
  }

  // The cache files, one per province searched, written on the load workers: their names
  // found here first, in order (the folder is created, and names converted, on this thread).
  std::vector<std::string> files(searched.size());
  std::vector<CString> names(searched.size());
  for (std::size_t k = 0; k < searched.size(); ++k)
  {
    names[k] = map.GetProvinceTemplate(searched[k])->GetPathCacheFile();
    if (!names[k].IsEmpty())
      files[k] = Windows::GetFileSystemSuitablePath(names[k].GetCharPtr());
  }
  TMapGeometry const* const installed = TMapGeometry::AccessInstance();
  std::string const digest = installed != nullptr ? installed->GetCacheDigest() : std::string();
  std::vector<uint8_t> failed(searched.size(), 0);
  LoadWorkers::Run(static_cast<int>(searched.size()), [&](int, int k) {
    std::size_t const at = static_cast<std::size_t>(k);
    if (!files[at].empty())
      failed[at] = !MapCacheFolder::WriteReplacing(files[at], VisiblePathCache::Encode(digest, paths[at]));
  });

  std::size_t next = 0;
  for (int id = 1; id < provinces; ++id)
  {
    CProvinceTemplate* province = map.GetProvinceTemplate(id);
    if (province == nullptr)
      continue;
    CThreadLogCapture::Replay(readLines[static_cast<std::size_t>(id)]);
    if (next < searched.size() && searched[next] == id)
    {
      for (std::size_t t = first[next]; t < first[next + 1]; ++t)
        CThreadLogCapture::Replay(searchLines[t]);
      province->SetVisiblePaths(paths[next]);
      paths[next] = CArray<CVisiblePath*>();
      if (failed[next])
        Log(__FILE__, __LINE__, LOG_ERROR) << "Path cache " << names[next] << " could not be written." << std::endl;
      ++next;
    }
  }
  // A province's costs read the map and its own paths and set only its own adjacencies (the
  // version count adds up the same in any order).
  LoadWorkers::RunChunked(provinces - 1, LoadWorkers::PROVINCES_A_TASK, [&](int, int index) {
    if (CProvinceTemplate* province = map.GetProvinceTemplate(index + 1))
      province->CalculatePathCosts();
  });
}
}
