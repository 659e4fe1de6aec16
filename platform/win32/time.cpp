/*
 * Measures elapsed time as microseconds between a zero point in gStart and the steady clock's
 * present reading. Both counters and the tick functions share that one reading, so they agree with
 * each other; GetSystemTime alone bypasses it. Sleep passes straight to giveOSTime.
 */
#include "platform/win32/time.h"

#include <chrono>
#include <ctime>
#include <sys/time.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

bool gStarted = false;
Clock::time_point gStart;

void EnsureStarted() {
  if (!gStarted) Windows::initPerformanceCounter();
}

long long MicrosecondsSinceStart() {
  EnsureStarted();
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - gStart).count();
}

}  // namespace

namespace Windows {

void initPerformanceCounter() {
  // A repeated call moves the zero point, so readings taken before it can't be compared with later
  // ones.
  gStart = Clock::now();
  gStarted = true;
}

BOOL QueryPerformanceCounter(_LARGE_INTEGER* count) {
  if (count) count->QuadPart = MicrosecondsSinceStart();
  return TRUE_;
}

BOOL QueryPerformanceFrequency(_LARGE_INTEGER* frequency) {
  if (frequency) frequency->QuadPart = 1000000;
  return TRUE_;
}

DWORD GetTickCount() {
  // The narrowing keeps the low 32 bits: 4,294,967,301 ms reads as 5. Subtracting two readings as
  // DWORD still gives the right interval across one wrap.
  return static_cast<DWORD>(static_cast<unsigned long long>(MicrosecondsSinceStart() / 1000));
}

DWORD timeGetTime() {
  return GetTickCount();
}

void GetSystemTime(_SYSTEMTIME* time) {
  if (!time) return;
  struct timeval now;
  ::gettimeofday(&now, nullptr);
  std::time_t seconds = now.tv_sec;
  std::tm local;
  ::localtime_r(&seconds, &local);
  time->wYear = static_cast<WORD>(local.tm_year + 1900);
  time->wMonth = static_cast<WORD>(local.tm_mon + 1);
  time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
  time->wDay = static_cast<WORD>(local.tm_mday);
  time->wHour = static_cast<WORD>(local.tm_hour);
  time->wMinute = static_cast<WORD>(local.tm_min);
  time->wSecond = static_cast<WORD>(local.tm_sec);
  struct timeval again;
  ::gettimeofday(&again, nullptr);
  time->wMilliseconds = static_cast<WORD>(again.tv_usec / 1000);
}

void Sleep(DWORD milliseconds) {
  Halvik::giveOSTime(milliseconds);
}

}  // namespace Windows

namespace Halvik {

void giveOSTime(unsigned int milliseconds) {
  if (milliseconds == 0) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace Halvik
