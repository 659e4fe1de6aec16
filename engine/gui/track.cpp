/*
 * Draws a button as one sprite and pairs it with a hover tooltip. The constructor creates the
 * sprite and registers the track as its collision observer, and the destructor undoes both. In
 * between, ActivateCurrentState turns the button's state into a sprite frame and drives the
 * tooltip from its hover clock. The sprite may be null, so it is tested before a call is made on
 * it, while position, parent and tooltip are kept up without it.
 */
#include "engine/gui/track.h"

#include "engine/graphics/graphicalobject.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/object2d.h"
#include "engine/gui/gui.h"
#include "engine/gui/spritewidget.h"
#include "engine/gui/textbox.h"

CTrack::CTrack(CGuiType* type, CGraphics& graphics, CGui& gui, CString const& sprite, CVector2<short> position,
               CString, CString tooltip, CString tooltipText, CString delayedTooltipText, C2dObject* parent)
  : CButton(type, gui), m_pGraphics(&graphics), m_Position(position), m_KeptPosition(position),
    m_Tooltip(gui, tooltip, position, &tooltipText), m_TooltipText(tooltipText),
    m_DelayedTooltipText(delayedTooltipText), m_pParent(parent)
{
  if (CTextBox* box = m_Tooltip.GetBox())
    box->SetPriority(10.0f);
  // The record logged a sprite name no type has; such a track draws nothing.
  if (!sprite.IsEmpty() && graphics.GetSpriteType(sprite) != nullptr)
  {
    CString none;
    m_pSprite = graphics.CreateVisible2dObj(sprite, parent, false, none);
  }
  // The tooltip is already built at this point, so a track without a sprite still has its box.
  if (m_pSprite == nullptr)
    return;
  m_pSprite->Activate();
  m_pSprite->MoveTo(CPoint<int>(position.x, position.y));
  graphics.Attach2dCollisionObserver(m_pSprite, *this);
  m_pSprite->SetState(1);
}

CTrack::~CTrack()
{
  if (m_pSprite == nullptr)
    return;
  // The observer link refers to this object and to the sprite, so it is cut while both still
  // exist.
  m_pGraphics->Detach2dCollisionObserver(m_pSprite, *this);
  m_pGraphics->Delete2dObject(m_pSprite, false);
}

// Takes the sprite out of use without freeing it. The pointer stays set because the destructor
// still needs it to detach the observer and delete the object.
void CTrack::KillObject()
{
  if (m_pSprite != nullptr)
  {
    m_pSprite->Deactivate();
    m_pSprite->DetachFromAll();
  }
  m_Tooltip.Kill();
  CButton::KillObject();
}

void CTrack::Show()
{
  SetVisible(true);
  if (m_pSprite != nullptr)
    m_pSprite->Activate();
}

void CTrack::Hide()
{
  SetVisible(false);
  if (m_pSprite != nullptr)
    m_pSprite->Deactivate();
  m_Tooltip.Deactivate();
}

CVector2<short> CTrack::GetPositionAtScreen()
{
  return SpriteWidget::PositionAtScreen(m_pSprite, m_pParent, m_Position);
}

void CTrack::AttachTo(C2dObject* parent)
{
  // Stored even without a sprite, since the screen position and the front and back moves are
  // worked out with this parent.
  m_pParent = parent;
  SpriteWidget::AttachTo(*m_pGraphics, m_pSprite, parent);
}

void CTrack::MoveToFront() const
{
  SpriteWidget::MoveToFront(*m_pGraphics, m_pSprite, m_pParent);
  GetGui()->MoveToFront(this);
}

void CTrack::MoveToBack() const
{
  SpriteWidget::MoveToBack(*m_pGraphics, m_pSprite, m_pParent);
  GetGui()->MoveToBack(this);
}

void CTrack::MoveTo(CVector2<short> position)
{
  // The kept position is left alone, so GetOriginalPosition still answers the value from the
  // constructor or from SetOriginalPosition.
  m_Position = position;
  if (m_pSprite != nullptr)
    m_pSprite->MoveTo(CPoint<int>(position.x, position.y));
  m_Tooltip.MoveTo(position);
}

void CTrack::SetSize(short width, short height)
{
  if (m_pSprite != nullptr)
    m_pSprite->SetSize(CVector2<short>(width, height));
}

CVector2<short> CTrack::GetSize()
{
  return m_pSprite != nullptr ? m_pSprite->GetSize() : CVector2<short>(0, 0);
}

void CTrack::ActivateCurrentState(CMouse*)
{
  switch (m_eState)
  {
  case BUTTON_UP:
  case BUTTON_DOWN:
    if (m_pSprite != nullptr)
      m_pSprite->SetState(m_eState == BUTTON_UP ? 1 : 2);
    m_Tooltip.Deactivate();
    m_Tooltip.StopClock();
    break;
  case BUTTON_OVER:
    if (m_pSprite != nullptr)
      m_pSprite->SetState(3);
    if (m_Tooltip.GetBox() != nullptr)
    {
      double const t = m_Tooltip.HoverTime();
      // Both bounds are strict. With limits of 0.5 and 2 seconds, a hover of 1.0 sets the normal
      // text and activates the box, 2.5 only swaps in the delayed text, and exactly 2.0 changes
      // nothing in this call.
      if (t > CButtonTooltip::SHOW_AFTER && t < CButtonTooltip::DELAYED_AFTER)
      {
        m_Tooltip.SetText(m_TooltipText, m_Position);
        m_Tooltip.Activate();
      }
      else if (t > CButtonTooltip::DELAYED_AFTER)
        m_Tooltip.SetText(m_DelayedTooltipText, m_Position);
    }
    break;
  case BUTTON_DISABLED:
    if (m_pSprite != nullptr)
      m_pSprite->SetState(4);
    m_Tooltip.StopClock();
    m_Tooltip.Deactivate();
    break;
  default:
    break;
  }
  m_eShownState = m_eState;
}
