/*
 * Builds a table of weighted names from script statements and picks entries by number. ReadMember
 * parses a value and hands it to AddEntry, which keeps two running totals in step with the
 * entries. GetEntry reduces its number by one of those totals, so a changed weight must change
 * them too.
 */
#include "engine/foundation/weightedtable.h"

#include <climits>

#include "engine/foundation/reader.h"
#include "engine/foundation/token.h"

namespace
{
int SaturatingAdd(int total, int weight)
{
  // Weights are never negative, so this subtraction cannot overflow, while adding first could.
  return total > INT_MAX - weight ? INT_MAX : total + weight;
}

// A decimal integer, clamped to the int range; false when the text is none.
bool ParseDecimal(char const* text, long long& value)
{
  bool negative = false;
  if (*text == '-' || *text == '+')
    negative = *text++ == '-';
  if (*text == 0)
    return false;
  long long magnitude = 0;
  for (; *text; ++text)
  {
    if (*text < '0' || *text > '9')
      return false;
    // Growth stops at INT_MAX or beyond, well within long long, but later characters must still be
    // digits.
    if (magnitude < INT_MAX)
      magnitude = magnitude * 10 + (*text - '0');
  }
  if (magnitude > INT_MAX)
    magnitude = INT_MAX;
  value = negative ? -magnitude : magnitude;
  return true;
}
} // namespace

void CWeightedStringTable::AddEntry(CWeightedString const& entry)
{
  _Entries.Add(entry);
  _nTotalWeight = SaturatingAdd(_nTotalWeight, entry.GetWeight());
  if (!entry.IsMarked())
    _nUnmarkedWeight = SaturatingAdd(_nUnmarkedWeight, entry.GetWeight());
}

void CWeightedStringTable::ReadMember(CReader& reader, int)
{
  CToken const& value = reader.GetValue();
  long long number = 0;
  if (value.Match(TOKEN_OPEN_BRACE) || !ParseDecimal(value.GetString(), number))
  {
    reader.ReportMalformed();
    reader.SkipToken();
    return;
  }
  bool marked = number < 0;
  AddEntry(CWeightedString(CString(reader.GetKey().GetString()), static_cast<int>(marked ? -number : number), marked));
}

CWeightedString* CWeightedStringTable::GetEntry(int n, bool all)
{
  int total = all ? _nTotalWeight : _nUnmarkedWeight;
  if (total == 0)
    return nullptr;
  n %= total;
  for (int i = 0; i < _Entries.GetSize(); ++i)
  {
    CWeightedString& entry = _Entries[i];
    if (!all && entry.IsMarked())
      continue;
    // With weights 3, 2 (marked) and 5, unmarked total 8, n = 12 becomes 4, then 1, then -4: the
    // third entry.
    n -= entry.GetWeight();
    if (n < 0)
      return &entry;
  }
  return nullptr;
}

CWeightedString* CWeightedStringTable::GetNonWeightedEntry(int n)
{
  if (_Entries.IsEmpty())
    return nullptr;
  // Unsigned arithmetic keeps the index non-negative: -1 with 10 entries gives 5.
  return &_Entries[static_cast<int>(static_cast<unsigned int>(n) % static_cast<unsigned int>(_Entries.GetSize()))];
}

void CWeightedStringTable::Replace(CWeightedStringTable& other)
{
  _Entries = other._Entries;
  _nTotalWeight = other._nTotalWeight;
  _nUnmarkedWeight = other._nUnmarkedWeight;
}
