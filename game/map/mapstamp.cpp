// The map's cache stamp. The caches (neighbour paths, naval distances) live in the map cache
// folder of the active mod, and the stamp "time" there vouches for them: they count as current
// while the stamp exists, no dependency is newer than it, and it records the digest of the map
// being loaded. The digest is a SHA-256 over the cache format's version and the contents of
// every map file, so a cache folder that last served another map (a mod's extended map, a
// tool's world, the same files in another order) never hands its tables to this one, whatever
// the files' times say. The stamp is written after a complete load, and removed before a load
// rewrites the caches, so a load that stops half way leaves no stamp vouching for half-written
// or foreign caches.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "game/map/map.h"
#include "game/map/mapcachefolder.h"
#include "game/map/mapfiledigest.h"
#include "game/map/mapfiles.h"
#include "platform/win32/path.h"

namespace
{
// Raise whenever what the caches hold, or how it is searched, changes: every stamp of an older
// version is then stale.
char const CacheFormat[] = "map caches 3";

std::size_t const SHA256_BYTES = 32;
}

CString CMap::GetTimeFile() const
{
  return MapCacheFolder::GetPath("time");
}

CArray<CString> CMap::GetDependencies() const
{
  CArray<CString> files;
  for (CString const* file : {&m_DefaultMap, &m_Positions, &m_TerrainDefinition, &m_ProvinceBitmap, &m_TerrainBitmap,
                              &m_Definitions, &m_Adjacencies, &m_TopologyBitmap})
    files.Add(*file);
  return files;
}

CArray<CString> CMap::GetMapFilenames() const
{
  CArray<CString> files;
  for (CString const* file : {&m_Positions, &m_ProvinceBitmap, &m_TerrainBitmap, &m_Definitions, &m_Adjacencies,
                              &m_TerrainDefinition, &m_RiverBitmap, &m_ContinentFile})
    files.Add(*file);
  return files;
}

std::string CMap::ComputeMapDigest() const
{
  // The map files, then the dependencies the list lacks (the definition and the topology).
  CArray<CString> files = GetMapFilenames();
  for (CString const& file : GetDependencies())
    if (!files.Contains(file))
      files.Add(file);
  // Files are opened here (the path look-ups are this thread's), read and hashed in pieces on
  // the load's threads: the province bitmap alone is tens of megabytes on a large map.
  struct SClose
  {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
  };
  std::vector<std::unique_ptr<std::FILE, SClose>> opened;
  std::vector<std::FILE*> streams;
  for (CString const& file : files)
  {
    opened.emplace_back(file.IsEmpty() ? nullptr : Windows::fopen_fixed(SlashedMapPath(file).c_str(), "rb"));
    streams.push_back(opened.back().get());
  }
  return MapFileDigest::Compute(CacheFormat, streams);
}

std::string const& CMap::GetMapDigest() const
{
  if (m_MapDigest.empty())
    m_MapDigest = ComputeMapDigest();
  return m_MapDigest;
}

bool CMap::GetNeedsUpdate() const
{
  long long stamp = 0;
  if (!MapFileModificationTime(GetTimeFile(), stamp))
    return true;
  for (CString const& file : GetDependencies())
  {
    long long time = 0;
    if (!MapFileModificationTime(file, time) || time > stamp)
      return true;
  }
  std::FILE* stream = Windows::fopen_fixed(SlashedMapPath(GetTimeFile()).c_str(), "rb");
  if (stream == nullptr)
    return true;
  char recorded[SHA256_BYTES + 1] = {};
  std::size_t const got = std::fread(recorded, 1, sizeof recorded, stream);
  std::fclose(stream);
  std::string const& digest = GetMapDigest();
  return got != digest.size() || std::memcmp(recorded, digest.data(), digest.size()) != 0;
}

void CMap::CreateTimeFile() const
{
  std::string const path = SlashedMapPath(GetTimeFile());
  if (path.empty())
    return;  // no cache folder
  std::string const& digest = GetMapDigest();
  std::FILE* stream = Windows::fopen_fixed(path.c_str(), "wb");
  if (stream == nullptr)
    return;
  std::fwrite(digest.data(), 1, digest.size(), stream);
  std::fclose(stream);
  ::chmod(Windows::GetFileSystemSuitablePath(path.c_str()), 0744);
}

void CMap::RemoveTimeFile() const
{
  std::string const path = SlashedMapPath(GetTimeFile());
  if (path.empty())
    return;  // no cache folder
  std::remove(Windows::GetFileSystemSuitablePath(path.c_str()));
}
