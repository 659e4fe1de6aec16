#pragma once
// The dated history every province, country, the diplomacy and every war carry. A history is a
// tree of CHistoryEntry nodes: the top-level entry of one province or country, below it dated
// groups (all changes of one day) and leaf changes, one class per history key. Every node keeps
// its children in ascending date order, entries of one date in the order they were added, so
// that applying a span of dates is one walk forwards and undoing it one walk backwards.
//
// An undated key at the top of a history file applies from the beginning of time: the top level
// dates such a leaf 1.1.1 wherever it stands in the file (advisors keep their own date).
//
// Ownership. A node owns the children it was the first to receive; the same entry may also be
// listed by a second history without being owned there (a new game hands the history
// database's entries to the provinces' and countries' own histories). Destroying a node
// destroys only what it owns; Clear forgets every child, ReleaseEntries destroys the owned ones
// and forgets the rest, so neither side frees an entry twice.

#include <cstdint>

#include "engine/foundation/persistent.h"
#include "game/state/historyentrylist.h"
#include "game/state/qrvdate.h"

class CProvinceHistoryEntry;
class CCountryHistoryEntry;
class CDiplomaticHistoryEntry;
class CWarHistoryEntry;

class CHistoryEntry : public CPersistent
{
public:
  using EntryList = CHistoryEntryList;

  CHistoryEntry() = default;
  // Destroys the children it owns.
  ~CHistoryEntry() override;
  CHistoryEntry(CHistoryEntry const&) = delete;
  CHistoryEntry& operator=(CHistoryEntry const&) = delete;

  virtual bool IsProvinceHistory() const { return false; }
  virtual CProvinceHistoryEntry* GetProvinceHistoryEntry() { return nullptr; }
  virtual bool IsCountryHistory() const { return false; }
  virtual CCountryHistoryEntry* GetCountryHistoryEntry() { return nullptr; }
  virtual bool IsDiplomaticHistory() const { return false; }
  virtual CDiplomaticHistoryEntry* GetDiplomaticHistoryEntry() { return nullptr; }
  virtual bool IsWarHistory() const { return false; }
  virtual CWarHistoryEntry* GetWarHistoryEntry() { return nullptr; }
  // The keyword id the entry stands for.
  virtual int GetToken() const = 0;
  // The entry takes this entry's date (SetDate), then is filed by AddHistoryNoDateChanging.
  virtual void AddHistory(CHistoryEntry* entry);
  // Files the entry in date order, after every child of the same date; an entry already listed
  // is not listed twice. The top level dates a leaf 1.1.1 (not an advisor, not diplomacy).
  virtual void AddHistoryNoDateChanging(CHistoryEntry* entry);
  // A top level files a change alone on its date as its own child, keeping the change's date, in
  // place of a dated block that would hold only it: a city's ten-yearly size over centuries
  // costs one node each. It is written as that block would be.
  void AddDatedChange(CHistoryEntry* change);
  // A top level's change filed by AddDatedChange moves into `block`, a new dated block of its
  // date that takes its place in the list and takes it over: a second change of that date then
  // joins the block, so that the changes of one date stay written as one block. False (nothing
  // done) when the change is not such a child.
  bool MoveDatedChangeIntoBlock(CHistoryEntry* change, CHistoryEntry* block);
  // A child of this top level filed by AddDatedChange.
  bool IsAloneOnItsDate(CHistoryEntry const& child) const { return IsDatedChange(child); }
  // Forwards: every child first to last; backwards: last to first.
  virtual void Execute(bool forward);
  virtual bool IsTopLevel() const { return false; }

  CQRVDate GetDate() const { return CQRVDate(m_nDate); }
  // Below the top level the children take the date first, so a group's changes carry its date.
  void SetDate(CQRVDate const& date);
  void SetJustOurDate(CQRVDate const& date) { m_nDate = date.GetCount(); }
  EntryList const& GetEntries() const { return m_Entries; }
  int GetNumberOfEntries() const { return m_Entries.GetSize(); }
  bool HasEntries() const { return !m_Entries.IsEmpty(); }

  // Forgets every child without destroying any; the date goes back to 1.1.1.
  virtual void Clear();
  // Destroys the children it owns, forgets the others; the date goes back to 1.1.1.
  void ReleaseEntries();
  // Forgets the children another node owns (before that node is destroyed).
  virtual void ForgetBorrowed();
  // Takes the entry out of the list (destroying nothing); false when it was not listed.
  bool RemoveEntry(CHistoryEntry* entry);

  // Moves the history from the state at `from` to the state at `to`: later, every direct child
  // dated in (from, to] runs forwards, first to last; else every one in (to, from] runs
  // backwards, last to first. A dated group runs all of its children together.
  virtual void Execute(CQRVDate const& from, CQRVDate const& to);
  // Runs the day's leaves of the leaf token, also inside the day's groups of the group token.
  // A top level remembers where the past ends, so each day's scan starts after it.
  void ExecuteLimited(CQRVDate const& day, int groupToken, int leafToken);
  // False for a ruler, leader or advisor that the game-play options make arrive during play,
  // and for a group that holds one.
  bool CanBeAddedToGameState() const;

  // How an older entry stands to this change: a change of something else (or a group), a
  // change of the same key (a country's capital, one policy, a province's city size) to
  // another value, or to the same value. Only the changes that set one value per key answer
  // more than the first, so that a history can file such a change only when it is news.
  enum class EKeyMatch
  {
    OTHER_KEY,
    OTHER_VALUE,
    SAME_VALUE
  };
  virtual EKeyMatch MatchKey(CHistoryEntry const&) const { return EKeyMatch::OTHER_KEY; }
  // How the newest entry of the change's key at or below this node stands to the change
  // (OTHER_KEY: the node holds none).
  EKeyMatch MatchNewest(CHistoryEntry const& change) const;

protected:
  // The match of two changes of one class that hold their value in `value`.
  template <class Change, class Value>
  static EKeyMatch MatchValue(CHistoryEntry const& older, Value Change::*value, Change const& newer)
  {
    Change const* same = dynamic_cast<Change const*>(&older);
    if (same == nullptr)
      return EKeyMatch::OTHER_KEY;
    return same->*value == newer.*value ? EKeyMatch::SAME_VALUE : EKeyMatch::OTHER_VALUE;
  }

  // A top level's child of the top level's own class: the changes of one date, kept at its
  // date even while it holds none.
  bool IsDatedBlock(CHistoryEntry const& child) const;
  // A top level's change filed by AddDatedChange: every other change at the top level is dated
  // 1.1.1, or is an advisor or diplomacy, which keep their dates and are written undated.
  bool IsDatedChange(CHistoryEntry const& child) const;
  // Files the entry after every child of its date; a top level dates a leaf 1.1.1 first when
  // asked to (not an advisor, not diplomacy).
  void FileInDateOrder(CHistoryEntry* entry, bool undateTopLevelLeaf);
  // A dated block whose year the date cannot hold: logged with the file's name, skipped whole.
  static void LogDateOutOfRange(CReader& reader);
  // A top level's children: a block under its date as key, an undated change as itself.
  void WriteTopLevel(CWriter& writer);
  // One child of a top level as WriteTopLevel writes it.
  void WriteTopLevelChild(CWriter& writer, CHistoryEntry& child);

  // The date as its count, so that a node holds no date object of its own.
  static int64_t FirstDayCount();
  static int64_t DateCountOf(CHistoryEntry const& node) { return node.m_nDate; }
  // Whether this node destroys the child.
  bool Owns(CHistoryEntry const& child) const { return child.m_pOwner == this; }
  int64_t GetDateCount() const { return m_nDate; }

  // Nodes are many in a long game: the members are kept small.
  int64_t m_nDate = FirstDayCount();  // 1.1.1 until set
  // Ascending by date. A top level's mark is where the limited execution starts (-1: the first).
  EntryList m_Entries;
  CHistoryEntry* m_pOwner = nullptr;  // the node that destroys this one; null: none yet
};
