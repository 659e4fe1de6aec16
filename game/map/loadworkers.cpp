#include "game/map/loadworkers.h"

#include <algorithm>
#include <atomic>
#include <system_error>

namespace
{
std::atomic<int> nThreadsSet{0};
// The pool Run lends: starting a dozen threads costs about a millisecond, and a load runs many
// short passes. Made at the first run that needs it and kept (never joined) for the process.
std::atomic<bool> bKeptPoolLent{false};
LoadWorkers::CPool* pKeptPool = nullptr;  // touched only by the thread that holds the loan
}

namespace LoadWorkers
{
int GetThreadCount()
{
  int const set = nThreadsSet.load();
  if (set > 0)
    return set;
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void SetThreadCount(int threads)
{
  nThreadsSet.store(threads > 0 ? threads : 0);
}

int GetWorkers(int count)
{
  return std::max(1, std::min(GetThreadCount(), count));
}

CPool::CPool(int workers)
{
  m_Threads.reserve(static_cast<std::size_t>(std::max(0, workers - 1)));
  // A thread the system refuses leaves its share to the others.
  try
  {
    for (int worker = 1; worker < workers; ++worker)
      m_Threads.emplace_back(&CPool::Serve, this, worker);
  }
  catch (std::system_error const&)
  {
  }
}

CPool::~CPool()
{
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_bStop = true;
  }
  m_Start.notify_all();
  for (std::thread& thread : m_Threads)
    thread.join();
}

// Indices are handed out one at a time: the searches differ widely in cost. A counter, not
// the lock, hands them out: thousands of short searches would otherwise queue on it.
void CPool::RunShare(int worker)
{
  while (!m_bFailed.load(std::memory_order_relaxed))
  {
    int const index = m_nNext.fetch_add(1, std::memory_order_relaxed);
    if (index >= m_nCount)
      return;
    try
    {
      (*m_pWork)(worker, index);
    }
    catch (...)
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      if (m_Error == nullptr)
        m_Error = std::current_exception();
      m_bFailed.store(true, std::memory_order_relaxed);
    }
  }
}

void CPool::Serve(int worker)
{
  long seen = 0;
  for (;;)
  {
    {
      std::unique_lock<std::mutex> lock(m_Lock);
      m_Start.wait(lock, [&] { return m_bStop || m_nGeneration != seen; });
      if (m_bStop)
        return;
      seen = m_nGeneration;
    }
    if (worker < m_nActive)
      RunShare(worker);
    std::lock_guard<std::mutex> lock(m_Lock);
    if (--m_nBusy == 0)
      m_Done.notify_one();
  }
}

void CPool::Run(int count, Work const& work)
{
  Run(count, work, GetWorkers());
}

void CPool::Run(int count, Work const& work, int workers)
{
  if (count <= 0)
    return;
  if (m_Threads.empty() || workers < 2)
  {
    for (int index = 0; index < count; ++index)
      work(0, index);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_pWork = &work;
    m_nCount = count;
    m_nActive = workers;
    m_nNext.store(0, std::memory_order_relaxed);
    m_Error = nullptr;
    m_bFailed.store(false, std::memory_order_relaxed);
    m_nBusy = static_cast<int>(m_Threads.size());
    ++m_nGeneration;
  }
  m_Start.notify_all();
  RunShare(0);
  std::unique_lock<std::mutex> lock(m_Lock);
  m_Done.wait(lock, [&] { return m_nBusy == 0; });
  m_pWork = nullptr;
  if (m_Error != nullptr)
  {
    std::exception_ptr error = m_Error;
    m_Error = nullptr;
    std::rethrow_exception(error);
  }
}

void Run(int count, Work const& work)
{
  if (count <= 0)
    return;
  int const workers = GetWorkers(count);
  if (workers < 2)
  {
    for (int index = 0; index < count; ++index)
      work(0, index);
    return;
  }
  if (bKeptPoolLent.exchange(true, std::memory_order_acquire))
  {
    CPool pool(workers);
    pool.Run(count, work);
    return;
  }
  struct SGiveBack
  {
    ~SGiveBack() { bKeptPoolLent.store(false, std::memory_order_release); }
  } const giveBack;
  // A pool smaller than this run wants (the count was raised, or threads were refused) is
  // replaced by one of the run's size.
  if (pKeptPool == nullptr || pKeptPool->GetWorkers() < workers)
  {
    delete pKeptPool;
    pKeptPool = nullptr;
    pKeptPool = new CPool(workers);
  }
  pKeptPool->Run(count, work, std::min(workers, pKeptPool->GetWorkers()));
}

void RunChunked(int count, int chunk, Work const& work)
{
  int const size = std::max(1, chunk);
  Run((count + size - 1) / size, [&](int worker, int part) {
    for (int index = part * size; index < std::min(count, (part + 1) * size); ++index)
      work(worker, index);
  });
}
}
