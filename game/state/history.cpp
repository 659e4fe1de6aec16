/*
 * Files dated changes into a tree of nodes, then replays, undoes, writes and prunes that tree.
 * AddHistory, AddHistoryNoDateChanging and AddDatedChange end in FileInDateOrder, which keeps a
 * list ascending by day count; the span execution and the daily scan stop early because of that
 * order, and MatchNewest finds the latest change from the tail. Ownership lies in m_pOwner and not
 * in the list: an entry may stand in several lists, and the node named there deletes it.
 */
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

int64_t CHistoryEntry::FirstDayCount()
{
  // Worked out at the first call and kept, since a new node starts from this count and Clear
  // returns to it.
  static int64_t const count = CQRVDate().GetCount();
  return count;
}

void CHistoryEntry::SetDate(CQRVDate const& date)
{
  // A top level holds children of many days, so its own date is not passed down to them.
  if (!IsTopLevel())
    for (CHistoryEntry* child : m_Entries)
      child->SetDate(date);
  m_nDate = date.GetCount();
}

void CHistoryEntry::AddHistory(CHistoryEntry* entry)
{
  entry->SetDate(CQRVDate(m_nDate));
  AddHistoryNoDateChanging(entry);
}

void CHistoryEntry::AddHistoryNoDateChanging(CHistoryEntry* entry)
{
  FileInDateOrder(entry, true);
}

void CHistoryEntry::AddDatedChange(CHistoryEntry* change)
{
  FileInDateOrder(change, false);
}

bool CHistoryEntry::MoveDatedChangeIntoBlock(CHistoryEntry* change, CHistoryEntry* block)
{
  // The block must be empty: its date is set below without being passed down, so entries already
  // in it could keep another day.
  if (change == nullptr || block == nullptr || !IsDatedChange(*change) || block->HasEntries())
    return false;
  EntryList::Iterator const at = m_Entries.Find(change);
  if (!at.IsValid())
    return false;
  // The block takes the change's date and its slot, so the list stays in order without filing
  // again.
  block->m_nDate = change->m_nDate;
  *at = block;
  if (block->m_pOwner == nullptr)
    block->m_pOwner = this;
  // The change passes to the block only if this node owned it. A borrowed change stays with its
  // owner and the block merely lists it, so it is still deleted once.
  if (change->m_pOwner == this)
    change->m_pOwner = block;
  block->m_Entries.Append(change);
  return true;
}

void CHistoryEntry::FileInDateOrder(CHistoryEntry* entry, bool undateTopLevelLeaf)
{
  if (entry == nullptr || entry == this)
    return;
  // An entry nobody owns yet is in no list: only an owned one needs the search.
  if (entry->m_pOwner != nullptr && m_Entries.Contains(entry))
    return;
  // This comes before the date is read below, so an undated leaf sorts to the front. A dated block
  // without children is exempt, or it would pass for a leaf and lose its date.
  if (undateTopLevelLeaf && IsTopLevel() && !entry->HasEntries() && !IsDatedBlock(*entry) &&
      !entry->IsDiplomaticHistory() && entry->GetToken() != KW_advisor)
    entry->SetJustOurDate(CQRVDate());
  if (entry->m_pOwner == nullptr)
    entry->m_pOwner = this;
  int64_t const date = entry->m_nDate;
  int at = m_Entries.GetSize();
  // The search runs from the tail and stops at an equal date, which puts the entry after its
  // equals: filing day 5 into days 1, 5, 5, 9 passes the 9 and inserts at index 3.
  while (at > 0 && m_Entries[at - 1]->m_nDate > date)
    --at;
  // The limited execution's start (the list's mark) stays on the child it stood on.
  m_Entries.InsertAt(at, entry);
}

bool CHistoryEntry::IsDatedBlock(CHistoryEntry const& child) const
{
  return IsTopLevel() && child.GetToken() == GetToken();
}

bool CHistoryEntry::IsDatedChange(CHistoryEntry const& child) const
{
  // The date is what tells the two kinds of leaf apart, so a change given to AddDatedChange with
  // the date 1.1.1 counts as undated and is written without a date.
  return IsTopLevel() && !child.HasEntries() && !IsDatedBlock(child) && !child.IsDiplomaticHistory() &&
         child.GetToken() != KW_advisor && child.m_nDate != FirstDayCount();
}

void CHistoryEntry::LogDateOutOfRange(CReader& reader)
{
  Log(__FILE__, __LINE__, LOG_ERROR) << "Date out of range ==>'" << reader.GetKey().GetString()
                                     << "'<==  in history file: " << reader.GetFileName() << std::endl;
  reader.SkipToken();
}

namespace
{
// A change filed alone on its date, written as the block holding it.
class CAloneOnItsDate : public CPersistent
{
public:
  // Keeps a reference, so the change must outlive the wrapper; WriteTopLevelChild needs it for a
  // single Write call.
  explicit CAloneOnItsDate(CHistoryEntry& change) : m_Change(change) {}
  void WriteMembers(CWriter& writer) override { m_Change.Write(writer); }

private:
  CHistoryEntry& m_Change;
};
} // namespace

void CHistoryEntry::WriteTopLevel(CWriter& writer)
{
  for (CHistoryEntry* child : m_Entries)
    WriteTopLevelChild(writer, *child);
}

void CHistoryEntry::WriteTopLevelChild(CWriter& writer, CHistoryEntry& child)
{
  // A block is written under its date even when it is empty: a bare "{ }" reads back as
  // nothing the reader takes.
  if (child.HasEntries() || IsDatedBlock(child))
    writer.Write(child.GetDate().GetQrvString(), &child);
  else if (IsDatedChange(child))
  {
    CAloneOnItsDate block(child);
    writer.Write(child.GetDate().GetQrvString(), &block);
  }
  else
    child.Write(writer);
}

void CHistoryEntry::Execute(bool forward)
{
  if (forward)
  {
    for (EntryList::Iterator it = m_Entries.GetHead(); it.IsValid(); ++it)
      (*it)->Execute(true);
    return;
  }
  // When two changes set the same value, the later one has to be taken back before the earlier
  // one.
  for (EntryList::Iterator it = m_Entries.GetTail(); it.IsValid(); --it)
    (*it)->Execute(false);
}

void CHistoryEntry::Clear()
{
  m_Entries.RemoveAll();
  m_nDate = FirstDayCount();
}

void CHistoryEntry::ReleaseEntries()
{
  // Deleting a child runs its destructor, which releases that child's own entries in turn. The
  // list holds dead pointers until Clear empties it.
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
}

bool CHistoryEntry::RemoveEntry(CHistoryEntry* entry)
{
  EntryList::Iterator const at = m_Entries.Find(entry);
  if (!at.IsValid())
    return false;
  m_Entries.Remove(at);
  // An entry this node owned is left without an owner: the caller must delete it or file it in
  // another node, which then takes it over. A borrowed entry keeps its owner.
  if (entry->m_pOwner == this)
    entry->m_pOwner = nullptr;
  return true;
}

void CHistoryEntry::Execute(CQRVDate const& from, CQRVDate const& to)
{
  int64_t const start = from.GetCount();
  int64_t const end = to.GetCount();
  // With children on days 10, 20 and 30, going from 10 to 30 runs 20 and 30, and going back from
  // 30 to 10 undoes 30, then 20; day 10 stays applied both ways. Equal dates fall to the backward
  // walk, which then runs nothing.
  if (end > start)
  {
    for (EntryList::Iterator it = m_Entries.GetHead(); it.IsValid(); ++it)
    {
      int64_t const date = (*it)->m_nDate;
      if (date > end)
        break;
      if (date > start)
        (*it)->Execute(true);
    }
    return;
  }
  for (EntryList::Iterator it = m_Entries.GetTail(); it.IsValid(); --it)
  {
    int64_t const date = (*it)->m_nDate;
    if (!(date > end))
      break;
    if (!(date > start))
      (*it)->Execute(false);
  }
}

void CHistoryEntry::ExecuteLimited(CQRVDate const& day, int groupToken, int leafToken)
{
  int64_t const today = day.GetCount();
  int const mark = m_Entries.GetMark();
  int index = IsTopLevel() && mark >= 0 ? mark : 0;
  while (index < m_Entries.GetSize())
  {
    CHistoryEntry* child = m_Entries[index];
    ++index;
    if (!child->HasEntries())
    {
      // A leaf of another day is passed over without ending the scan, whatever its date; the first
      // group later than today ends it.
      if (child->GetToken() == leafToken && child->m_nDate == today)
        child->Execute(true);
      continue;
    }
    if (child->m_nDate > today)
      return;
    // Moves the start past a group whose day is over. The mark does not go back here, so days must
    // be asked for in ascending order: once a scan for day 30 has passed a group of day 20, a scan
    // for day 20 no longer reaches it. The size test keeps the mark on an existing child.
    if (index < m_Entries.GetSize() && IsTopLevel() && child->m_nDate < today)
      m_Entries.SetMark(index);
    if (child->GetToken() == groupToken && child->m_nDate == today)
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
  // The first match from the tail is the value now in force. If a key was set to 5 and later to 8,
  // a change to 8 gets SAME_VALUE and a change to 5 gets OTHER_VALUE, although 5 occurs further
  // back.
  for (EntryList::Iterator it = m_Entries.GetTail(); it.IsValid(); --it)
  {
    CHistoryEntry const* entry = *it;
    EKeyMatch const match = entry->HasEntries() ? entry->MatchNewest(change) : change.MatchKey(*entry);
    if (match != EKeyMatch::OTHER_KEY)
      return match;
  }
  return EKeyMatch::OTHER_KEY;
}
