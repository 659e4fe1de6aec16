#pragma once
// CRef<T> is a reference to a registered object by id that can be written and read like any
// other member: a command names an object by id, and each machine resolves the id against its
// own registry. Every resolution goes to the registry (a stored pointer is never reused), so a
// reference to an object that has left the registry resolves to null at once. An id may come
// from a peer, so a resolution also checks the object's class: an id naming an object of
// another class resolves to null, never to a wrongly typed pointer.

#include <type_traits>

#include "engine/foundation/id.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/string.h"
#include "engine/foundation/wellknownids.h"

template <class T>
class CRef
{
public:
  // No object, id NOID, empty session name.
  CRef() : _pObject(nullptr), _ID(NOID) {}
  // No object, id NOID, the given session name.
  explicit CRef(CString const& session) : _pObject(nullptr), _ID(NOID), _SessionName(session) {}
  // No object, the given id and session name.
  CRef(CID const& id, CString const& session) : _pObject(nullptr), _ID(id), _SessionName(session) {}
  // The object, its id and its session name; a null object gives an empty reference.
  explicit CRef(T const* object)
      : _pObject(const_cast<T*>(object)), _ID(Base(object) ? Base(object)->GetID() : NOID),
        _SessionName(Base(object) ? Base(object)->GetSessionName() : CString())
  {
  }
  CRef(CRef const&) = default;
  CRef& operator=(CRef const&) = default;

  // Looks the id up, keeps the result and returns it; null when nothing of class T is
  // registered under the id.
  T* GetPtr() const
  {
    _pObject = Resolve(_ID);
    return _pObject;
  }
  // The same lookup, without keeping the result.
  T* operator->() const { return Resolve(_ID); }

  // Keeps the id and takes the session name, with no object found yet: what reading the id
  // back under that name would make of the reference.
  void Rebind(CString const& session)
  {
    _pObject = nullptr;
    if (_SessionName != session)
      _SessionName = session;
  }
  CID const& GetID() const { return _ID; }
  CString const& GetSessionName() const { return _SessionName; }
  // The object found by the last GetPtr, or the one the reference was made from; may be stale.
  T* GetLastPtr() const { return _pObject; }

private:
  // T is a registered class or an interface that a registered class implements.
  static CReferenceObject const* Base(T const* object)
  {
    if constexpr (std::is_base_of_v<CReferenceObject, T>)
      return object;
    else
      return dynamic_cast<CReferenceObject const*>(object);
  }
  static T* Resolve(CID const& id)
  {
    CReferenceObject* object = CReferenceObject::GetObjectFromID(id, CString());
    return object ? dynamic_cast<T*>(object) : nullptr;
  }

  mutable T* _pObject; // the last object found, or the one the reference was made from
  CID _ID;
  CString _SessionName;
};
