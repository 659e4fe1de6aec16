/*
 * Serve runs the pieces, on a thread of its own from two workers up, and raises one flag per index
 * for Wait to sleep on.
 */
#include "game/map/runahead.h"

#include <algorithm>
#include <utility>

namespace LoadWorkers
{
CRunAhead::CRunAhead(int count, Work work)
    : m_nCount(std::max(count, 0)), m_Work(std::move(work)),
      m_Done(std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(m_nCount)))
{
  if (GetWorkers(m_nCount) < 2)
    Serve();
  else
    m_Thread = std::thread(&CRunAhead::Serve, this);
}

CRunAhead::~CRunAhead()
{
  if (m_Thread.joinable())
    m_Thread.join();
}

void CRunAhead::Serve()
{
  try
  {
    Run(m_nCount, [this](int worker, int index) {
      m_Work(worker, index);
      // Pairs with the acquire in Wait: whoever sees the flag also sees what the piece wrote.
      m_Done[static_cast<std::size_t>(index)].store(true, std::memory_order_release);
      m_Done[static_cast<std::size_t>(index)].notify_all();
    });
  }
  catch (...)
  {
    m_Error = std::current_exception();
    // Set before the flags, so a waiter they wake reads the failure and returns false.
    m_bFailed.store(true, std::memory_order_release);
    // Whoever waits for a piece that will not end now learns of the failure.
    for (int index = 0; index < m_nCount; ++index)
    {
      m_Done[static_cast<std::size_t>(index)].store(true, std::memory_order_release);
      m_Done[static_cast<std::size_t>(index)].notify_all();
    }
  }
}

bool CRunAhead::Wait(int index)
{
  // An index out of range does not block: of 5 pieces, index 5 skips the wait.
  if (index >= 0 && index < m_nCount)
    m_Done[static_cast<std::size_t>(index)].wait(false, std::memory_order_acquire);
  return !m_bFailed.load(std::memory_order_acquire);
}

void CRunAhead::Finish()
{
  if (m_Thread.joinable())
    m_Thread.join();
  // Read only after the join; the exchange empties it, so a second Finish throws nothing.
  if (m_Error)
    std::rethrow_exception(std::exchange(m_Error, nullptr));
}
}
