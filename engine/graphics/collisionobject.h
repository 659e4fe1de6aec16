#pragma once
// Mouse picking couples a graphical object with the party that wants to hear about the mouse
// over it. The party implements TCollisionObserver (every interface widget does); the graphics
// owner records each coupling as a small collision object in one of three lists: 2D objects,
// 3D objects, and observers that decide by themselves whether the mouse is over them. Neither
// the observer nor the object is owned, so an observer's owner detaches it before destroying
// it; detaching compares with operator==, which removes exactly one coupling.

class CGraphicalObject;
class CInputEvent;
class CMouse;
template <class T>
class CVector2;

class TCollisionObserver
{
public:
  // The mouse line hits the observer in this input pass.
  virtual bool OnCollideWithMouseLine() = 0;
  // An input event offered to the observer under the mouse; true when it took the event.
  virtual bool ProcessInput(CInputEvent& event, CMouse* mouse) = 0;
  virtual bool IsExclusive() { return false; }
  // For observers without a graphical object: whether the point lies on them.
  virtual bool IsMouseOver(CVector2<float> const&) { return false; }
  virtual ~TCollisionObserver() = default;

  // Widgets set this in Show and clear it in Hide; a hidden observer is never picked.
  bool IsShown() const { return m_bShown; }
  void SetShown(bool shown) { m_bShown = shown; }

private:
  bool m_bShown = true;
};

class CCollisionObject
{
public:
  explicit CCollisionObject(TCollisionObserver& observer) : m_pObserver(&observer) {}
  virtual ~CCollisionObject() = default;

  virtual CGraphicalObject* GetObjectA() const { return nullptr; }
  bool NotifyCollideWithMouseLine() { return m_pObserver->OnCollideWithMouseLine(); }
  bool ProcessInput(CInputEvent& event, CMouse* mouse) { return m_pObserver->ProcessInput(event, mouse); }
  TCollisionObserver& GetObserver() const { return *m_pObserver; }

protected:
  TCollisionObserver* m_pObserver;  // not owned
};

// An observer that tests the point itself.
class CAbstractCollisionObject : public CCollisionObject
{
public:
  explicit CAbstractCollisionObject(TCollisionObserver& observer) : CCollisionObject(observer) {}

  bool IsMouseOver(CVector2<float> const& point) const { return m_pObserver->IsMouseOver(point); }
  // The same observer.
  bool operator==(CAbstractCollisionObject const& other) const { return m_pObserver == other.m_pObserver; }
};

class C2dCollisionObject : public CCollisionObject
{
public:
  C2dCollisionObject(TCollisionObserver& observer, CGraphicalObject* object)
      : CCollisionObject(observer), m_pObject(object)
  {
  }

  CGraphicalObject* GetObjectA() const override { return m_pObject; }
  CGraphicalObject* Get2dObject() const { return m_pObject; }
  // The same observer and the same object.
  bool operator==(C2dCollisionObject const& other) const
  {
    return m_pObserver == other.m_pObserver && m_pObject == other.m_pObject;
  }

private:
  CGraphicalObject* m_pObject;  // a 2D object, not owned
};

class C3dCollisionObject : public CCollisionObject
{
public:
  C3dCollisionObject(TCollisionObserver& observer, CGraphicalObject* object)
      : CCollisionObject(observer), m_pObject(object)
  {
  }
  C3dCollisionObject(C3dCollisionObject const&) = default;
  C3dCollisionObject& operator=(C3dCollisionObject const&) = default;

  CGraphicalObject* GetObjectA() const override { return m_pObject; }
  CGraphicalObject* Get3dObject() const { return m_pObject; }
  bool operator==(C3dCollisionObject const& other) const
  {
    return m_pObserver == other.m_pObserver && m_pObject == other.m_pObject;
  }

private:
  CGraphicalObject* m_pObject;  // a 3D object, not owned
};
