// The unit's assault hooks: what its figure shows while it storms a fort.
#include "game/military/unit.h"

#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/state/qrvidler.h"

// Assaults: the figure fires facing the walls, then idles at its resting heading.
void CUnit::OnAssaultStart()
{
  if (m_pGraphicsOwner == nullptr)
    return;
  if (m_pAvatar != nullptr)
    TUnitGraphics::AccessInstance()->SetAnimation(m_pAvatar, CString("fire"));
  SetAvatarYRotate(0.6283185f);
}

void CUnit::OnAssaultEnd()
{
  if (m_pGraphicsOwner == nullptr)
    return;
  if (m_pAvatar != nullptr)
    TUnitGraphics::AccessInstance()->SetAnimation(m_pAvatar, CString("idle"));
  SetAvatarYRotate(IsNavy() ? 3.926991f : 3.1415927f);
}
