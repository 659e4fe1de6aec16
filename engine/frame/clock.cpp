/*
 * Turns performance counter readings into seconds by adding the scaled counts since the last start
 * to a held time, which carries the total across pauses.
 */
#include "engine/frame/clock.h"

#include "engine/foundation/exception.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "platform/win32/time.h"

CHighPreformanceWinClock::CHighPreformanceWinClock()
  : m_nStartCount(0), m_fHeldTime(0.0), m_fPeriod(0.0), m_bStopped(true)
{
  Windows::_LARGE_INTEGER frequency;
  frequency.QuadPart = 0;
  if (!Windows::QueryPerformanceFrequency(&frequency))
  {
    Log(__FILE__, __LINE__, LogCategory::CLOCK_COARSE) << "No clock found!" << std::endl;
    KELDANE_THROW(CClockException, "Could not find clock!");
  }
  if (frequency.QuadPart == 0)
  {
    Log(__FILE__, __LINE__, LogCategory::CLOCK_COARSE) << "Clock rate is zero!" << std::endl;
    KELDANE_THROW(CClockException, "Clock rate is zero!");
  }
  // The zero check above keeps this division finite.
  m_fPeriod = 1.0 / static_cast<double>(frequency.QuadPart);
}

void CHighPreformanceWinClock::Start()
{
  m_bStopped = false;
  Windows::_LARGE_INTEGER count;
  count.QuadPart = 0;
  if (!Windows::QueryPerformanceCounter(&count))
  {
    Log(__FILE__, __LINE__, LogCategory::CLOCK_COARSE) << "Failed to get value of clock!" << std::endl;
    KELDANE_THROW(CClockException, "Failed to get value of clock!");
  }
  m_nStartCount = count.QuadPart;
}

void CHighPreformanceWinClock::Stop()
{
  m_fHeldTime = 0.0;
  m_bStopped = true;
}

void CHighPreformanceWinClock::Pause()
{
  // Must come before the flag is set: a stopped clock returns the old held time, which would lose
  // the current run.
  m_fHeldTime = GetTime();
  m_bStopped = true;
}

void CHighPreformanceWinClock::Resume()
{
  Start();
}

double CHighPreformanceWinClock::GetTime()
{
  if (m_bStopped) return m_fHeldTime;
  Windows::_LARGE_INTEGER count;
  // If the read fails and leaves this untouched, the difference is 0 and the held time is
  // returned.
  count.QuadPart = m_nStartCount;
  Windows::QueryPerformanceCounter(&count);
  // Subtracting as integers keeps large counter values exact; 250,000 counts of 0.000001 s on 1.5
  // held give 1.75.
  return static_cast<double>(count.QuadPart - m_nStartCount) * m_fPeriod + m_fHeldTime;
}
