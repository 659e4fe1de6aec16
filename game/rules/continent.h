#pragma once
// A continent is a named list of province ids, read from the map's continent file: one block
// per continent, keyed by its tag, holding bare ids. A province belongs to the first
// continent in file order that lists it; the continent tagged "lake" marks its provinces as
// lakes. CContinentSet reads the file and makes that assignment.

#include "engine/foundation/array.h"
#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

class CReader;

class CContinent : public CPersistent, public CList<int>
{
public:
  // The tag and its localised display name; no ids.
  explicit CContinent(CString const& tag);

  // The ids of the block, by the C atoi rule (a token that is no number reads as 0), up to
  // and including its "}".
  void Read(CReader& reader) override;

  virtual CString GetName() const { return m_Name; }
  virtual CString GetTag() const { return m_Tag; }
  // The continent's provinces are lakes.
  bool IsLake() const { return m_Tag == "lake"; }

private:
  CString m_Tag;
  CString m_Name;
};

class CContinentSet
{
public:
  CContinentSet() = default;
  ~CContinentSet();
  CContinentSet(CContinentSet const&) = delete;
  CContinentSet& operator=(CContinentSet const&) = delete;

  // Reads the statements of a continent file to its end: one continent per block.
  void Read(CReader& reader);

  // In file order.
  CArray<CContinent*> const& GetContinents() const { return m_Continents; }
  // The first continent in file order with the tag; null when none.
  CContinent* GetContinent(CString const& tag) const;

  // The continent of every id from 0 to provinces - 1 (null for none): the first continent
  // listing it. A province listed again is logged and keeps its first; an id outside
  // 0 .. provinces - 1 is logged and skipped.
  CArray<CContinent*> Assign(int provinces) const;

private:
  CArray<CContinent*> m_Continents; // owned
};
