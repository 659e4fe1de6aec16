#pragma once
// Win32 critical sections over recursive host mutexes. The record keeps the host mutex in
// LockSemaphore and uses no other field, so it may be copied by value: every copy reaches
// the same lock. The thread that holds a section may enter it again and must leave it as
// many times.
#include "platform/win32/types.h"

namespace Windows {

struct _RTL_CRITICAL_SECTION {
  void* DebugInfo;
  LONG LockCount;
  LONG RecursionCount;
  HANDLE OwningThread;
  HANDLE LockSemaphore;  // the host mutex
  ULONG SpinCount;
};
using CRITICAL_SECTION = _RTL_CRITICAL_SECTION;

void InitializeCriticalSection(_RTL_CRITICAL_SECTION* section);
// Waits without a time limit.
void EnterCriticalSection(_RTL_CRITICAL_SECTION* section);
// Enters only when that is possible at once; true when entered.
BOOL TryEnterCriticalSection(_RTL_CRITICAL_SECTION* section);
void LeaveCriticalSection(_RTL_CRITICAL_SECTION* section);
// Frees the lock; the record must not be used afterwards.
void DeleteCriticalSection(_RTL_CRITICAL_SECTION* section);

}  // namespace Windows
