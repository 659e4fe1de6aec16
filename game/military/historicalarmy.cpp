// The starting army of a country without historical units: regiments by its manpower, within
// its land force limit, spread over its capital and the areas the computer opponents keep for
// it. Owner areas come with the computer opponents: until then every country's list of them is
// empty, so the capital (or its first controlled province) is the one target and its regiments
// are raised there.
#include "game/country/country.h"

#include <vector>

#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"

namespace
{
struct STarget
{
  CProvince* province;
  CFixedPoint weight;
};

CFixedPoint Whole(CFixedPoint value)
{
  return CFixedPoint(value.GetTruncated());
}
} // namespace

CFixedPoint CCountry::CreateHistoricalArmy()
{
  CFixedPoint const regimentValue = CFixedPoint::FromRaw(400);
  std::vector<STarget> targets;
  CFixedPoint total(1);
  CProvince* capital = FindProvince(m_nCapital);
  if (capital != nullptr && capital->GetController() == m_Tag)
    targets.push_back({capital, CFixedPoint(1)});
  else if (!m_ControlledProvinces.IsEmpty() && FindProvince(m_ControlledProvinces.GetHeadData()) != nullptr)
    targets.push_back({FindProvince(m_ControlledProvinces.GetHeadData()), CFixedPoint(1)});
  else
    return CFixedPoint();

  // Regiments by manpower: a third of it in peace, all of it at war.
  CFixedPoint regiments = CFixedPoint(1) + m_Manpower * (m_bAtWar ? CFixedPoint(1) : CFixedPoint::FromRaw(330));
  if (regiments < CFixedPoint(static_cast<int>(targets.size())))
    regiments = CFixedPoint(static_cast<int>(targets.size()));
  CFixedPoint const limit = Whole(GetLandForceLimit());
  if (regiments > limit)
    regiments = limit;

  CSubUnitDefinition const* infantry = GetSubunitTypePreferred(SUBUNIT_INFANTRY);
  CSubUnitDefinition const* cavalry = GetSubunitTypePreferred(SUBUNIT_CAVALRY);
  CSubUnitDefinition const* artillery = GetSubunitTypePreferred(SUBUNIT_ARTILLERY);
  CFixedPoint cavalryShare;
  CFixedPoint artilleryShare;
  if (cavalry->IsValid())
  {
    CFixedPoint const foot = GetBuildCost(SUBUNIT_INFANTRY, false);
    cavalryShare = foot / (foot + GetBuildCost(SUBUNIT_CAVALRY, false));
  }
  if (artillery->IsValid())
    artilleryShare = CFixedPoint::FromRaw(100) + cavalryShare;

  auto raise = [&](CSubUnitDefinition const* definition, CProvince* home) -> CSubUnit* {
    CSubUnit* subUnit = definition->IsShip() ? static_cast<CSubUnit*>(new CShip()) : new CRegiment();
    subUnit->Create(CID(CUnit::ID_TYPE, static_cast<uint32_t>(_nStartUnitIndex++)), CString());
    subUnit->SetName(GenerateName(definition, home, false));
    subUnit->SetSubUnitType(definition);
    subUnit->SetHome(home);
    subUnit->SetMorale(GetLandMorale());
    return subUnit;
  };

  // The home area's provinces take the regiments in turn; there are none without owner areas.
  CFixedPoint result;
  std::vector<CSubUnit*> lists[3];
  std::vector<CProvince*> const home;
  int const count = regiments.GetTruncated();
  for (int n = 0; n < count && !home.empty(); ++n)
  {
    CSubUnitDefinition const* definition = n < (cavalryShare * regiments).GetTruncated()     ? cavalry
                                           : n < (artilleryShare * regiments).GetTruncated() ? artillery
                                                                                             : infantry;
    if (!definition->IsValid())
      continue;
    lists[definition->GetType()].push_back(raise(definition, home[static_cast<size_t>(n) % home.size()]));
    result += regimentValue;
  }

  auto take = [&](SubUnitType type) -> CSubUnit* {
    std::vector<CSubUnit*>& list = lists[type];
    if (list.empty())
      return nullptr;
    CSubUnit* subUnit = list.front();
    list.erase(list.begin());
    return subUnit;
  };
  CFixedPoint const share = regiments / total;
  for (STarget const& target : targets)
  {
    CArmy* army = new CArmy();
    army->Create(CID(CUnit::ID_TYPE, static_cast<uint32_t>(_nStartUnitIndex++)), CString());
    army->SetName(GenerateUnitName(false));
    AddUnit(army);
    army->SetLocation(target.province);
    CFixedPoint const d = share * target.weight;
    int const slots = d.GetTruncated() < 1 ? 1 : d.GetTruncated();
    for (int j = 0; j < slots; ++j)
    {
      CSubUnit* subUnit = nullptr;
      if (j < (artilleryShare * d).GetTruncated())
        subUnit = take(SUBUNIT_ARTILLERY);
      if (subUnit == nullptr && j < (cavalryShare * d).GetTruncated())
        subUnit = take(SUBUNIT_CAVALRY);
      for (SubUnitType type : {SUBUNIT_INFANTRY, SUBUNIT_CAVALRY, SUBUNIT_ARTILLERY})
        if (subUnit == nullptr)
          subUnit = take(type);
      if (subUnit == nullptr && infantry->IsValid())
        subUnit = raise(infantry, target.province);
      if (subUnit != nullptr)
        army->AddSubUnit(subUnit);
    }
  }
  CUnit* first = m_Units.IsEmpty() ? nullptr : m_Units.GetHeadData();
  for (SubUnitType type : {SUBUNIT_ARTILLERY, SUBUNIT_CAVALRY, SUBUNIT_INFANTRY})
    while (CSubUnit* subUnit = take(type))
    {
      if (first != nullptr)
        first->AddSubUnit(subUnit);
      else
        delete subUnit;
    }
  return result;
}
