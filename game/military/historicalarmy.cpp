// The starting army of a country without historical units: regiments by its manpower, within
// its land force limit, raised in turn in the provinces of its home area and spread over its
// capital (or its first controlled province) and the best province of each of its areas that
// is at war or large.
#include "game/country/country.h"

#include <vector>

#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"

namespace
{
// A place to put an army, with its weight against the other targets when the regiments are shared
// out.
struct STarget
{
  CProvince* province;
  CFixedPoint weight;
};

// Cuts the fraction off, so a force limit of 7.9 counts as 7.
CFixedPoint Whole(CFixedPoint value)
{
  return CFixedPoint(value.GetTruncated());
}
} // namespace

CFixedPoint CCountry::CreateHistoricalArmy()
{
  CFixedPoint const regimentValue = CFixedPoint::FromRaw(400);
  std::vector<STarget> targets;
  // Starts at 1 for the first target, which has weight 1 in both branches below. Each later target
  // must add its own weight, or the shares computed from the total no longer fit.
  CFixedPoint total(1);
  CProvince* capital = FindProvince(m_nCapital);
  // The capital counts only while the country itself controls it. With no controlled province to
  // fall back on, nothing is raised and the result is zero.
  if (capital != nullptr && capital->GetController() == m_Tag)
    targets.push_back({capital, CFixedPoint(1)});
  else if (!m_ControlledProvinces.IsEmpty() && FindProvince(m_ControlledProvinces.GetHeadData()) != nullptr)
    targets.push_back({FindProvince(m_ControlledProvinces.GetHeadData()), CFixedPoint(1)});
  else
    return CFixedPoint();

  // Areas at war or of more than five provinces: a target each, weighted by their tax.
  for (COwnerArea* area : m_OwnerAreas)
  {
    bool const warZone = area->IsWarZone();
    if (!warZone && area->GetSize() <= 5)
      continue;
    int taxes = 0;
    CProvince* best = nullptr;
    CFixedPoint bestScore;
    for (CProvince* province : area->GetProvinces())
    {
      // Truncated province by province: taxes of 2.9 and 1.9 add 3, not 4.
      taxes += province->GetBaseTax().GetTruncated();
      // Supply 5 and fort level 1 give 1 + 5 + 2 = 8. Another owner makes that 12, and each
      // passable neighbour under enemy control adds 10 after the factor.
      CFixedPoint score = CFixedPoint(1) + province->GetSupplyLimit(m_Tag) + CFixedPoint(2 * province->GetFortLevel());
      if (province->GetOwner() != m_Tag)
        score = score * CFixedPoint::FromRaw(1500);
      if (CProvinceTemplate const* shape = province->GetTemplate())
        for (int i = 0; i < shape->GetNumberOfAdjacencies(); ++i)
        {
          CProvince const* neighbour = FindProvince(shape->GetNeighbour(i));
          if (shape->GetAdjacency(i).type != ADJACENCY_IMPASSABLE && neighbour != nullptr &&
              IsEnemy(neighbour->GetController()))
            score += CFixedPoint(10);
        }
      // The strict comparison keeps the earlier province on a tie. The null test lets the first
      // one in whatever its score.
      if (best == nullptr || score > bestScore)
      {
        best = province;
        bestScore = score;
      }
    }
    if (best == nullptr)
      continue;
    CFixedPoint weight(taxes);
    if (warZone)
      weight += Whole(best->GetSupplyLimit(m_Tag));
    targets.push_back({best, weight});
    total += weight;
  }

  // Regiments by manpower: a third of it in peace, all of it at war.
  CFixedPoint regiments = CFixedPoint(1) + m_Manpower * (m_bAtWar ? CFixedPoint(1) : CFixedPoint::FromRaw(330));
  // One regiment for each target at least, but the limit below is applied last and wins: three
  // targets with a limit of 2 leave 2.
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
    // The dearer the horse, the smaller its share: costs of 10 and 30 give 10 / 40 = 0.25. Without
    // a valid cavalry type the share stays 0.
    CFixedPoint const foot = GetBuildCost(SUBUNIT_INFANTRY, false);
    cavalryShare = foot / (foot + GetBuildCost(SUBUNIT_CAVALRY, false));
  }
  // An upper bound that includes the cavalry, not a share of its own: the raising loop tests
  // cavalry first and gives artillery what lies between the two bounds.
  if (artillery->IsValid())
    artilleryShare = CFixedPoint::FromRaw(100) + cavalryShare;

  // The caller owns the new sub-unit until a unit takes it. Its id comes from the counter the
  // armies below also use, because both share one id type.
  auto raise = [&](CSubUnitDefinition const* definition, CProvince* home) -> CSubUnit* {
    CSubUnit* subUnit = definition->IsShip() ? static_cast<CSubUnit*>(new CShip()) : new CRegiment();
    subUnit->Create(CID(CUnit::ID_TYPE, static_cast<uint32_t>(_nStartUnitIndex++)), CString());
    subUnit->SetName(GenerateName(definition, home, false));
    subUnit->SetSubUnitType(definition);
    subUnit->SetHome(home);
    subUnit->SetMorale(GetLandMorale());
    return subUnit;
  };

  // The home area's provinces take the regiments in turn.
  CFixedPoint result;
  // Indexed by SubUnitType, so the three land types must have the values 0 to 2.
  std::vector<CSubUnit*> lists[3];
  std::vector<CProvince*> home;
  if (COwnerArea const* area = GetHomeArea())
    for (CProvince* province : area->GetProvinces())
      home.push_back(province);
  int const count = regiments.GetTruncated();
  // With 20 regiments and bounds of 0.25 and 0.35, numbers 0 to 4 are cavalry, 5 and 6 artillery
  // and the other 13 infantry. An empty home area raises none here.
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

  // Hands over the oldest sub-unit of a type, and ownership with it; null once the list is empty.
  auto take = [&](SubUnitType type) -> CSubUnit* {
    std::vector<CSubUnit*>& list = lists[type];
    if (list.empty())
      return nullptr;
    CSubUnit* subUnit = list.front();
    list.erase(list.begin());
    return subUnit;
  };
  // Regiments for each point of weight: 12 regiments over weights 1, 3 and 2 give a share of 2, so
  // the armies get 2, 6 and 4 slots.
  CFixedPoint const share = regiments / total;
  for (STarget const& target : targets)
  {
    CArmy* army = new CArmy();
    army->Create(CID(CUnit::ID_TYPE, static_cast<uint32_t>(_nStartUnitIndex++)), CString());
    army->SetName(GenerateUnitName(false));
    AddUnit(army);
    army->SetLocation(target.province);
    CFixedPoint const d = share * target.weight;
    // A target whose share is below one still gets one slot.
    int const slots = d.GetTruncated() < 1 ? 1 : d.GetTruncated();
    for (int j = 0; j < slots; ++j)
    {
      CSubUnit* subUnit = nullptr;
      if (j < (artilleryShare * d).GetTruncated())
        subUnit = take(SUBUNIT_ARTILLERY);
      if (subUnit == nullptr && j < (cavalryShare * d).GetTruncated())
        subUnit = take(SUBUNIT_CAVALRY);
      // Whatever is left fills the slot, infantry first. Only when all lists are empty is new
      // infantry raised at the target itself.
      for (SubUnitType type : {SUBUNIT_INFANTRY, SUBUNIT_CAVALRY, SUBUNIT_ARTILLERY})
        if (subUnit == nullptr)
          subUnit = take(type);
      if (subUnit == nullptr && infantry->IsValid())
        subUnit = raise(infantry, target.province);
      if (subUnit != nullptr)
        army->AddSubUnit(subUnit);
    }
  }
  // Truncated slots can leave regiments over: 10 on weights 1 and 2 fill 3 and 6. The rest join
  // the country's first unit, or are deleted if it has none.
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
