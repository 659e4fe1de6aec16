#pragma once
// CDiplomacy is the game's registry of relations in force, saved under the game state's key
// "diplomacy", and the game's own diplomatic history (the entries up to the start date of a new
// game, borrowed from the history database). Each relation is listed once; while listed the
// registry keeps it alive (see relation.h).

#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "game/diplomacy/diplomatichistory.h"
#include "game/diplomacy/pendingrequests.h"

class CRelation;

class CDiplomacy : public CPersistent
{
public:
  CDiplomacy() = default;
  // Frees the relations nothing else holds; touches no country (they may be gone already).
  ~CDiplomacy() override;
  CDiplomacy(CDiplomacy const&) = delete;
  CDiplomacy& operator=(CDiplomacy const&) = delete;

  // Every relation whose cancel marker is not set, under its keyword, in list order, then the
  // waiting requests ("request").
  void WriteMembers(CWriter& writer) override;
  // A relation keyword makes, reads, lists and enables one; "history" reads the history; any
  // other key is logged and skipped.
  void ReadMember(CReader& reader, int token) override;

  // Appends a relation not listed yet. The flag has no effect.
  void AddActive(CRelation* relation, bool unused = false);
  // Takes the relation out of the list (nothing when absent); frees nothing.
  void RemActive(CRelation* relation, bool unused = false);
  // The ending sequence: out of the list, disabled, discarded.
  void EndRelation(CRelation* relation);
  CList<CRelation*> const& GetActiveRelations() const { return m_Active; }
  CDiplomaticHistory& GetHistory() { return m_History; }
  // Files a history entry (dated by the history's own date, as AddHistory does).
  void AddHistory(CDiplomaticHistoryEntry* entry) { m_History.AddHistory(entry); }
  // The diplomatic requests waiting for their answers.
  CPendingDiplomaticRequests& GetPendingRequests() { return m_Pending; }
  // A new game: every listed relation is disabled and discarded, the history and the waiting
  // requests forgotten.
  void Clear();

private:
  CList<CRelation*> m_Active;     // in force, in order of starting
  CDiplomaticHistory m_History;   // borrows the database's entries
  CPendingDiplomaticRequests m_Pending;
};
