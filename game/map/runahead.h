#pragma once
// CRunAhead runs one piece of work for every index on the load workers while the thread that
// made it goes on: it takes the results in index order, waiting only for the one it needs
// next. Each result must go to a slot of its own, read after Wait of its index. With one
// worker everything runs in the constructor on the caller's thread, in index order.

#include <atomic>
#include <exception>
#include <memory>
#include <thread>

#include "game/map/loadworkers.h"

namespace LoadWorkers
{
class CRunAhead
{
public:
  CRunAhead(int count, Work work);
  CRunAhead(CRunAhead const&) = delete;
  CRunAhead& operator=(CRunAhead const&) = delete;
  // Waits for the work still running (its error is dropped: Finish reports it).
  ~CRunAhead();

  // Blocks until the work of the index has ended; false when a piece of the work threw (Finish
  // then throws it again).
  bool Wait(int index);
  // Waits for every piece and throws again the first exception one threw.
  void Finish();

private:
  void Serve();

  int m_nCount = 0;
  Work m_Work;
  std::unique_ptr<std::atomic<bool>[]> m_Done;
  std::atomic<bool> m_bFailed{false};
  std::exception_ptr m_Error;
  std::thread m_Thread;
};
}
