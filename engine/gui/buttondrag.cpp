/*
 * Implements two draggable widgets drawn as 2D sprites: CButtonDrag reports its drag through
 * NotifyClicked, CButtonDragResizeable through NotifyDragged. BUTTON_DRAGGING carries the drag: it
 * is kept when the mouse leaves the sprite and ends once the left button is seen up. CButtonDrag
 * works the state out from events in ProcessInput and settles it in Update, or polls the mouse in
 * UpdateInner. KillObject only takes the sprite out of use and the destructors delete it, so the
 * graphics must outlive the widget.
 */
#include "engine/gui/buttondrag.h"

#include "engine/frame/mouse.h"
#include "engine/graphics/graphicalobject.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/object2d.h"
#include "engine/gui/buttontype.h"
#include "engine/gui/gui.h"
#include "engine/gui/spritewidget.h"

namespace
{
// A plain sprite of a known type, else null: the record logged the unknown name once.
CGraphicalObject* PlainSprite(CGraphics& graphics, CString const& name, C2dObject* parent)
{
  if (name.IsEmpty() || graphics.GetSpriteType(name) == nullptr)
    return nullptr;
  CString none;
  return graphics.CreateVisible2dObj(name, parent, false, none);
}

bool AnyButtonPressed(CMouse* mouse)
{
  return mouse->IsPressedLeft() || mouse->IsPressedMiddle() || mouse->IsPressedRight();
}
} // namespace

// ---- CButtonDrag ----

CButtonDrag::CButtonDrag(CButtonType* type, CGraphics& graphics, CGui& gui, CString const& sprite,
                         CString const& tooltipType, CVector2<short> const& position, C2dObject* parent)
  : CButton(type, gui), m_pSprite(PlainSprite(graphics, sprite, parent)), m_pGraphics(&graphics),
    m_Position(position), m_Tooltip(gui, tooltipType, position, nullptr), m_pParent(parent)
{
  if (m_pSprite == nullptr)
    return;
  m_pSprite->MoveTo(CPoint<int>(position.x, position.y));
  graphics.Attach2dCollisionObserver(m_pSprite, *this);
  m_pSprite->SetState(1);
}

CButtonDrag::~CButtonDrag()
{
  if (m_pSprite == nullptr)
    return;
  // Observing ends while the sprite still exists; KillObject leaves both steps to the destructor.
  m_pGraphics->Detach2dCollisionObserver(m_pSprite, *this);
  m_pGraphics->Delete2dObject(m_pSprite, false);
}

bool CButtonDrag::ProcessInput(CInputEvent& event, CMouse* mouse)
{
  // The caller may pass no mouse; if the event gives none either, left counts as released.
  if (mouse == nullptr)
    mouse = event.GetMouse();
  bool const left = mouse != nullptr && mouse->IsPressedLeft();
  if (event.GetType() == CInputEvent::MOUSE_EVENT && IsMouseOver())
  {
    CInputEvent::EMouseEventType const type = event.GetMouseType();
    CInputEvent::EMouseButton const button = event.GetMouseButton();
    if (type == CInputEvent::MOUSE_DOUBLECLICK)
    {
      NotifyDblClick();
      NotifyDblClick(this);
      OnClick();
      event.Take();
    }
    else if (type == CInputEvent::MOUSE_DOWN && button == CInputEvent::MOUSE_RIGHT)
    {
      m_nRightPressed = 1;
      event.Take();
    }
    else if (type == CInputEvent::MOUSE_UP && button == CInputEvent::MOUSE_RIGHT)
    {
      if (m_nRightPressed == 1)
      {
        m_nRightPressed = 0;
        NotifyRightClick(this);
        event.Take();
      }
    }
    else if (type == CInputEvent::MOUSE_DOWN || type == CInputEvent::MOUSE_UP)
    {
      event.Take();
      // A left press goes straight to dragging, with no BUTTON_DOWN between. A release over the
      // sprite does not end a running drag here: that is left to a later mouse event or to Update,
      // whichever first finds the left button up.
      if (m_eState != BUTTON_DISABLED && m_eState != BUTTON_DRAGGING && button == CInputEvent::MOUSE_LEFT)
      {
        m_eState = BUTTON_DRAGGING;
        NotifyDowned();
      }
    }
    else
    {
      // Other mouse events, such as moves, come here. A drag found with left up ends with one
      // NotifyClicked instead of NotifyUpped.
      if (!left && (m_eState == BUTTON_DOWN || m_eState == BUTTON_DRAGGING))
      {
        m_eState = BUTTON_OVER;
        NotifyClicked();
      }
      if (m_eState != BUTTON_DISABLED && mouse != nullptr && !AnyButtonPressed(mouse))
        m_eState = BUTTON_OVER;
      event.Take();
    }
    return event.IsTaken();
  }
  // A drag holds every other event until the left button is let go.
  if (m_eState == BUTTON_DRAGGING)
  {
    event.Take();
    if (!left)
    {
      NotifyUpped();
      m_eState = BUTTON_UP;
    }
  }
  return event.IsTaken();
}

void CButtonDrag::Update(CMouse* mouse)
{
  // The mouse must not be null here; ProcessInput does allow that.
  CPoint<int> const at = mouse->GetAbsPos();
  if (m_eState != BUTTON_DISABLED)
  {
    bool const left = mouse->IsPressedLeft();
    // A drag survives the mouse leaving the sprite as long as left is held; any other enabled
    // state falls back to up out there. NotifyUpped goes out only on the change to up, not on each
    // pass.
    if (!left || (m_eState != BUTTON_DRAGGING && !IsMouseOver()))
    {
      if (m_eState != BUTTON_UP)
        NotifyUpped();
      m_eState = BUTTON_UP;
    }
    // The position itself: a sum of its coordinates would miss moves that cancel out.
    if (!(at == m_LastMouse) && m_eState == BUTTON_DRAGGING)
      NotifyClicked();
    // A right press let go off the sprite is forgotten, or a later right release over it would
    // count as a click.
    if (!IsMouseOver() && m_nRightPressed == 1 && !mouse->IsPressedRight() && !m_bHeld)
      m_nRightPressed = 0;
  }
  // Stored on every pass, dragging or not, so that a new drag compares with the pass just before.
  // A move from (100, 50) to (105, 45) is reported although both add up to 150.
  m_LastMouse = at;
  ActivateCurrentState(mouse);
}

void CButtonDrag::UpdateInner(CMouse* mouse)
{
  bool const left = mouse->IsPressedLeft();
  // The mouse came onto the sprite with left already held, so the press began elsewhere. It is
  // blocked until left is let go, and sliding over the button starts no drag.
  if (m_eState != BUTTON_DRAGGING && !WasMouseOver() && IsMouseOver() && left)
  {
    m_eState = BUTTON_BLOCKED;
    return;
  }
  if (m_eState == BUTTON_BLOCKED)
  {
    if (left)
      return;
    m_eState = BUTTON_OVER;
  }
  if (IsMouseOver())
  {
    if (!left && (m_eState == BUTTON_DOWN || m_eState == BUTTON_DRAGGING))
    {
      m_eState = BUTTON_OVER;
      NotifyClicked();
    }
    if (WasMouseOver() && left)
      m_eState = BUTTON_DRAGGING;
    if (!AnyButtonPressed(mouse))
      m_eState = BUTTON_OVER;
  }
  else if (m_eState == BUTTON_DOWN)
    m_eState = BUTTON_UP;
  // Decides last: with left up the pass ends in BUTTON_UP, whatever the hover steps set. A drag
  // let go over the sprite goes to over, sends NotifyClicked, then becomes up.
  if (!left)
    m_eState = BUTTON_UP;
  // Sent on every pass of the drag, moved or not, while Update reports only real moves.
  if (m_eState == BUTTON_DRAGGING)
    NotifyClicked();
  ActivateCurrentState(mouse);
}

void CButtonDrag::ActivateCurrentState(CMouse*)
{
  switch (m_eState)
  {
  case BUTTON_UP:
  case BUTTON_DOWN:
  case BUTTON_DRAGGING:
    if (m_pSprite != nullptr)
      m_pSprite->SetState(m_eState == BUTTON_UP ? 1 : 2);
    m_Tooltip.Deactivate();
    m_Tooltip.StopClock();
    break;
  case BUTTON_OVER:
    if (m_pSprite != nullptr)
      m_pSprite->SetState(3);
    // The clock runs, but the box stays hidden: it has no text to show.
    m_Tooltip.HoverTime();
    break;
  case BUTTON_DISABLED:
    if (m_pSprite != nullptr)
      m_pSprite->SetState(4);
    m_Tooltip.StopClock();
    break;
  default:
    break;
  }
  m_eShownState = m_eState;
}

void CButtonDrag::MoveToPosition(CVector2<short> const& position)
{
  m_Position = position;
  if (m_pSprite != nullptr)
    m_pSprite->MoveTo(CPoint<int>(position.x, position.y));
}

void CButtonDrag::SetSize(CVector2<short> size)
{
  m_Size = size;
  if (m_pSprite != nullptr)
    m_pSprite->SetSize(size);
}

CVector2<short> CButtonDrag::GetSize()
{
  // (0, 0) means no size was set, so the sprite's own is given. One coordinate is enough to count
  // as set: (0, 24) is returned as it is.
  if (m_Size.x != 0 || m_Size.y != 0)
    return m_Size;
  return m_pSprite != nullptr ? m_pSprite->GetSize() : CVector2<short>(0, 0);
}

CVector2<short> CButtonDrag::GetPositionAtScreen()
{
  return SpriteWidget::PositionAtScreen(m_pSprite, m_pParent, m_Position);
}

void CButtonDrag::AttachTo(C2dObject* parent)
{
  // Kept because the position on screen and the moves to front and back need the current parent as
  // well as the sprite.
  m_pParent = parent;
  SpriteWidget::AttachTo(*m_pGraphics, m_pSprite, parent);
}

void CButtonDrag::MoveToFront() const
{
  SpriteWidget::MoveToFront(*m_pGraphics, m_pSprite, m_pParent);
  GetGui()->MoveToFront(this);
}

void CButtonDrag::MoveToBack() const
{
  SpriteWidget::MoveToBack(*m_pGraphics, m_pSprite, m_pParent);
  GetGui()->MoveToBack(this);
}

void CButtonDrag::Show()
{
  SetVisible(true);
  if (m_pSprite != nullptr)
    m_pSprite->Activate();
}

void CButtonDrag::Hide()
{
  SetVisible(false);
  if (m_pSprite != nullptr)
    m_pSprite->Deactivate();
  m_Tooltip.Deactivate();
}

void CButtonDrag::KillObject()
{
  if (m_pSprite != nullptr)
  {
    m_pSprite->DetachFromAll();
    m_pSprite->Deactivate();
  }
  m_Tooltip.Kill();
  CButton::KillObject();
}

// ---- CButtonDragResizeable ----

CButtonDragResizeable::CButtonDragResizeable(CGuiType* type, CGraphics& graphics, CGui& gui, CString const& sprite,
                                             CVector2<short> position, CString, CString tooltipType,
                                             CString tooltipText, CString, C2dObject* parent)
  : CButton(type, gui), m_pSprite(PlainSprite(graphics, sprite, parent)), m_pGraphics(&graphics),
    m_Position(position), m_Tooltip(gui, tooltipType, position, &tooltipText)
{
  if (m_pSprite == nullptr)
    return;
  m_pSprite->MoveTo(CPoint<int>(position.x, position.y));
  graphics.Attach2dCollisionObserver(m_pSprite, *this);
  m_pSprite->SetState(1);
}

CButtonDragResizeable::~CButtonDragResizeable()
{
  if (m_pSprite == nullptr)
    return;
  m_pGraphics->Detach2dCollisionObserver(m_pSprite, *this);
  m_pGraphics->Delete2dObject(m_pSprite, false);
}

void CButtonDragResizeable::SetSize(short width, short height)
{
  m_Size = CVector2<short>(width, height);
  if (m_pSprite != nullptr)
    m_pSprite->SetSize(m_Size);
}

void CButtonDragResizeable::MoveTo(CVector2<short> position)
{
  m_Position = position;
  if (m_pSprite != nullptr)
    m_pSprite->MoveTo(CPoint<int>(position.x, position.y));
  // The tooltip has its own position and would otherwise stay behind at the old place.
  m_Tooltip.MoveTo(position);
}

void CButtonDragResizeable::Show()
{
  SetVisible(true);
  if (m_pSprite != nullptr)
    m_pSprite->Activate();
  m_Tooltip.Activate();
}

void CButtonDragResizeable::Hide()
{
  SetVisible(false);
  if (m_pSprite != nullptr)
    m_pSprite->Deactivate();
  m_Tooltip.Deactivate();
}

void CButtonDragResizeable::KillObject()
{
  if (m_pSprite != nullptr)
  {
    m_pSprite->DetachFromAll();
    m_pSprite->Deactivate();
  }
  // The box goes with the handle: a rebuilt window would otherwise leave one behind.
  m_Tooltip.Kill();
  CButton::KillObject();
}

void CButtonDragResizeable::UpdateInner(CMouse* mouse)
{
  bool const left = mouse->IsPressedLeft();
  if (IsMouseOver())
  {
    // A release over the handle sends one last NotifyDragged; the state then becomes up below and
    // NotifyUpped follows in the same pass.
    if (!left && (m_eState == BUTTON_DOWN || m_eState == BUTTON_DRAGGING))
    {
      m_eState = BUTTON_OVER;
      NotifyDragged();
    }
    // There is no blocked state here: left held over the handle starts a drag wherever the press
    // began.
    if (left)
      m_eState = BUTTON_DRAGGING;
    if (!AnyButtonPressed(mouse))
      m_eState = BUTTON_OVER;
  }
  else if (m_eState == BUTTON_DOWN && !left)
    m_eState = BUTTON_UP;
  // NotifyUpped goes out on every pass with left up, so observers must accept repeats. With left
  // held, a drag goes on off the handle, since nothing above changes BUTTON_DRAGGING there.
  if (!left)
  {
    m_eState = BUTTON_UP;
    NotifyUpped();
  }
  else if (m_eState == BUTTON_DRAGGING)
    NotifyDragged();
  ActivateCurrentState(mouse);
}

void CButtonDragResizeable::ActivateCurrentState(CMouse*)
{
  switch (m_eState)
  {
  case BUTTON_OVER:
  {
    if (m_pSprite != nullptr)
      m_pSprite->SetState(1);
    // The box is shown strictly between SHOW_AFTER and DELAYED_AFTER; from DELAYED_AFTER on
    // neither branch runs and it stays as it was.
    double const t = m_Tooltip.HoverTime();
    if (t > CButtonTooltip::SHOW_AFTER && t < CButtonTooltip::DELAYED_AFTER)
      m_Tooltip.Activate();
    else if (t <= CButtonTooltip::SHOW_AFTER)
      m_Tooltip.Deactivate();  // Show left it active: no box in the first half second
    break;
  }
  case BUTTON_DISABLED:
    if (m_pSprite != nullptr)
      m_pSprite->SetState(4);
    m_Tooltip.StopClock();
    m_Tooltip.Deactivate();
    break;
  default:
    if (m_pSprite != nullptr)
      m_pSprite->SetState(1);
    m_Tooltip.Deactivate();
    m_Tooltip.StopClock();
    break;
  }
  m_eShownState = m_eState;
}
