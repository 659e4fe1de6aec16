#pragma once
// Real armies and navies for the map tests. Strength comes as regiments or ships at full
// strength (the last one holding the rest), each counted for the computer opponents as well. Access is the route search's
// business in these tests: an army may enter any land province, a fleet anything.

#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"

template <class Unit>
class CMapTestUnit : public Unit
{
public:
  CMapTestUnit(CCountryTag tag, CFixedPoint strength)
  {
    this->SetCountry(tag);
    SetStrength(strength);
  }

  // Replaces the sub-units by new ones of that total strength.
  void SetStrength(CFixedPoint strength)
  {
    this->ClearAICounts();
    while (!this->IsEmpty())
    {
      CSubUnit* subUnit = this->GetHeadData();
      this->RemoveSubUnit(subUnit);
      delete subUnit;
    }
    while (strength > CFixedPoint(0))
    {
      CSubUnit* subUnit = this->IsArmy() ? static_cast<CSubUnit*>(new CRegiment()) : new CShip();
      subUnit->SetSubUnitType(CNullSubUnitDefinition::GetNullSubUnitDefinition());
      subUnit->SetStrength(strength);
      strength -= subUnit->GetStrength();
      this->AddSubUnit(subUnit);
    }
    this->SetAICounts();
  }

  bool HaveAccess(CProvince const* province) const override { return this->IsNavy() || province->IsLand(); }
};

using CMapTestArmy = CMapTestUnit<CArmy>;
using CMapTestNavy = CMapTestUnit<CNavy>;
