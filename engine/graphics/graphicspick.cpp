// CGraphics: the collision observer records, the mouse-over check of one input pass, the
// deletion of 2D and 3D objects that keeps the records consistent, and run-once animations.
#include <unordered_map>

#include "engine/foundation/system.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsset.h"

namespace
{
// Removes the first record for which the test holds.
template <class T, class Test>
void RemoveFirst(CList<T>& list, Test test)
{
  // A test that matches nothing leaves the list as it was. Entries already marked removed are
  // skipped, so a record is not picked a second time.
  for (typename CList<T>::Iterator it = list.GetHead(); it.IsValid(); ++it)
    if (!it.IsRemoved() && test(*it))
    {
      list.Remove(it);
      return;
    }
}
} // namespace

// Duplicates are not checked: attaching the same pair twice stores two records. The version goes
// up with every change to the record lists made here.
void CGraphics::Attach2dCollisionObserver(CGraphicalObject* object, TCollisionObserver& observer)
{
  m_2dCollisions.Append(C2dCollisionObject(observer, object));
  ++m_nCollisionVersion;
}

// The record to drop is found by value, through a temporary built from the same observer and
// object. The version rises even when nothing matched.
void CGraphics::Detach2dCollisionObserver(CGraphicalObject* object, TCollisionObserver& observer)
{
  m_2dCollisions.Remove(C2dCollisionObject(observer, object));
  ++m_nCollisionVersion;
}

void CGraphics::Attach3dCollisionObserver(CGraphicalObject* object, TCollisionObserver& observer)
{
  m_3dCollisions.Append(C3dCollisionObject(observer, object));
  ++m_nCollisionVersion;
}

void CGraphics::Detach3dCollisionObserver(CGraphicalObject* object, TCollisionObserver& observer)
{
  m_3dCollisions.Remove(C3dCollisionObject(observer, object));
  ++m_nCollisionVersion;
}

void CGraphics::DetachAbstractCollisionObserver(TCollisionObserver& observer)
{
  m_AbstractCollisions.Remove(CAbstractCollisionObject(observer));
  ++m_nCollisionVersion;
}

// Turns a window pixel into a view-space direction with z fixed at 1, not normalised. In an 800 by
// 600 window, mouse (600, 150) gives 0.5 and 0.5 before the projection scales divide them; y is
// negated because pixels count downwards. Width and height must not be zero.
CVector3<float> CGraphics::MouseRay(CDisplayWindow& window, CVector2<float> const& mouse)
{
  CMatrix4<float> const& p = window.GetCamera().GetProjectionMatrix();
  float w = static_cast<float>(window.GetWidth()), h = static_cast<float>(window.GetHeight());
  return CVector3<float>((2.0f * mouse.x / w - 1.0f) / p.m[0][0], -(2.0f * mouse.y / h - 1.0f) / p.m[1][1], 1.0f);
}

// Only the distance is passed on; the hit point is dropped.
float CGraphics::IntersectDistanceOfObject(CGraphicalObject* object, CVector2<float> const& mouse,
                                           CDisplayWindow* window)
{
  CVector3<float> hit;
  return object->IntersectDistance(mouse, window->GetCamera().GetViewMatrix(), MouseRay(*window, mouse), hit,
                                   window->IsOrthogonal());
}

CList<CCollisionObject*>& CGraphics::CheckMouseOver(CVector2<float> const& mouse)
{
  // These are pointers into the record lists, so the result of the last pass is cleared first. The
  // returned list is this same member and holds only until the next call.
  m_MouseCollisions.RemoveAll();
  // Objects that Delete2dObject put off are freed here, one input pass later at the latest.
  for (CList<CGraphicalObject*>::Iterator it = m_DeferredDeletions.GetHead(); it.IsValid(); ++it)
    delete *it;
  m_DeferredDeletions.RemoveAll();
  m_MousePosition = mouse;
  // Without a window the result is empty, even for abstract and 2D records.
  if (m_DisplayWindows.IsEmpty())
    return m_MouseCollisions;

  float best = 100000.0f;
  CCollisionObject* bestRecord = nullptr;
  for (CList<CDisplayWindow*>::Iterator w = m_DisplayWindows.GetHead(); w.IsValid(); ++w)
  {
    CDisplayWindow& window = **w;
    float x = static_cast<float>(window.GetX()), y = static_cast<float>(window.GetY());
    // Both edges count as inside: a window at x 100 with width 200 accepts 100 to 300.
    if (!(x <= mouse.x && mouse.x <= x + static_cast<float>(window.GetWidth()) && y <= mouse.y &&
          mouse.y <= y + static_cast<float>(window.GetHeight())))
      continue;
    if (!window.GetCamera().IsActive())
      continue;
    if (window.CanCollideWith3dObjects())
      for (CList<C3dCollisionObject>::Iterator r = m_3dCollisions.GetHead(); r.IsValid(); ++r)
      {
        CGraphicalObject* object = r->Get3dObject();
        if (!object->IsActive() || !object->IsInFrustum(&window))
          continue;
        float d = IntersectDistanceOfObject(object, mouse, &window);
        // Hits at distance 1 or less are ignored, and on a tie the earlier record stays. Distances
        // 0.5, 40 and 12 leave 12 as the best.
        if (d > 1.0f && d < best)
        {
          best = d;
          bestRecord = &*r;
        }
      }
    if (bestRecord != nullptr)
      m_MouseCollisions.Append(bestRecord);
  }
  for (CList<CAbstractCollisionObject>::Iterator r = m_AbstractCollisions.GetHead(); r.IsValid(); ++r)
    if (r->GetObserver().IsShown() && r->IsMouseOver(mouse))
      m_MouseCollisions.Append(&*r);
  // Each object under the mouse, front-most first, with the first shown record of it: one
  // walk over the records instead of one per object.
  if (!m_ObjectsUnderMouse.IsEmpty())
  {
    std::unordered_map<CGraphicalObject*, C2dCollisionObject*> first;
    for (CList<CGraphicalObject*>::Iterator o = m_ObjectsUnderMouse.GetHead(); o.IsValid(); ++o)
      first.emplace(*o, nullptr);
    for (CList<C2dCollisionObject>::Iterator r = m_2dCollisions.GetHead(); r.IsValid(); ++r)
    {
      auto const found = first.find(r->Get2dObject());
      // Hidden observers are passed over without claiming the object: with records hidden, shown,
      // shown, the second one is taken.
      if (found != first.end() && found->second == nullptr && r->GetObserver().IsShown())
        found->second = &*r;
    }
    for (CList<CGraphicalObject*>::Iterator o = m_ObjectsUnderMouse.GetTail(); o.IsValid(); --o)
      if (C2dCollisionObject* record = first[*o])
        m_MouseCollisions.Append(record);
  }
  // Walking backwards reverses the order of collection: 2D records are told first, from rearmost
  // to front-most, then abstract ones, then 3D.
  for (CList<CCollisionObject*>::Iterator r = m_MouseCollisions.GetTail(); r.IsValid(); --r)
    (*r)->NotifyCollideWithMouseLine();
  return m_MouseCollisions;
}

void CGraphics::Delete2dObject(CGraphicalObject* object, bool deferred)
{
  object->Deactivate();
  for (int i = 0; i < m_2dObjects.GetSize(); ++i)
    if (m_2dObjects[i] == object)
    {
      object->DetachFromAll();
      m_2dObjects.RemoveAt(i);
      break;
    }
  RemoveFirst(m_2dCollisions, [object](C2dCollisionObject const& r) { return r.Get2dObject() == object; });
  ++m_nCollisionVersion;
  // The object may still be listed under the mouse of the last frame.
  m_ObjectsUnderMouse.Remove(object);
  // The lists must let go of the pointer before the object is freed or queued.
  m_2dRenderList.Remove(object);
  if (deferred)
    m_DeferredDeletions.Append(object);
  else
    delete object;
}

void CGraphics::Delete3dObject(CGraphicalObject* object, CGraphicsSet& set)
{
  object->Deactivate();
  // The set the object reports wins; the passed one serves only when it reports none.
  if (object->GetGraphicsSet() != nullptr)
    object->GetGraphicsSet()->DeleteObject(object);
  else
    set.DeleteObject(object);
  RemoveFirst(m_3dCollisions, [object](C3dCollisionObject const& r) { return r.Get3dObject() == object; });
  ++m_nCollisionVersion;
  delete object;
}

// The object now belongs to the run-once list, which deletes it when finished, so callers must not
// delete it themselves. The set is kept by pointer and must outlive the animation.
void CGraphics::PlayOnce(CGraphicalObject* object, CGraphicsSet& set)
{
  float start = m_pClock != nullptr ? static_cast<float>(m_pClock->GetTime()) : 0.0f;
  object->PlayOnce(0u);
  object->Activate();
  m_RunOnceAnimations.Append(SAnimationStruct{object, &set, start});
}

void CGraphics::AdvanceRunOnceAnimations()
{
  float now = m_pClock != nullptr ? static_cast<float>(m_pClock->GetTime()) : 0.0f;
  // The lock spans the walk because entries are removed during it.
  m_RunOnceAnimations.Lock();
  for (CList<SAnimationStruct>::Iterator it = m_RunOnceAnimations.GetHead(); it.IsValid(); ++it)
  {
    if (it.IsRemoved())
      continue;
    // A copy, so the values stay usable whatever happens to the entry.
    SAnimationStruct entry = *it;
    // Tested before the time is set, so an animation that ends through SetTime is deleted on the
    // next call. A start of 12.5 and a clock of 14.0 set time 1.5.
    if (entry.pObject->IsFinished())
    {
      Delete3dObject(entry.pObject, *entry.pSet);
      m_RunOnceAnimations.Remove(it);
    }
    else
      entry.pObject->SetTime(now - entry.fStartTime);
  }
  m_RunOnceAnimations.Unlock();
}
