/*
 * Runs Win32 critical sections on a heap-allocated recursive mutex, found through Lock. A null
 * section or a cleared LockSemaphore gives no mutex: entering and leaving then do nothing, and
 * TryEnterCriticalSection answers false.
 */
#include "platform/win32/criticalsection.h"

#include <cstring>
#include <mutex>

namespace {

std::recursive_mutex* Lock(Windows::_RTL_CRITICAL_SECTION* section) {
  return section ? static_cast<std::recursive_mutex*>(section->LockSemaphore) : nullptr;
}

}  // namespace

namespace Windows {

void InitializeCriticalSection(_RTL_CRITICAL_SECTION* section) {
  if (!section) return;
  std::memset(section, 0, sizeof(*section));
  section->LockSemaphore = new std::recursive_mutex;
}

void EnterCriticalSection(_RTL_CRITICAL_SECTION* section) {
  if (std::recursive_mutex* lock = Lock(section)) lock->lock();
}

BOOL TryEnterCriticalSection(_RTL_CRITICAL_SECTION* section) {
  std::recursive_mutex* lock = Lock(section);
  return lock && lock->try_lock() ? TRUE_ : FALSE_;
}

void LeaveCriticalSection(_RTL_CRITICAL_SECTION* section) {
  if (std::recursive_mutex* lock = Lock(section)) lock->unlock();
}

void DeleteCriticalSection(_RTL_CRITICAL_SECTION* section) {
  if (!section) return;
  delete Lock(section);
  // Only this record is cleared; a by-value copy keeps the old pointer and must not be used
  // either.
  section->LockSemaphore = nullptr;
}

}  // namespace Windows
