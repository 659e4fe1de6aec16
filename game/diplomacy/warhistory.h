#pragma once
// The dated history of one war: countries joining and leaving its sides, its names and its
// battles. The same tree is a war history file ("history/wars/*.txt"), what a running war
// records (dated today) and the "history" block of a saved war.
//
// CWarHistory is the top level a war holds; below it stand dated blocks (CWarHistoryEntry)
// holding the changes of one date, and changes standing alone at the top level, which apply
// from the beginning of time. A change applied forwards does its deed, backwards undoes it.
//
// Reading a history file also lists every block and top-level change in the history
// database's replay list (SetRegistry); a saved game's war is never listed there. Entries a
// war deletes (PurgeFuture, its destruction) leave that list first.

#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/state/history.h"

class CBattleResult;
class CReader;
class CWar;

class CWarHistoryEntry : public CHistoryEntry
{
public:
  // `war` may be null only for the history database's replay list.
  explicit CWarHistoryEntry(CWar* war) : m_pWar(war) {}

  // Every change through its own Write.
  void WriteMembers(CWriter& writer) override;
  // One change statement; an unknown key is passed over.
  void ReadMember(CReader& reader, int token) override;
  bool IsWarHistory() const override { return true; }
  CWarHistoryEntry* GetWarHistoryEntry() override { return this; }
  int GetToken() const override;
  CWar* GetWar() const { return m_pWar; }

protected:
  // The change a statement makes, not yet filed; null for a key that names none.
  CWarHistoryEntry* ReadChange(CReader& reader, int token);

  CWar* m_pWar;  // not owned
};

class CWarHistory : public CWarHistoryEntry
{
public:
  explicit CWarHistory(CWar* war) : CWarHistoryEntry(war) {}

  // Dated blocks under their date, top-level changes as their own statements.
  void WriteMembers(CWriter& writer) override;
  // A key that reads as a number other than 0 is a dated block, any other a change.
  void ReadMember(CReader& reader, int token) override;
  bool IsTopLevel() const override { return true; }

  // While set, every block and top-level change read is also listed in the replay list.
  void SetRegistry(CWarHistory* registry) { m_pRegistry = registry; }
  CWarHistory* GetRegistry() const { return m_pRegistry; }
  // Takes the entry out of the replay list, when listed there.
  void Unregister(CHistoryEntry* entry);

private:
  void Register(CHistoryEntry* entry);

  CWarHistory* m_pRegistry = nullptr;  // the replay list; not owned
};

// ---- the changes

class CNameChange : public CWarHistoryEntry
{
public:
  explicit CNameChange(CWar& war) : CWarHistoryEntry(&war) {}
  int GetToken() const override;
  // Forwards: remembers the war's name, then renames it; backwards: the remembered name.
  void Execute(bool forward) override;
  void Write(CWriter& writer) override;
  void AssignMember(CString const& name) { m_NewName = name; }
  CString const& GetNewName() const { return m_NewName; }

private:
  CString m_NewName;
  CString m_OldName;  // empty until applied forwards
};

// A country joining or leaving one side; the four keys differ by side and direction.
class CWarCountryChange : public CWarHistoryEntry
{
public:
  int GetToken() const override { return m_nToken; }
  void Execute(bool forward) override;
  void Write(CWriter& writer) override;
  void AssignMember(CCountryTag const& country) { m_Country = country; }
  CCountryTag const& GetCountry() const { return m_Country; }
  // The change for a key; null for any other.
  static CWarCountryChange* Create(CWar& war, int token);

protected:
  CWarCountryChange(CWar& war, int token) : CWarHistoryEntry(&war), m_nToken(token) {}

private:
  int const m_nToken;
  CCountryTag m_Country;  // "---" until assigned
};

class CAddAttackerChange : public CWarCountryChange
{
public:
  explicit CAddAttackerChange(CWar& war);
};

class CRemoveAttackerChange : public CWarCountryChange
{
public:
  explicit CRemoveAttackerChange(CWar& war);
};

class CAddDefenderChange : public CWarCountryChange
{
public:
  explicit CAddDefenderChange(CWar& war);
};

class CRemoveDefenderChange : public CWarCountryChange
{
public:
  explicit CRemoveDefenderChange(CWar& war);
};

// A battle of the war. The change owns its result.
class CBattleResultChange : public CWarHistoryEntry
{
public:
  explicit CBattleResultChange(CWar& war) : CWarHistoryEntry(&war) {}
  ~CBattleResultChange() override;
  int GetToken() const override;
  // Forwards nothing (the war lists its battles at the start of a game); backwards the
  // battle leaves the war's list.
  void Execute(bool forward) override;
  void Write(CWriter& writer) override;
  // Takes the result over.
  void AssignMember(CBattleResult* result);
  CBattleResult* GetBattleResult() const { return m_pResult; }

private:
  CBattleResult* m_pResult = nullptr;  // owned
};
