#pragma once
// The kinds of court advisor ("advisortypes.txt"): one entry per type, keyed by its name, whose
// block is a modifier set holding the effect of one skill level; an advisor of skill n counts
// it n times. Index 0 is the null type "noAdvisorType", which every advisor starts with; the
// types of the file follow in file order from 1. The type names become script keywords as they
// are read, so that triggers, effects and saves meet them as keywords.

#include "engine/foundation/string.h"
#include "game/rules/modifier.h"
#include "game/rules/ruledatabase.h"

class CAdvisorType : public CModifier
{
public:
  CAdvisorType(CString const& name, int index);

  // The localised texts of the name and of name + "_desc", looked up at every call.
  CString GetName() const override;
  virtual CString GetDesc() const;
  virtual bool IsValid() const { return true; }

  CString const& GetKey() const { return m_Name; }
  int GetKeyword() const { return m_nKeyword; }
  int GetIndex() const { return m_nIndex; }

private:
  int m_nKeyword;
  CString m_Name;
  int m_nIndex;
};

class CNullAdvisorType : public CAdvisorType
{
public:
  // Made on first use; lives for the process.
  static CNullAdvisorType* GetNullAdvisorType();
  bool IsValid() const override { return false; }

private:
  CNullAdvisorType();
};

class CAdvisorTypeDataBase : public CRuleDataBaseInstance<CAdvisorTypeDataBase>
{
public:
  // Takes the type names back from the condition keys.
  ~CAdvisorTypeDataBase();

  // Reads the whole file (the null type first) and logs "AdvisorType #" per type; the type
  // names serve as condition keys from then on.
  void InitFromFile(CReader* reader);

  // The type read last under that name, or null.
  CAdvisorType* GetAdvisorType(CString const& name) const { return m_Table.Find(name); }
  // The type at an index from 0 to GetSize() - 1.
  CAdvisorType* GetAdvisorType(int index) const { return m_Table.Get(index); }
  // The same for an index from outside: null outside the table.
  CAdvisorType* GetAdvisorTypeChecked(int index) const { return m_Table.GetChecked(index); }
  // The types, the null type included.
  int GetSize() const { return m_Table.GetSize(); }
  CArray<CAdvisorType*> const& GetAdvisorTypes() const { return m_Table.GetArray(); }

private:
  CRuleTable<CAdvisorType> m_Table;
};
