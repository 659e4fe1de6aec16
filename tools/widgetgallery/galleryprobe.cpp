/*
 * Gives the interface a widget that can be picked and focused without drawing anything. The probe
 * registers an empty 2D object with the graphics owner and observes its collisions; the object
 * answers hit tests from its rectangle. ProcessInput asks for the focus on a left press and, while
 * GiveFocus has set m_bFocused, reports typed characters through m_Notify.
 */
#include "tools/widgetgallery/galleryprobe.h"

#include "engine/graphics/graphics.h"
#include "engine/graphics/object2d.h"

namespace
{
// An object of the probe's size that draws nothing.
class CProbeRectangle : public C2dObject
{
public:
  CProbeRectangle(CVector2<unsigned short> screen, CPoint<int> topLeft) : C2dObject(screen), m_TopLeft(topLeft) {}
  void Render(CGraphics*, Windows::IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short,
              Windows::IDirect3DTexture9*) override
  {
  }
  // The probe's rectangle in top-left screen pixels, right and bottom edges excluded.
  float IntersectDistance(CVector2<float> point, CMatrix4<float> const&, CVector3<float>, CVector3<float>&,
                          bool) override
  {
    // With the top left at (10, 20), x from 10 up to but not including 90 and y from 20 up to but
    // not including 44 are inside.
    bool const inside = point.x >= float(m_TopLeft.x) && point.x < float(m_TopLeft.x + CGalleryProbe::WIDTH) &&
                        point.y >= float(m_TopLeft.y) && point.y < float(m_TopLeft.y + CGalleryProbe::HEIGHT);
    // Any hit gives the same distance 1; 0 means a miss.
    return inside ? 1.0f : 0.0f;
  }

private:
  CPoint<int> m_TopLeft;
};
} // namespace

CGalleryProbe::CGalleryProbe(CGui& gui, CGraphics& graphics, CString const& name, CPoint<int> position,
                             std::function<void(std::string const&)> notify)
  : CGuiObject(nullptr, &gui), m_Graphics(graphics), m_Name(name), m_Position(position), m_Notify(std::move(notify))
{
  CPoint<int> const screen = graphics.GetResolution();
  auto* object = new CProbeRectangle(
      CVector2<unsigned short>(static_cast<unsigned short>(screen.x), static_cast<unsigned short>(screen.y)), position);
  object->SetPixelSize(CVector2<short>(WIDTH, HEIGHT));
  object->MoveTo(position);
  m_pObject = object;
  m_Graphics.AppendToOrigo(m_pObject);
  // The object has its size and place and is known to the graphics owner before the probe starts
  // observing it.
  m_Graphics.Attach2dCollisionObserver(m_pObject, *this);
}

CGalleryProbe::~CGalleryProbe()
{
  // The observer is detached first, while the object it is registered for still exists.
  m_Graphics.Detach2dCollisionObserver(m_pObject, *this);
  m_Graphics.Delete2dObject(m_pObject, false);
}

bool CGalleryProbe::ProcessInput(CInputEvent& event, CMouse*)
{
  if (event.GetType() == CInputEvent::MOUSE_EVENT)
  {
    // Other buttons, moves and releases are left untaken for the rest of the interface.
    if (event.GetMouseType() != CInputEvent::MOUSE_DOWN || event.GetMouseButton() != CInputEvent::MOUSE_LEFT)
      return false;
    // Only asks for the focus; m_bFocused changes when GiveFocus is called.
    TakeFocus();
    event.Take();
    return true;
  }
  CKeyEvent const& key = event.GetKeyEvent();
  // Special keys stay untaken even with the focus, so the interface's own rules can still act on
  // them.
  if (!m_bFocused || !key.IsCharMsg() || CInputEvent::IsSpecialKey(key))
    return false;
  m_Notify(std::string("typed ") + key.GetString().GetStdString());
  event.Take();
  return true;
}

void CGalleryProbe::Show()
{
  // The widget's visible flag and the object's active state are switched together, here and in
  // Hide, to keep them in step.
  SetVisible(true);
  m_pObject->Activate();
}

void CGalleryProbe::Hide()
{
  SetVisible(false);
  m_pObject->Deactivate();
}

CVector2<short> CGalleryProbe::GetPosition()
{
  return CVector2<short>(static_cast<short>(m_Position.x), static_cast<short>(m_Position.y));
}
