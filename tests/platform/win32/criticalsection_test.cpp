// Win32 critical sections: recursive for the holder, exclusive for everyone else.
#include "platform/win32/criticalsection.h"

#include <gtest/gtest.h>
#include <thread>

TEST(CriticalSection, HolderMayEnterAgainOthersMayNot) {
  Windows::CRITICAL_SECTION section;
  Windows::InitializeCriticalSection(&section);
  Windows::CRITICAL_SECTION copy = section;  // copies reach the same lock
  Windows::EnterCriticalSection(&section);
  // This counts as a second entry by the holder, made through the copy, so two calls to leave are
  // needed below.
  EXPECT_TRUE(Windows::TryEnterCriticalSection(&copy));
  // Starts as true so that false can only come from the thread.
  bool otherEntered = true;
  // A separate thread is needed because the holder would get in again; join makes its result ready
  // to read.
  std::thread([&] { otherEntered = Windows::TryEnterCriticalSection(&section); }).join();
  EXPECT_FALSE(otherEntered);
  Windows::LeaveCriticalSection(&section);
  Windows::LeaveCriticalSection(&section);
  std::thread([&] {
    otherEntered = Windows::TryEnterCriticalSection(&section);
    // The thread that entered must also leave.
    if (otherEntered) Windows::LeaveCriticalSection(&section);
  }).join();
  EXPECT_TRUE(otherEntered);
  Windows::DeleteCriticalSection(&section);
}
