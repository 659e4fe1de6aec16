#pragma once
// An icon that blinks for two seconds to draw the eye to a value that changed: it swaps between
// up and over every tenth of a second and ends up. While it blinks the icon is held, so the
// icon's own update leaves those two states alone; the hold is never lifted here, so the icon
// keeps whatever state its owner sets later.

#include "game/ingame/updateable.h"

class CQRIcon;

class CQRIconBlink : public CUpdateable
{
public:
  // Starts now, by the system's time. A null icon ends at the first update.
  explicit CQRIconBlink(CQRIcon* icon);

  // False (done) once more than two seconds have passed, the icon then up.
  bool Update() override;

  static constexpr double DURATION = 2.0;
  static constexpr double TOGGLE_INTERVAL = 0.1;

private:
  CQRIcon* m_pIcon;  // the interface's
  double m_fStart;
  double m_fLastToggle;
};
