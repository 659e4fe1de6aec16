#pragma once
// The 3D interface object: an invisible rectangle of the screen that takes part in the mouse
// collision and hands every input event reaching it while the mouse is over it to its
// C3dObjectObservers. Screens that show a 3D view in a window receive the clicks on that view
// through it. The rectangle is a C2dCallBackObject: it hits the mouse by its bounds and draws
// by calling back a render function when one is installed (none is by default).

#include "engine/foundation/observer.h"
#include "engine/foundation/vector.h"
#include "engine/graphics/object2d.h"
#include "engine/gui/guiobject.h"

class CGraphics;

class C3dObjectObserver
{
public:
  virtual ~C3dObjectObserver() = default;
  virtual void OnProcessInput(CInputEvent& event, CMouse* mouse) = 0;
};

// Exists as a name only: the class-wide observable is never created.
class C3dObjectClassObservable;

class C3dObjectObservable : public CObservable<C3dObjectObserver, C3dObjectClassObservable>
{
public:
  void NotifyProcessInput(CInputEvent& event, CMouse* mouse)
  {
    NotifyObservers([&event, mouse](C3dObjectObserver* o) { o->OnProcessInput(event, mouse); });
  }
};

// Forwards the events to a member function of the owner; a null member ignores them.
template <class T>
class C3dObjectObserverGlue : public C3dObjectObserver
{
public:
  using Member = void (T::*)(CInputEvent&, CMouse*);
  C3dObjectObserverGlue(T& owner, Member member) : m_Owner(owner), m_pMember(member) {}
  void OnProcessInput(CInputEvent& event, CMouse* mouse) override
  {
    if (m_pMember != nullptr)
      (m_Owner.*m_pMember)(event, mouse);
  }

private:
  T& m_Owner;
  Member m_pMember;
};

class CCallBackRenderInterface
{
public:
  virtual ~CCallBackRenderInterface() = default;
  virtual void Render() {}
  // The drawing call of an area, passed on as a plain Render.
  void RenderArea(Windows::IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short, Windows::IDirect3DTexture9*)
  {
    Render();
  }
};

// A screen rectangle that hits the point within its bounds (edges included) and draws through
// its callback, when one is installed.
template <class T>
class C2dCallBackObject : public C2dObject
{
public:
  using Callback = void (T::*)(Windows::IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short,
                               Windows::IDirect3DTexture9*);

  explicit C2dCallBackObject(CVector2<unsigned short> screenSize) : C2dObject(screenSize) {}

  void SetCallback(T* object, Callback member)
  {
    m_pObject = object;
    m_pMember = member;
  }
  void SetAreaSize(CVector2<short> size) { m_AreaSize = size; }
  CVector2<short> GetAreaSize() const { return m_AreaSize; }

  void Render(CGraphics*, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override
  {
    if (m_pObject != nullptr && m_pMember != nullptr)
      (m_pObject->*m_pMember)(device, matrix, time, state, texture);
  }
  float IntersectDistance(CVector2<float> point, CMatrix4<float> const&, CVector3<float>, CVector3<float>&,
                          bool) override
  {
    CVector2<float> const at = GetScreenPosition();
    int const x = static_cast<short>(at.x), y = static_cast<short>(at.y);
    bool const inside = x <= point.x && point.x <= x + m_AreaSize.x && y <= point.y && point.y <= y + m_AreaSize.y;
    return inside ? 1.0f : 0.0f;
  }

private:
  T* m_pObject = nullptr;
  Callback m_pMember = nullptr;
  CVector2<short> m_AreaSize;
};

class C3dGuiObject : public CGuiObject, public C3dObjectObservable, public CCallBackRenderInterface
{
public:
  using Area = C2dCallBackObject<CCallBackRenderInterface>;

  // The area hangs under the parent (the top level without one) at the position, active.
  C3dGuiObject(CGuiType* type, CGui* gui, C2dObject* parent, CVector2<int> size, CVector2<int> position);
  ~C3dGuiObject() override;

  // Only the under-the-mouse flag: the interface object is not told.
  bool OnCollideWithMouseLine() override;
  // While the mouse is over the area, every observer gets the event; it is not taken here.
  bool ProcessInput(CInputEvent& event, CMouse* mouse) override;
  void Update(CMouse*) override {}
  // The observers hear the events that reach it before its next update.
  void Show() override;
  void Hide() override;
  void SetFrame(int) override {}
  int GetFrame() override { return -1; }
  void AttachTo(C2dObject* parent) override;
  void SetExclusive(bool) override {}

  virtual void UpdateInner(CMouse*) {}
  virtual void Enable();
  virtual void Disable();
  virtual void MoveTo(CVector2<short>) {}
  virtual void MoveTo(CVector3<float>) {}
  virtual void OnClick() {}
  virtual void ChangeSprite(CString const&) {}
  virtual void ActivateCurrentState(CMouse*) {}

  // The target's Render runs whenever the area is drawn; null draws nothing.
  void SetRenderCallback(CCallBackRenderInterface* target)
  {
    m_pArea->SetCallback(target, target != nullptr ? &CCallBackRenderInterface::RenderArea : nullptr);
  }
  Area* GetArea() const { return m_pArea; }
  CVector2<int> const& GetAreaPosition() const { return m_Position; }
  CVector2<int> const& GetAreaSize() const { return m_Size; }

private:
  C2dObject* m_pParent;
  Area* m_pArea;  // owned, deleted through the graphics
  CGraphics* m_pGraphics;
  CVector2<int> m_Size;
  CVector2<int> m_Position;
};
