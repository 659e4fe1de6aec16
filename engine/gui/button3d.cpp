/*
 * Ties the state of a button to a 3D object: the constructor creates the object in the graphics
 * set, gives it a caption or a texture and registers the button as its collision observer. From
 * then on ActivateCurrentState passes each change of state to the object as a frame and runs a
 * hover clock. KillObject only takes the object out of use; the destructor deletes it, so the
 * graphics and the set must outlive the button.
 */
#include "engine/gui/button3d.h"

#include "engine/foundation/system.h"
#include "engine/graphics/graphicalobject.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsset.h"
#include "engine/gui/gui.h"

C3DButton::C3DButton(CGuiType* type, CGraphics& graphics, CGui& gui, CString const& mesh, CVector2<short> position,
                     CString, CString tooltipType, CString tooltipText, CString delayedTooltipText, CString caption,
                     CString font, CGraphicsSet& set, CVector3<float> position3d, CString texture)
  : CButton(type, gui), m_pGraphics(&graphics), m_pSet(&set), m_Position(position), m_StartingPosition(position),
    m_3dPosition(position3d), m_TooltipType(tooltipType), m_TooltipText(tooltipText),
    m_DelayedTooltipText(delayedTooltipText), m_Text(caption)
{
  if (graphics.GetType(mesh) == nullptr)
    gui.LogMissingOnce("object type", mesh);
  else
    m_pObject = graphics.CreateVisible3dObj(mesh, set);
  if (m_pObject != nullptr)
  {
    if (!caption.IsEmpty())
    {
      m_pFont = graphics.GetFont(font);
      m_pObject->SetText(graphics, caption, m_pFont, FONT_FORMAT_CENTRE);
    }
    else if (!texture.IsEmpty())
      m_pObject->SetTexture(texture);
    graphics.Attach3dCollisionObserver(m_pObject, *this);
    m_bObserving = true;
    m_pObject->SetWorldMatrix(0.0f, 0.0f, 0.0f, position3d);
  }
  m_eShownState = BUTTON_UP;
  m_pClock.reset(CSystem::AccessInstance()->CreateClock());
  // Matches m_eShownState set above, so a first pass in the up state does not set the frame again.
  ShowFrame(1);
}

C3DButton::~C3DButton()
{
  if (m_pObject == nullptr)
    return;
  // KillObject may already have detached the button; the flag keeps that from being done twice.
  if (m_bObserving)
    m_pGraphics->Detach3dCollisionObserver(m_pObject, *this);
  m_pGraphics->Delete3dObject(m_pObject, *m_pSet);
}

void C3DButton::ShowFrame(unsigned short frame)
{
  ++m_nFrameChanges;
  if (m_pObject != nullptr)
    m_pObject->SetState(frame);
}

void C3DButton::ActivateCurrentState(CMouse*)
{
  if (m_eState != m_eShownState)
  {
    m_eShownState = m_eState;
    // The frame is the enum value plus one: BUTTON_UP is 0 and shows frame 1, so the order of
    // EButtonState must match the order of the object's frames.
    ShowFrame(static_cast<unsigned short>(m_eState + 1));
  }
  // The standard tooltip steps have no box to show here: only the hover clock runs.
  if (!m_pClock)
    return;
  if (m_eState == BUTTON_OVER)
  {
    // A time of zero is taken as not yet started; without the test Start would be called on every
    // hovering pass.
    if (m_pClock->GetTime() == 0.0)
      m_pClock->Start();
  }
  else
    m_pClock->Stop();
}

void C3DButton::KillObject()
{
  if (m_pObject != nullptr)
  {
    m_pObject->Detach();
    m_pObject->Deactivate();
    if (m_bObserving)
      m_pGraphics->Detach3dCollisionObserver(m_pObject, *this);
    m_bObserving = false;
  }
  CButton::KillObject();
}

void C3DButton::Show()
{
  SetVisible(true);
  if (m_pObject != nullptr)
    m_pObject->Activate();
}

void C3DButton::Hide()
{
  SetVisible(false);
  if (m_pObject != nullptr)
    m_pObject->Deactivate();
}

void C3DButton::MoveTo(CVector3<float> position)
{
  m_3dPosition = position;
  if (m_pObject != nullptr)
    m_pObject->SetWorldMatrix(0.0f, 0.0f, 0.0f, position);
}

void C3DButton::MoveTo(CVector2<short> position)
{
  // For example, (120, 40) becomes the 3D position (120.0, 40.0, 0.0), and any earlier depth is
  // lost.
  MoveTo(CVector3<float>(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f));
}
