/*
 * Remembers the land strength of provinces already asked for. Get adds an entry on a miss; Add and
 * Forget touch only an entry that Find returns.
 */
#include "game/military/landstrengthtally.h"

#include "game/map/province.h"
#include "game/military/unitlist.h"

CFixedPoint CLandStrengthTally::Get(CProvince const* province)
{
  if (auto* entry = Find(province))
    return entry->second;
  CFixedPoint const total = province->GetUnits().GetTotalLandStrength();
  m_Provinces.emplace_back(province, total);
  return total;
}

void CLandStrengthTally::Add(CProvince const* province, CFixedPoint change)
{
  if (auto* entry = Find(province))
    entry->second += change;
}

void CLandStrengthTally::Forget(CProvince const* province)
{
  if (auto* entry = Find(province))
  {
    *entry = m_Provinces.back();
    // The last entry has filled the gap, so the order changes, which the linear search does not
    // mind.
    m_Provinces.pop_back();
  }
}

std::pair<CProvince const*, CFixedPoint>* CLandStrengthTally::Find(CProvince const* province)
{
  for (auto& entry : m_Provinces)
    if (entry.first == province)
      return &entry;
  return nullptr;
}
