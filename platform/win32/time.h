#pragma once
// Win32 time over the host's clocks. The zero point is the moment initPerformanceCounter
// ran (the shell calls it at launch; the first time query calls it when nothing did).
// Elapsed time is read from the monotonic clock, so a change of the wall clock never makes
// frame times jump or run backwards; the calendar time of GetSystemTime is the wall clock.
#include "platform/win32/types.h"

namespace Windows {

struct _SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;  // 0 is Sunday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
using SYSTEMTIME = _SYSTEMTIME;

// Records the zero point of the counters below.
void initPerformanceCounter();
// Microseconds since the zero point; true.
BOOL QueryPerformanceCounter(_LARGE_INTEGER* count);
// 1,000,000 counts per second; true.
BOOL QueryPerformanceFrequency(_LARGE_INTEGER* frequency);
// Milliseconds since the zero point, wrapping after about 49.7 days.
DWORD GetTickCount();
DWORD timeGetTime();
// The local calendar date and time.
void GetSystemTime(_SYSTEMTIME* time);
// Gives the milliseconds back to the host (Halvik::giveOSTime).
void Sleep(DWORD milliseconds);

}  // namespace Windows

namespace Halvik {

// Sleeps the thread for the milliseconds; 0 returns at once without yielding.
void giveOSTime(unsigned int milliseconds);

}  // namespace Halvik
