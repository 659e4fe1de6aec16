// The map's cache stamp and the naval distances between its ports and open sea zones.
//
// The caches live in the map cache folder of the active mod. The stamp records the byte sum of
// the map files, and a stamp whose sum is not that of the map being loaded counts as stale as
// much as one older than a dependency: a cache folder that last served another map (a mod's
// extended map, a tool's world) never hands its tables to this one. The distance cache must
// hold exactly 4 x N x N bytes.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/foundation/log.h"
#include "engine/frame/version.h"
#include "game/map/map.h"
#include "game/map/mapcachefolder.h"
#include "game/map/path.h"
#include "game/map/pathfind.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/gamelog.h"
#include "platform/win32/path.h"

namespace
{
std::string Slashed(CString const& path)
{
  std::string text = path.GetStdString();
  for (char& c : text)
    if (c == '\\')
      c = '/';
  return text;
}

// The modification time in whole seconds; false when the file cannot be examined.
bool ModificationTime(CString const& path, long long& seconds)
{
  std::string const slashed = Slashed(path);
  struct stat info;
  if (::stat(Windows::GetFileSystemSuitablePath(slashed.c_str()), &info) != 0)
    return false;
  seconds = static_cast<long long>(info.st_mtime);
  return true;
}

void LogFileError(CString const& text)
{
  Log(__FILE__, __LINE__, LOG_ERROR) << "File exception:\n" << text << std::endl;
}
}

CString CMap::GetTimeFile() const
{
  return MapCacheFolder::GetPath("time");
}

CString CMap::GetNavalDistFile() const
{
  return MapCacheFolder::GetPath("navaldist.bin");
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

int32_t CMap::GetMapChecksum() const
{
  CVersion version(CString("Cache Version"));
  for (CString const& file : GetMapFilenames())
    version.AddFile(CString(Slashed(file).c_str()));
  return version.GetData();
}

bool CMap::GetNeedsUpdate() const
{
  long long stamp = 0;
  if (!ModificationTime(GetTimeFile(), stamp))
    return true;
  for (CString const& file : GetDependencies())
  {
    long long time = 0;
    if (!ModificationTime(file, time) || time > stamp)
      return true;
  }
  std::FILE* stream = Windows::fopen_fixed(Slashed(GetTimeFile()).c_str(), "rb");
  if (stream == nullptr)
    return true;
  unsigned char bytes[5] = {};
  std::size_t const got = std::fread(bytes, 1, sizeof bytes, stream);
  std::fclose(stream);
  if (got != 4)
    return true;
  uint32_t const recorded = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                            (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  return static_cast<int32_t>(recorded) != GetMapChecksum();
}

void CMap::CreateTimeFile() const
{
  std::string const path = Slashed(GetTimeFile());
  if (path.empty())
    return;  // no cache folder
  uint32_t const sum = static_cast<uint32_t>(GetMapChecksum());
  unsigned char const bytes[4] = {static_cast<unsigned char>(sum), static_cast<unsigned char>(sum >> 8),
                                  static_cast<unsigned char>(sum >> 16), static_cast<unsigned char>(sum >> 24)};
  std::FILE* stream = Windows::fopen_fixed(path.c_str(), "wb");
  if (stream == nullptr)
    return;
  std::fwrite(bytes, 1, sizeof bytes, stream);
  std::fclose(stream);
  ::chmod(Windows::GetFileSystemSuitablePath(path.c_str()), 0744);
}

bool CMap::ReadNavalDistances()
{
  std::size_t const entries = static_cast<std::size_t>(m_nNavalCount) * static_cast<std::size_t>(m_nNavalCount);
  CString const file = GetNavalDistFile();
  std::FILE* stream = Windows::fopen_fixed(Slashed(file).c_str(), "rb");
  if (stream == nullptr)
  {
    LogFileError(CString("Could not open file: ") + file);
    return false;
  }
  std::vector<float> table(entries, 0.0f);
  std::size_t const got = entries > 0 ? std::fread(table.data(), sizeof(float), entries, stream) : 0;
  // A longer file was written for another map: it is as unusable as a short one.
  bool const atEnd = std::fgetc(stream) == EOF;
  std::fclose(stream);
  if (got != entries || !atEnd)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Naval distance cache " << file << " does not hold " << entries * 4
                                       << " bytes; the distances are computed again." << std::endl;
    return false;
  }
  m_NavalDistances = std::move(table);
  return true;
}

void CMap::WriteNavalDistances() const
{
  std::string const path = Slashed(GetNavalDistFile());
  if (path.empty())
    return;  // no cache folder
  std::string const temporary = path + ".tmp";
  std::FILE* stream = Windows::fopen_fixed(temporary.c_str(), "wb");
  bool written = stream != nullptr && std::fwrite(m_NavalDistances.data(), sizeof(float), m_NavalDistances.size(),
                                                  stream) == m_NavalDistances.size();
  if (stream != nullptr)
    written = std::fclose(stream) == 0 && written;
  std::string const from = Windows::GetFileSystemSuitablePath(temporary.c_str());
  std::string const to = Windows::GetFileSystemSuitablePath(path.c_str());
  if (!written || std::rename(from.c_str(), to.c_str()) != 0)
  {
    std::remove(from.c_str());
    LogFileError(CString("Could not write file: ") + CString(path.c_str()));
  }
}

void CMap::CalcNavalDistances()
{
  int const n = m_nNavalCount;
  std::size_t const entries = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
  m_NavalDistances.assign(entries, 0.0f);
  m_nNavalSearches = 0;
  if (!m_bNeedsUpdate && ReadNavalDistances())
    return;
  m_NavalDistances.assign(entries, 0.0f);
  CPathFind finder;
  CPath path;
  auto at = [this, n](int a, int b) -> float& {
    return m_NavalDistances[static_cast<std::size_t>(a) + static_cast<std::size_t>(b) * static_cast<std::size_t>(n)];
  };
  for (int i = 0; i < m_nMaxProvinces; ++i)
  {
    int const a = m_Templates[i]->GetNavalIndex();
    if (a < 0 || a >= n)
      continue;
    for (int j = 0; j < m_nMaxProvinces; ++j)
    {
      int const b = m_Templates[j]->GetNavalIndex();
      if (b < 0 || b >= n || at(b, a) != 0.0f)
        continue;
      path.RemoveAll();
      ++m_nNavalSearches;
      float s = 0.0f;
      if (finder.FindSeaPath(m_Provinces[i], m_Provinces[j], &path))
      {
        int previous = i;
        for (auto it = path.GetHead(); it.IsValid(); ++it)
        {
          int const o = *it;
          s += static_cast<float>(GetDistance(previous, o).GetRaw()) / 1000.0f;
          int const c = o >= 0 && o < m_nMaxProvinces ? m_Templates[o]->GetNavalIndex() : -1;
          if (c >= 0 && c < n)
            at(a, c) = at(c, a) = s;
          previous = o;
        }
      }
      at(a, b) = at(b, a) = s;
    }
  }
  WriteNavalDistances();
}

CFixedPoint CMap::GetNavalDistance(int first, int second) const
{
  CProvinceTemplate const* a = GetProvinceTemplate(first);
  CProvinceTemplate const* b = GetProvinceTemplate(second);
  if (a == nullptr || b == nullptr)
    return CFixedPoint();
  int const ia = a->GetNavalIndex(), ib = b->GetNavalIndex();
  std::size_t const index = static_cast<std::size_t>(ia) + static_cast<std::size_t>(ib) * m_nNavalCount;
  if (ia < 0 || ib < 0 || ia >= m_nNavalCount || ib >= m_nNavalCount || index >= m_NavalDistances.size())
    return CFixedPoint();
  return CFixedPoint::FromRaw(
      static_cast<int32_t>(std::floor((static_cast<double>(m_NavalDistances[index]) + 0.0005) * 1000.0)));
}
