#pragma once
// The worker threads of the world map's load. The load's searches (the neighbour pixel paths
// of every province, the sea routes behind the naval distances) and its pixel scans (the pixel
// table's owners, the adjacencies) read only the loaded map and are independent of each other,
// so they run on a few threads; every result is put in place by the load itself, in province
// order, so what the load builds and writes does not depend on the number of threads or on
// which thread ran what. Nothing else of the simulation runs on these threads.

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace LoadWorkers
{
using Work = std::function<void(int worker, int index)>;

// The threads a load uses: the count set, else the machine's hardware threads; at least 1.
int GetThreadCount();
// Sets the count (0 or less: the machine's again).
void SetThreadCount(int threads);
// The number of workers a run uses for that many indices.
int GetWorkers(int count);

// Threads kept waiting between runs, for a pass that runs many small batches one after another
// (starting threads for every batch would cost more than the batch).
class CPool
{
public:
  // Up to that many workers (the caller's thread is one of them; see GetWorkers).
  explicit CPool(int workers);
  CPool(CPool const&) = delete;
  CPool& operator=(CPool const&) = delete;
  ~CPool();

  // The workers this pool has (fewer when the system refused a thread).
  int GetWorkers() const { return static_cast<int>(m_Threads.size()) + 1; }
  // Calls work(worker, index) for every index of 0 .. count - 1, each exactly once, and returns
  // when all are done. The worker number (0 .. GetWorkers() - 1) tells which thread runs the
  // call, so a thread may keep its own state across calls and runs. With one worker everything
  // runs on the caller's thread, in index order. The first exception a call throws is thrown
  // again here, after every call of the run ended.
  void Run(int count, Work const& work);
  // The same on the first `workers` workers only (at least the caller's thread): a pool kept
  // for runs of different sizes gives each the worker numbers a pool of its own size would.
  void Run(int count, Work const& work, int workers);

private:
  void Serve(int worker);
  void RunShare(int worker);

  std::vector<std::thread> m_Threads;
  std::mutex m_Lock;
  std::condition_variable m_Start;
  std::condition_variable m_Done;
  long m_nGeneration = 0;  // counts the runs handed out
  int m_nBusy = 0;         // workers still in the current run
  bool m_bStop = false;
  Work const* m_pWork = nullptr;
  int m_nCount = 0;                // set under the lock before the run's start is signalled
  int m_nActive = 0;               // the workers of the current run, set with m_nCount
  std::atomic<int> m_nNext{0};
  std::atomic<bool> m_bFailed{false};
  std::exception_ptr m_Error;
};

// One run on GetWorkers(count) workers: those of a pool kept between runs, or, while another
// run holds that one (a run inside a run's work, or on another thread), of a pool made for it.
void Run(int count, Work const& work);
// The same with the indices handed out `chunk` at a time, in order within a chunk: a pass over
// many small items (a province each) starts no more threads than it has chunks, none for a
// small map.
void RunChunked(int count, int chunk, Work const& work);
// The chunk of a pass over every province of the map.
inline constexpr int PROVINCES_A_TASK = 64;
}
