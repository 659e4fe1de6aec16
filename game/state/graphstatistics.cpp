/*
 * Keeps named series of yearly points in little memory and saves and loads them as plain lists.
 * Each item pairs values with dates by position, so the two must stay equally long. Values are
 * packed as differences from the one before, in one to five bytes each; dates are a first year and
 * a count while they have no gap. New points enter through AddDataByKey, whole series through
 * Assign, and readers get unpacked copies.
 */
#include "game/state/graphstatistics.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"

void SGraphStatisticsItem::WriteMembers(CWriter& writer)
{
  // Unpacked before writing, so the saved form does not depend on how the lists are held in
  // memory.
  writer.WriteUniform(KW_ledger_data_y, m_Values.ToArray());
  writer.WriteUniform(KW_ledger_data_x, m_Dates.ToArray());
  writer.Write(KW_name, m_Name);
}

void SGraphStatisticsItem::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_name: reader.Read(m_Name); return;
  case KW_ledger_data_y:
  {
    CArray<int> values = m_Values.ToArray();
    reader.ReadUniform(values);
    m_Values.Assign(values);
    return;
  }
  case KW_ledger_data_x:
  {
    CArray<int> dates = m_Dates.ToArray();
    reader.ReadUniform(dates);
    m_Dates.Assign(dates);
    return;
  }
  default: reader.SkipToken(); return;
  }
}

namespace
{
// A series gains one point a year for centuries: its lists take room for the next few years
// at a time, not twice what they hold.
constexpr int POINTS_PER_GROWTH = 16;

void AppendPoint(CArray<int>& list, int value)
{
  int const size = list.GetSize();
  // Rounds up to the next multiple of 16 above the size: 5 points reserve 16, and 16 reserve 32,
  // so there is always room for the one added.
  list.Reserve((size / POINTS_PER_GROWTH + 1) * POINTS_PER_GROWTH);
  list.Add(value);
}
} // namespace

void CStatisticsDates::Add(int x)
{
  if (m_bRun)
  {
    if (m_nCount == 0)
    {
      m_nFirst = x;
      m_nCount = 1;
      return;
    }
    // The run holds while x is the next year. After 1453 and 1454 the run expects 1455, so 1456
    // turns it into a list. The wider type keeps the sum from overflowing.
    if (static_cast<long long>(m_nFirst) + m_nCount == x)
    {
      ++m_nCount;
      return;
    }
    // The run must be unpacked before m_bRun is cleared, since ToArray would then return the still
    // empty list. Only Assign goes back to a run.
    m_List = ToArray();
    m_bRun = false;
  }
  AppendPoint(m_List, x);
}

void CStatisticsDates::Assign(CArray<int> const& dates)
{
  m_bRun = true;
  m_nCount = 0;
  m_List.RemoveAll();
  for (int i = 0; i < dates.GetSize(); ++i)
    Add(dates[i]);
}

CArray<int> CStatisticsDates::ToArray() const
{
  if (!m_bRun)
    return m_List;
  CArray<int> dates;
  dates.Reserve(m_nCount);
  for (int i = 0; i < m_nCount; ++i)
    dates.Add(m_nFirst + i);
  return dates;
}

namespace
{
// A difference as a count: small ones of either sign become small counts (0, -1, 1, -2 as
// 0, 1, 2, 3). Unsigned arithmetic wraps, so any two values have a difference.
uint32_t ZigZag(uint32_t difference)
{
  // The second term is all ones for a negative difference and zero otherwise. For -1 the shift
  // gives 0xFFFFFFFE, and flipping every bit leaves 1.
  return (difference << 1) ^ (0u - (difference >> 31));
}

uint32_t UnZigZag(uint32_t count)
{
  return (count >> 1) ^ (0u - (count & 1u));
}

// The next value from the bytes at `at`, which moves past them.
int DecodeNext(std::vector<uint8_t> const& bytes, size_t& at, int previous)
{
  // Seven bits a byte, lowest first, with the high bit set while more follow. A step of 150 is the
  // count 300, stored as 0xAC 0x02: 44 + (2 << 7) = 300. Nothing here checks for the end, so
  // callers must stop at the number of values stored.
  uint32_t count = 0;
  int shift = 0;
  uint8_t byte = 0;
  do
  {
    byte = bytes[at++];
    count |= static_cast<uint32_t>(byte & 0x7Fu) << shift;
    shift += 7;
  } while ((byte & 0x80u) != 0);
  return static_cast<int>(static_cast<uint32_t>(previous) + UnZigZag(count));
}
} // namespace

// Decodes from the start each time, so reading a whole series by index costs far more than
// ToArray. The index must be below the number of values.
int CStatisticsValues::operator[](int index) const
{
  size_t at = 0;
  int value = 0;
  for (int i = 0; i <= index; ++i)
    value = DecodeNext(m_Bytes, at, value);
  return value;
}

void CStatisticsValues::Add(int value)
{
  // m_nLast must be the value last stored, as the decoder adds this difference to it.
  uint32_t count = ZigZag(static_cast<uint32_t>(value) - static_cast<uint32_t>(m_nLast));
  // Room for the next few years at a time, as for the dates (a value takes at most five bytes).
  size_t const most = m_Bytes.size() + 5;
  if (most > m_Bytes.capacity())
    m_Bytes.reserve((most / POINTS_PER_GROWTH + 1) * POINTS_PER_GROWTH);
  while (count >= 0x80u)
  {
    m_Bytes.push_back(static_cast<uint8_t>(count | 0x80u));
    count >>= 7;
  }
  m_Bytes.push_back(static_cast<uint8_t>(count));
  m_nLast = value;
  ++m_nCount;
}

void CStatisticsValues::Assign(CArray<int> const& values)
{
  m_Bytes.clear();
  m_Bytes.shrink_to_fit();
  m_nCount = 0;
  // Decoding starts from 0, so the first value has to be stored as its difference from 0.
  m_nLast = 0;
  for (int i = 0; i < values.GetSize(); ++i)
    Add(values[i]);
}

CArray<int> CStatisticsValues::ToArray() const
{
  CArray<int> values;
  values.Reserve(m_nCount);
  size_t at = 0;
  int value = 0;
  for (int i = 0; i < m_nCount; ++i)
  {
    value = DecodeNext(m_Bytes, at, value);
    values.Add(value);
  }
  return values;
}

// The first item of that name wins. The pointer leads into m_Items, so do not keep it across an
// Add.
SGraphStatisticsItem* CGraphStatistics::Find(CString const& key)
{
  for (int i = 0; i < m_Items.GetSize(); ++i)
    if (m_Items[i].m_Name == key)
      return &m_Items[i];
  return nullptr;
}

void CGraphStatistics::AddDataByKey(CString const& key, int value, int x)
{
  if (SGraphStatisticsItem* item = Find(key))
  {
    item->m_Values.Add(value);
    item->m_Dates.Add(x);
    return;
  }
  m_Items.Add(SGraphStatisticsItem(key, CArray<int>(), CArray<int>()));
  SGraphStatisticsItem& item = m_Items[m_Items.GetSize() - 1];
  item.m_Values.Add(value);
  item.m_Dates.Add(x);
}

CArray<int> CGraphStatistics::GetValueByKey(CString const& key)
{
  SGraphStatisticsItem const* item = Find(key);
  // An unknown key gets the first item's series; HasKey tells the two cases apart.
  return (item != nullptr ? item->m_Values : m_Items[0].m_Values).ToArray();
}

CArray<int> CGraphStatistics::GetDateByKey(CString const& key)
{
  SGraphStatisticsItem const* item = Find(key);
  return (item != nullptr ? item->m_Dates : m_Items[0].m_Dates).ToArray();
}

void CGraphStatistics::CreateDummyData(int count, CArray<CString> const& keys)
{
  CSimpleRandom random;
  for (int k = 0; k < keys.GetSize(); ++k)
  {
    CArray<int> values;
    CArray<int> dates;
    for (int i = 0; i < count; ++i)
    {
      random.GetNumber();
      random.GetNumber();
      values.Add(static_cast<int>(random.GetNumber() * 10.0f));
      dates.Add(i);
    }
    m_Items.Add(SGraphStatisticsItem(keys[k], values, dates));
  }
}

void CGraphStatistics::WriteMembers(CWriter& writer)
{
  for (int i = 0; i < m_Items.GetSize(); ++i)
    writer.Write(KW_ledger_data, m_Items[i]);
}

void CGraphStatistics::ReadMember(CReader& reader, int token)
{
  if (token != KW_ledger_data)
  {
    reader.SkipToken();
    return;
  }
  if (!reader.GetValue().Match(TOKEN_OPEN_BRACE))
  {
    reader.SkipToken();
    return;
  }
  SGraphStatisticsItem item;
  reader.Read(item);
  // Lists of unequal length would shift every later point by a year: both are cut to the
  // shorter.
  int const values = item.m_Values.GetSize(), dates = item.m_Dates.GetSize();
  if (values != dates)
  {
    Log(__FILE__, __LINE__, LogCategory::GAME_ERROR)
        << "Statistics item \"" << item.m_Name << "\" holds " << values << " values and " << dates
        << " years; both are cut to " << std::min(values, dates) << "." << std::endl;
    CArray<int> cutValues = item.m_Values.ToArray(), cutDates = item.m_Dates.ToArray();
    // Only one of the two loops runs: with 12 values and 10 dates the last two values go.
    while (cutValues.GetSize() > dates)
      cutValues.RemoveAt(cutValues.GetSize() - 1);
    while (cutDates.GetSize() > values)
      cutDates.RemoveAt(cutDates.GetSize() - 1);
    item.m_Values.Assign(cutValues);
    item.m_Dates.Assign(cutDates);
  }
  // Added without looking for the same name, so a repeated name makes a second item that Find does
  // not reach.
  m_Items.Add(item);
}

bool CGraphStatistics::HasKey(CString const& key)
{
  return Find(key) != nullptr;
}
