// The neighbour paths of a province template: searched (neighbourpathsearch.h) or read from
// its cache file, and the cost pass.
#include <cstdio>
#include <string>

#include "engine/foundation/log.h"
#include "game/map/mapcachefolder.h"
#include "game/map/mapgeometry.h"
#include "game/map/neighbourpathsearch.h"
#include "game/map/provincetemplate.h"
#include "game/map/visiblepath.h"
#include "game/rules/gamelog.h"
#include "game/rules/terrain.h"
#include "platform/win32/path.h"

namespace
{
CString PathCacheName(int id)
{
  return CString(id) + "-paths.bin";
}
}

CString CProvinceTemplate::GetPathCacheFile() const
{
  return MapCacheFolder::GetPath(PathCacheName(m_nID));
}

void CProvinceTemplate::CalculateNeighborPaths(bool recompute)
{
  TMapGeometry const* map = TMapGeometry::AccessInstance();
  if (map == nullptr)
    return;
  if (!recompute && ReadPathCache())
    return;
  CPixelTable built;
  CPixelTable const* table = map->GetPixelTable();
  if (table == nullptr)
  {
    built.Build(*map);
    table = &built;
  }
  CNeighbourPathSearch search(*map, *table);
  CalculateNeighborPaths(true, search);
}

void CProvinceTemplate::CalculateNeighborPaths(bool recompute, CNeighbourPathSearch& search)
{
  if (!recompute && ReadPathCache())
    return;
  SetVisiblePaths(search.SearchAll(*this));
  WritePathCache();
}

void CProvinceTemplate::SetVisiblePaths(CArray<CVisiblePath*> const& paths)
{
  for (CVisiblePath* path : m_VisiblePaths)
    delete path;
  m_VisiblePaths = paths;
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
      {
        m_Adjacencies[i].type = ADJACENCY_RIVER;
        s_AdjacencyVersion.fetch_add(1, std::memory_order_relaxed);
      }
    }
    m_VisiblePaths[i]->SetCost(cost);
  }
}

bool CProvinceTemplate::ReadPathCache()
{
  return ReadPathCache(MapCacheFolder::GetFolder(), TMapGeometry::AccessInstance()->GetCacheDigest());
}

bool CProvinceTemplate::ReadPathCache(CString const& folder, std::string const& mapDigest)
{
  if (folder.IsEmpty())
    return false;  // no cache folder
  TMapGeometry const& map = *TMapGeometry::AccessInstance();
  CString const file = folder + PathCacheName(m_nID);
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
                                mapDigest, m_Adjacencies.GetSize(), map.GetWidth(), map.GetHeight(), paths, problem))
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Path cache " << file << " of province #" << m_nID
                                       << " is not used (" << problem << "); the paths are computed again." << std::endl;
    return false;
  }
  SetVisiblePaths(paths);
  return true;
}

void CProvinceTemplate::WritePathCache() const
{
  CString const file = GetPathCacheFile();
  if (file.IsEmpty())
    return;  // no cache folder
  TMapGeometry const* map = TMapGeometry::AccessInstance();
  std::string const bytes = VisiblePathCache::Encode(map != nullptr ? map->GetCacheDigest() : std::string(), m_VisiblePaths);
  // (The converted paths share one buffer: copy each.) The name is this program's own, spelt
  // as the folder gives it: opened as it stands. Looking up another spelling of a file not
  // there yet would read the whole folder, which holds a file per province, for each of them.
  // A half-written file would only be refused next time; renaming keeps the old one until then.
  std::string const to = Windows::GetFileSystemSuitablePath(file.GetCharPtr());
  if (!MapCacheFolder::WriteReplacing(to, bytes))
    Log(__FILE__, __LINE__, LOG_ERROR) << "Path cache " << file << " could not be written." << std::endl;
}
