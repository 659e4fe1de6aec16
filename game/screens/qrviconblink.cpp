/*
 * Polls the system clock in Update to swap the icon's state, so the blink can be no finer than the
 * rate of the updates.
 */
#include "game/screens/qrviconblink.h"

#include "engine/foundation/system.h"
#include "engine/gui/icon.h"

CQRIconBlink::CQRIconBlink(CQRIcon* icon)
  : m_pIcon(icon), m_fStart(CSystem::AccessInstance()->GetTime()), m_fLastToggle(m_fStart)
{
  if (m_pIcon != nullptr)
    m_pIcon->SetHeld(true);
}

bool CQRIconBlink::Update()
{
  if (m_pIcon == nullptr)
    return false;
  double const now = CSystem::AccessInstance()->GetTime();
  if (now - m_fStart > DURATION)
  {
    m_pIcon->SetState(BUTTON_UP);
    return false;
  }
  if (now - m_fLastToggle > TOGGLE_INTERVAL)
  {
    // A state other than up, not just over, swaps back to up.
    m_pIcon->SetState(m_pIcon->GetState() == BUTTON_UP ? BUTTON_OVER : BUTTON_UP);
    m_fLastToggle = now;
  }
  return true;
}
