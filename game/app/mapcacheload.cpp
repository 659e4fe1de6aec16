/*
 * Builds the map cache on a worker thread and hands it over in Take, where the join makes the
 * worker's results readable without a lock.
 */
#include "game/app/mapcacheload.h"

#include <system_error>
#include <utility>

#include "game/worldmap/qrvmapcache.h"

CMapCacheLoad::CMapCacheLoad(CMap const& map, CString const& fileName) : m_Map(map), m_FileName(fileName)
{
  try
  {
    m_Thread = std::thread([this] { Make(); });
  }
  catch (std::system_error const&)
  {
    // No thread: Take makes the cache in place.
  }
}

CMapCacheLoad::~CMapCacheLoad()
{
  if (m_Thread.joinable())
    m_Thread.join();
}

void CMapCacheLoad::Make()
{
  CThreadLogCapture capture(m_Log);
  try
  {
    m_pCache = std::make_unique<CQRVMapCache>(m_Map, m_FileName, CQRVMapCache::WRITE_IN_BACKGROUND);
  }
  catch (...)
  {
    // Kept for Take, because an exception leaving the thread function would end the process.
    m_Error = std::current_exception();
  }
}

std::unique_ptr<CQRVMapCache> CMapCacheLoad::Take()
{
  // A joinable thread means the worker was started; no thread and no result means the cache is
  // made here.
  if (m_Thread.joinable())
    m_Thread.join();
  else if (m_pCache == nullptr && m_Error == nullptr)
    return std::make_unique<CQRVMapCache>(m_Map, m_FileName, CQRVMapCache::WRITE_IN_BACKGROUND);
  CThreadLogCapture::Replay(m_Log);
  m_Log.clear();
  if (m_Error != nullptr)
    std::rethrow_exception(std::exchange(m_Error, nullptr));
  return std::move(m_pCache);
}
