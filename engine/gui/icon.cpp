/*
 * Drives a clickable widget that owns at most one drawing object, 2D or 3D, and keeps it in step
 * with the widget's position, state, tint and clock. SetSprite and ChangeSprite make the object
 * and register the icon as its collision observer; ForgetSprite undoes both before a replacement
 * and on destruction. m_bIs2d chooses between the 2D and 3D graphics calls, so it has to match the
 * kind of the present object. m_pSprite is null after an unknown type name, so code that uses it
 * has to check first.
 */
#include "engine/gui/icon.h"

#include "engine/foundation/system.h"
#include "engine/graphics/graphicalobject.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/object2d.h"
#include "engine/gui/gui.h"
#include "engine/gui/spritewidget.h"

CQRIcon::CQRIcon(CGuiType* type, CGraphics& graphics, CGui& gui, CString const& sprite, CGraphicsSet& set,
                 CVector3<float> position, bool is2d, C2dObject* parent, float scale, EGuiOrientation orientation,
                 CVector2<int> parentSize)
  : CButton(type, gui), m_pParent(parent), m_pGraphics(&graphics), m_pSet(&set), m_3dPosition(position),
    m_bIs2d(is2d), m_fScale(scale), m_eOrientation(orientation), m_ParentSize(parentSize)
{
  // m_pSprite is still null here, so the ForgetSprite inside SetSprite does nothing. The virtual
  // MoveTo that SetSprite calls resolves to this class's version during construction.
  SetSprite(sprite, set, parent);
  m_pClock.reset(CSystem::AccessInstance()->CreateClock());
}

CQRIcon::~CQRIcon()
{
  ForgetSprite();
}

// Has to run while m_bIs2d and m_pSet still describe the present object, since they choose how it
// is detached and deleted. The icon stops observing first, so no observer stays registered for a
// deleted object.
void CQRIcon::ForgetSprite()
{
  if (m_pSprite == nullptr)
    return;
  if (m_bObserving)
  {
    if (m_bIs2d)
      m_pGraphics->Detach2dCollisionObserver(m_pSprite, *this);
    else
      m_pGraphics->Detach3dCollisionObserver(m_pSprite, *this);
  }
  m_bObserving = false;
  m_pSprite->DetachFromAll();
  // The child's back link is cleared so that it does not point at the object deleted below.
  if (CGraphicalObject* child = m_pSprite->GetChildLink())
    child->SetPrevious(nullptr);
  m_pSprite->Deactivate();
  if (m_bIs2d)
    m_pGraphics->Delete2dObject(m_pSprite, false);
  else
    m_pGraphics->Delete3dObject(m_pSprite, *m_pSet);
  m_pSprite = nullptr;
}

void CQRIcon::SetSprite(CString const& name, CGraphicsSet& set, C2dObject* parent)
{
  // The old object goes before the name is checked, so an unknown name leaves the icon empty. It
  // also goes before m_pSet changes, because a 3D object is deleted from the set it was made in.
  ForgetSprite();
  m_pSet = &set;
  m_pParent = parent;
  if (m_bIs2d)
  {
    if (m_pGraphics->GetSpriteType(name) == nullptr)
    {
      GetGui()->LogMissingOnce("sprite type", name);
      return;
    }
    CString noText;
    m_pSprite = m_pGraphics->CreateVisible2dObj(name, parent, false, noText);
    if (m_pSprite == nullptr)
      return;
    m_pSprite->TransparanceCheck(false);
    m_pGraphics->Attach2dCollisionObserver(m_pSprite, *this);
    m_bObserving = true;
    m_pSprite->SetScale(m_fScale);
    // Placement starts from m_3dPosition, which the 2D MoveTo leaves alone, so a 2D icon moved
    // since then goes back to the place m_3dPosition gives.
    CVector2<int> const at =
        PlaceByOrientation(m_eOrientation, CVector2<int>(static_cast<int>(m_3dPosition.x), static_cast<int>(m_3dPosition.y)),
                           m_ParentSize);
    MoveTo(CVector2<short>(static_cast<short>(at.x), static_cast<short>(at.y)));
    return;
  }
  if (m_pGraphics->GetType(name) == nullptr)
  {
    GetGui()->LogMissingOnce("object type", name);
    return;
  }
  m_pSprite = m_pGraphics->CreateVisible3dObj(name, set);
  if (m_pSprite == nullptr)
    return;
  m_pGraphics->Attach3dCollisionObserver(m_pSprite, *this);
  m_bObserving = true;
  MoveTo(m_3dPosition);
}

void CQRIcon::FollowScreen(CPoint<int> screen)
{
  CVector2<int> const size(screen.x, screen.y);
  if (!m_bIs2d || m_pParent != nullptr || m_pSprite == nullptr || size == m_ParentSize)
    return;
  // Placing (0, 0) in the old and the new size gives the two anchors, and the icon moves by their
  // difference, which keeps earlier moves. If the anchor goes from (400, 300) to (512, 384), an
  // icon at (410, 310) ends at (522, 394).
  CVector2<int> const before = PlaceByOrientation(m_eOrientation, CVector2<int>(0, 0), m_ParentSize);
  CVector2<int> const after = PlaceByOrientation(m_eOrientation, CVector2<int>(0, 0), size);
  m_ParentSize = size;
  MoveTo(CVector2<short>(static_cast<short>(m_Position.x + after.x - before.x),
                         static_cast<short>(m_Position.y + after.y - before.y)));
}

// Without a colour from SetModulateColor the sprite's own modulation is left untouched, even under
// the mouse.
void CQRIcon::ApplyTint()
{
  if (!m_bColorSet || m_pSprite == nullptr)
    return;
  // The hover highlight: untinted while the mouse is over the icon.
  m_pSprite->SetModulateColor(IsMouseOver() ? CColor(1.0f, 1.0f, 1.0f, 1.0f) : m_Color, true);
}

void CQRIcon::Update(CMouse* mouse)
{
  ApplyTint();
  CButton::Update(mouse);
}

void CQRIcon::UpdateInner(CMouse* mouse)
{
  float const now = m_pClock ? static_cast<float>(m_pClock->GetTime()) : 0.0f;
  // The animation gets only the time since the last mark: readings of 1.25 and then 1.5 advance it
  // by 0.25. Without a clock both values are 0 and it stands still.
  if (m_pSprite != nullptr)
    m_pSprite->AdvanceTime(now - m_fClockMark);
  m_fClockMark = now;
  ApplyTint();
  CButton::UpdateInner(mouse);
}

// The object is only taken out of view here; it stays owned, and ForgetSprite deletes it in the
// destructor.
void CQRIcon::KillObject()
{
  if (m_pSprite != nullptr)
  {
    if (m_bIs2d)
      m_pSprite->DetachFromAll();
    m_pSprite->Deactivate();
  }
  CButton::KillObject();
}

void CQRIcon::Show()
{
  if (m_bStayHidden)
    return;
  SetVisible(true);
  // The mark returns to 0 along with the clock's start, so the next UpdateInner advances by the
  // clock's whole reading.
  m_fClockMark = 0.0f;
  if (m_pClock)
    m_pClock->Start();
  if (m_pSprite != nullptr)
    m_pSprite->Activate();
}

void CQRIcon::Hide()
{
  SetVisible(false);
  m_fClockMark = 0.0f;
  if (m_pClock)
    m_pClock->Stop();
  if (m_pSprite != nullptr)
    m_pSprite->Deactivate();
}

void CQRIcon::StayHidden()
{
  Hide();
  m_bStayHidden = true;
}

// The frame is not stored in the icon: without a drawing object the call is lost, and a later
// sprite does not receive it.
void CQRIcon::SetFrame(int frame)
{
  if (m_pSprite != nullptr)
    m_pSprite->SetSuperState(static_cast<short>(frame));
}

int CQRIcon::GetFrame()
{
  return m_pSprite != nullptr ? m_pSprite->GetSuperState() : -1;
}

// The state is kept even without a drawing object, so ChangeSprite can give it to the next one.
void CQRIcon::SetState(EButtonState state)
{
  m_eState = state;
  if (m_pSprite != nullptr)
    m_pSprite->SetState(static_cast<unsigned short>(state + 1));
}

CVector2<short> CQRIcon::GetPositionAtScreen()
{
  return SpriteWidget::PositionAtScreen(m_pSprite, m_pParent, m_Position);
}

// A 3D icon only remembers the parent, but ChangeSprite will create its 2D sprite under it.
void CQRIcon::AttachTo(C2dObject* parent)
{
  m_pParent = parent;
  if (m_bIs2d)
    SpriteWidget::AttachTo(*m_pGraphics, m_pSprite, parent);
}

// The colour shows at once even under the mouse; the next ApplyTint puts the untinted highlight
// back.
void CQRIcon::SetModulateColor(CColor colour)
{
  m_bColorSet = true;
  m_Color = colour;
  if (m_pSprite != nullptr)
    m_pSprite->SetModulateColor(colour, true);
}

int CQRIcon::GetCustomValue()
{
  return m_pSprite != nullptr ? m_pSprite->GetCustomValue() : -1;
}

void CQRIcon::SetCustomValue(int value)
{
  if (m_pSprite != nullptr)
    m_pSprite->SetCustomValue(value);
}

void CQRIcon::SetScale(float scale)
{
  m_fScale = scale;
  if (m_pSprite == nullptr)
    return;
  m_pSprite->SetWorldMatrix(0.0f, 0.0f, 0.0f, m_3dPosition);
  m_pSprite->SetScale(scale);
}

// The scale is set again after the new world matrix, in the same order as in SetScale.
void CQRIcon::MoveTo(CVector3<float> position)
{
  m_3dPosition = position;
  if (m_pSprite == nullptr)
    return;
  m_pSprite->SetWorldMatrix(0.0f, 0.0f, 0.0f, position);
  m_pSprite->SetScale(m_fScale);
}

void CQRIcon::MoveTo(CVector2<short> position)
{
  m_Position = position;
  if (m_pSprite != nullptr)
    m_pSprite->MoveTo(CPoint<int>(position.x, position.y));
}

void CQRIcon::MoveTo(CPoint<int> position)
{
  MoveTo(CVector2<short>(static_cast<short>(position.x), static_cast<short>(position.y)));
}

// The name is checked before anything is dropped, so an unknown one keeps the present object,
// unlike in SetSprite.
void CQRIcon::ChangeSprite(CString const& name)
{
  if (m_pGraphics->GetSpriteType(name) == nullptr)
    return;
  // Has to come before m_bIs2d changes, or a 3D object would be detached and deleted as a 2D one.
  ForgetSprite();
  // Whatever the icon was, the new object is a 2D sprite.
  m_bIs2d = true;
  CString noText;
  m_pSprite = m_pGraphics->CreateVisible2dObj(name, m_pParent, false, noText);
  if (m_pSprite == nullptr)
    return;
  m_pGraphics->Attach2dCollisionObserver(m_pSprite, *this);
  m_bObserving = true;
  m_pSprite->SetState(static_cast<unsigned short>(m_eState + 1));
  // The position is the last 2D one, so an icon that was 3D does not take over its m_3dPosition.
  MoveTo(GetPosition());
  if (IsVisible())
    m_pSprite->Activate();
}

CVector2<short> CQRIcon::GetSize()
{
  return m_pSprite != nullptr ? m_pSprite->GetSize() : CVector2<short>(0, 0);
}

void CQRIcon::MoveToFront() const
{
  if (m_bIs2d)
    SpriteWidget::MoveToFront(*m_pGraphics, m_pSprite, m_pParent);
  GetGui()->MoveToFront(this);
}

void CQRIcon::MoveToBack() const
{
  if (m_bIs2d)
    SpriteWidget::MoveToBack(*m_pGraphics, m_pSprite, m_pParent);
  GetGui()->MoveToBack(this);
}

CVector2<float> CQRIcon::GetScreenPosition()
{
  return m_pSprite != nullptr ? m_pSprite->GetScreenPosition() : CVector2<float>(0.0f, 0.0f);
}

CPoint<int> CQRIcon::GetRelativeScreenPosition()
{
  return m_pSprite != nullptr ? m_pSprite->GetRelativeScreenPostion() : CPoint<int>(0, 0);
}

void CQRIcon::SetScreenPosition(CPoint<int>& position)
{
  if (m_pSprite != nullptr)
    m_pSprite->SetScreenPosition(position);
}
