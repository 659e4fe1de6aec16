#pragma once
// A platform system whose clocks read the time the test sets, for widgets that wait (tooltips,
// held buttons): a test installs it once per program and steps gNow between frames.
#include "engine/foundation/system.h"
#include "engine/frame/platformsystem.h"

namespace guitest
{
// Every clock of the system reads this time.
inline double gNow = 0.0;

class CSteppedClock : public CClock
{
public:
  void Start() override
  {
    m_bRunning = true;
    m_fStart = gNow;
  }
  void Stop() override { m_bRunning = false; }
  void Pause() override { Stop(); }
  void Resume() override { Start(); }
  double GetTime() override { return m_bRunning ? gNow - m_fStart : 0.0; }
  bool IsRunning() override { return m_bRunning; }

private:
  bool m_bRunning = false;
  double m_fStart = 0.0;
};

class CSteppedSystem : public CMSWIN_DX_System
{
public:
  CClock* CreateClock() override { return new CSteppedClock; }
};

// The same platform system in place of the one installed, with clocks the test steps.
inline void InstallSteppedSystem()
{
  CSystem::Destroy();
  CSystem::SetInstance(new CSteppedSystem);
}
} // namespace guitest
