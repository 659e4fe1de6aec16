#pragma once
// A country is named everywhere by its tag: three letters and the country's index in the
// country database. Files, saves and commands carry the letters and resolve them once
// (CCountryDataBase::GetTag); in memory the index resolves without a search. Two tags are
// equal when their indexes are: "---" and "XXX" both stand at index 0, the null-object
// country, so a tag that names no country still resolves to a record.
// CCountryList is a list of tags; CList finds and removes by that same equality.

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/foundation/list.h"
#include "engine/foundation/string.h"

class CCountry;

class CCountryTag
{
public:
  // The null tag "---" at index 0.
  CCountryTag();
  // The first three characters of the text (it holds at least three) and the index; no lookup.
  CCountryTag(char const* text, int index);

  // The database's record at this index; never null for a tag that came from the database.
  // Inline through the records the database registers while it exists: tags are resolved
  // millions of times a day, and the call cost more than the look-up.
  CCountry* GetCountry() const { return s_pRecords != nullptr ? (*s_pRecords)[m_nIndex] : GetCountryCreating(); }
  // The cached localised name and adjective of these letters; empty when never registered.
  CString GetName() const;
  CString GetAdjective() const;
  // False for exactly the pseudo-countries "REB", "NAT" and "PIR". The letters end in their NUL
  // within the four bytes: comparing all four compares the text.
  bool IsReal() const
  {
    return std::memcmp(m_Letters, "REB", 4) != 0 && std::memcmp(m_Letters, "NAT", 4) != 0 &&
           std::memcmp(m_Letters, "PIR", 4) != 0;
  }
  // A tag that stands for a country: its index is not 0 and its letters are not "XXX" (the
  // letters always end in their NUL within the four bytes).
  bool IsCountry() const
  {
    bool const placeholder = m_Letters[0] == 'X' && m_Letters[1] == 'X' && m_Letters[2] == 'X' && m_Letters[3] == '\0';
    return m_nIndex != 0 && !placeholder;
  }

  char const* GetTag() const { return m_Letters; }
  CString GetString() const { return CString(m_Letters); }
  int GetIndex() const { return m_nIndex; }

  friend bool operator==(CCountryTag const& a, CCountryTag const& b) { return a.m_nIndex == b.m_nIndex; }
  friend bool operator!=(CCountryTag const& a, CCountryTag const& b) { return a.m_nIndex != b.m_nIndex; }

private:
  friend class CCountryDataBase;
  // The look-up before the database exists: creates it, as every access does.
  CCountry* GetCountryCreating() const;

  char m_Letters[4];  // the three letters and a NUL
  int32_t m_nIndex;   // index in the country database; 0 = no country

  // The database's records by index: set by its constructor, cleared by its destructor.
  static std::vector<CCountry*> const* s_pRecords;
};

class CCountryList : public CList<CCountryTag>
{
public:
  // True at the first listed tag of which the given tag's country is an enemy; false when none
  // is (and for an empty list).
  bool IsEnemy(CCountryTag const& tag) const;
};
