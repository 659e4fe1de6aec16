#pragma once
// The diplomatic history: the relations the files "history/diplomacy/*.txt" list, as dated
// entries. Each relation of a file yields a change that begins it on its start date and, with
// an end date, a cancelling change that ends it on that date; both point to the one relation.
// Replaying a change forwards enables its relation (into the game's registry) unless the change
// cancels, backwards the reverse, so moving the start date puts exactly the relations in force
// at that date into the registry. Changes hold their relation alive (relation.h).
//
// The persistent form: dated blocks of changes, each change its relation's block under the
// kind's keyword, a cancelling one marked "cancel = yes".

#include "game/state/history.h"

class CReader;
class CRelation;

class CDiplomaticHistoryEntry : public CHistoryEntry
{
public:
  explicit CDiplomaticHistoryEntry(bool cancel);

  // Every child through its own Write.
  void WriteMembers(CWriter& writer) override;
  // A change statement of one of the six kinds; any other key is logged with the file's name.
  void ReadMember(CReader& reader, int token) override;
  bool IsDiplomaticHistory() const override { return true; }
  CDiplomaticHistoryEntry* GetDiplomaticHistoryEntry() override { return this; }
  int GetToken() const override;
  bool IsCancel() const { return m_bCancel; }

protected:
  bool const m_bCancel;  // a cancelling entry ends its relation when replayed forwards
};

// The top level: the history database holds one, the game's registry another.
class CDiplomaticHistory : public CDiplomaticHistoryEntry
{
public:
  CDiplomaticHistory() : CDiplomaticHistoryEntry(false) {}

  // Reads one whole history file: every relation statement becomes its change or two; other
  // statements are passed over.
  void InitFromFile(CReader* reader);
  // Dated blocks under their date, other entries as their own statements.
  void WriteMembers(CWriter& writer) override;
  // A key that reads as a number other than 0 is a dated block; any other a change.
  void ReadMember(CReader& reader, int token) override;
  bool IsTopLevel() const override { return true; }

  // One relation statement of a history file (the key is the kind's keyword). False when the
  // keyword names no history kind.
  bool ReadRelationStatement(CReader& reader, int token);
};

// One change of one relation; the six kinds differ only by their keyword and relation class.
class CRelationChange : public CDiplomaticHistoryEntry
{
public:
  // The change holds the relation alive until destroyed.
  CRelationChange(bool cancel, int token, CRelation* relation);
  ~CRelationChange() override;
  CRelationChange(CRelationChange const&) = delete;
  CRelationChange& operator=(CRelationChange const&) = delete;

  int GetToken() const override { return m_nToken; }
  // Enables the relation when forward differs from the cancel flag, disables it otherwise.
  void Execute(bool forward) override;
  // The relation's block under the keyword, its cancel marker standing for the change's flag.
  void Write(CWriter& writer) override;
  CRelation* GetRelation() const { return m_pRelation; }

  // Whether the keyword is one of the six history kinds.
  static bool IsHistoryKind(int token);

private:
  int const m_nToken;
  CRelation* const m_pRelation;  // held, never null
};
