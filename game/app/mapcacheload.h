#pragma once
// The drawn map's data cache made on a thread of its own while the start goes on with the
// history, the sound effects and the flags. The cache reads only the loaded map's bitmaps, file
// names and digest, which nothing changes once the map is loaded, and the start reads nothing
// of the cache before it takes it. The cache's log lines are held back and reach the log when
// it is taken, where a cache made in place would have logged them; so is an exception.

#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "engine/foundation/logcapture.h"
#include "engine/foundation/string.h"

class CMap;
class CQRVMapCache;

class CMapCacheLoad
{
public:
  // Starts the cache of the map in that file (a calculated one is written in the background).
  CMapCacheLoad(CMap const& map, CString const& fileName);
  // Waits for the thread; a cache not taken goes with it.
  ~CMapCacheLoad();
  CMapCacheLoad(CMapCacheLoad const&) = delete;
  CMapCacheLoad& operator=(CMapCacheLoad const&) = delete;

  // The cache, once made (made here when no thread could be started), its log lines replayed
  // on this thread; throws what its construction threw. Once only.
  std::unique_ptr<CQRVMapCache> Take();

private:
  void Make();

  CMap const& m_Map;
  CString const m_FileName;
  std::unique_ptr<CQRVMapCache> m_pCache;
  std::exception_ptr m_Error;
  std::vector<SCapturedLogLine> m_Log;
  std::thread m_Thread;
};
