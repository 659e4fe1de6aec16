/*
 * Runs a check box as a small state machine over m_eState. ProcessInput and the setters change the
 * state, Update adds the hover changes, and ActivateCurrentState turns the state into a sprite
 * frame and drives the tooltip by the hover clock. SetDown and SetUp do not touch the sprite, so
 * the picture follows at the next Update. The sprite lives until the destructor, also after
 * KillObject.
 */
#include "engine/gui/checkbox.h"

#include "engine/foundation/system.h"
#include "engine/frame/inputevent.h"
#include "engine/graphics/font.h"
#include "engine/graphics/graphicalobject.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/object2d.h"
#include "engine/gui/gui.h"
#include "engine/gui/spritewidget.h"
#include "engine/gui/textbox.h"

namespace
{
constexpr double SHOW_AFTER = 0.5;     // seconds of hovering before the tooltip text
constexpr double DELAYED_AFTER = 2.0;  // before the delayed text
constexpr float TOOLTIP_PRIORITY = 10.0f;

// A check box at (100, 50) gets its tooltip at (130, 60).
CVector2<short> TooltipPosition(CVector2<short> position)
{
  return CVector2<short>(static_cast<short>(position.x + 30), static_cast<short>(position.y + 10));
}
} // namespace

CCheckBox::CCheckBox(CGuiType* type, CGraphics& graphics, CGui& gui, CString const& sprite, CVector2<short> position,
                     CString, CString tooltipType, CString tooltipText, CString delayedTooltipText, C2dObject* parent,
                     CString caption, CString font, EGuiOrientation orientation, CVector2<int> parentSize)
  : CGuiObject(type, &gui), m_pGraphics(&graphics), m_Position(position), m_TooltipText(tooltipText),
    m_DelayedTooltipText(delayedTooltipText), m_eOrientation(orientation), m_ParentSize(parentSize), m_pParent(parent)
{
  // A name that is no sprite type gives no drawing object: the box is never under the mouse.
  if (graphics.GetSpriteType(sprite) == nullptr)
    gui.LogMissingOnce("sprite type", sprite);
  else if (!font.IsEmpty())
  {
    m_pSprite = graphics.CreateTextSprite(sprite, caption, font, CString(), 0, 0, CVector2<unsigned int>(0, 0), parent,
                                          FONT_FORMAT_LEFT, true);
    m_pFont = graphics.GetFont(font);
  }
  else
  {
    CString noText;
    m_pSprite = graphics.CreateVisible2dObj(sprite, parent, false, noText);
  }
  // Comes after the sprite is made, because MoveTo also places the sprite; without one it only
  // records the position.
  MoveTo(position);
  if (m_pSprite != nullptr)
  {
    m_pSprite->Activate();
    graphics.Attach2dCollisionObserver(m_pSprite, *this);
    m_bObserving = true;
    m_pSprite->SetState(1);
  }
  if (!tooltipType.IsEmpty())
  {
    m_pTooltipBox = gui.CreateTextBox(tooltipType);
    m_pTooltipBox->Deactivate();
    m_pTooltipBox->MoveTo(TooltipPosition(position));
    m_pTooltipBox->SetPriority(TOOLTIP_PRIORITY);
    m_pTooltipBox->ChangeString(m_TooltipText);
  }
  m_pClock.reset(CSystem::AccessInstance()->CreateClock());
  if (m_pSprite != nullptr)
    m_pSprite->SetTexture(CString("CheckBox"));
}

CCheckBox::~CCheckBox()
{
  *m_pAlive = false;
  if (m_pSprite != nullptr)
  {
    // Detached before the sprite is deleted, so that no observer entry is left pointing at a
    // destroyed check box.
    if (m_bObserving)
      m_pGraphics->Detach2dCollisionObserver(m_pSprite, *this);
    m_pGraphics->Delete2dObject(m_pSprite, false);
  }
}

bool CCheckBox::ProcessInput(CInputEvent& event, CMouse*)
{
  if (event.GetType() != CInputEvent::MOUSE_EVENT || event.GetMouseType() != CInputEvent::MOUSE_DOWN ||
      event.GetMouseButton() != CInputEvent::MOUSE_LEFT || !IsMouseOver() || m_eState == STATE_DISABLED)
    return false;
  // Taken first: a handler of the notices below may kill or clear widgets.
  event.Take();
  // The state changes before the notices go out, so an observer that asks IsDown gets the new
  // answer. A press on a ticked radio box fits neither branch: nothing changes and nobody is
  // notified, yet the event is taken.
  if (m_eState == STATE_UP || m_eState == STATE_OVER)
  {
    m_eState = STATE_DOWN;
    NotifyDowned();
    NotifySelected(this);
  }
  else if (!m_bRadioMode)
  {
    m_eState = STATE_UP;
    NotifyUpped();
  }
  return true;
}

void CCheckBox::Update(CMouse* mouse)
{
  // Only an unticked box moves between UP and OVER. DOWN stays DOWN under the mouse, which is why
  // a ticked box shows no tooltip.
  if (m_eState != STATE_DISABLED)
  {
    if (m_eState == STATE_UP && IsMouseOver())
      m_eState = STATE_OVER;
    else if (m_eState == STATE_OVER && !IsMouseOver())
      m_eState = STATE_UP;
  }
  ActivateCurrentState(mouse);
}

void CCheckBox::HideTooltip()
{
  if (m_pTooltipBox != nullptr)
    m_pTooltipBox->Deactivate();
  // The next hover starts the clock only if it reads 0, so without this stop the half second would
  // not be counted afresh.
  if (m_pClock)
    m_pClock->Stop();
}

void CCheckBox::ShowTooltip(CString const& text)
{
  if (m_pTooltipBox == nullptr)
    return;
  m_pTooltipBox->ChangeString(text);
  // Moved on each call because CCheckBox::MoveTo leaves the tooltip box where it was.
  m_pTooltipBox->MoveTo(TooltipPosition(m_Position));
}

void CCheckBox::ActivateCurrentState(CMouse*)
{
  switch (m_eState)
  {
  case STATE_UP:
  case STATE_DOWN:
    if (m_pSprite != nullptr)
      m_pSprite->SetState(m_eState == STATE_UP ? 1 : 2);
    HideTooltip();
    break;
  case STATE_OVER:
  {
    if (m_pSprite != nullptr)
      m_pSprite->SetState(1);
    if (!m_pClock)
      break;
    if (m_pClock->GetTime() == 0.0)
      m_pClock->Start();
    // At 0.3 seconds nothing happens, at 0.8 the tooltip text is shown, and at 2.5 the box gets
    // the delayed text. At exactly 0.5 or 2.0 neither branch runs and the box stays as it was.
    double const t = m_pClock->GetTime();
    if (t > SHOW_AFTER && t < DELAYED_AFTER)
    {
      ShowTooltip(m_TooltipText);
      if (m_pTooltipBox != nullptr)
        m_pTooltipBox->Activate();
    }
    else if (t > DELAYED_AFTER)
      ShowTooltip(m_DelayedTooltipText);
    break;
  }
  case STATE_DISABLED:
    if (m_pSprite != nullptr)
      m_pSprite->SetState(4);
    HideTooltip();
    break;
  }
}

void CCheckBox::KillObject()
{
  if (m_pSprite != nullptr)
  {
    m_pSprite->DetachFromAll();
    m_pSprite->Deactivate();
  }
  // The interface object may have dropped the tooltip box already, so the pointer is used only
  // while it is still listed.
  if (m_pTooltipBox != nullptr && GetGui()->IsValid(m_pTooltipBox))
    m_pTooltipBox->Deactivate();
  CGuiObject::KillObject();
}

void CCheckBox::Show()
{
  SetVisible(true);
  if (m_pSprite != nullptr)
    m_pSprite->Activate();
}

void CCheckBox::Hide()
{
  SetVisible(false);
  if (m_pSprite != nullptr)
    m_pSprite->Deactivate();
}

CVector2<short> CCheckBox::GetPositionAtScreen()
{
  CVector2<int> const placed = PlaceByOrientation(m_eOrientation, CVector2<int>(m_Position.x, m_Position.y), m_ParentSize);
  return SpriteWidget::PositionAtScreen(m_pSprite, m_pParent,
                                        CVector2<short>(static_cast<short>(placed.x), static_cast<short>(placed.y)));
}

void CCheckBox::AttachTo(C2dObject* parent)
{
  m_pParent = parent;
  SpriteWidget::AttachTo(*m_pGraphics, m_pSprite, parent);
}

void CCheckBox::MoveTo(CVector2<short> position)
{
  // Kept as given, so that GetPosition returns the caller's value and GetPositionAtScreen can
  // apply the orientation itself.
  m_Position = position;
  if (m_pSprite == nullptr)
    return;
  CVector2<int> const at = PlaceByOrientation(m_eOrientation, CVector2<int>(position.x, position.y), m_ParentSize);
  m_pSprite->MoveTo(CPoint<int>(at.x, at.y));
}

CVector2<short> CCheckBox::GetSize()
{
  return m_pSprite != nullptr ? m_pSprite->GetSize() : CVector2<short>(0, 0);
}

bool CCheckBox::WasRadioClicked()
{
  bool const was = m_bRadioClicked;
  m_bRadioClicked = false;
  return was;
}

void CCheckBox::SetDown()
{
  // Notifies even when the box was already down. The radio marker is set before the notice, so an
  // observer can already read it; NotifySelected is left to a user's press.
  m_eState = STATE_DOWN;
  if (m_bRadioMode)
    m_bRadioClicked = true;
  NotifyDowned();
}

void CCheckBox::SetUp()
{
  m_eState = STATE_UP;
  NotifyUpped();
}

void CCheckBox::SetDownWithoutNotify()
{
  m_eState = STATE_DOWN;
}

void CCheckBox::SetUpWithoutNotify()
{
  // A disabled radio box stays out of its group's choice.
  if (m_bRadioMode && m_eState == STATE_DISABLED)
    return;
  m_eState = STATE_UP;
}

void CCheckBox::Dissable()
{
  m_eState = STATE_DISABLED;
  ActivateCurrentState(nullptr);
}

void CCheckBox::Enable()
{
  // The box comes back unticked: Dissable overwrote the earlier state, so a tick is not restored.
  m_eState = STATE_UP;
  ActivateCurrentState(nullptr);
}

void CCheckBox::SetText(CString const& text, CFont* font)
{
  CFont* const used = font != nullptr ? font : m_pFont;
  // Stored even when there is no sprite or font to draw it with, so GetText still returns it.
  m_Caption = text;
  if (used == nullptr || m_pSprite == nullptr)
    return;
  m_pSprite->SetText(*m_pGraphics, text, used, FONT_FORMAT_CENTRE);
  m_pSprite->UpdateTextSprite();
}

void CCheckBox::SetCustomValue(int value)
{
  if (m_pSprite != nullptr)
    m_pSprite->SetCustomValue(value);
}
