#pragma once
// A graphics set is a group of 3D objects positioned and drawn together (the map's objects, a
// view's scene). Every object hangs under the set's own root, so moving the root moves the
// set, and one walk per frame brings every absolute matrix up to date. The set also keeps the
// objects found visible this frame, which the renderer draws, and the lights that light it.
//
// The set owns its objects: DeleteAndRemoveAll and the destructor delete them, RemoveAll and
// DeleteObject only drop them. Lights are never owned.

#include <deque>
#include <map>

#include "engine/foundation/array.h"
#include "engine/graphics/object3d.h"

namespace Windows {
struct IDirect3DDevice9;
}
class CLight;

class CGraphicsSet
{
public:
  CGraphicsSet() = default;
  CGraphicsSet(CGraphicsSet const&) = delete;
  CGraphicsSet& operator=(CGraphicsSet const&) = delete;
  // Deletes every object still held; no light.
  virtual ~CGraphicsSet();

  // Detaches and deletes every object, in address order; empties the visible list.
  virtual void DeleteAndRemoveAll();
  // Forgets every object without deleting or detaching it.
  virtual void RemoveAll();
  // The matrix walk from the root with the identity above it: every object attached under
  // the root, also those RemoveAll forgot.
  virtual void MaintainConstraints();
  // Enters the object under the root. An object already in the set changes nothing: a second
  // attach would link it to itself and the walk would never end.
  virtual void Add3dObject(CGraphicalObject* object);
  // Detaches the object from wherever it hangs and forgets it (first visible entry too); it is
  // not deleted and keeps its set pointer.
  virtual void DeleteObject(CGraphicalObject* object);
  virtual std::map<CGraphicalObject*, CGraphicalObject*> const& Get3dObjects() const { return m_Objects; }
  virtual void ClearVisibleList() { m_Visible.clear(); }
  // No check for duplicates or membership.
  virtual void AddToVisibleList(CGraphicalObject* object) { m_Visible.push_back(object); }
  virtual std::deque<CGraphicalObject*> const& GetVisible3dObjects() const { return m_Visible; }
  // Active lights take indices 0, 1, ... in list order (an inactive one disables the index the
  // next active one then reuses); indices from there up to 7 are disabled. Answers the number
  // enabled.
  virtual int RenderLights(Windows::IDirect3DDevice9* device);
  virtual void AddLight(CLight* light) { m_Lights.Add(light); }
  virtual void RemoveLights() { m_Lights.RemoveAll(); }
  virtual void Update() {}
  virtual CArray<CLight*> GetLightList() const { return m_Lights; }

  void SetIsNull() { m_bIsNull = true; }
  bool IsNull() const { return m_bIsNull; }
  // Every object of the set, in address order, replaces the visible list.
  void AddAllToVisibleList();
  C3dObject& GetRoot() { return m_Root; }

private:
  std::map<CGraphicalObject*, CGraphicalObject*> m_Objects;  // key and value the same object
  std::deque<CGraphicalObject*> m_Visible;                   // in the order added
  C3dObject m_Root;
  CArray<CLight*> m_Lights;  // in the order added; one light may come twice
  bool m_bIsNull = false;    // stands for no set at all
};
