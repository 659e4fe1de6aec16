/*
 * Ties one graphics area to the life of its widget: the constructor hangs it under a parent and
 * registers the widget as its collision observer, and the destructor undoes both. A collision
 * report sets the mouse-over flag, which ProcessInput reads before notifying observers. Show and
 * Hide switch area and visibility together; Enable and Disable switch the area alone.
 */
#include "engine/gui/gui3dobject.h"

#include "engine/graphics/graphics.h"
#include "engine/gui/gui.h"

namespace
{
CVector2<unsigned short> ScreenOf(CGraphics& graphics)
{
  CPoint<int> const resolution = graphics.GetResolution();
  return CVector2<unsigned short>(static_cast<unsigned short>(resolution.x), static_cast<unsigned short>(resolution.y));
}
} // namespace

C3dGuiObject::C3dGuiObject(CGuiType* type, CGui* gui, C2dObject* parent, CVector2<int> size, CVector2<int> position)
  : CGuiObject(type, gui), m_pParent(parent), m_pGraphics(&gui->GetGraphics()), m_Size(size), m_Position(position)
{
  m_pArea = new Area(ScreenOf(*m_pGraphics));
  m_pArea->AttachTo(parent != nullptr ? static_cast<CGraphicalObject*>(parent) : &m_pGraphics->GetOrigo());
  m_pArea->SetAreaSize(CVector2<short>(static_cast<short>(size.x), static_cast<short>(size.y)));
  m_pArea->MoveTo(CPoint<int>(position.x, position.y));
  m_pGraphics->Attach2dCollisionObserver(m_pArea, *this);
  m_pArea->Activate();
}

C3dGuiObject::~C3dGuiObject()
{
  // The observer link is undone while the area still exists; the graphics deletes it last.
  m_pGraphics->Detach2dCollisionObserver(m_pArea, *this);
  m_pArea->Deactivate();
  m_pArea->DetachFromAll();
  m_pGraphics->Delete2dObject(m_pArea, false);
}

bool C3dGuiObject::OnCollideWithMouseLine()
{
  SetMouseOver(true);
  return true;
}

bool C3dGuiObject::ProcessInput(CInputEvent& event, CMouse* mouse)
{
  // With the mouse elsewhere, the result is just the taken state the event came with.
  if (IsMouseOver())
    NotifyProcessInput(event, mouse);
  return event.IsTaken();
}

void C3dGuiObject::Show()
{
  m_pArea->Activate();
  SetMouseOver(true);
  SetVisible(true);
}

void C3dGuiObject::Hide()
{
  m_pArea->Deactivate();
  SetVisible(false);
}

void C3dGuiObject::Enable()
{
  m_pArea->Activate();
}

void C3dGuiObject::Disable()
{
  m_pArea->Deactivate();
}

void C3dGuiObject::AttachTo(C2dObject* parent)
{
  m_pParent = parent;
  // The old link goes first, so the area never hangs under two parents.
  m_pArea->DetachFromAll();
  m_pArea->AttachTo(parent != nullptr ? static_cast<CGraphicalObject*>(parent) : &m_pGraphics->GetOrigo());
}
