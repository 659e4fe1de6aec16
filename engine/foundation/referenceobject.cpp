/*
 * Objects pass through Create, which settles the id, and StoreObject, which files them in one of
 * two static tables picked by id type. _bStored and _RegisteredID remember the entry actually
 * made, so removal works even after _ID has changed, while _bCreated decides whether Destroy does
 * anything. TotalInit has to run before objects can be entered: until then both tables are null
 * and StoreObject returns false. GetUniqueID, both TotalInit forms, SetLocalMachine and
 * RestartCount share one count, _nCurrentID, which the last two derive from the tables through
 * GetMaxID.
 */
#include "engine/foundation/referenceobject.h"

#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/ref.h"
#include "engine/foundation/writer.h"

namespace
{
// "A " or "An " before the name of what a log line is about.
char const* Article(char const* what)
{
  // strchr also matches the terminating zero, so an empty text would count as a vowel without the
  // last test.
  return what != nullptr && std::strchr("aeiouAEIOU", what[0]) != nullptr && what[0] != 0 ? "An " : "A ";
}
// The session names objects were read with, each kept once for the process (there are a few:
// one per file or session read). Null for the empty name.
CString const* SharedSessionName(CString const& name)
{
  if (name.IsEmpty())
    return nullptr;
  static std::mutex guard;
  // Set nodes never move, so a returned address stays good while later names are added; inserting
  // a name already present gives the address of the first copy.
  static std::set<CString> names;
  std::lock_guard<std::mutex> lock(guard);
  return &*names.insert(name).first;
}
// GetMaxID's array, for ForEachIdentity.
CID* s_pMaxIDs = nullptr;
int s_nMaxIDCount = 0;
} // namespace

CReferenceObjectTable* CReferenceObject::_pStaticIdHashTable = nullptr;
CReferenceObjectTable* CReferenceObject::_pDynamicIdHashTable = nullptr;
CAssociativeArray<CString, CSession*>* CReferenceObject::_pSessionList = nullptr;
int CReferenceObject::_nCurrentID = 0;
uint16_t CReferenceObject::_LocalMachineID = 0;
bool CReferenceObject::_bIsInited = false;

CReferenceObject::CReferenceObject() : _ID(NOID) {}

CReferenceObject::CReferenceObject(CID const& id, CString) : _ID(id)
{
  // Virtual calls do not reach derived overrides during construction, so the qualified name states
  // which Create runs.
  CReferenceObject::Create(id, CString());
}

CReferenceObject::~CReferenceObject()
{
  CReferenceObject::Destroy();
  // An object whose flag was cleared while it was still entered must not leave its entry
  // behind pointing at freed memory.
  if (_bStored)
  {
    if (CReferenceObjectTable* table = TableFor(_RegisteredID))
      table->Remove(_RegisteredID, this);
    _bStored = false;
  }
}

CReferenceObjectTable* CReferenceObject::TableFor(CID const& id)
{
  return id.IsFixed() ? _pStaticIdHashTable : _pDynamicIdHashTable;
}

void CReferenceObject::WriteMembers(CWriter& writer)
{
  writer.Write(KW_id, CRef<CReferenceObject>(this));
}

void CReferenceObject::Read(CReader& reader)
{
  _pSessionName = SharedSessionName(reader.GetName());
  CPersistent::Read(reader);
}

void CReferenceObject::ReadMember(CReader& reader, int token)
{
  if (token != KW_id)
  {
    CPersistent::ReadMember(reader, token);
    return;
  }
  CRef<CReferenceObject> reference;
  reader.Read(reference);
  // Only the id is taken from the reference. _ID has to change before StoreObject, which files the
  // object under it and finds the old entry through _RegisteredID.
  _ID = reference.GetID();
  // The table entry follows the id, so that lookups and removal agree with it.
  if (_bStored)
    StoreObject();
}

void CReferenceObject::ReadMemberCountingIds(CReader& reader, int token, uint32_t idType, int& counter)
{
  CReferenceObject::ReadMember(reader, token);
  if (token != KW_id)
    return;
  uint32_t const number = GetID().GetNumber();
  // An id of number 0 is none: the object stays unregistered (and a save's reader refuses it)
  // rather than being given a fresh id that the file never named.
  if (number == 0)
    return;
  // An object already registered was moved to the read id by ReadMember; one not yet created goes
  // through the virtual Create, so a derived override runs too.
  if (!IsCreated())
    Create(GetID(), "");
  // The counter holds the next number to hand out: at 5, a read 9 makes it 10 and a read 3 leaves
  // it. INT32_MAX is excluded because adding one would overflow an int.
  if (GetID().GetType() == idType && number < static_cast<uint32_t>(INT32_MAX) && static_cast<int>(number) >= counter)
    counter = static_cast<int>(number) + 1;
}

bool CReferenceObject::Create()
{
  return Create(GetUniqueID(), CString());
}

bool CReferenceObject::Create(CID const& id, CString session)
{
  // The look-up has to come before StoreObject, after which it would find this object itself.
  if (GetObjectFromID(id, session) != nullptr)
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Failed to create id " << id.GetNumber() << " " << id.GetType()
                                           << ". Allready exists in game." << std::endl;
  _ID = id == NOID ? GetUniqueID() : id;
  bool stored = StoreObject();
  // Set even when StoreObject found no table, so this flag alone does not prove that an entry
  // exists; _bStored does.
  _bCreated = true;
  return stored;
}

bool CReferenceObject::StoreObject() const
{
  // The old entry is removed by _RegisteredID, not _ID, because the id may have changed already,
  // even to a type kept in the other table.
  if (_bStored)
  {
    if (CReferenceObjectTable* old = TableFor(_RegisteredID))
      old->Remove(_RegisteredID, const_cast<CReferenceObject*>(this));
    _bStored = false;
  }
  CReferenceObjectTable* table = TableFor(_ID);
  if (table == nullptr)
    return false;
  _RegisteredID = _ID;
  _bStored = true;
  table->Add(_RegisteredID, const_cast<CReferenceObject*>(this));
  return true;
}

bool CReferenceObject::Destroy() const
{
  // Both tables are checked here, so the result of TableFor below needs no test of its own.
  if (_pStaticIdHashTable == nullptr || _pDynamicIdHashTable == nullptr || !_bCreated)
    return false;
  if (_bStored)
  {
    TableFor(_RegisteredID)->Remove(_RegisteredID, const_cast<CReferenceObject*>(this));
    _bStored = false;
  }
  return true;
}

bool CReferenceObject::SharesIdWithAnother() const
{
  CReferenceObjectTable* table = TableFor(GetKey());
  if (table == nullptr)
    return false;
  // While unregistered, this object cannot be the one found, so a hit is another object.
  if (!_bStored)
    return table->Find(GetKey()) != nullptr;
  // Out of the table for the look-up, then back in as the last one registered, as it was.
  table->Remove(_RegisteredID, const_cast<CReferenceObject*>(this));
  bool const shared = table->Find(_RegisteredID) != nullptr;
  table->Add(_RegisteredID, const_cast<CReferenceObject*>(this));
  return shared;
}

bool AcceptSavedId(CReader& reader, CReferenceObject const& object, char const* what)
{
  CID const id = object.GetID();
  char const* refusal = nullptr;
  if (id.GetNumber() == 0)
    refusal = " without an id is refused";
  else if (object.SharesIdWithAnother())
    refusal = " under an id already read is refused";
  if (refusal == nullptr)
    return true;
  Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
      << Article(what) << what << refusal << " (id " << id.GetNumber() << " " << id.GetType() << "), in " << reader.GetFileName()
      << " # " << reader.GetLineNumber() << std::endl;
  return false;
}

CID CReferenceObject::GetUniqueID()
{
  // The count is raised before use: on machine 2 with the count at 7, the id gets type
  // LAST_FIXED_TYPE + 2 and number 8. After a restart at 0 the first number is 1, which leaves 0
  // to mean no id.
  ++_nCurrentID;
  return CID(_LocalMachineID + CID::LAST_FIXED_TYPE, static_cast<uint32_t>(_nCurrentID));
}

CReferenceObject* CReferenceObject::GetObjectFromID(CID const& id, CString const&)
{
  CReferenceObjectTable* table = TableFor(id);
  return table ? table->Find(id) : nullptr;
}

void ForEachIdentity(CReferenceObject* object)
{
  uint32_t type = object->GetKey().GetType();
  // With three entries, types LAST_FIXED_TYPE to LAST_FIXED_TYPE + 2 count and others are skipped.
  // The lower bound is tested first because the unsigned subtraction would wrap.
  if (type < CID::LAST_FIXED_TYPE || type - CID::LAST_FIXED_TYPE >= static_cast<uint32_t>(s_nMaxIDCount))
    return;
  CID& entry = s_pMaxIDs[type - CID::LAST_FIXED_TYPE];
  if (object->GetKey().GetNumber() > entry.GetNumber())
    entry.SetNumber(object->GetKey().GetNumber());
}

void CReferenceObject::GetMaxID(CID* ids, int count)
{
  // ForEachIdentity reaches the array through these two variables, so they are set before the
  // walks, and the entries start at number 0 for it to raise.
  s_pMaxIDs = ids;
  s_nMaxIDCount = count > 0 ? count : 0;
  for (int i = 0; i < s_nMaxIDCount; ++i)
    ids[i] = CID(CID::LAST_FIXED_TYPE + static_cast<uint32_t>(i), 0);
  if (s_nMaxIDCount == 0)
    return;
  if (_pDynamicIdHashTable)
    _pDynamicIdHashTable->ForEach(ForEachIdentity);
  if (_pStaticIdHashTable)
    _pStaticIdHashTable->ForEach(ForEachIdentity);
}

void CReferenceObject::TotalInit(int counter, int machine)
{
  _LocalMachineID = static_cast<uint16_t>(machine);
  // The cleanup deletes the session list and clears _bIsInited, so it has to precede the
  // allocations and the flag below. Tables that exist already are kept.
  if (counter == 0)
  {
    if (_pDynamicIdHashTable)
      DynamicCleanup();
    _nCurrentID = 0;
  }
  else
    _nCurrentID = counter;
  if (!_pDynamicIdHashTable)
    _pDynamicIdHashTable = new CReferenceObjectTable();
  if (!_pStaticIdHashTable)
    _pStaticIdHashTable = new CReferenceObjectTable();
  if (!_pSessionList)
    _pSessionList = new CAssociativeArray<CString, CSession*>();
  _bIsInited = true;
}

void CReferenceObject::TotalInit(CID& id)
{
  // On machine 3, a saved id of type LAST_FIXED_TYPE + 3 and number 41 sets the count to 41, so 42
  // is issued next. Number 0 takes the restart branch and forgets the dynamic objects.
  if (id.GetType() - CID::LAST_FIXED_TYPE == static_cast<uint32_t>(_LocalMachineID))
    TotalInit(static_cast<int>(id.GetNumber()), static_cast<int>(id.GetType() - CID::LAST_FIXED_TYPE));
}

namespace
{
// The highest number registered under the machine's type, or -1 when one is past what the
// count can continue from (a hostile file): such a number leaves the count alone.
int HighestNumber(uint16_t machine)
{
  // Machine 2 needs three entries, for types LAST_FIXED_TYPE to LAST_FIXED_TYPE + 2; the last one
  // is its own.
  std::vector<CID> highest(static_cast<size_t>(machine) + 1);
  CReferenceObject::GetMaxID(highest.data(), static_cast<int>(highest.size()));
  uint32_t const number = highest.back().GetNumber();
  return number < static_cast<uint32_t>(INT32_MAX) ? static_cast<int>(number) : -1;
}
} // namespace

void CReferenceObject::SetLocalMachine(int machine)
{
  _LocalMachineID = static_cast<uint16_t>(machine);
  int const number = HighestNumber(_LocalMachineID);
  // The count can only rise here: at 40, with 12 as the highest number, it stays 40, while
  // RestartCount would bring it down to 12.
  if (number > _nCurrentID)
    _nCurrentID = number;
}

void CReferenceObject::RestartCount()
{
  int const number = HighestNumber(_LocalMachineID);
  if (number >= 0)
    _nCurrentID = number;
}

void InvalidateObject(CReferenceObject* object)
{
  object->_bCreated = false;
}

void CReferenceObject::Forget(CReferenceObjectTable* table)
{
  if (!table)
    return;
  // Both flags are cleared before the table is emptied: Destroy then stops at _bCreated and the
  // destructor's own check at _bStored.
  table->ForEach([](CReferenceObject* object) {
    InvalidateObject(object);
    object->_bStored = false;
  });
  table->RemoveAll();
}

void CReferenceObject::DynamicCleanup()
{
  delete _pSessionList;
  // A null pointer makes the next TotalInit allocate a new list; the id table stays allocated,
  // emptied for reuse.
  _pSessionList = nullptr;
  Forget(_pDynamicIdHashTable);
  _bIsInited = false;
}

void CReferenceObject::TotalCleanup()
{
  delete _pSessionList;
  _pSessionList = nullptr;
  Forget(_pDynamicIdHashTable);
  Forget(_pStaticIdHashTable);
  _bIsInited = false;
}

void CReferenceObject::AddSession(CString const& name, CSession* session)
{
  // After a cleanup the list is null, so the set-up has to come first. It also resets the count
  // and the machine id to 0.
  if (!_bIsInited)
    TotalInit(0, 0);
  _pSessionList->Add(name, session);
}

void CReferenceObject::RemoveSession(CString const& name)
{
  if (_pSessionList)
    _pSessionList->Remove(name);
}

void CReferenceObject::RemoveSession(CSession* session)
{
  if (!_pSessionList)
    return;
  // With pairs A:x, B:y, A:z, removing x by its key would take A:z. Rebuilding without index 0
  // leaves B:y, A:z in their order, which GetSession depends on for duplicate names.
  int last = -1;
  for (int i = 0; i < _pSessionList->GetSize(); ++i)
    if (_pSessionList->GetPair(i).m_Value == session)
      last = i;
  if (last < 0)
    return;
  // The array removes by key only, so rebuild it without that one pair.
  CAssociativeArray<CString, CSession*> kept;
  for (int i = 0; i < _pSessionList->GetSize(); ++i)
    if (i != last)
      kept.Add(_pSessionList->GetPair(i).m_Key, _pSessionList->GetPair(i).m_Value);
  *_pSessionList = kept;
}

CSession* CReferenceObject::GetSession(CString const& name)
{
  return _pSessionList ? _pSessionList->Get(name) : nullptr;
}
