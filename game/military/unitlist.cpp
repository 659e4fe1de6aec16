/*
 * Answers questions about a group by walking the list and asking each unit, so nothing is cached
 * and a result holds only until a unit changes. Sums start at zero and therefore give zero for an
 * empty list; the averages share one helper that weighs units by their sub-units, and the enemy
 * counts share one test of the owner. The remaining methods pass an order on to each unit in list
 * order.
 */
#include "game/military/unitlist.h"

#include "game/country/country.h"
#include "game/military/unit.h"

namespace
{
// Sum of value(unit) x the unit's sub-units over the list, divided by all sub-units.
template <class Value>
CFixedPoint WeightedAverage(CUnitList const& list, Value value)
{
  // Two sub-units at 3.0 and six at 1.0 give (6 + 6) / 8 = 1.5, where a plain average of the two
  // units would give 2.0.
  CFixedPoint sum;
  int count = 0;
  for (CUnit const* unit : list)
  {
    sum += value(unit) * CFixedPoint(unit->GetNumSubUnits());
    count += unit->GetNumSubUnits();
  }
  // The count is also 0 for a list whose units are all empty, so this guards the division in that
  // case too.
  return count == 0 ? CFixedPoint() : sum / CFixedPoint(count);
}

// A unit whose tag leads to no country is nobody's enemy and drops out of both enemy counts.
bool IsEnemyOf(CUnit const* unit, CCountryTag const& tag)
{
  CCountry* owner = unit->GetCountry().GetCountry();
  return owner != nullptr && owner->IsEnemy(tag);
}
} // namespace

CFixedPoint CUnitList::GetTotalStrength() const
{
  CFixedPoint total;
  for (CUnit const* unit : *this)
    total += unit->GetTotalStrength();
  return total;
}

CFixedPoint CUnitList::GetTotalLandStrength() const
{
  CFixedPoint total;
  for (CUnit const* unit : *this)
    if (unit->IsArmy())
      total += unit->GetTotalStrength();
  return total;
}

CFixedPoint CUnitList::GetTotal(SubUnitType type) const
{
  CFixedPoint total;
  for (CUnit const* unit : *this)
    total += unit->GetTotal(type);
  return total;
}

int CUnitList::GetCount(SubUnitType type) const
{
  int count = 0;
  for (CUnit const* unit : *this)
    count += unit->GetCount(type);
  return count;
}

int CUnitList::GetTotalSize() const
{
  int count = 0;
  for (CUnit const* unit : *this)
    count += unit->GetNumSubUnits();
  return count;
}

int CUnitList::GetTotalNumOfRegiments() const
{
  int count = 0;
  for (CUnit const* unit : *this)
    if (unit->IsArmy())
      count += unit->GetNumSubUnits();
  return count;
}

int CUnitList::GetTotalNumOfShips() const
{
  int count = 0;
  for (CUnit const* unit : *this)
    if (unit->IsNavy())
      count += unit->GetNumSubUnits();
  return count;
}

int CUnitList::GetTPC() const
{
  int capacity = 0;
  for (CUnit const* unit : *this)
    capacity += unit->GetTPC();
  return capacity;
}

int CUnitList::GetTotalWeight() const
{
  int weight = 0;
  for (CUnit const* unit : *this)
    weight += unit->GetWeight();
  return weight;
}

CFixedPoint CUnitList::GetAverageMorale() const
{
  return WeightedAverage(*this, [](CUnit const* unit) { return unit->GetAverageMorale(); });
}

CFixedPoint CUnitList::GetAverageSailSpeed() const
{
  return WeightedAverage(*this, [](CUnit const* unit) { return unit->GetAverageSailSpeed(); });
}

CFixedPoint CUnitList::GetMercenaryFraction() const
{
  return WeightedAverage(*this, [](CUnit const* unit) { return unit->GetMercenaryFraction(); });
}

int CUnitList::GetEnemyPower(CCountryTag const& tag) const
{
  int power = 0;
  for (CUnit const* unit : *this)
    if (IsEnemyOf(unit, tag))
      power += unit->GetNumSubUnits();
  return power;
}

// Two enemy units of strength 1.9 count as 1 + 1 = 2, not 3.
int CUnitList::GetEnemyUnitSize(CCountryTag const& tag) const
{
  int size = 0;
  for (CUnit const* unit : *this)
    if (IsEnemyOf(unit, tag))
      size += unit->GetTotalStrength().GetTruncated();
  return size;
}

// One refusal decides for the whole list. The empty list is turned away first because the loop
// alone would accept everyone.
bool CUnitList::IsValidOpponent(CUnit const* unit) const
{
  if (unit == nullptr || IsEmpty())
    return false;
  for (CUnit const* member : *this)
    if (!member->IsValidOpponent(unit))
      return false;
  return true;
}

CFixedPoint CUnitList::ApplyDamage(SubUnitType type)
{
  CFixedPoint casualties;
  for (CUnit* unit : *this)
    casualties += unit->ApplyDamage(type);
  return casualties;
}

CFixedPoint CUnitList::ApplyDamage()
{
  CFixedPoint casualties;
  for (CUnit* unit : *this)
    casualties += unit->ApplyDamage();
  return casualties;
}

void CUnitList::DeleteEmptySubUnits(bool inBattle)
{
  for (CUnit* unit : *this)
  {
    // Overload is looked at after the deletion, since losing ships can leave a navy with less room
    // for its armies.
    unit->DeleteEmptySubUnits(inBattle);
    if (CNavy* navy = unit->GetNavy())
      navy->RemoveOverload();
  }
}

// This only ever sets the mark; a unit whose owner has access again is left as it is. Units
// without an owner or a location are passed over.
void CUnitList::UpdateExiled()
{
  for (CUnit* unit : *this)
  {
    CCountry* owner = unit->GetCountry().GetCountry();
    if (owner != nullptr && unit->GetLocation() != nullptr && !owner->HaveAccess(unit->GetLocation()))
      unit->SetExiled(true);
  }
}

void CUnitList::ClearAICounts()
{
  for (CUnit* unit : *this)
    unit->ClearAICounts();
}

void CUnitList::SetAICounts()
{
  for (CUnit* unit : *this)
    unit->SetAICounts();
}
