/*
 * Keeps a hover text box beside its widget and times the hover. The owner polls HoverTime, then
 * shows, fills or hides the box itself, since no time limit is applied here.
 */
#include "engine/gui/buttontooltip.h"

#include "engine/foundation/system.h"
#include "engine/gui/gui.h"
#include "engine/gui/textbox.h"

namespace
{
CVector2<short> BoxPosition(CVector2<short> anchor)
{
  // An anchor of (100, 50) puts the box at (130, 60).
  return CVector2<short>(static_cast<short>(anchor.x + 30), static_cast<short>(anchor.y + 10));
}
} // namespace

CButtonTooltip::CButtonTooltip(CGui& gui, CString const& boxType, CVector2<short> anchor, CString const* text)
  : m_Gui(gui), m_pClock(CSystem::AccessInstance()->CreateClock())
{
  // Without a box the clock still runs, and the box methods do nothing.
  if (boxType.IsEmpty() || boxType == CString("NOTOOLTIP"))
    return;
  m_pBox = gui.CreateTextBox(boxType);
  m_pBox->Deactivate();
  m_pBox->MoveTo(BoxPosition(anchor));
  if (text != nullptr)
    m_pBox->ChangeString(*text);
}

CButtonTooltip::~CButtonTooltip()
{
  // The box is killed only while the interface still lists it, as it may be gone before its owner.
  if (m_pBox != nullptr && m_Gui.IsValid(m_pBox))
    m_pBox->KillObject();
}

void CButtonTooltip::Activate()
{
  if (m_pBox != nullptr)
    m_pBox->Activate();
}

void CButtonTooltip::Deactivate()
{
  if (m_pBox != nullptr)
    m_pBox->Deactivate();
}

void CButtonTooltip::SetText(CString const& text, CVector2<short> anchor)
{
  if (m_pBox == nullptr)
    return;
  // An unchanged text keeps its laid-out sprite.
  m_pBox->ChangeString(text);
  m_pBox->MoveTo(BoxPosition(anchor));
}

void CButtonTooltip::MoveTo(CVector2<short> anchor)
{
  if (m_pBox != nullptr)
    m_pBox->MoveTo(BoxPosition(anchor));
}

void CButtonTooltip::Kill()
{
  if (m_pBox == nullptr)
    return;
  m_pBox->Deactivate();
  m_pBox->KillObject();
  // Cleared so that a second Kill or the destructor leaves the box alone.
  m_pBox = nullptr;
}

void CButtonTooltip::StopClock()
{
  if (m_pClock)
    m_pClock->Stop();
}

double CButtonTooltip::HoverTime()
{
  if (!m_pClock)
    return 0.0;
  // A reading of 0 counts as not started, so polling itself starts the clock.
  if (m_pClock->GetTime() == 0.0)
    m_pClock->Start();
  return m_pClock->GetTime();
}
