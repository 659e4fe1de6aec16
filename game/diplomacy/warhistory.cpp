// The war history: reading and writing its tree, and each change applied and undone.
#include "game/diplomacy/warhistory.h"

#include <cstdlib>
#include <memory>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/war.h"
#include "game/military/battleresult.h"
#include "game/rules/gamelog.h"

// ---- the entry and the top level

int CWarHistoryEntry::GetToken() const
{
  return KW_active_war;
}

void CWarHistoryEntry::WriteMembers(CWriter& writer)
{
  for (CHistoryEntry* child : m_Entries)
    child->Write(writer);
}

CWarHistoryEntry* CWarHistoryEntry::ReadChange(CReader& reader, int token)
{
  // The replay list has no war to build a change for, so the statement is skipped whole and the
  // reader stands at the next key.
  if (m_pWar == nullptr)
  {
    reader.SkipToken();
    return nullptr;
  }
  CWar& war = *m_pWar;
  if (token == KW_name)
  {
    CString name;
    reader.Read(name);
    CNameChange* change = new CNameChange(war);
    change->AssignMember(name);
    return change;
  }
  if (token == KW_battle)
  {
    // A battle is only read from a braced block; a plain value after the key is skipped and makes
    // no change.
    if (!reader.GetValue().Match(TOKEN_OPEN_BRACE))
    {
      reader.SkipToken();
      return nullptr;
    }
    // The pointer owns the result while it is read; release() below hands it to the change, which
    // deletes it from then on. A missing location is only logged, and the battle is still kept.
    std::unique_ptr<CBattleResult> result(new CBattleResult());
    reader.Read(*result);
    if (result->GetLocation() == nullptr)
      Log(__FILE__, __LINE__, LOG_ERROR) << "Battleresult missing location for " << result->GetName() << std::endl;
    CBattleResultChange* change = new CBattleResultChange(war);
    change->AssignMember(result.release());
    return change;
  }
  CWarCountryChange* change = CWarCountryChange::Create(war, token);
  if (change == nullptr)
  {
    reader.SkipToken();  // other keys are passed over
    return nullptr;
  }
  CString letters;
  reader.Read(letters);
  CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(letters);
  if (!tag.IsCountry())
    Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown countrytag for " << letters << " " << reader.GetKey().GetString()
                                       << " in " << war.GetName() << ", taken as ---, in " << reader.GetFileName()
                                       << " # " << reader.GetLineNumber() << std::endl;
  // A tag that could not be resolved is assigned all the same, so the statement keeps its place in
  // the tree; Execute passes over it.
  change->AssignMember(tag);
  return change;
}

void CWarHistoryEntry::ReadMember(CReader& reader, int token)
{
  // Changes inside a dated block are filed in the block alone. The replay list gets the block
  // itself, from CWarHistory::ReadMember.
  if (CWarHistoryEntry* change = ReadChange(reader, token))
    AddHistory(change);
}

void CWarHistory::WriteMembers(CWriter& writer)
{
  WriteTopLevel(writer);
}

void CWarHistory::ReadMember(CReader& reader, int token)
{
  char const* key = reader.GetKey().GetString();
  // atoi reads leading digits only: "1453.5.29" gives 1453 and is a date, "add_attacker" gives 0
  // and is a change.
  if (std::atoi(key) == 0)
  {
    if (CWarHistoryEntry* change = ReadChange(reader, token))
    {
      AddHistory(change);
      Register(change);
    }
    return;
  }
  CQRVDate date;
  if (!date.SetFromStringInRange(CString(key)))
  {
    LogDateOutOfRange(reader);
    return;
  }
  CWarHistoryEntry* block = new CWarHistoryEntry(m_pWar);
  reader.Read(*block);
  // The date is set on this top level, not on the block, and has to be in place before the block
  // is filed.
  SetJustOurDate(date);
  AddHistory(block);
  Register(block);
}

void CWarHistory::Register(CHistoryEntry* entry)
{
  // Without a registry, as in a saved game's war, this does nothing, so the read code needs no
  // case of its own.
  if (m_pRegistry != nullptr)
    m_pRegistry->AddHistoryNoDateChanging(entry);
}

void CWarHistory::Unregister(CHistoryEntry* entry)
{
  if (m_pRegistry != nullptr)
    m_pRegistry->RemoveEntry(entry);
}

// ---- the changes

int CNameChange::GetToken() const
{
  return KW_name;
}

void CNameChange::Execute(bool forward)
{
  if (forward)
  {
    // The old name is taken at each forward run, so undoing is only right after applying: "A"
    // renamed to "B" stores "A", and backwards puts "A" back.
    m_OldName = m_pWar->GetName();
    m_pWar->SetName(m_NewName);
    return;
  }
  m_pWar->SetName(m_OldName);
}

void CNameChange::Write(CWriter& writer)
{
  writer.Write(KW_name, m_NewName);
}

CWarCountryChange* CWarCountryChange::Create(CWar& war, int token)
{
  switch (token)
  {
  case KW_add_attacker: return new CAddAttackerChange(war);
  case KW_rem_attacker: return new CRemoveAttackerChange(war);
  case KW_add_defender: return new CAddDefenderChange(war);
  case KW_rem_defender: return new CRemoveDefenderChange(war);
  default: return nullptr;
  }
}

void CWarCountryChange::Execute(bool forward)
{
  // A tag the file could not resolve stays in the history but makes no country a party.
  if (!m_Country.IsCountry())
    return;
  bool const attacker = m_nToken == KW_add_attacker || m_nToken == KW_rem_attacker;
  // Undoing turns the deed round: rem_attacker run backwards compares false with false, gives
  // true, and so adds the attacker again.
  bool const adds = (m_nToken == KW_add_attacker || m_nToken == KW_add_defender) == forward;
  if (attacker)
  {
    // Both calls pass record as false, since applying a history entry must not write a further
    // entry into the same history.
    if (adds)
      m_pWar->AddAttacker(m_Country, false, false);
    else
      m_pWar->RemoveAttacker(m_Country, false);
    return;
  }
  if (adds)
    m_pWar->AddDefender(m_Country, false, false);
  else
    m_pWar->RemoveDefender(m_Country, false);
}

void CWarCountryChange::Write(CWriter& writer)
{
  writer.Write(m_nToken, CString(m_Country.GetTag()));
}

CAddAttackerChange::CAddAttackerChange(CWar& war) : CWarCountryChange(war, KW_add_attacker) {}
CRemoveAttackerChange::CRemoveAttackerChange(CWar& war) : CWarCountryChange(war, KW_rem_attacker) {}
CAddDefenderChange::CAddDefenderChange(CWar& war) : CWarCountryChange(war, KW_add_defender) {}
CRemoveDefenderChange::CRemoveDefenderChange(CWar& war) : CWarCountryChange(war, KW_rem_defender) {}

CBattleResultChange::~CBattleResultChange()
{
  // The war's battle list holds the same pointer without owning it, so it must not be followed
  // once this change is gone.
  delete m_pResult;
}

int CBattleResultChange::GetToken() const
{
  return KW_battle;
}

void CBattleResultChange::Execute(bool forward)
{
  if (m_pResult == nullptr)
    return;
  // Neither direction moves ownership: the result stays with this change, even after it has left
  // the war's list.
  if (forward)
    m_pWar->AddBattleResult(m_pResult, false);
  else
    m_pWar->RemoveBattleResult(m_pResult);
}

void CBattleResultChange::Write(CWriter& writer)
{
  if (m_pResult != nullptr)
    writer.Write(KW_battle, *m_pResult);
}

void CBattleResultChange::AssignMember(CBattleResult* result)
{
  // Assigning the result already held must not delete it; a different one replaces and frees the
  // old.
  if (result != m_pResult)
    delete m_pResult;
  m_pResult = result;
}
