#include "game/state/history.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/rules/gamelog.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"

CHistoryEntry::~CHistoryEntry()
{
  ReleaseEntries();
}

void CHistoryEntry::SetDate(CQRVDate const& date)
{
  if (!IsTopLevel())
    for (CHistoryEntry* child : m_Entries)
      child->SetDate(date);
  m_Date = date;
}

void CHistoryEntry::AddHistory(CHistoryEntry* entry)
{
  entry->SetDate(m_Date);
  AddHistoryNoDateChanging(entry);
}

void CHistoryEntry::AddHistoryNoDateChanging(CHistoryEntry* entry)
{
  if (entry == nullptr || entry == this)
    return;
  // An entry nobody owns yet is in no list: only an owned one needs the search.
  if (entry->m_pOwner != nullptr && m_Entries.Contains(entry))
    return;
  if (IsTopLevel() && !entry->HasEntries() && !IsDatedBlock(*entry) && !entry->IsDiplomaticHistory() &&
      entry->GetToken() != KW_advisor)
    entry->SetJustOurDate(CQRVDate());
  if (entry->m_pOwner == nullptr)
    entry->m_pOwner = this;
  CQRVDate const& date = entry->GetDate();
  if (m_Entries.IsEmpty() || !(m_Entries.GetTailData()->GetDate() > date))
  {
    m_Entries.Append(entry);
    return;
  }
  EntryList::Iterator at = m_Entries.GetTail();
  while (at.IsValid() && (*at)->GetDate() > date)
    --at;
  if (at.IsValid())
    m_Entries.InsertAfter(entry, at);
  else
    m_Entries.Insert(entry);
}

bool CHistoryEntry::IsDatedBlock(CHistoryEntry const& child) const
{
  return IsTopLevel() && child.GetToken() == GetToken();
}

void CHistoryEntry::LogDateOutOfRange(CReader& reader)
{
  Log(__FILE__, __LINE__, LOG_ERROR) << "Date out of range ==>'" << reader.GetKey().GetString()
                                     << "'<==  in history file: " << reader.GetFileName() << std::endl;
  reader.SkipToken();
}

void CHistoryEntry::WriteTopLevel(CWriter& writer)
{
  for (CHistoryEntry* child : m_Entries)
  {
    // A block is written under its date even when it is empty: a bare "{ }" reads back as
    // nothing the reader takes.
    if (child->HasEntries() || IsDatedBlock(*child))
      writer.Write(child->GetDate().GetQrvString(), child);
    else
      child->Write(writer);
  }
}

void CHistoryEntry::Execute(bool forward)
{
  if (forward)
  {
    for (EntryList::Iterator it = m_Entries.GetHead(); it.IsValid(); ++it)
      (*it)->Execute(true);
    return;
  }
  for (EntryList::Iterator it = m_Entries.GetTail(); it.IsValid(); --it)
    (*it)->Execute(false);
}

void CHistoryEntry::Clear()
{
  m_Entries.RemoveAll();
  m_Cursor = EntryList::Iterator();
  m_Date = CQRVDate();
}

void CHistoryEntry::ReleaseEntries()
{
  for (CHistoryEntry* child : m_Entries)
  {
    if (child->m_pOwner == this)
    {
      child->m_pOwner = nullptr;
      delete child;
    }
  }
  Clear();
}

void CHistoryEntry::ForgetBorrowed()
{
  EntryList kept;
  for (CHistoryEntry* child : m_Entries)
    if (child->m_pOwner == this)
      kept.Append(child);
  if (kept.GetSize() == m_Entries.GetSize())
    return;
  m_Entries = kept;
  m_Cursor = EntryList::Iterator();
}

bool CHistoryEntry::RemoveEntry(CHistoryEntry* entry)
{
  EntryList::Iterator const at = m_Entries.Find(entry);
  if (!at.IsValid())
    return false;
  if (m_Cursor.IsValid() && *m_Cursor == entry)
    m_Cursor = EntryList::Iterator();
  m_Entries.Remove(at);
  if (entry->m_pOwner == this)
    entry->m_pOwner = nullptr;
  return true;
}

void CHistoryEntry::Execute(CQRVDate const& from, CQRVDate const& to)
{
  if (to > from)
  {
    for (EntryList::Iterator it = m_Entries.GetHead(); it.IsValid(); ++it)
    {
      CQRVDate const& date = (*it)->GetDate();
      if (date > to)
        break;
      if (date > from)
        (*it)->Execute(true);
    }
    return;
  }
  for (EntryList::Iterator it = m_Entries.GetTail(); it.IsValid(); --it)
  {
    CQRVDate const& date = (*it)->GetDate();
    if (!(date > to))
      break;
    if (!(date > from))
      (*it)->Execute(false);
  }
}

void CHistoryEntry::ExecuteLimited(CQRVDate const& day, int groupToken, int leafToken)
{
  EntryList::Iterator it = IsTopLevel() && m_Cursor.IsValid() ? m_Cursor : m_Entries.GetHead();
  while (it.IsValid())
  {
    CHistoryEntry* child = *it;
    ++it;
    if (!child->HasEntries())
    {
      if (child->GetToken() == leafToken && child->GetDate() == day)
        child->Execute(true);
      continue;
    }
    if (child->GetDate() > day)
      return;
    if (it.IsValid() && IsTopLevel() && child->GetDate() < day)
      m_Cursor = it;
    if (child->GetToken() == groupToken && child->GetDate() == day)
      child->ExecuteLimited(day, groupToken, leafToken);
  }
}

bool CHistoryEntry::CanBeAddedToGameState() const
{
  CGamePlaySettings const& settings = CCurrentGameState::AccessInstance().GetGamePlaySettings();
  int const token = GetToken();
  if ((token == KW_advisor && settings.GetValue(CGamePlaySettings::ADVISOR) == 1) ||
      (token == KW_leader && settings.GetValue(CGamePlaySettings::LEADER) == 1) ||
      (token == KW_monarch && settings.GetValue(CGamePlaySettings::MONARCH) == 1))
    return false;
  for (CHistoryEntry const* child : m_Entries)
    if (!child->CanBeAddedToGameState())
      return false;
  return true;
}

CHistoryEntry::EKeyMatch CHistoryEntry::MatchNewest(CHistoryEntry const& change) const
{
  for (EntryList::Iterator it = m_Entries.GetTail(); it.IsValid(); --it)
  {
    CHistoryEntry const* entry = *it;
    EKeyMatch const match = entry->HasEntries() ? entry->MatchNewest(change) : change.MatchKey(*entry);
    if (match != EKeyMatch::OTHER_KEY)
      return match;
  }
  return EKeyMatch::OTHER_KEY;
}
