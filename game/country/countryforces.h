#pragma once
// A country's forces by kind, summed in one walk of its units: every sub-unit's strength and count
// by its kind, and the land upkeep's weights (armies only, a mercenary regiment weighed up). The
// country keeps the last sum with its forces' serial it was worked out under.

#include <cstdint>
#include <vector>

#include "engine/foundation/fixedpoint.h"
#include "game/rules/subunitdefinition.h"

class CUnit;
class CUnitList;

struct SCountryForces
{
  CFixedPoint byType[SUBUNIT_TYPE_COUNT];
  CFixedPoint landUpkeep[SUBUNIT_ARTILLERY + 1];
  int count[SUBUNIT_TYPE_COUNT] = {}; // the sub-units of each kind

  // The sub-units of the three land kinds, in armies or not.
  int LandSubUnits() const { return count[SUBUNIT_INFANTRY] + count[SUBUNIT_CAVALRY] + count[SUBUNIT_ARTILLERY]; }

  CFixedPoint Men() const { return byType[SUBUNIT_INFANTRY] + byType[SUBUNIT_CAVALRY] + byType[SUBUNIT_ARTILLERY]; }
  CFixedPoint Ships() const
  {
    return byType[SUBUNIT_BIG_SHIP] + byType[SUBUNIT_LIGHT_SHIP] + byType[SUBUNIT_GALLEY] + byType[SUBUNIT_TRANSPORT];
  }
  bool operator==(SCountryForces const& other) const;
  SCountryForces& operator+=(SCountryForces const& other);

  // The walk itself; fixed-point sums wrap, so each total equals the list's own sum of its kind.
  static SCountryForces Sum(CUnitList const& units, CFixedPoint mercenaryWeight);
  // The walk of one unit's sub-units.
  static SCountryForces OfUnit(CUnit const& unit, CFixedPoint mercenaryWeight);
  // As Sum, from the units' kept forces: only a unit whose sub-units changed is walked. The
  // units in their list's order, from one block (see CCountry::UnitsInOrder); each is marked
  // counted under the serial (see CUnit::GetForcesCounted).
  static SCountryForces SumKept(std::vector<CUnit*> const& units, CFixedPoint mercenaryWeight, uint64_t serial);
};

struct SCountryForcesMemo
{
  uint64_t serial = 0; // the country's forces' serial of the sum; 0 none
  int countryIndex = -1; // the index the serial was read under
  CFixedPoint mercenaryWeight;
  SCountryForces forces;
};
