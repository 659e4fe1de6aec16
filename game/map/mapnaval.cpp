// The naval distances between the map's ports and open sea zones, and their cache (which must
// hold exactly 4 x N x N bytes; the stamp, mapstamp.cpp, says whether it is current).
//
// The table is filled by sea searches in a fixed order, and which pairs are searched depends
// on the entries earlier searches filled. The searches themselves are pure (a route depends
// only on the map), so the load runs batches of them ahead on its threads: the pairs still
// empty in the table as it stands, in order. The results are then applied in that same order,
// exactly as a single search after another would; a result whose pair an earlier result
// filled is dropped, and a pair that was not run ahead starts the next batch. The table, the
// count of searches and the log come out the same for any number of threads.

#include <cassert>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/log.h"
#include "engine/foundation/logcapture.h"
#include "game/map/map.h"
#include "game/map/loadworkers.h"
#include "game/map/mapcachefolder.h"
#include "game/map/mapfiles.h"
#include "game/map/path.h"
#include "game/map/pathfind.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/gamelog.h"
#include "platform/win32/path.h"

namespace
{

void LogFileError(CString const& text)
{
  Log(__FILE__, __LINE__, LOG_ERROR) << "File exception:\n" << text << std::endl;
}
}

CString CMap::GetNavalDistFile() const
{
  return MapCacheFolder::GetPath("navaldist.bin");
}

bool CMap::ReadNavalDistances()
{
  std::size_t const entries = static_cast<std::size_t>(m_nNavalCount) * static_cast<std::size_t>(m_nNavalCount);
  CString const file = GetNavalDistFile();
  std::FILE* stream = Windows::fopen_fixed(SlashedMapPath(file).c_str(), "rb");
  if (stream == nullptr)
  {
    LogFileError(CString("Could not open file: ") + file);
    return false;
  }
  // The map's digest heads the table: another map of the data folder writes the same name.
  std::string const& digest = GetMapDigest();
  std::string header(digest.size(), '\0');
  bool const ours = std::fread(header.data(), 1, header.size(), stream) == header.size() && header == digest;
  std::vector<float> table(entries, 0.0f);
  std::size_t const got = ours && entries > 0 ? std::fread(table.data(), sizeof(float), entries, stream) : 0;
  // A longer file was written for another map: it is as unusable as a short one.
  bool const atEnd = std::fgetc(stream) == EOF;
  std::fclose(stream);
  if (!ours)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Naval distance cache " << file
                                       << " was written for another map; the distances are computed again." << std::endl;
    return false;
  }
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
  std::string const path = SlashedMapPath(GetNavalDistFile());
  if (path.empty())
    return;  // no cache folder
  std::string const temporary = MapCacheFolder::TemporaryFor(path);
  std::FILE* stream = Windows::fopen_fixed(temporary.c_str(), "wb");
  std::string const& digest = GetMapDigest();
  bool written = stream != nullptr && std::fwrite(digest.data(), 1, digest.size(), stream) == digest.size() &&
                 (m_NavalDistances.empty() ||  // a map without seas has no table to write
                  std::fwrite(m_NavalDistances.data(), sizeof(float), m_NavalDistances.size(), stream) ==
                      m_NavalDistances.size());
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

namespace
{
// One sea search run ahead: the route (without its start) and what it logged.
struct SSeaRoute
{
  bool found = false;
  std::vector<int> provinces;
  std::vector<SCapturedLogLine> log;
};

// Pairs run ahead per thread and batch; one thread runs none ahead.
int const PairsAheadPerThread = 8;
}

void CMap::CalcNavalDistances()
{
  int const n = m_nNavalCount;
  std::size_t const entries = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
  m_NavalDistances.assign(entries, 0.0f);
  m_nNavalSearches = 0;
  m_nNavalSearchesRun = 0;
  // The distances look the indices up side by side rather than in two scattered templates.
  m_NavalIndices.assign(m_Templates.size(), -1);
  for (std::size_t i = 0; i < m_Templates.size(); ++i)
    if (m_Templates[i] != nullptr)
      m_NavalIndices[i] = m_Templates[i]->GetNavalIndex();
  if (!m_bNeedsUpdate && ReadNavalDistances())
    return;
  m_NavalDistances.assign(entries, 0.0f);
  auto at = [this, n](int a, int b) -> float& {
    return m_NavalDistances[static_cast<std::size_t>(a) + static_cast<std::size_t>(b) * static_cast<std::size_t>(n)];
  };
  // The provinces with a naval node, in id order: a pair is (from, to) of positions in it, in
  // order of from, then of to.
  std::vector<int> nodes;
  for (int i = 0; i < m_nMaxProvinces; ++i)
  {
    int const a = m_Templates[i]->GetNavalIndex();
    if (a >= 0 && a < n)
      nodes.push_back(i);
  }
  std::size_t const count = nodes.size();
  std::size_t const pairs = count * count;
  auto open = [&](std::size_t pair) {
    return at(m_Templates[nodes[pair % count]]->GetNavalIndex(), m_Templates[nodes[pair / count]]->GetNavalIndex()) ==
           0.0f;
  };

  // A template keeps IsLake's answer on first use: settled here, the searches on the workers
  // only read it.
  for (std::unique_ptr<CProvinceTemplate> const& province : m_Templates)
    if (province != nullptr)
      province->IsLake();
  // One pool for every batch: a batch takes about as long as starting its threads would.
  LoadWorkers::CPool pool(LoadWorkers::GetWorkers(static_cast<int>(std::min<std::size_t>(pairs, 1 << 20))));
  int const workers = pool.GetWorkers();
  std::size_t const batch = workers == 1 ? 1 : static_cast<std::size_t>(workers * PairsAheadPerThread);
  std::vector<std::unique_ptr<CPathFind>> finders(static_cast<std::size_t>(workers));
  std::vector<std::size_t> ahead;
  std::vector<SSeaRoute> routes;
  for (std::size_t pair = 0; pair < pairs;)
  {
    ahead.clear();
    for (std::size_t next = pair; next < pairs && ahead.size() < batch; ++next)
      if (open(next))
        ahead.push_back(next);
    if (ahead.empty())
      break;
    routes.assign(ahead.size(), SSeaRoute());
    pool.Run(static_cast<int>(ahead.size()), [&](int worker, int k) {
      std::unique_ptr<CPathFind>& finder = finders[static_cast<std::size_t>(worker)];
      if (!finder)
        finder = std::make_unique<CPathFind>();
      SSeaRoute& route = routes[static_cast<std::size_t>(k)];
      CThreadLogCapture capture(route.log);
      CPath path;
      std::size_t const p = ahead[static_cast<std::size_t>(k)];
      route.found = finder->FindSeaPath(m_Provinces[nodes[p / count]], m_Provinces[nodes[p % count]], &path);
      for (auto it = path.GetHead(); it.IsValid(); ++it)
        route.provinces.push_back(*it);
    });
    m_nNavalSearchesRun += static_cast<int>(ahead.size());

    std::size_t k = 0;
    for (; pair < pairs; ++pair)
    {
      if (!open(pair))
        continue;
      while (k < ahead.size() && ahead[k] < pair)
        ++k; // filled by an earlier result of this batch
      if (k == ahead.size() || ahead[k] != pair)
        break; // not run ahead: the next batch starts here
      SSeaRoute const& route = routes[k];
      int const i = nodes[pair / count];
      int const a = m_Templates[i]->GetNavalIndex();
      int const b = m_Templates[nodes[pair % count]]->GetNavalIndex();
      ++m_nNavalSearches;
      CThreadLogCapture::Replay(route.log);
      float s = 0.0f;
      if (route.found)
      {
        int previous = i;
        for (int const o : route.provinces)
        {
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

int CMap::NavalIndexOf(int id) const
{
  if (m_NavalIndices.size() == m_Templates.size() && id >= 0 && id < static_cast<int>(m_NavalIndices.size()))
  {
    int const index = m_NavalIndices[static_cast<std::size_t>(id)];
    assert(m_Templates[static_cast<std::size_t>(id)] == nullptr
               ? index == -1
               : index == m_Templates[static_cast<std::size_t>(id)]->GetNavalIndex());
    return index;
  }
  CProvinceTemplate const* shape = GetProvinceTemplate(id);
  return shape != nullptr ? shape->GetNavalIndex() : -1;
}

CFixedPoint CMap::GetNavalDistance(int first, int second) const
{
  int const ia = NavalIndexOf(first), ib = NavalIndexOf(second);
  std::size_t const index = static_cast<std::size_t>(ia) + static_cast<std::size_t>(ib) * m_nNavalCount;
  if (ia < 0 || ib < 0 || ia >= m_nNavalCount || ib >= m_nNavalCount || index >= m_NavalDistances.size())
    return CFixedPoint();
  return CFixedPoint::FromRaw(
      static_cast<int32_t>(std::floor((static_cast<double>(m_NavalDistances[index]) + 0.0005) * 1000.0)));
}
