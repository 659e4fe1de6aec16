#pragma once
// Cultures and culture groups, read from "cultures.txt": each top-level block is a group and
// holds its cultures as bare words, without keys or values. Groups are numbered from 1 in file
// order (the null group "noculturegroup" is 0); cultures carry no number. Every culture name
// becomes a keyword of the script format, so saved games and history write a culture as the
// keyword of its name.
//
// Names are case-sensitive. A culture name used twice gives two cultures and the name lookup
// finds the later; a group name used twice gives two groups and the group lookup finds the
// first. The null culture and the null group live for the whole process: provinces and history
// entries hold them as the default of their fields from the moment they are built, and a name
// no group bears answers the null group.

#include "engine/foundation/array.h"
#include "engine/foundation/hashtable.h"
#include "engine/foundation/list.h"
#include "engine/foundation/string.h"

#include <memory>
#include <vector>

class CCultureGroup;
class CReader;

class CCulture
{
public:
  // Registers the name as a keyword and looks up its display name in the settings' language.
  CCulture(CCultureGroup* group, CString const& name);
  virtual ~CCulture() = default;
  CCulture(CCulture const&) = delete;
  CCulture& operator=(CCulture const&) = delete;

  virtual bool IsValid() const { return true; }

  // The display name.
  CString GetName() const { return m_DisplayName; }
  // The name as written in the file: the key of the name table.
  CString const& GetTag() const { return m_Name; }
  CString GetKey() const { return m_Name; }
  int GetToken() const { return m_nToken; }
  CCultureGroup* GetGroup() const { return m_pGroup; }

private:
  int m_nToken;             // keyword id of the name
  CString m_Name;
  CString m_DisplayName;    // localised once, when built
  CCultureGroup* m_pGroup;  // not owned
};

class CCultureGroup
{
public:
  // Looks up the display name of the name.
  CCultureGroup(CString const& name, int index);
  CCultureGroup(CCultureGroup const&) = delete;
  CCultureGroup& operator=(CCultureGroup const&) = delete;

  // The display name (empty for the null group).
  CString GetName() const { return m_DisplayName; }
  CString const& GetTag() const { return m_Name; }
  int GetIndex() const { return m_nIndex; }
  // The group's cultures in file order (not owned).
  CList<CCulture*> const& GetCultures() const { return m_Cultures; }
  void AddCulture(CCulture* culture) { m_Cultures.Append(culture); }
  void RemoveCulture(CCulture* culture) { m_Cultures.Remove(culture); }

protected:
  // The null group: no display name, index 0.
  struct SNull {};
  CCultureGroup(SNull, CString const& name);

private:
  CList<CCulture*> m_Cultures;
  CString m_Name;
  CString m_DisplayName;
  int m_nIndex;  // position in the database's group array
};

class CNullCultureGroup : public CCultureGroup
{
public:
  CNullCultureGroup();
};

class CNullCulture : public CCulture
{
public:
  bool IsValid() const override { return false; }

  // "noculture" in the null group; made on first use, lives for the process.
  static CNullCulture* GetNullCulture();
  // "noculturegroup", index 0; lives for the process.
  static CCultureGroup* GetNullGroup();

private:
  CNullCulture();
  static CNullCulture* _pNullCulture;
  static CCultureGroup* _pNullGroup;
};

class CCultureDataBase
{
public:
  // The database, made empty on the first call.
  static CCultureDataBase* AccessInstance();
  // Destroys the database; nothing when there is none.
  static void UninitialiseInstance();

  CCultureDataBase();
  ~CCultureDataBase();
  CCultureDataBase(CCultureDataBase const&) = delete;
  CCultureDataBase& operator=(CCultureDataBase const&) = delete;

  // Reads the whole file; the cultures of an earlier reading are freed first.
  void InitFromFile(CReader* reader);

  // The culture of that name (the later of two), or null; "noculture" is the null culture.
  CCulture* GetCulture(CString const& name) const;
  // The first group of that name in array order; the null group when none bears it.
  CCultureGroup* GetCultureGroup(CString const& name) const;
  // The null group first, then the file's groups: a group's position is its index.
  CArray<CCultureGroup*> const& GetGroups() const { return m_Groups; }

private:
  void Clear();

  CHashTable<CString, CCulture> m_Cultures;
  CArray<CCultureGroup*> m_Groups;
  // What this database owns: the file's groups and cultures, never the null ones.
  std::vector<std::unique_ptr<CCultureGroup>> m_OwnedGroups;
  std::vector<std::unique_ptr<CCulture>> m_OwnedCultures;

  static std::unique_ptr<CCultureDataBase> _pInstance;
};
