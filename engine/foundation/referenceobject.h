#pragma once
// Objects that commands, other objects and saved games must name derive from CReferenceObject,
// which enters them in a process-wide registry under their CID. A command built on one machine
// names an object by id, and every machine of the session finds its own copy under the same id
// (CRef, engine/foundation/ref.h). Fixed ids (type up to CID::LAST_FIXED_TYPE) live in the static
// table, ids issued at run time in the dynamic table (engine/foundation/idtable.h); both point
// to their objects and own none of them. A cleanup forgets objects (their created flag is cleared, so their
// later destruction leaves the registry alone) but never deletes them. The registry also keeps
// the sessions by name.

#include <cstdint>

#include "engine/foundation/associativearray.h"
#include "engine/foundation/id.h"
#include "engine/foundation/idtable.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/wellknownids.h"

class CReader;
class CSession;
class CWriter;
class CReferenceObject;

using CReferenceObjectTable = CIdTable;

class CReferenceObject : public CPersistent
{
public:
  // Id NOID, not created, nothing registered.
  CReferenceObject();
  // Registers the object at once under the id (a NOID id is replaced by a new one). The text is
  // not used.
  CReferenceObject(CID const& id, CString session);
  // Takes the object out of the registry.
  ~CReferenceObject() override;

  CReferenceObject(CReferenceObject const&) = delete;
  CReferenceObject& operator=(CReferenceObject const&) = delete;

  CID GetID() const { return _ID; }
  bool IsCreated() const { return _bCreated; }
  CString const& GetSessionName() const { return _pSessionName != nullptr ? *_pSessionName : CString::Null(); }
  // The id the registry files the object under: the id it was entered with.
  CID GetKey() const { return _bStored ? _RegisteredID : _ID; }

  // Writes the object's id as a reference to itself under "id".
  void WriteMembers(CWriter& writer) override;
  // Remembers the reader's name as the session name, then reads the block.
  void Read(CReader& reader) override;
  // "id" reads the object's id (a registered object moves to its new id); other keys go on to
  // CPersistent. Reading an id does not register an object.
  void ReadMember(CReader& reader, int token) override;

  // Create(new id, ""); derived classes may extend it and call the base.
  virtual bool Create();
  // Registers the object under `id`, or under a new id when `id` is NOID. An id already taken
  // is logged and registered all the same: the newer object hides the older one until it
  // leaves. Marks the object created; false when the registry is not set up.
  virtual bool Create(CID const& id, CString session);
  // Takes the object out of the registry; false when there was nothing to do.
  virtual bool Destroy() const;
  // Another object is registered under this object's id.
  bool SharesIdWithAnother() const;

  // Enters the object in the table of its id type, first taking it out of the entry it was
  // entered under; false when that table does not exist. The created flag is not changed.
  bool StoreObject() const;

  // A new id of this machine: type LAST_FIXED_TYPE + machine id, number one above the last.
  static CID GetUniqueID();
  // The object registered last under the id, or null. The text is not consulted.
  static CReferenceObject* GetObjectFromID(CID const& id, CString const& session = CString());
  // Entry i becomes type LAST_FIXED_TYPE + i with the highest number registered under it (0 when
  // none): what a saved game keeps so that counting continues after loading.
  static void GetMaxID(CID* ids, int count);
  // Sets the registry up for `machine`. A counter of 0 forgets the dynamic objects and the
  // sessions and restarts the count; any other counter continues from it.
  static void TotalInit(int counter, int machine);
  // Continues the count from a saved id when this machine issued it.
  static void TotalInit(CID& id);
  // Makes this process issue ids as `machine` of a network game (the number its session was
  // given) without forgetting anything registered: the count continues above the highest
  // number already registered under that machine's type, so a loaded game's ids never repeat.
  static void SetLocalMachine(int machine);
  // The count starts again just above the highest number registered under this machine's type
  // (from 1 when none is): a game set up after another one is cleared issues the ids a fresh
  // process would, and never one still in use.
  static void RestartCount();
  // Forget every dynamic object (both tables for TotalCleanup) and the session list.
  static void DynamicCleanup();
  static void TotalCleanup();

  // Sessions by name; a name may be listed twice. The session layer sits above this one, so
  // the name is taken where the session class is known (S is CSession).
  template <class S>
  static void AddSession(S* session)
  {
    AddSession(session->GetName(), static_cast<CSession*>(session));
  }
  // Sets the registry up (machine 0) when it is not, then appends the pair.
  static void AddSession(CString const& name, CSession* session);
  // Removes the pair of that name added last.
  static void RemoveSession(CString const& name);
  // Removes the pair holding this very session, whatever its name: a destroyed session never
  // stays listed, even when a live one shares its name.
  static void RemoveSession(CSession* session);
  // The session listed first under the name (case-sensitive), or null.
  static CSession* GetSession(CString const& name);

  static bool IsInited() { return _bIsInited; }
  static int GetCurrentID() { return _nCurrentID; }
  static uint16_t GetLocalMachineID() { return _LocalMachineID; }
  static CReferenceObjectTable const* GetStaticTable() { return _pStaticIdHashTable; }
  static CReferenceObjectTable const* GetDynamicTable() { return _pDynamicIdHashTable; }

protected:
  // ReadMember for objects that number their own ids of one type with a counter (rulers,
  // leaders): a read "id" creates the object under it, and an id of that type lifts the counter
  // above its number, so that ids made later never repeat one in use. Numbers the counter
  // cannot pass (from a hostile file) leave it alone.
  void ReadMemberCountingIds(CReader& reader, int token, uint32_t idType, int& counter);

private:
  friend void InvalidateObject(CReferenceObject* object);
  friend void ForEachIdentity(CReferenceObject* object);

  static CReferenceObjectTable* TableFor(CID const& id);
  static void Forget(CReferenceObjectTable* table);

  // Every person that ever lived stays registered in a long game: the members are packed, and
  // the session name, shared by nearly all, is kept once for the process.
  CID _ID;                   // the object's id
  mutable CID _RegisteredID; // the id of its table entry, while _bStored
  CString const* _pSessionName = nullptr; // the name of the reader it was last read with; null: none
  bool _bCreated = false;    // counts as entered in the registry
  mutable bool _bStored = false;

  static CReferenceObjectTable* _pStaticIdHashTable;  // types up to LAST_FIXED_TYPE
  static CReferenceObjectTable* _pDynamicIdHashTable; // types above it
  static CAssociativeArray<CString, CSession*>* _pSessionList; // owned
  static int _nCurrentID;        // number of the id issued last on this machine
  static uint16_t _LocalMachineID; // this machine's id
  static bool _bIsInited;
};

// The id check of an object read from a file: false, with a log line naming `what`, the file and
// the line, when it was read without an id (or with number 0) or under an id another object holds
// already. Such an object is refused (the caller drops it); the reader stays as it was.
bool AcceptSavedId(CReader& reader, CReferenceObject const& object, char const* what);

// Clears the object's created flag, so that its destruction leaves the registry alone.
void InvalidateObject(CReferenceObject* object);
// The step of GetMaxID for one object.
void ForEachIdentity(CReferenceObject* object);
