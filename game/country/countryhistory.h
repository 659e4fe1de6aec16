#pragma once
// A country's dated history: what the history files say of it (read once into the history
// database) and what happened to it in play (its own history, saved with the country). The top
// level (CCountryHistory) holds undated changes, dated 1.1.1, and dated blocks, plain
// CCountryHistoryEntry nodes whose children are the changes of one day. Every change kind is
// a leaf that knows its one statement, and applies it (forwards, remembering what it replaced)
// or takes it back (backwards, restoring what it remembered). Replay calls the country's
// setters with the history flag cleared, so replaying records nothing.
//
// Rulers and leaders read from a history block are registered objects; the change that read one
// keeps it alive (and destroys it with itself), a change built in play only refers to it.

#include "engine/foundation/id.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/state/history.h"

class CCountry;
class CCulture;
class CGovernment;
class CIdea;
class CLeader;
class CMonarch;
class CPolicyDefinition;
class CReligion;
class CTechnologyGroup;
class CTechnologyTable;
class CToken;

class CCountryHistoryEntry : public CHistoryEntry
{
public:
  explicit CCountryHistoryEntry(CCountry& country) : m_Country(country) {}

  // Every child's statement in list order.
  void WriteMembers(CWriter& writer) override;
  // One change key; unknown keys are logged with the file name and add nothing.
  void ReadMember(CReader& reader, int token) override;
  bool IsCountryHistory() const override { return true; }
  CCountryHistoryEntry* GetCountryHistoryEntry() override { return this; }
  int GetToken() const override;
  CCountry& GetCountry() const { return m_Country; }

protected:
  CCountry& m_Country;  // not owned
};

class CCountryHistory : public CCountryHistoryEntry
{
public:
  explicit CCountryHistory(CCountry& country) : CCountryHistoryEntry(country) {}

  // Dated blocks as "date = { ... }", top-level changes as their own statements.
  void WriteMembers(CWriter& writer) override;
  // A key that reads as a non-zero number is a dated block; any other is a change.
  void ReadMember(CReader& reader, int token) override;
  bool IsTopLevel() const override { return true; }
};

// The four changes that name a rule entry, read by name (a name not held is logged and the
// change keeps the null entry), written as the entry's keyword.
class CCountryPrimaryCultureChange : public CCountryHistoryEntry
{
public:
  explicit CCountryPrimaryCultureChange(CCountry& country);
  void AssignCulture(CCulture const* culture);
  void AssignMember(CToken& value);
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;
  EKeyMatch MatchKey(CHistoryEntry const& older) const override;
  CCulture const* GetCulture() const { return m_pNew; }

private:
  CCulture const* m_pNew;
  CCulture const* m_pPrevious;
};

class CCountryAddCultureChange : public CCountryHistoryEntry
{
public:
  // remove: the change takes the culture off the accepted list ("remove_accepted_culture").
  CCountryAddCultureChange(CCountry& country, bool remove = false);
  void AssignCulture(CCulture const* culture);
  void AssignMember(CToken& value);
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;
  CCulture const* GetCulture() const { return m_pCulture; }
  bool IsRemoval() const { return m_bRemove; }

private:
  CCulture const* m_pCulture;
  bool m_bRemove;
};

class CCountryRemCultureChange : public CCountryAddCultureChange
{
public:
  explicit CCountryRemCultureChange(CCountry& country) : CCountryAddCultureChange(country, true) {}
};

class CCountryReligionChange : public CCountryHistoryEntry
{
public:
  explicit CCountryReligionChange(CCountry& country);
  void AssignReligion(CReligion* religion);
  void AssignMember(CToken& value);
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;
  EKeyMatch MatchKey(CHistoryEntry const& older) const override;
  CReligion* GetReligion() const { return m_pNew; }
  // The religion the change replaced when it last ran forwards (the null one before).
  CReligion* GetPreviousReligion() const { return m_pPrevious; }

private:
  CReligion* m_pNew;
  CReligion* m_pPrevious;
};

class CGovernmentChange : public CCountryHistoryEntry
{
public:
  explicit CGovernmentChange(CCountry& country);
  void AssignMember(CGovernment const* government);
  void AssignMember(CToken& value);
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;
  EKeyMatch MatchKey(CHistoryEntry const& older) const override;
  CGovernment const* GetGovernment() const { return m_pNew; }
  // The government the change replaced when it last ran forwards.
  CGovernment const* GetPreviousGovernment() const { return m_pPrevious; }

private:
  CGovernment const* m_pNew;
  CGovernment const* m_pPrevious;
};

class CTechGroupChange : public CCountryHistoryEntry
{
public:
  explicit CTechGroupChange(CCountry& country);
  void AssignMember(CTechnologyGroup const* group);
  void AssignMember(CToken& value);
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;
  EKeyMatch MatchKey(CHistoryEntry const& older) const override;

private:
  CTechnologyGroup const* m_pPrevious;
  CTechnologyGroup const* m_pNew;
};

class CCountryCapitalChange : public CCountryHistoryEntry
{
public:
  explicit CCountryCapitalChange(CCountry& country) : CCountryHistoryEntry(country) {}
  void AssignProvince(int id) { m_nNew = id; }
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;
  EKeyMatch MatchKey(CHistoryEntry const& older) const override;
  int GetProvince() const { return m_nNew; }
  int GetPreviousProvince() const { return m_nPrevious; }

private:
  int m_nNew = 0;       // province id
  int m_nPrevious = 0;
};

class CMonarchChange : public CCountryHistoryEntry
{
public:
  explicit CMonarchChange(CCountry& country);
  // Destroys the ruler only when this change read it.
  ~CMonarchChange() override;
  // Refers to a ruler made elsewhere.
  void AssignMember(CMonarch* monarch);
  // Reads a ruler block into a ruler this change keeps; a ruler without an id takes the next
  // historical one.
  void ReadMonarch(CReader& reader);
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;
  CMonarch* GetMonarch() const { return m_pNew; }

private:
  CMonarch* m_pNew;
  CMonarch* m_pPrevious;
  bool m_bOwned = false;
};

// A personal union put another country's ruler on the throne: only the ruler's id is kept.
class CUnionMonarchChange : public CCountryHistoryEntry
{
public:
  explicit CUnionMonarchChange(CCountry& country) : CCountryHistoryEntry(country) {}
  void AssignMember(CID const& id) { m_Monarch = id; }
  CID const& GetMonarchID() const { return m_Monarch; }
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool) override {}

private:
  CID m_Monarch;
};

class CLeaderChange : public CCountryHistoryEntry
{
public:
  explicit CLeaderChange(CCountry& country);
  ~CLeaderChange() override;
  void AssignMember(CLeader* leader);
  // Reads a leader block into a leader this change keeps; logs a leader without a death date.
  void ReadLeader(CReader& reader);
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;
  CLeader* GetLeader() const { return m_pLeader; }

private:
  CLeader* m_pLeader;
  bool m_bOwned = false;
};

class CElectorChange : public CCountryHistoryEntry
{
public:
  explicit CElectorChange(CCountry& country) : CCountryHistoryEntry(country) {}
  void AssignMember(bool elector) { m_bElector = elector; }
  bool IsElector() const { return m_bElector; }
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;

private:
  bool m_bElector = false;
};

class CEmperorChange : public CCountryHistoryEntry
{
public:
  explicit CEmperorChange(CCountry& country) : CCountryHistoryEntry(country) {}
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;

private:
  CCountryTag m_Previous;
};

class CRevolutionTargetChange : public CCountryHistoryEntry
{
public:
  explicit CRevolutionTargetChange(CCountry& country) : CCountryHistoryEntry(country) {}
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;

private:
  CCountryTag m_Previous;
};

// set_country_flag, or clr_country_flag when clear is true.
class CAddCountryFlagChange : public CCountryHistoryEntry
{
public:
  CAddCountryFlagChange(CCountry& country, bool clear = false) : CCountryHistoryEntry(country), m_bClear(clear) {}
  void AssignMember(CString const& name) { m_Name = name; }
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;

private:
  CString m_Name;
  bool m_bClear;
};

class CRemoveCountryFlagChange : public CAddCountryFlagChange
{
public:
  explicit CRemoveCountryFlagChange(CCountry& country) : CAddCountryFlagChange(country, true) {}
};

class CPolicyChange : public CCountryHistoryEntry
{
public:
  CPolicyChange(CCountry& country, CPolicyDefinition const* policy) : CCountryHistoryEntry(country), m_pPolicy(policy) {}
  void AssignMember(int position) { m_nNew = position; }
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;
  EKeyMatch MatchKey(CHistoryEntry const& older) const override;
  CPolicyDefinition const* GetPolicy() const { return m_pPolicy; }
  int GetPosition() const { return m_nNew; }
  // The position before the change last ran forwards; 0 before it ever ran.
  int GetPreviousPosition() const { return m_nPrevious; }

private:
  CPolicyDefinition const* m_pPolicy;  // never null
  int m_nNew = 0;
  int m_nPrevious = 0;
};

class CIdeaChange : public CCountryHistoryEntry
{
public:
  CIdeaChange(CCountry& country, CIdea const* idea) : CCountryHistoryEntry(country), m_pIdea(idea) {}
  void AssignMember(bool add) { m_bAdd = add; }
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;
  CIdea const* GetIdea() const { return m_pIdea; }

private:
  CIdea const* m_pIdea;  // never null
  bool m_bAdd = true;
  bool m_bHadIt = false;
};

class CTechnologyChange : public CCountryHistoryEntry
{
public:
  CTechnologyChange(CCountry& country, CTechnologyTable const* table) : CCountryHistoryEntry(country), m_pTable(table) {}
  void AssignMember(int level) { m_nNew = level; }
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;
  EKeyMatch MatchKey(CHistoryEntry const& older) const override;

private:
  CTechnologyTable const* m_pTable;  // never null
  int m_nNew = 0;
  int m_nPrevious = 0;
};
