// The thin layer over the record's lists and counters: province lists, war exhaustion,
// the court, the caches the knowledge refresh fills, unit colours and preferred unit types.
#include "game/country/country.h"

#include "game/country/controlledsum.h"
#include "game/country/countrydatabase.h"
#include "game/country/researchspread.h"
#include "game/rules/subunitdefinition.h"

CString CCountry::GetName() const
{
  return m_Tag.GetName();
}

// An id already listed is not appended again, so this path never lists a province twice, but the
// research spread is touched either way.
void CCountry::AddOwnedProvince(int id)
{
  if (!m_OwnedProvinces.Contains(id))
    m_OwnedProvinces.Append(id);
  ResearchSpread::Touch();
}

void CCountry::AddControlledProvince(int id)
{
  if (!m_ControlledProvinces.Contains(id))
    m_ControlledProvinces.Append(id);
  // Told after the list has changed, and also when the id was already in it; the removal below
  // keeps the same order.
  ControlledSum::ListChanged(*this);
}

void CCountry::RemoveOwnedProvince(int id)
{
  m_OwnedProvinces.Remove(id);
  ResearchSpread::Touch();
}

void CCountry::RemoveControlledProvince(int id)
{
  m_ControlledProvinces.Remove(id);
  ControlledSum::ListChanged(*this);
}

void CCountry::AddWarExhaustion(CFixedPoint amount)
{
  // The sum is floored at zero afterwards, so a negative amount can lower exhaustion but not turn
  // it into a credit: 2 with -5 added gives -3, which is stored as 0.
  m_WarExhaustion += amount;
  if (m_WarExhaustion < CFixedPoint(0))
    m_WarExhaustion = CFixedPoint(0);
}

void CCountry::AddAdvisor(CAdvisor* advisor)
{
  // The court changes first, so that both recalculations work from the new list; RemoveAdvisor
  // follows the same order.
  m_Court.Append(advisor);
  CalculateModifier();
  CalcMaxManpower();
}

void CCountry::RemoveAdvisor(CAdvisor* advisor)
{
  m_Court.Remove(advisor);
  CalculateModifier();
  CalcMaxManpower();
}

bool CCountry::IsNeighbour(CCountryTag tag) const
{
  int const index = tag.GetIndex();
  // The flags may be fewer than the tags, so an index outside them means "no neighbour" and is
  // never used to read the vector.
  return index >= 0 && index < static_cast<int>(m_NeighbourFlags.size()) && m_NeighbourFlags[index] != 0;
}

int CCountry::GetNumOfTradeGoodsProducingProvinces(int tradeGoodsIndex) const
{
  return tradeGoodsIndex >= 0 && tradeGoodsIndex < m_TradeGoodsProvinces.GetSize() ? m_TradeGoodsProvinces[tradeGoodsIndex] : 0;
}

void CCountry::SetUnitColor(UNIT_COLOR which, CColor const& color)
{
  if (which >= 0 && which < UNIT_COLOR_COUNT)
    m_UnitColors[which] = color;
}

CColor CCountry::GetUnitColor(UNIT_COLOR which) const
{
  // A colour outside the enumeration's range gives a default colour here, and in the setter above
  // it is ignored.
  return which >= 0 && which < UNIT_COLOR_COUNT ? m_UnitColors[which] : CColor();
}

void CCountry::SetManpower(CFixedPoint manpower)
{
  m_Manpower = manpower < CFixedPoint(0) ? CFixedPoint(0) : manpower;
}

void CCountry::AddColonistConstruction(CColonyConstruction* construction)
{
  if (!m_CurrentColonists.Contains(construction))
    m_CurrentColonists.Append(construction);
}

void CCountry::RemoveColonistConstruction(CColonyConstruction* construction)
{
  m_CurrentColonists.Remove(construction);
}


CPolicy* CCountry::GetPolicy(int index) const
{
  return index >= 0 && index < m_Policies.GetSize() ? m_Policies[index] : nullptr;
}

void CCountry::SetArmyTradition(CFixedPoint value)
{
  // Kept between 0 and 1: 1.2 is stored as 1 and -0.1 as 0. Navy tradition has the same limits.
  m_ArmyTradition = value < CFixedPoint(0) ? CFixedPoint(0) : (value > CFixedPoint(1) ? CFixedPoint(1) : value);
}

void CCountry::SetNavyTradition(CFixedPoint value)
{
  m_NavyTradition = value < CFixedPoint(0) ? CFixedPoint(0) : (value > CFixedPoint(1) ? CFixedPoint(1) : value);
}

void CCountry::AddPreviousMonarch(CMonarch* monarch)
{
  if (!m_PreviousMonarchs.Contains(monarch))
    m_PreviousMonarchs.Append(monarch);
}

void CCountry::RemoveLastPreviousMonarch()
{
  m_PreviousMonarchs.RemoveTail();
}

void CCountry::RemoveLeader(CLeader* leader)
{
  m_ActiveLeaders.Remove(leader);
}

CSubUnitDefinition const* CCountry::GetSubunitTypePreferred(SubUnitType type) const
{
  int const kind = static_cast<int>(type);
  // A type outside the list gets the shared null definition rather than a null pointer; a type
  // within it gets its entry as it stands.
  return kind >= 0 && kind < m_PreferredUnitTypes.GetSize() ? m_PreferredUnitTypes[kind]
                                                             : CNullSubUnitDefinition::GetNullSubUnitDefinition();
}

bool CCountry::IsEnemy(CCountryTag const& tag) const
{
  // This comes before the test for real tags below, so a country is not its own enemy even when
  // its tag is not a real one.
  if (tag == m_Tag)
    return false;
  // HasWarWith read in place: the fronts ask this hundreds of thousands of times a year.
  if (m_AtWarWith.Contains(tag))
    return true;
  // Without a war, two real countries are not enemies, but a tag that is not real on either side
  // makes them so, with no war needed.
  return !tag.IsReal() || !m_Tag.IsReal();
}

void CCountry::SetBadboy(CFixedPoint value)
{
  m_Badboy = value < CFixedPoint(0) ? CFixedPoint(0) : value;
}

void CCountry::SetMaintenanceSlidersFromCommand(CFixedPoint land, CFixedPoint naval)
{
  m_LandMaintenance = land;
  m_NavalMaintenance = naval;
}
