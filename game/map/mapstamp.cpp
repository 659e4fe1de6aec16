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
#include <system_error>
#include <vector>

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

namespace
{
struct SClose
{
  void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using TOpenFiles = std::vector<std::unique_ptr<std::FILE, SClose>>;

std::string DigestOf(TOpenFiles const& opened)
{
  std::vector<std::FILE*> streams;
  for (auto const& stream : opened)
    streams.push_back(stream.get());
  return MapFileDigest::Compute(CacheFormat, streams);
}

// The map files, then the dependencies the list lacks (the definition and the topology). Files
// are opened on the load's thread (the path look-ups are its own); the reads and hashes may run
// anywhere: the province bitmap alone is tens of megabytes on a large map.
TOpenFiles OpenDigestFiles(CArray<CString> files, CArray<CString> const& dependencies)
{
  for (CString const& file : dependencies)
    if (!files.Contains(file))
      files.Add(file);
  TOpenFiles opened;
  for (CString const& file : files)
    opened.emplace_back(file.IsEmpty() ? nullptr : Windows::fopen_fixed(SlashedMapPath(file).c_str(), "rb"));
  return opened;
}
}

std::string CMap::ComputeMapDigest() const
{
  return DigestOf(OpenDigestFiles(GetMapFilenames(), GetDependencies()));
}

void CMap::StartMapDigest() const
{
  if (!m_MapDigest.empty() || m_PendingDigest.valid())
    return;
  auto opened = std::make_shared<TOpenFiles>(OpenDigestFiles(GetMapFilenames(), GetDependencies()));
  try
  {
    m_PendingDigest = std::async(std::launch::async, [opened] { return DigestOf(*opened); });
  }
  catch (std::system_error const&)
  {
    m_MapDigest = DigestOf(*opened); // no thread: hashed here
  }
}

std::string const& CMap::GetMapDigest() const
{
  if (m_MapDigest.empty())
  {
    if (m_PendingDigest.valid())
      m_MapDigest = m_PendingDigest.get();
    else
      m_MapDigest = ComputeMapDigest();
  }
  return m_MapDigest;
}

bool CMap::ReadCurrentStamp(std::string& recorded) const
{
  recorded.clear();
  long long stamp = 0;
  if (!MapFileModificationTime(GetTimeFile(), stamp))
    return false;
  for (CString const& file : GetDependencies())
  {
    long long time = 0;
    if (!MapFileModificationTime(file, time) || time > stamp)
      return false;
  }
  std::FILE* stream = Windows::fopen_fixed(SlashedMapPath(GetTimeFile()).c_str(), "rb");
  if (stream == nullptr)
    return false;
  char bytes[SHA256_BYTES + 1] = {};
  std::size_t const got = std::fread(bytes, 1, sizeof bytes, stream);
  std::fclose(stream);
  recorded.assign(bytes, got);
  StartMapDigest();
  return true;
}

bool CMap::GetNeedsUpdate() const
{
  std::string recorded;
  return !ReadCurrentStamp(recorded) || recorded != GetMapDigest();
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
