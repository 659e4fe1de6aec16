#pragma once
// A list of armies and navies with the totals combat, countries, screens and the computer
// opponents ask of a group of units, and the operations run over a whole group. A country's
// units, a battle side, a fleet's armies on board and a province's units are each one. The
// list owns nothing.

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/list.h"
#include "game/country/countrytag.h"
#include "game/rules/subunitdefinition.h"

class CUnit;

class CUnitList : public CList<CUnit*>
{
public:
  CFixedPoint GetTotalStrength() const;
  CFixedPoint GetTotalLandStrength() const;
  CFixedPoint GetTotal(SubUnitType type) const;
  int GetCount(SubUnitType type) const;
  int GetTotalSize() const;
  int GetTotalNumOfRegiments() const;
  int GetTotalNumOfShips() const;
  int GetTPC() const;
  // The transport capacity the armies of the list take on a fleet.
  int GetTotalWeight() const;
  // Averages weigh each unit by its number of sub-units; 0 without sub-units.
  CFixedPoint GetAverageMorale() const;
  CFixedPoint GetAverageSailSpeed() const;
  CFixedPoint GetMercenaryFraction() const;
  // Sub-units in units whose owner is an enemy of the country.
  int GetEnemyPower(CCountryTag const& tag) const;
  // Each enemy unit's strength truncated before it is added.
  int GetEnemyUnitSize(CCountryTag const& tag) const;
  // Every unit of a non-empty list accepts the unit as an opponent.
  bool IsValidOpponent(CUnit const* unit) const;

  CFixedPoint ApplyDamage(SubUnitType type);
  CFixedPoint ApplyDamage();
  // Each unit drops its spent sub-units; each navy then its overload.
  void DeleteEmptySubUnits(bool inBattle);
  // Units standing where their owner has no access are marked exiled.
  void UpdateExiled();
  void ClearAICounts();
  void SetAICounts();
};
