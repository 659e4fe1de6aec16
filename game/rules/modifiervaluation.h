#pragma once
// What the computer opponents' valuation of a modifier set (CModifier::GetQualityEven and the
// two GetQualityFor) reads of a country and of a province, gathered once per valuation. The
// valuation only combines these numbers; the countries and provinces compute them. Gathering
// asks, it changes nothing and draws nothing. A tag that names no country, and a province
// without an owner, read every owner fact as 0.

#include "engine/foundation/fixedpoint.h"

class CCountryTag;
class CModifier;
class CProvince;

struct SCountryValuationFacts
{
  // Powers of at most 1.
  CFixedPoint tradePower;
  CFixedPoint productionPower;
  CFixedPoint colonialPower;
  CFixedPoint landPower;
  CFixedPoint navalPower;
  CFixedPoint stability;
  CFixedPoint inflation;
  CFixedPoint badboy;
  CFixedPoint badboyLimit;
  CFixedPoint directTaxes;
  CFixedPoint infantryFire;   // the technology value
  // The country's own modifier sum.
  CFixedPoint colonists;
  CFixedPoint missionaries;
  CFixedPoint spies;
  CFixedPoint merchants;
  int ports = 0;
  int cities = 0;
  int ownedProvinces = 0;
  int ownerAreas = 0;
  int religionProvinces = 0;  // owned provinces of the state religion
  bool religiousGovernment = false;
  bool mayBlockade = false;

  static SCountryValuationFacts Of(CCountryTag const& tag);
  // What QualityForCountry reads: Of without the direct taxes (a walk over the provinces that
  // only QualityEven needs), which stay 0.
  // Without `production` the production power (a walk over the provinces) stays 0 too: for a
  // caller whose modifiers hold none of the kinds ReadsProductionPower names.
  static SCountryValuationFacts ForCountryTerms(CCountryTag const& tag, bool production = true);
  // Whether a country term of the modifier may read the production power: a value of one of
  // the kinds that weigh it is not 0.
  static bool ReadsProductionPower(CModifier const& modifier);

  bool HasOtherReligion() const { return religionProvinces < ownedProvinces; }
  // The ports are fewer than half the cities, the half taken as a whole number.
  bool FewerPortsThanHalfCities() const { return ports < cities / 2; }
};

struct SProvinceValuationFacts
{
  CFixedPoint baseTax;
  int strategicValue = 0;
  // The owner's.
  CFixedPoint inflation;
  CFixedPoint tradeEfficiency;
  int ports = 0;
  int cities = 0;

  static SProvinceValuationFacts Of(CProvince const& province);

  bool FewerPortsThanHalfCities() const { return ports < cities / 2; }
};
