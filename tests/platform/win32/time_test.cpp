// Win32 time: counters from the zero point, sleeping, the calendar.
#include "platform/win32/time.h"

#include <chrono>
#include <ctime>
#include <gtest/gtest.h>

TEST(Time, CountersAgreeAndMeasureSecondsSinceTheZeroPoint) {
  Windows::initPerformanceCounter();
  Windows::LARGE_INTEGER frequency, before, after;
  ASSERT_TRUE(Windows::QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 1000000);
  ASSERT_TRUE(Windows::QueryPerformanceCounter(&before));
  EXPECT_GE(before.QuadPart, 0);
  // The counter starts at the init call above, so at 1000000 ticks a second this first reading
  // must fall within one second.
  EXPECT_LT(before.QuadPart, 1000000);
  Windows::Sleep(50);
  Windows::QueryPerformanceCounter(&after);
  double seconds = static_cast<double>(after.QuadPart - before.QuadPart) / frequency.QuadPart;
  EXPECT_GE(seconds, 0.050);
  EXPECT_LT(seconds, 5.0);
  Windows::DWORD ticks = Windows::GetTickCount();
  Windows::DWORD time = Windows::timeGetTime();
  // The difference is unsigned: were the later reading behind the first, it would wrap to a huge
  // value and fail too.
  EXPECT_LE(time - ticks, 1u);
  EXPECT_GE(ticks, 50u);
}

TEST(Time, SleepZeroReturnsAtOnce) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 1000; ++i) Windows::Sleep(0);
  // A wait of even 1 ms per call would add up to a full second over the 1000 calls.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

TEST(Time, SystemTimeIsTheLocalCalendar) {
  Windows::SYSTEMTIME now;
  Windows::GetSystemTime(&now);
  std::time_t t = std::time(nullptr);
  std::tm local;
  ::localtime_r(&t, &local);
  // tm_year counts from 1900, while wYear is the full year.
  EXPECT_EQ(now.wYear, local.tm_year + 1900);
  EXPECT_GE(now.wMonth, 1);
  EXPECT_LE(now.wMonth, 12);
  EXPECT_LE(now.wDayOfWeek, 6);
  EXPECT_LT(now.wMilliseconds, 1000);
}
