#pragma once
// Yearly series per country for the ledger's graphs: the game state keeps three (income, nation
// size, inflation), appends one point per country at every turn of the year and saves them as
// its last three entries. A series is an ordered list of items, one per key (a country's tag
// letters), each holding its points as two parallel lists, y values and x values.
//
// Keys are unique while the list grows only through AddDataByKey; a saved game may hold two
// items of one name, and both are kept: every lookup takes the first.

#include <cstdint>
#include <vector>

#include "engine/foundation/array.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

// The x values of an item. Points come one a year, so the years of a series over centuries
// follow each other: they are kept as the first and a count while they do, and as a list only
// from the first x that breaks the run.
class CStatisticsDates
{
public:
  CStatisticsDates() = default;
  explicit CStatisticsDates(CArray<int> const& dates) { Assign(dates); }

  int GetSize() const { return m_bRun ? m_nCount : m_List.GetSize(); }
  int operator[](int index) const { return m_bRun ? m_nFirst + index : m_List[index]; }
  void Add(int x);
  // The run form again whenever the dates follow each other.
  void Assign(CArray<int> const& dates);
  CArray<int> ToArray() const;

private:
  bool m_bRun = true;
  int m_nFirst = 0;   // run form: the dates are m_nFirst, m_nFirst + 1, ... (m_nCount of them)
  int m_nCount = 0;
  CArray<int> m_List; // list form
};

// The y values of an item. A country's size, inflation and income move little from one year to
// the next: each value is kept as its difference from the one before, in as few bytes as that
// difference needs (seven bits a byte, the top bit telling that another byte follows), so that
// centuries of points take about a byte each. Read in order only.
class CStatisticsValues
{
public:
  CStatisticsValues() = default;
  explicit CStatisticsValues(CArray<int> const& values) { Assign(values); }

  int GetSize() const { return m_nCount; }
  // Decodes the values up to the index.
  int operator[](int index) const;
  void Add(int value);
  void Assign(CArray<int> const& values);
  CArray<int> ToArray() const;

private:
  std::vector<uint8_t> m_Bytes;
  int m_nCount = 0;
  int m_nLast = 0;  // the newest value, that the next difference is taken from
};

struct SGraphStatisticsItem : public CPersistent
{
  SGraphStatisticsItem() : m_Name("Empty") {}
  SGraphStatisticsItem(CString const& name, CArray<int> const& values, CArray<int> const& dates)
      : m_Name(name), m_Values(values), m_Dates(dates)
  {
  }

  // ledger_data_y and ledger_data_x (each only when not empty), then name.
  void WriteMembers(CWriter& writer) override;
  // name, and the two lists, whose integers are appended; anything else is skipped.
  void ReadMember(CReader& reader, int token) override;

  CString m_Name;
  CStatisticsValues m_Values;  // y of each point, in insertion order
  CStatisticsDates m_Dates;  // x of each point
};

class CGraphStatistics : public CPersistent
{
public:
  // Appends the point to the first item of that name (exact text), or a new item with it.
  void AddDataByKey(CString const& key, int value, int x);
  // Copies of the first item of that name's lists; without one, the first item's. The list must
  // not be empty (HasData). Neither list is kept as an array.
  CArray<int> GetValueByKey(CString const& key);
  CArray<int> GetDateByKey(CString const& key);
  bool HasData() const { return m_Items.GetSize() > 0; }
  // An item of that name is in the list.
  bool HasKey(CString const& key);
  void Clear() { m_Items.RemoveAll(); }
  int GetNumberOfItems() const { return m_Items.GetSize(); }
  SGraphStatisticsItem const& GetItem(int index) const { return m_Items[index]; }
  // Appends an item per key with points x = 0 .. count - 1 and values 0 to 9 from a generator
  // started afresh for the call: sample data for a graph page with nothing to show.
  void CreateDummyData(int count, CArray<CString> const& keys);

  // One ledger_data block per item, in list order.
  void WriteMembers(CWriter& writer) override;
  // Each ledger_data block becomes a new item, whether or not its name exists already.
  void ReadMember(CReader& reader, int token) override;

private:
  SGraphStatisticsItem* Find(CString const& key);

  CArray<SGraphStatisticsItem> m_Items;
};
