/*
 * Turns history text into relation changes and replays them. InitFromFile reads a plain history
 * file, while the ReadMember methods read back the dated form that the WriteMembers methods write.
 * On both paths a CRelation is created from the keyword, filled by the reader and only then
 * wrapped in a CRelationChange. Execute later moves that relation into or out of the game's
 * registry.
 */
#include "game/diplomacy/diplomatichistory.h"

#include <cstdlib>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/relation.h"
#include "game/rules/gamelog.h"
#include "game/state/gamestate.h"

// ---- the entry and the top level

CDiplomaticHistoryEntry::CDiplomaticHistoryEntry(bool cancel) : m_bCancel(cancel) {}

int CDiplomaticHistoryEntry::GetToken() const
{
  return KW_diplomacy;
}

void CDiplomaticHistoryEntry::WriteMembers(CWriter& writer)
{
  for (CHistoryEntry* child : m_Entries)
    child->Write(writer);
}

void CDiplomaticHistoryEntry::ReadMember(CReader& reader, int token)
{
  if (!CRelationChange::IsHistoryKind(token))
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown History Command ==>'" << reader.GetKey().GetString()
                                       << "'<==  for diplomacy: " << reader.GetFileName() << std::endl;
    reader.SkipToken();
    return;
  }
  CRelation* relation = CRelation::Create(token);
  reader.Read(*relation);
  // The cancel flag of a change is const, so the relation is read first: its block tells whether
  // the change cancels.
  AddHistory(new CRelationChange(relation->IsCancelMarker(), token, relation));
}

void CDiplomaticHistory::InitFromFile(CReader* reader)
{
  while (!reader->IsAtListEnd())
  {
    reader->ReadSimpleStatement();
    // ReadRelationStatement returns false before it reads anything, so the unwanted value is still
    // there to be skipped.
    if (!reader->IsStatementComplete() || !ReadRelationStatement(*reader, reader->GetKey().GetKind()))
      reader->SkipToken();
  }
}

bool CDiplomaticHistory::ReadRelationStatement(CReader& reader, int token)
{
  if (!CRelationChange::IsHistoryKind(token))
    return false;
  CRelation* relation = CRelation::Create(token);
  reader.Read(*relation);
  // The beginning, then (dated later or on the same day, so after it) the end.
  SetJustOurDate(relation->GetStartDate());
  AddHistory(new CRelationChange(false, token, relation));
  // An end date that fails this test adds no ending change.
  if (IsLaterThanFirstYear(relation->GetEndDate()))
  {
    SetJustOurDate(relation->GetEndDate());
    AddHistory(new CRelationChange(true, token, relation));
  }
  return true;
}

void CDiplomaticHistory::WriteMembers(CWriter& writer)
{
  for (CHistoryEntry* child : m_Entries)
  {
    if (child->HasEntries())
      writer.Write(child->GetDate().GetQrvString(), child);
    else
      child->Write(writer);
  }
}

void CDiplomaticHistory::ReadMember(CReader& reader, int token)
{
  char const* key = reader.GetKey().GetString();
  // atoi stops at the first character that is no digit: "1492.1.1" gives 1492 and is a date,
  // "alliance" gives 0 and is a change.
  if (std::atoi(key) == 0)
  {
    CDiplomaticHistoryEntry::ReadMember(reader, token);
    return;
  }
  CQRVDate date;
  date.SetFromString(CString(key));
  CDiplomaticHistoryEntry* block = new CDiplomaticHistoryEntry(false);
  reader.Read(*block);
  SetJustOurDate(date);
  AddHistory(block);
}

// ---- the changes

CRelationChange::CRelationChange(bool cancel, int token, CRelation* relation)
    : CDiplomaticHistoryEntry(cancel), m_nToken(token), m_pRelation(relation)
{
  // The beginning and the end of one relation each take their own hold, so destroying one change
  // leaves the other's pointer valid.
  m_pRelation->Hold();
}

CRelationChange::~CRelationChange()
{
  CRelation::Unhold(m_pRelation);
}

bool CRelationChange::IsHistoryKind(int token)
{
  switch (token)
  {
  case KW_alliance:
  case KW_union:
  case KW_royal_marriage:
  case KW_vassal:
  case KW_casus_belli:
  case KW_open_market: return true;
  default: return false;
  }
}

void CRelationChange::Execute(bool forward)
{
  CDiplomacy& registry = CCurrentGameState::AccessInstance().GetDiplomacy();
  // A relation already in force is not entered twice, one out of force not taken out again.
  if (forward != m_bCancel)
  {
    if (m_pRelation->IsListed())
      return;
    registry.AddActive(m_pRelation, false);
    m_pRelation->OnEnable();
    return;
  }
  if (!m_pRelation->IsListed())
    return;
  registry.RemActive(m_pRelation, false);
  m_pRelation->OnDisable();
}

void CRelationChange::Write(CWriter& writer)
{
  bool const own = m_pRelation->IsCancelMarker();
  // The beginning and the end share the relation, so its marker shows this change's flag only
  // while the block is written and is then put back.
  m_pRelation->SetCancelMarker(m_bCancel);
  writer.Write(m_nToken, m_pRelation);
  m_pRelation->SetCancelMarker(own);
}
