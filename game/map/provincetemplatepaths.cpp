// The neighbour paths of a province template: a best-first search over the map's pixels from
// this province's anchor to each neighbour's, its cache file, and the cost pass.
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>

#include "engine/foundation/log.h"
#include "game/map/dynamicheap.h"
#include "game/map/mapcachefolder.h"
#include "game/map/mapgeometry.h"
#include "game/map/provincetemplate.h"
#include "game/map/visiblepath.h"
#include "game/map/visitedgrid.h"
#include "game/rules/gamelog.h"
#include "game/rules/terrain.h"
#include "platform/win32/path.h"

namespace
{
// The eight pixel steps in the order they are tried.
CPixel const edges[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}};

// The step cost of a pixel that leaves the kind of province a path may cross.
float const ForeignPixelCost = 200.0f;
// The step cost of a sea pixel on the way from a coast to its sea neighbour.
float const SeaPixelCost = 0.01f;

bool InsideMap(CPixel const& pixel, TMapGeometry const& map)
{
  return pixel.x >= 0 && pixel.x < map.GetWidth() && pixel.y >= 0 && pixel.y < map.GetHeight();
}
}

CString CProvinceTemplate::GetPathCacheFile() const
{
  return MapCacheFolder::GetPath(CString(m_nID) + "-paths.bin");
}

void CProvinceTemplate::CalculateNeighborPaths(bool recompute)
{
  TMapGeometry const* map = TMapGeometry::AccessInstance();
  if (map == nullptr)
    return;
  if (!recompute && ReadPathCache())
    return;
  CVisitedGrid grid(map->GetWidth(), map->GetHeight());
  CalculateNeighborPaths(true, grid);
}

void CProvinceTemplate::CalculateNeighborPaths(bool recompute, CVisitedGrid& grid)
{
  TMapGeometry const* map = TMapGeometry::AccessInstance();
  if (map == nullptr)
    return;
  if (!recompute && ReadPathCache())
    return;
  for (CVisiblePath* path : m_VisiblePaths)
    delete path;
  m_VisiblePaths.RemoveAll();
  for (int i = 0; i < m_Adjacencies.GetSize(); ++i)
  {
    CVisiblePath* path = new CVisiblePath;
    m_VisiblePaths.Add(path);
    SearchPath(i, *path, grid);
  }
  WritePathCache();
}

void CProvinceTemplate::SearchPath(int index, CVisiblePath& path, CVisitedGrid& grid)
{
  TMapGeometry const& map = *TMapGeometry::AccessInstance();
  CProvinceTemplate const* neighbour = map.GetProvinceTemplate(m_Adjacencies[index].neighbour);
  if (neighbour == nullptr || grid.GetWidth() != map.GetWidth() || grid.GetHeight() != map.GetHeight())
    return;
  bool const landToSea = m_bLand && !neighbour->IsLand();
  CPixel const start = landToSea ? static_cast<CPixel>(m_PortPosition) : m_UnitPoint;
  CPixel const goal = (neighbour->IsLand() && !m_bLand) ? static_cast<CPixel>(neighbour->GetPortPosition())
                                                         : neighbour->GetUnitPoint();
  // Anchors come from the positions file; one off the map has no path.
  if (!InsideMap(start, map) || !InsideMap(goal, map))
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Neighbour path from #" << m_nID << " to #" << neighbour->GetID()
                                       << " starts or ends outside the map." << std::endl;
    return;
  }

  std::deque<CVisiblePathNode> nodes; // every node of this search; addresses stay put
  CDynamicHeap<CVisiblePathNode> heap;
  grid.Clear();
  grid.Mark(start.x, start.y);
  nodes.emplace_back(start, 0.0f, nullptr);
  heap.Push(&nodes.back());
  int const width = map.GetWidth();
  int const height = map.GetHeight();
  while (CVisiblePathNode* node = heap.Pop())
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
      if (grid.IsVisited(n.x, n.y))
        continue;
      CProvinceTemplate const* owner = map.GetTemplateAt(n.x, n.y);
      if (owner != nullptr && owner != this && owner != neighbour && owner->IsLand())
        continue;
      CTerrain const* terrain = map.GetTerrain(n);
      if (terrain == nullptr)
      {
        Log(__FILE__, __LINE__, LOG_ERROR) << "WARNING: Pixel without terrain found at " << n.x << " " << n.y
                                           << std::endl;
        continue;
      }
      float step = terrain->GetMovementCost().Get();
      if (landToSea)
      {
        if (owner == nullptr)
          step = ForeignPixelCost;
        else if (!owner->IsLand())
          step = SeaPixelCost;
      }
      else if (owner == nullptr || owner->IsLand() != m_bLand)
        step = ForeignPixelCost;
      if (n == goal)
        step = 0.0f;
      if (step < 0.0f)
      {
        grid.Mark(n.x, n.y);
        continue;
      }
      float const dx = static_cast<float>(goal.x - n.x);
      float const dy = static_cast<float>(goal.y - n.y);
      float const key = static_cast<float>(step + node->GetCost() + 1.5 * std::sqrt(static_cast<double>(dx * dx + dy * dy)));
      nodes.emplace_back(n, key, node);
      heap.Push(&nodes.back());
      grid.Mark(n.x, n.y);
    }
  }
}

void CProvinceTemplate::CalculatePathCosts()
{
  TMapGeometry const* map = TMapGeometry::AccessInstance();
  if (map == nullptr)
    return;
  for (int i = 0; i < m_VisiblePaths.GetSize() && i < m_Adjacencies.GetSize(); ++i)
  {
    CFixedPoint cost;
    for (CPixel const& pixel : m_VisiblePaths[i]->GetPixels())
    {
      if (CTerrain const* terrain = map->GetTerrain(pixel))
        cost += terrain->GetMovementCost();
      if (map->GetRiver(pixel) <= 253 && map->GetTemplateAt(pixel.x, pixel.y) != this &&
          m_Adjacencies[i].type == ADJACENCY_PLAIN)
        m_Adjacencies[i].type = ADJACENCY_RIVER;
    }
    m_VisiblePaths[i]->SetCost(cost);
  }
}

bool CProvinceTemplate::ReadPathCache()
{
  TMapGeometry const& map = *TMapGeometry::AccessInstance();
  CString const file = GetPathCacheFile();
  std::FILE* stream = Windows::fopen_fixed(file.GetCharPtr(), "rb");
  if (stream == nullptr)
    return false;
  std::string bytes;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stream)) > 0;)
    bytes.append(buffer, got);
  bool const readError = std::ferror(stream) != 0;
  std::fclose(stream);

  std::string problem = "it cannot be read";
  CArray<CVisiblePath*> paths;
  if (readError ||
      !VisiblePathCache::Decode(reinterpret_cast<unsigned char const*>(bytes.data()), bytes.size(),
                                m_Adjacencies.GetSize(), map.GetWidth(), map.GetHeight(), paths, problem))
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Path cache " << file << " of province #" << m_nID
                                       << " is not used (" << problem << "); the paths are computed again." << std::endl;
    return false;
  }
  for (CVisiblePath* path : m_VisiblePaths)
    delete path;
  m_VisiblePaths = paths;
  return true;
}

void CProvinceTemplate::WritePathCache() const
{
  CString const file = GetPathCacheFile();
  if (file.IsEmpty())
    return;  // no cache folder
  CString const temporary = file + ".tmp";
  std::string const bytes = VisiblePathCache::Encode(m_VisiblePaths);
  std::FILE* stream = Windows::fopen_fixed(temporary.GetCharPtr(), "wb");
  bool written = stream != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
  if (stream != nullptr)
    written = std::fclose(stream) == 0 && written;
  // A half-written file would only be refused next time; renaming keeps the old one until then.
  // (The converted paths share one buffer: copy each.)
  std::string const from = Windows::GetFileSystemSuitablePath(temporary.GetCharPtr());
  std::string const to = Windows::GetFileSystemSuitablePath(file.GetCharPtr());
  if (!written || std::rename(from.c_str(), to.c_str()) != 0)
  {
    std::remove(from.c_str());
    Log(__FILE__, __LINE__, LOG_ERROR) << "Path cache " << file << " could not be written." << std::endl;
  }
}
