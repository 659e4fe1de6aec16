#pragma once
// National ideas, read from "ideas.txt": each top-level block is an idea group and each block
// inside it one idea. An idea is a modifier set that a country adds to its own while it holds
// the idea, four special rights (may explore, may attack religious enemies, may attack
// government enemies, no religion penalty), and a condition a country must meet to take it
// (an empty condition holds for every country).
//
// Ideas are numbered from 1 in file order across all groups (the null idea "noidea" is 0, in
// the null group "none"); the name table holds the ideas, not the groups, and countries keep
// one slot per idea of the database. Countries hold the null idea in every empty slot and hold
// adopted ideas for as long as they live, so the ideas and the null group outlive the database:
// they stay valid until the program ends.

#include <memory>
#include <vector>

#include "engine/foundation/array.h"
#include "engine/foundation/hashtable.h"
#include "engine/foundation/list.h"
#include "game/rules/modifier.h"
#include "game/rules/ruledatabase.h"
#include "game/script/trigger.h"

class CCountryTag;
class CIdeaGroup;

class CIdea : public CModifier
{
public:
  // The defaults and an empty condition; the name becomes a keyword.
  CIdea(CIdeaGroup const* group, CString const& name, int index);
  ~CIdea() override;

  // trigger (a second block adds to the first), may_explore, cb_on_religious_enemies,
  // cb_on_government_enemies, no_religion_penalty; any other key is a modifier value.
  void ReadMember(CReader& reader, int token) override;

  // The localisation texts of the name and of the name with "_desc", at each call.
  CString GetName() const override;
  virtual CString GetDesc() const;
  // The texts of the rights the idea grants, one per line, then the modifier values.
  CString GetFullDescription() const override;
  virtual bool IsValid() const { return true; }

  CString GetKey() const { return m_Name; }
  CString const& GetTag() const { return m_Name; }
  int GetIndex() const { return m_nIndex; }
  int GetToken() const { return m_nToken; }
  CIdeaGroup const* GetGroup() const { return m_pGroup; }
  CAndTrigger const& GetTrigger() const { return m_Trigger; }

  bool MayExplore() const { return m_bMayExplore; }
  bool MayAttackReligiousEnemies() const { return m_bReligiousEnemies; }
  bool MayAttackGovernmentEnemies() const { return m_bGovernmentEnemies; }
  bool NoReligionPenalty() const { return m_bNoReligionPenalty; }
  // Whether the country meets the idea's condition.
  bool MayTake(CCountryTag& country) const;

protected:
  // The null idea's: in the null group, which lists it.
  struct SNull {};
  explicit CIdea(SNull);

private:
  CAndTrigger m_Trigger;
  int m_nToken;
  CString m_Name;
  CIdeaGroup const* m_pGroup;  // not owned
  int m_nIndex;                // 0 for the null idea, then 1, 2, ... across groups
  bool m_bMayExplore;
  bool m_bReligiousEnemies;
  bool m_bGovernmentEnemies;
  bool m_bNoReligionPenalty;
};

class CIdeaGroup
{
public:
  explicit CIdeaGroup(CString const& name);
  virtual ~CIdeaGroup() = default;
  CIdeaGroup(CIdeaGroup const&) = delete;
  CIdeaGroup& operator=(CIdeaGroup const&) = delete;

  // The localisation text of the group's name, at each call.
  CString GetName() const;
  CString const& GetTag() const { return m_Name; }
  // The group's ideas in file order (empty for the null group).
  CList<CIdea const*> const& GetIdeas() const { return m_Ideas; }
  // Every member in file order; the null group's holds the null idea.
  CList<CIdea*> const& GetMembers() const { return m_Members; }

  void AddMember(CIdea* idea) { m_Members.Append(idea); }
  void RemoveMember(CIdea* idea) { m_Members.Remove(idea); }
  void AddIdea(CIdea const* idea) { m_Ideas.Append(idea); }

private:
  CList<CIdea*> m_Members;     // not owned
  CString m_Name;
  CList<CIdea const*> m_Ideas;  // not owned
};

class CNullIdeaGroup : public CIdeaGroup
{
public:
  CNullIdeaGroup() : CIdeaGroup("none") {}
};

class CNullIdea : public CIdea
{
public:
  ~CNullIdea() override;
  bool IsValid() const override { return false; }

  // "noidea", index 0, listed in the null group; made on first use, lives for the process.
  static CNullIdea* GetNullIdea();
  // The null group "none"; lives for the process.
  static CIdeaGroup* GetNullGroup();

private:
  CNullIdea();
  static CNullIdea* _pNullIdea;
  static CIdeaGroup* _pNullGroup;
};

class CIdeaDataBase : public CRuleDataBaseInstance<CIdeaDataBase>
{
public:
  CIdeaDataBase();
  ~CIdeaDataBase();
  CIdeaDataBase(CIdeaDataBase const&) = delete;
  CIdeaDataBase& operator=(CIdeaDataBase const&) = delete;

  // Reads the whole file and logs one line per group.
  void InitFromFile(CReader* reader);

  // The idea of that name (the later of two), or null; groups are not found by it.
  CIdea* GetIdea(CString const& name) const { return m_Ideas.Find(name); }
  // The null group first, then the file's groups.
  CArray<CIdeaGroup*> const& GetGroups() const { return m_Groups; }
  // The number of ideas of the file, the null idea not counted.
  int GetIdeaCount() const { return m_nIdeaCount; }

private:
  void Clear();

  CHashTable<CString, CIdea> m_Ideas;
  CArray<CIdeaGroup*> m_Groups;
  int m_nIdeaCount;
  std::vector<std::unique_ptr<CIdeaGroup>> m_OwnedGroups;  // the file's groups
};
