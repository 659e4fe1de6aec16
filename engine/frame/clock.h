#pragma once
// The platform's stop watch: seconds counted on the Win32 layer's performance counter, which
// runs at one million counts per second from the start of the program, so a clock resolves
// microseconds. A clock is stopped when made; Start counts on from the held time (so Start
// after Pause continues where the clock stood, after Stop from 0), Pause holds the time shown
// and Stop resets it. A counter that is missing, runs at rate 0 or cannot be read makes the
// clock throw CClockException (engine/foundation/exception.h).

#include <cstdint>

#include "engine/foundation/system.h"

class CHighPreformanceWinClock : public CClock
{
public:
  // Asks the counter for its rate; throws CClockException without a usable counter.
  CHighPreformanceWinClock();

  // Counts from the held time; throws CClockException when the counter cannot be read.
  void Start() override;
  // Held time 0, stopped.
  void Stop() override;
  // Holds the time shown, stopped.
  void Pause() override;
  void Resume() override;
  // The held time while stopped, else the held time plus the counts since Start.
  double GetTime() override;
  bool IsRunning() override { return !m_bStopped; }

private:
  int64_t m_nStartCount;  // the counter read by the last Start
  double m_fHeldTime;     // seconds shown while stopped; the base of the running count
  double m_fPeriod;       // seconds per count
  bool m_bStopped;
};
