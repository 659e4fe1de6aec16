#pragma once
// What a route search asks of the unit it routes: beside what its province knows of it, whether
// it is an army, whether it is retreating, how many regiments or ships it has, its strength as
// the computer opponents weigh it, and whether its rules let it enter a province. The armies
// and navies implement it; a blocked crossing is judged from the fleets in the sea zone.

#include "engine/foundation/fixedpoint.h"
#include "game/map/provinceunit.h"

class CProvince;

class TPathUnit : public TProvinceUnit
{
public:
  virtual bool IsArmy() const = 0;
  virtual bool IsRetreating() const = 0;
  virtual int GetNumSubUnits() const = 0;
  virtual CFixedPoint GetTotalAIStrength() const = 0;
  virtual bool HaveAccess(CProvince const* province) const = 0;
};
