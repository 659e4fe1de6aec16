#include "game/map/neighbourpathsearch.h"

#include <cmath>
#include <string>

#include "engine/foundation/log.h"
#include "engine/foundation/logcapture.h"
#include "game/map/loadworkers.h"
#include "game/map/mapgeometry.h"
#include "game/map/provincetemplate.h"
#include "game/rules/gamelog.h"
#include "game/rules/terrain.h"

namespace
{
// The eight pixel steps in the order they are tried.
CPixel const edges[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}};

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
    m_HasTerrain[slot] = terrain != nullptr;
    m_StepCost[slot] = terrain != nullptr ? terrain->GetMovementCost().Get() : 0.0f;
  }
}

CVisiblePathNode* CNeighbourPathSearch::NewNode(CPixel const& pixel, float key, CVisiblePathNode* parent)
{
  std::size_t const chunk = m_nUsed / CHUNK;
  if (chunk == m_Chunks.size())
    m_Chunks.push_back(std::make_unique<CVisiblePathNode[]>(CHUNK));
  CVisiblePathNode* node = &m_Chunks[chunk][m_nUsed % CHUNK];
  *node = CVisiblePathNode(pixel, key, parent);
  ++m_nUsed;
  return node;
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
  m_nUsed = 0;
  m_Queue.Erase();
  m_Visited.Clear();
  m_Visited.Mark(start.x, start.y);
  m_Queue.Push(NewNode(start, 0.0f, nullptr));
  while (CVisiblePathNode* node = m_Queue.Pop())
  {
    if (node->GetPixel() == goal)
    {
      node->BuildPath(path);
      break;
    }
    for (CPixel const& edge : edges)
    {
      CPixel n = node->GetPixel() + edge;
      if (n.x < 0)
        n.x += width;
      else if (n.x >= width)
        n.x -= width;
      if (n.y < 0 || n.y >= height)
        continue;
      // Both skips are silent, so testing the cheap one first changes nothing.
      if (m_Visited.IsVisited(n.x, n.y))
        continue;
      uint32_t const cell = cells[static_cast<std::size_t>(n.y) * static_cast<std::size_t>(width) +
                                  static_cast<std::size_t>(n.x)];
      int const owner = CPixelTable::Owner(cell);
      bool const ownerLand = CPixelTable::IsLand(cell);
      if (owner >= 0 && owner != fromID && owner != toID && ownerLand)
        continue;
      int const slot = CPixelTable::TerrainSlot(cell);
      if (!m_HasTerrain[slot])
      {
        Log(__FILE__, __LINE__, LOG_ERROR) << "WARNING: Pixel without terrain found at " << n.x << " " << n.y
                                           << std::endl;
        continue;
      }
      float step = m_StepCost[slot];
      if (landToSea)
      {
        if (owner < 0)
          step = ForeignPixelCost;
        else if (!ownerLand)
          step = SeaPixelCost;
      }
      else if (owner < 0 || ownerLand != land)
        step = ForeignPixelCost;
      if (n == goal)
        step = 0.0f;
      if (step < 0.0f)
      {
        m_Visited.Mark(n.x, n.y);
        continue;
      }
      float const dx = static_cast<float>(goal.x - n.x);
      float const dy = static_cast<float>(goal.y - n.y);
      float const key =
          static_cast<float>(step + node->GetCost() + 1.5 * std::sqrt(static_cast<double>(dx * dx + dy * dy)));
      m_Queue.Push(NewNode(n, key, node));
      m_Visited.Mark(n.x, n.y);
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
  int const provinces = map.GetMaxNumberOfProvinces();
  if (provinces <= 1)
    return;
  // Cache reads touch files and the cache folder: they stay on this thread, in order.
  std::vector<std::vector<SCapturedLogLine>> readLines(static_cast<std::size_t>(provinces));
  std::vector<int> searched;
  for (int id = 1; id < provinces; ++id)
  {
    CProvinceTemplate* province = map.GetProvinceTemplate(id);
    if (province == nullptr)
      continue;
    CThreadLogCapture capture(readLines[static_cast<std::size_t>(id)]);
    if (recompute || !province->ReadPathCache())
      searched.push_back(id);
  }

  std::vector<CArray<CVisiblePath*>> paths(searched.size());
  std::vector<std::vector<SCapturedLogLine>> searchLines(searched.size());
  if (!searched.empty())
  {
    CPixelTable built;
    CPixelTable const* table = map.GetPixelTable();
    if (table == nullptr)
    {
      built.Build(map);
      table = &built;
    }
    std::vector<std::unique_ptr<CNeighbourPathSearch>> searches(
        static_cast<std::size_t>(LoadWorkers::GetWorkers(static_cast<int>(searched.size()))));
    try
    {
      LoadWorkers::Run(static_cast<int>(searched.size()), [&](int worker, int k) {
        std::unique_ptr<CNeighbourPathSearch>& search = searches[static_cast<std::size_t>(worker)];
        if (!search)
          search = std::make_unique<CNeighbourPathSearch>(map, *table);
        CThreadLogCapture capture(searchLines[static_cast<std::size_t>(k)]);
        paths[static_cast<std::size_t>(k)] =
            search->SearchAll(*map.GetProvinceTemplate(searched[static_cast<std::size_t>(k)]));
      });
    }
    catch (...)
    {
      for (CArray<CVisiblePath*>& owned : paths)
        for (CVisiblePath* path : owned)
          delete path;
      throw;
    }
  }

  std::size_t next = 0;
  for (int id = 1; id < provinces; ++id)
  {
    CProvinceTemplate* province = map.GetProvinceTemplate(id);
    if (province == nullptr)
      continue;
    CThreadLogCapture::Replay(readLines[static_cast<std::size_t>(id)]);
    if (next < searched.size() && searched[next] == id)
    {
      CThreadLogCapture::Replay(searchLines[next]);
      province->SetVisiblePaths(paths[next]);
      province->WritePathCache();
      ++next;
    }
    province->CalculatePathCosts();
  }
}
}
