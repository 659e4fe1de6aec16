/*
 * Setting, clearing and loading all pass through NewFlag, which changes the flag the tree already
 * holds or adds a new one. The tree stores bare pointers, so this class deletes the objects
 * itself.
 */
#include "game/state/flags.h"

#include <vector>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"

CFlags::~CFlags()
{
  Clear();
}

void CFlags::SetFlag(CString const& name)
{
  NewFlag(name, true);
}

void CFlags::ClearFlag(CString const& name)
{
  NewFlag(name, false);
}

bool CFlags::IsFlagSet(CString const& name)
{
  // A question changes nothing: the spelling a save writes is the one a script set.
  CFlag* flag = Get(name);
  return flag != nullptr && flag->IsSet();
}

CFlag* CFlags::NewFlag(CString const& name, bool set)
{
  if (CFlag* flag = Get(name))
  {
    flag->Set(set);
    return flag;
  }
  CFlag* flag = new CFlag(name, set);
  Add(name, flag);
  // Looking the name up again shows whether the tree took the flag; a refused one has no owner, so
  // it is deleted here and the caller gets null.
  if (Get(name) != flag) // the tree refuses the empty name
  {
    delete flag;
    return nullptr;
  }
  return flag;
}

void CFlags::Clear()
{
  // RemoveAll drops the tree's pointers, so they are gathered first and deleted once nothing in
  // the tree refers to them.
  std::vector<CFlag*> flags;
  ForEach([&flags](CFlag* flag) { flags.push_back(flag); });
  RemoveAll();
  for (CFlag* flag : flags)
    delete flag;
}

void CFlags::ReadMember(CReader& reader, int)
{
  NewFlag(CString(reader.GetKey().GetString()), reader.GetValue().Match(KW_yes));
}

void CFlags::WriteMembers(CWriter& writer)
{
  ForEach([&writer](CFlag* flag) {
    if (flag->IsSet())
      writer.Write(flag->GetName(), KW_yes);
  });
}
