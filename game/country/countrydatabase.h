#pragma once
// CCountryDataBase is the registry of all countries, built once at start-up from the countries
// file (one statement per country: its tag and its definition file, or the definition inline)
// and the country colours file. Index 0 always holds the null-object country of "---", and
// "XXX" is an alias of it, so every tag in circulation resolves to a record. Countries are
// never added or removed afterwards; a game changes only their contents, and the tag exchange
// swaps two records between their indexes.
//
// Text lookups go through 64 buckets keyed by the sum of the three characters as given (signed
// 8-bit) modulo 64; within the bucket letters compare without regard to case. A text in the
// other case moves the sum by 32 per changed letter, so it finds its tag only when an even
// number of letters changed case. Files and saves write tags in upper case.
//
// The registry holds its records but never deletes them: clearing or destroying it drops the
// pointers only; whoever ends the program releases the records (ReleaseCountries).

#include <map>
#include <memory>

#include "engine/foundation/array.h"
#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"

class CCountry;
class CReader;

class CCountryDataBase
{
public:
  static constexpr int BUCKET_COUNT = 64;

  // The singleton, created empty on first use. Inline: every tag's country is found through it.
  static CCountryDataBase* AccessInstance() { return _pInstance ? _pInstance.get() : CreateInstance(); }
  // Registers and withdraws the records that tags resolve through.
  ~CCountryDataBase();
  // Clears the name caches and destroys the registry (the records are not deleted).
  static void UninitialiseInstance();

  // Builds the registry from the countries file the reader stands on.
  void InitFromFile(CReader* reader);
  // Reads the unit colours: per tag a block of color1, color2, color3, in that order.
  void ReadColors(CReader* reader);

  // The registered tag for the text, or ("---", 0).
  CCountryTag GetTag(CString const& text) const;
  CCountryTag GetTag(char const* text) const;
  // The record at the tag's index, unchecked: every tag in memory came from this registry.
  CCountry* GetCountry(CCountryTag const& tag) const { return m_Countries[tag.GetIndex()]; }
  CCountry* GetDefaultCountry(CCountryTag tag) const { return m_Countries[tag.GetIndex()]; }
  // The record at an index, or null outside the registry: for indexes that come from outside.
  CCountry* FindCountry(int index) const
  {
    return index >= 0 && index < m_Countries.GetSize() ? m_Countries[index] : nullptr;
  }
  // The records by index, as FindCountry reads them.
  std::vector<CCountry*> const& GetRecords() const { return m_Countries.GetVector(); }
  // The tag the record at that index now carries (it follows the record across a tag exchange).
  CCountryTag IDToTag(int index) const;
  // Exchanges the records at the two indexes.
  void SwapCountry(CCountryTag a, CCountryTag b);

  // Entries including index 0.
  int GetNumberOfCountries() const { return m_nCountries; }
  int GetBucketSize(int bucket) const { return m_Buckets[bucket].GetSize(); }

  // The cached localised texts of the tag's letters; letters never cached give the empty text.
  static CString GetName(CCountryTag const& tag);
  static CString GetAdjective(CCountryTag const& tag);

  // After every country block of a save has been read: each country resolves the ruler and
  // leader ids its block named.
  void ResolveSavedReferences();

  // Deletes every record the registry holds and empties it: for the end of the program and
  // for tests that build the registry more than once.
  void ReleaseCountries();

private:
  CCountryDataBase();
  static CCountryDataBase* CreateInstance();

  static int GetBucket(char const* text);
  void AddToBucket(CCountryTag const& tag);
  void Reset();
  // Reads one country's definition file, confined to the data folders in force.
  void ReadDefinitionFile(CCountry* country, CString const& fileName);
  void ReportSetup() const;

  int m_nCountries;                                // entries, index 0 included
  CArray<CCountry*> m_Countries;                   // not owned
  CList<CCountryTag> m_Buckets[BUCKET_COUNT];      // registered tags, in order of registration

  static std::unique_ptr<CCountryDataBase> _pInstance;
  static std::map<CString, CString> _I14E_Names;       // letters -> localised name
  static std::map<CString, CString> _I14E_Adjectives;  // letters -> localised adjective
};
