// The map's cache stamp. The caches (neighbour paths, naval distances) live in the map cache
// folder of the active mod, and the stamp "time" there vouches for them: they count as current
// while the stamp exists, no dependency is newer than it, and it records the digest of the map
// being loaded. The digest is a SHA-256 over the cache format's version and the contents of
// every map file, so a cache folder that last served another map (a mod's extended map, a
// tool's world, the same files in another order) never hands its tables to this one, whatever
// the files' times say. The stamp is written after a complete load, and removed before a load
// rewrites the caches, so a load that stops half way leaves no stamp vouching for half-written
// or foreign caches.
#include <openssl/evp.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "game/map/loadworkers.h"
#include "game/map/map.h"
#include "game/map/mapcachefolder.h"
#include "game/map/mapfiles.h"
#include "platform/win32/path.h"

namespace
{
// Raise whenever what the caches hold, or how it is searched, changes: every stamp of an older
// version is then stale.
char const CacheFormat[] = "map caches 2";

std::size_t const SHA256_BYTES = 32;

// A SHA-256 in progress. OpenSSL's uses the processor's SHA instructions where it has them: the
// map files are read and hashed at every start.
class CSha256
{
public:
  CSha256() : m_Context(EVP_MD_CTX_new())
  {
    if (m_Context == nullptr || EVP_DigestInit_ex(m_Context.get(), EVP_sha256(), nullptr) != 1)
      throw std::bad_alloc();
  }
  void Update(void const* bytes, std::size_t size) { EVP_DigestUpdate(m_Context.get(), bytes, size); }
  void Final(uint8_t (&digest)[SHA256_BYTES]) { EVP_DigestFinal_ex(m_Context.get(), digest, nullptr); }

private:
  struct SFree
  {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
  };
  std::unique_ptr<EVP_MD_CTX, SFree> m_Context;
};

// The SHA-256 of a file's bytes and its length; a file that cannot be read hashes as its own
// mark, never as an empty file.
struct SFileDigest
{
  bool read = false;
  uint64_t length = 0;
  uint8_t digest[SHA256_BYTES] = {};
};

void HashFile(std::FILE* stream, SFileDigest& out)
{
  if (stream == nullptr)
    return;
  CSha256 hash;
  static std::size_t const BUFFER = 1 << 16;
  std::string buffer(BUFFER, '\0');
  for (std::size_t got; (got = std::fread(buffer.data(), 1, BUFFER, stream)) > 0;)
  {
    hash.Update(buffer.data(), got);
    out.length += got;
  }
  out.read = std::ferror(stream) == 0;
  hash.Final(out.digest);
}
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
  // Files are opened here (the path look-ups are this thread's), read and hashed on the
  // load's threads: the province bitmap alone is tens of megabytes on a large map.
  std::vector<std::FILE*> streams;
  for (CString const& file : files)
    streams.push_back(file.IsEmpty() ? nullptr : Windows::fopen_fixed(SlashedMapPath(file).c_str(), "rb"));
  std::vector<SFileDigest> digests(streams.size());
  LoadWorkers::Run(static_cast<int>(streams.size()),
                   [&](int, int index) { HashFile(streams[static_cast<std::size_t>(index)], digests[static_cast<std::size_t>(index)]); });
  for (std::FILE* stream : streams)
    if (stream != nullptr)
      std::fclose(stream);

  CSha256 hash;
  hash.Update(CacheFormat, sizeof CacheFormat);
  for (SFileDigest const& file : digests)
  {
    uint8_t header[9] = {static_cast<uint8_t>(file.read ? 1 : 0)};
    for (int i = 0; i < 8; ++i)
      header[1 + i] = static_cast<uint8_t>(file.length >> (8 * i));
    hash.Update(header, sizeof header);
    hash.Update(file.digest, sizeof file.digest);
  }
  uint8_t digest[SHA256_BYTES];
  hash.Final(digest);
  return std::string(reinterpret_cast<char const*>(digest), sizeof digest);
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
