#pragma once
// What a province needs of a unit standing in it: whose it is, its strength, whether it is a
// fleet, and its object id (to queue it for deletion). The units themselves belong to their
// countries; a province only lists those standing in it, in order of arrival, and never
// deletes one.

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/id.h"
#include "game/country/countrytag.h"

class TProvinceUnit
{
public:
  virtual ~TProvinceUnit() = default;

  virtual CCountryTag GetCountry() const = 0;
  // The sum of its sub-units' strengths.
  virtual CFixedPoint GetTotalStrength() const = 0;
  virtual bool IsNavy() const = 0;
  virtual CID GetID() const = 0;
};
