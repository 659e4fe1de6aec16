#pragma once
// Tables of names with weights from which names are drawn (the names of rulers and leaders of a
// culture, for example). An entry with a negative weight in the file is marked: it takes part in
// a choice only when all entries are asked for. The caller draws the number for GetEntry from
// the synchronised generator, so every machine picks the same entry. CWeightedProvince pairs a
// province with a weight for sorting by weight.

#include "engine/foundation/array.h"
#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

class CProvince;

class CWeightedString
{
public:
  CWeightedString() : _nWeight(0), _bMarked(false) {}
  CWeightedString(CString const& text, int weight, bool marked) : _Text(text), _nWeight(weight), _bMarked(marked) {}

  CString const& GetText() const { return _Text; }
  int GetWeight() const { return _nWeight; }
  bool IsMarked() const { return _bMarked; }

private:
  CString _Text;
  int _nWeight;  // never negative
  bool _bMarked; // written with a negative weight
};

class CWeightedStringTable : public CPersistent
{
public:
  CWeightedStringTable() : _nTotalWeight(0), _nUnmarkedWeight(0) {}

  // Appends the entry and adds its weight to the totals it belongs to (saturating at INT_MAX).
  void AddEntry(CWeightedString const& entry);
  // Every statement "key = number" of the block is an entry named by the key as written; a
  // negative number marks the entry and its magnitude is the weight. A value that is no decimal
  // integer is reported malformed and gives no entry.
  void ReadMember(CReader& reader, int token) override;

  // The entry that n (modulo the total) falls on, walking the entries in order: with `all` every
  // entry takes part, otherwise marked ones are skipped. Null when that total is 0.
  CWeightedString* GetEntry(int n, bool all);
  // The entry at n modulo the number of entries (n taken as unsigned); null for an empty table.
  CWeightedString* GetNonWeightedEntry(int n);
  int GetSize() const { return _Entries.GetSize(); }
  int GetTotalWeight() const { return _nTotalWeight; }
  int GetUnmarkedWeight() const { return _nUnmarkedWeight; }
  // Copies the other table's entries and totals.
  void Replace(CWeightedStringTable& other);

private:
  int _nTotalWeight;    // all entries
  int _nUnmarkedWeight; // entries not marked
  CArray<CWeightedString> _Entries; // in the order read
};

class CWeightedProvince
{
public:
  CWeightedProvince(CProvince* province, CFixedPoint weight) : _pProvince(province), _Weight(weight) {}

  CProvince* GetProvince() const { return _pProvince; }
  CFixedPoint GetWeight() const { return _Weight; }
  // Both compare the weights only.
  bool operator<(CWeightedProvince const& other) const { return _Weight < other._Weight; }
  bool operator==(CWeightedProvince const& other) const { return _Weight == other._Weight; }

private:
  CProvince* _pProvince; // not owned
  CFixedPoint _Weight;
};
