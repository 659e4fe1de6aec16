#include "game/map/loadworkers.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace
{
std::atomic<int> nThreadsSet{0};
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

void Run(int count, std::function<void(int worker, int index)> const& work)
{
  if (count <= 0)
    return;
  int const workers = GetWorkers(count);
  if (workers == 1)
  {
    for (int index = 0; index < count; ++index)
      work(0, index);
    return;
  }
  // Indices are handed out one at a time: the searches differ widely in cost.
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr error;
  std::mutex errorLock;
  auto loop = [&](int worker) {
    try
    {
      for (int index; !failed.load() && (index = next.fetch_add(1)) < count;)
        work(worker, index);
    }
    catch (...)
    {
      std::lock_guard<std::mutex> lock(errorLock);
      if (!error)
        error = std::current_exception();
      failed.store(true);
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(workers - 1));
  // A thread the system refuses leaves its share to the others.
  try
  {
    for (int worker = 1; worker < workers; ++worker)
      threads.emplace_back(loop, worker);
  }
  catch (std::system_error const&)
  {
  }
  loop(0);
  for (std::thread& thread : threads)
    thread.join();
  if (error)
    std::rethrow_exception(error);
}
}
