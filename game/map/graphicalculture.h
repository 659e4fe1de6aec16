#pragma once
// A graphical culture type is a named look: which family of unit figures, city models and city
// views a country or native people is drawn with. The names are data, listed bare in
// "graphicalculturetype.txt"; a name means nothing beyond its position in the list. Index 0 is
// the null entry "noCultureType". A name is registered as a script keyword so that data files
// can use it as a bare word. This is plain data: nothing here draws.

#include "engine/foundation/array.h"
#include "engine/foundation/hashtable.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

class CReader;

class CGraphicalCultureType : public CPersistent
{
public:
  // Registers the name as a keyword (an existing keyword keeps its id).
  CGraphicalCultureType(CString const& name, int index);
  ~CGraphicalCultureType() override = default;

  // The localised text whose key is the name.
  virtual CString GetName() const;
  CString const& GetKey() const { return m_Name; }
  int GetToken() const { return m_nToken; }
  int GetIndex() const { return m_nIndex; }
  virtual bool IsValid() const { return true; }

private:
  int m_nToken;    // keyword id of the name
  CString m_Name;
  int m_nIndex;    // position in the database
};

class CNullGraphicalCultureType : public CGraphicalCultureType
{
public:
  // The one shared null entry, made on the first call; it lives for the process.
  static CNullGraphicalCultureType* GetNullGraphicalCultureType();
  bool IsValid() const override { return false; }

private:
  CNullGraphicalCultureType();
};

class CGraphicalCultureTypeDataBase
{
public:
  static CGraphicalCultureTypeDataBase* AccessInstance();
  static void UninitialiseInstance();
  ~CGraphicalCultureTypeDataBase();

  // Every token up to the end of the file is one name, indexes from 1; deletes the reader.
  void InitFromFile(CReader* reader);
  // The entry of exactly that name (case matters), or null. Of a name listed twice the later
  // entry is found.
  CGraphicalCultureType* GetCultureType(CString const& name) const;
  // The entry at the index, or null outside 0..count - 1.
  CGraphicalCultureType* GetCultureType(int index) const;
  // Entries including the null entry.
  int GetSize() const { return m_Entries.GetSize(); }

private:
  CGraphicalCultureTypeDataBase() = default;

  CHashTable<CString, CGraphicalCultureType> m_ByName{511};  // newest entry of a name first
  CArray<CGraphicalCultureType*> m_Entries;                   // in index order; owned but the null entry

  static CGraphicalCultureTypeDataBase* _pInstance;
};
