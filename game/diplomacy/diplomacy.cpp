/*
 * Lists the relations in force and takes each through its life: listed, enabled, disabled,
 * discarded. Membership is kept as a flag on the relation itself, changed together with the list,
 * so a second add or removal returns early without walking the list. Reading a saved game lists
 * and enables what it creates, and ending a relation reverses those steps.
 */
#include "game/diplomacy/diplomacy.h"

#include "engine/foundation/reader.h"
#include "engine/foundation/sparenodes.h"
#include "engine/foundation/writer.h"
#include "engine/foundation/keywords.h"
#include "game/diplomacy/relation.h"
#include "game/rules/gamelog.h"

CDiplomacy::~CDiplomacy()
{
  for (CRelation* relation : m_Active)
  {
    relation->SetListed(false);
    CRelation::Discard(relation);
  }
  m_Active.RemoveAll();
  m_History.ReleaseEntries();
}

void CDiplomacy::AddActive(CRelation* relation, bool)
{
  if (relation == nullptr || relation->IsListed())
    return;
  // Relations start and end all day: their list nodes are kept for the next start.
  CSpareNodes<CRelation*>::Shared().Append(m_Active, relation);
  relation->SetListed(true);
}

void CDiplomacy::RemActive(CRelation* relation, bool)
{
  if (relation == nullptr || !relation->IsListed())
    return;
  CSpareNodes<CRelation*>::Shared().Remove(m_Active, relation);
  relation->SetListed(false);
}

void CDiplomacy::EndRelation(CRelation* relation)
{
  if (relation == nullptr)
    return;
  // Discard comes last because OnDisable still needs the object; callers must not use the pointer
  // afterwards.
  RemActive(relation);
  relation->OnDisable();
  CRelation::Discard(relation);
}

void CDiplomacy::Clear()
{
  // Statuses let go of every relation before it may be freed.
  CList<CRelation*> const listed = m_Active;
  // The walk runs over the copy, so it stays valid whatever OnDisable does to the registry's own
  // list.
  m_Active.RemoveAll();
  for (CRelation* relation : listed)
  {
    relation->SetListed(false);
    relation->OnDisable();
    CRelation::Discard(relation);
  }
  m_History.ReleaseEntries();
  m_Pending.Clear();
}

void CDiplomacy::WriteMembers(CWriter& writer)
{
  for (CRelation* relation : m_Active)
    if (!relation->IsCancelMarker())
      writer.Write(relation->GetToken(), relation);
  m_Pending.Write(writer);
}

void CDiplomacy::ReadMember(CReader& reader, int token)
{
  if (token == KW_history)
  {
    reader.Read(m_History);
    return;
  }
  if (token == KW_request)
  {
    m_Pending.ReadOne(reader);
    return;
  }
  CRelation* relation = CRelation::Create(token);
  if (relation == nullptr)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown tag in diplomacy field in savegame <" << reader.GetKey().GetString()
                                       << ">" << std::endl;
    reader.SkipToken();
    return;
  }
  // Read before it is enabled, so that OnEnable finds the members filled in.
  reader.Read(*relation);
  AddActive(relation);
  relation->OnEnable();
}
