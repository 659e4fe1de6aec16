#include "game/state/graphstatistics.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"

void SGraphStatisticsItem::WriteMembers(CWriter& writer)
{
  writer.WriteUniform(KW_ledger_data_y, m_Values);
  writer.WriteUniform(KW_ledger_data_x, m_Dates.ToArray());
  writer.Write(KW_name, m_Name);
}

void SGraphStatisticsItem::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_name: reader.Read(m_Name); return;
  case KW_ledger_data_y: reader.ReadUniform(m_Values); return;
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
    if (static_cast<long long>(m_nFirst) + m_nCount == x)
    {
      ++m_nCount;
      return;
    }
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
    AppendPoint(item->m_Values, value);
    item->m_Dates.Add(x);
    return;
  }
  m_Items.Add(SGraphStatisticsItem(key, CArray<int>(), CArray<int>()));
  SGraphStatisticsItem& item = m_Items[m_Items.GetSize() - 1];
  AppendPoint(item.m_Values, value);
  item.m_Dates.Add(x);
}

CArray<int>& CGraphStatistics::GetValueByKey(CString const& key)
{
  SGraphStatisticsItem* item = Find(key);
  return item != nullptr ? item->m_Values : m_Items[0].m_Values;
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
  m_Items.Add(item);
}
