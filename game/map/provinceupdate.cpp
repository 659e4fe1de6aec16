// The province's day and month: control handed back after a war, the looting state, the
// winter, the garrison and the city growing, settlements abandoned, natives taken into cities,
// blockade income and the base revolt risk's decay. The winter's draw is the one chance here.
#include <algorithm>
#include <vector>

#include "engine/foundation/keywords.h"
#include "engine/foundation/random.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/unit.h"
#include "game/rules/building.h"
#include "game/rules/defines.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
constexpr EDebugRandom RANDOM_WINTER = EDebugRandom(26);
// A province stays looted through the 179th day after the looting.
constexpr long long LOOTED_DAYS = 180;
// Map refresh kinds: winter on or off, the winter's level.
constexpr unsigned REFRESH_WINTER = 8;
constexpr unsigned REFRESH_WINTER_LEVEL = 16;
// Each native becomes this many townsfolk when a city takes them in.
constexpr int NATIVES_PER_CITY_SIZE = 100;
// Months of the year (0 January).
constexpr int MARCH = 2, OCTOBER = 9, NOVEMBER = 10, DECEMBER = 11;

CFixedPoint GarrisonPerFortLevel()
{
  return CDefines::AccessInstance()->GetValue(MILITARY_GARRISON_PER_FORT_LEVEL);
}
} // namespace

void CProvince::DailyUpdate()
{
  // HasDailyWork tells each step's work: a new step is known there too.
  UpdateConstructions();
  // An occupier the owner is no longer at war with hands the province back.
  if (m_Owner.IsCountry() && m_Owner.GetIndex() != m_Controller.GetIndex())
  {
    CCountry const* owner = CountryOf(m_Owner);
    if (owner != nullptr && !owner->IsEnemy(m_Controller))
      SetController(m_Owner, GetToday(), true);
  }
  UpdateLooted();
}

void CProvince::CountValidBuildings(std::vector<int>& counts) const
{
  // Most slots hold the null building, which is never valid: it is passed over unasked.
  CBuilding const* const none = CNullBuilding::GetNullBuilding();
  int const slots = std::min(m_Buildings.GetSize(), static_cast<int>(counts.size()));
  for (int index = 0; index < slots; ++index)
    if (CBuilding const* building = m_Buildings[index]; building != none && building->IsValid())
      ++counts[static_cast<size_t>(index)];
}

void CProvince::MonthlyUpdate()
{
  DetermineWinter();
  CalculateModifier();
  SpreadDiscoveries(false);
  if (!HasSiege())
    SetGarrison(m_Garrison + m_Modifier.GetValue(MT_garrison_growth) * GarrisonPerFortLevel() * CFixedPoint(GetFortLevel()));
  if (m_CitySize > CFixedPoint())
  {
    CFixedPoint const monthStart = m_CitySize;
    bool const wasCity = IsCity();
    CFixedPoint const base = CDefines::AccessInstance()->GetValue(COUNTRY_CITY_BASE_GROWTH);
    AddCitySize(m_CitySize * (base + m_Modifier.GetValue(MT_population_growth)) / CFixedPoint(12) * 0.1f);
    if (wasCity && !IsCity())
      SetCitySize(CFixedPoint(CITY_SIZE), false, false);
    CQRVDate const today = GetToday();
    // The decade's snapshot of a city that grew since the last one (records nothing new
    // otherwise).
    if (today.GetMonthOfYear() == 0 && today.GetDayOfMonth() == 0 && today.GetYear() % 10 == 0)
      AccessHistory().RecordCitySize(m_CitySize, today);
    if (!HasSettlement() && m_Owner.IsCountry())
    {
      SetOwner(CCountryTag(), today, true);
      SetController(CCountryTag(), today, true);
    }
    if (!m_Owner.IsCountry())
    {
      // A city keeps 1000, a smaller settlement goes. The growth an ownerless city loses again
      // is no change: the size is news against the month's start, or against the history's
      // newest size when it holds one.
      bool const record = m_CitySize > CFixedPoint(1);
      SetCitySize(CFixedPoint(), false, true);
      if (record && (m_CitySize != monthStart || AccessHistory().HasChangeOf(KW_citysize)))
        AccessHistory().RecordCitySize(m_CitySize, today);
    }
    if (IsCity() && HasNatives())
    {
      AddCitySize(m_NativeSize * CFixedPoint(NATIVES_PER_CITY_SIZE));
      SetNativeSize(CFixedPoint(), true);
    }
  }
  if (m_bBlockaded)
    PayBlockadeIncome();
  m_BaseRevoltRisk = std::max(CFixedPoint(), m_BaseRevoltRisk - CFixedPoint(1) / CFixedPoint(12));
}

void CProvince::PayBlockadeIncome()
{
  CUnitList blockaders;
  int const ships = GetBlockadingSubUnits(&blockaders);
  CFixedPoint share = GetTradeValue() * CFixedPoint::FromRaw(750) / CFixedPoint(12);
  if (ships > 0)
    share = share / CFixedPoint(ships);
  CQRVDate const today = GetToday();
  for (CUnit const* unit : blockaders)
  {
    CCountry* country = unit->GetCountry().GetCountry();
    if (country == nullptr)
      continue;
    CFixedPoint const efficiency = CFixedPoint(1) + country->GetGlobalModifier().GetValue(MT_blockade_efficiency);
    country->AddIncome(INCOME_SPOILS, share * CFixedPoint(unit->GetNumSubUnits()) * efficiency);
    // Blockading keeps the war going.
    if (CDiplomacyStatus* relation = country->GetRelation(m_Controller))
      if (CWar* war = relation->GetWar())
        war->SetLastAction(today);
  }
}

// ---- winter

void CProvince::DetermineWinter()
{
  int const severity = m_pTemplate != nullptr ? m_pTemplate->GetWinterSeverity() : 0;
  if (severity == 0)
    return;
  int const before = m_nWinterLevel;
  int const month = GetToday().GetMonthOfYear();
  int const chance = severity * severity;
  int const draw = CRandom::GetInteger(RANDOM_WINTER) % 20;
  if (month == 0 || month >= OCTOBER)
  {
    int rise = chance;
    if (month == NOVEMBER || month == DECEMBER)
      ++rise;
    if (month == DECEMBER)
    {
      rise += 1 + CountWinterNeighbours();
    }
    if (rise > draw)
      IncreaseWinter();
  }
  else if (!(chance - 2 * month > draw && month <= MARCH))
    m_nWinterLevel = std::max(0, m_nWinterLevel - 1);
  if (m_nWinterLevel != before && m_pGraphicsOwner != nullptr)
  {
    unsigned kinds = REFRESH_WINTER_LEVEL;
    if ((before == 0) != (m_nWinterLevel == 0))
      kinds |= REFRESH_WINTER;
    m_pGraphicsOwner->SetNeedsUpdate(kinds, m_nID);
  }
}

void CProvince::IncreaseWinter()
{
  int const severity = m_pTemplate != nullptr ? m_pTemplate->GetWinterSeverity() : 0;
  if (m_nWinterLevel >= severity)
    return;
  m_nWinterLevel = std::min(m_nWinterLevel + 1, MAX_WINTER_LEVEL);
}

// ---- garrison

CFixedPoint CProvince::GetMaxGarrison() const
{
  return CFixedPoint(GetFortLevel()) * GarrisonPerFortLevel();
}

void CProvince::SetGarrison(CFixedPoint garrison)
{
  m_Garrison = std::clamp(garrison, CFixedPoint(), std::max(CFixedPoint(), GetMaxGarrison()));
}

void CProvince::InitGarrison()
{
  m_Garrison = std::max(CFixedPoint(), GetMaxGarrison());
}

// ---- looting and natives

void CProvince::SetLooted()
{
  m_LootedDate = GetToday();
  UpdateLooted();
}

CQRVDate CProvince::LootedLimit()
{
  // Today is read in place, not copied out.
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  CQRVDate limit = state != nullptr ? state->GetDate() : CQRVDate();
  limit += -LOOTED_DAYS * CQRVDate::nMySecondsInDay;
  return limit;
}

void CProvince::UpdateLooted()
{
  m_bLooted = LootedLimit() < m_LootedDate;
}

void CProvince::AtCityGrowth()
{
  if (!IsCity() || m_NativeSize <= CFixedPoint())
    return;
  AddCitySize(m_NativeSize * CFixedPoint(NATIVES_PER_CITY_SIZE));
  m_NativeSize = CFixedPoint();
}
