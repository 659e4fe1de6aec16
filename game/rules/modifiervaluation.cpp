// The computer opponents' number for a modifier set: how good its values are for a country or
// for a province. Every product is one fixed-point multiplication, taken in the order the
// terms are written here, so every machine gets the same bits.
#include "game/rules/modifiervaluation.h"

#include "game/country/country.h"
#include "game/country/countrytag.h"
#include "game/map/province.h"
#include "game/rules/defines.h"
#include "game/rules/government.h"
#include "game/rules/modifier.h"
#include "game/rules/technologystatus.h"

namespace
{
// One raw unit is a thousandth, so 750 gives 0.75 and 2500 gives 2.5. Writing fractions as
// integers keeps floating-point rounding out of the valuation.
CFixedPoint Thousandths(int32_t raw)
{
  return CFixedPoint::FromRaw(raw);
}

CFixedPoint const ZERO;
CFixedPoint const ONE(1);

// From this type on (the colonial range and the technology tables' kinds) a kind counts as a
// plain cost.
constexpr int FIRST_LATE_TYPE = MT_range;

// EvenWeight and CountryTerm ask this before their own switch, so a kind accepted here never
// reaches a case there. The default branch takes in the technology tables' kinds, whose types
// start at 91 and have no enumerator to name in a case. ProvinceTerm does not call it.
bool IsCostKind(int type)
{
  switch (type)
  {
  case MT_minimum_revolt_risk:
  case MT_land_attrition:
  case MT_naval_attrition:
  case MT_direct_tax_percentage:
  case MT_spies_cost:
  case MT_advisor_cost:
  case MT_technology_cost:
    return true;
  default:
    return type >= FIRST_LATE_TYPE;
  }
}

// The weight of one kind whose value v is not 0, for GetQualityEven.
CFixedPoint EvenWeight(int type, CFixedPoint v, SCountryValuationFacts const& f)
{
  if (IsCostKind(type))
    return Thousandths(500);
  CFixedPoint const threeQuarters = Thousandths(750);
  switch (type)
  {
  case MT_local_revolt_risk:
  case MT_global_revolt_risk:
  case MT_tolerance:
    return f.HasOtherReligion() ? threeQuarters : ZERO;
  case MT_trade_efficiency:
  case MT_merchant_compete_chance:
    return f.tradePower;
  case MT_production_efficiency:
  case MT_local_tax_modifier:
  case MT_global_tax_modifier:
    return f.productionPower;
  case MT_stability_cost:
    return ONE;
  case MT_stability_cost_modifier:
    return f.HasOtherReligion() || f.religiousGovernment ? threeQuarters : ZERO;
  case MT_stability_investment:
    return f.stability < CFixedPoint(3) ? ONE : ZERO;
  case MT_inflation_reduction:
    // A weight of 0 still counts as a kind in QualityEven and pulls the mean down: with a
    // stability_cost beside it the result is (0 + 1) / 2 = 0.5.
    return ZERO;
  case MT_colonists:
    if (f.ports == 0)
      return ZERO;
    return f.colonists > CFixedPoint(2) ? f.colonialPower / CFixedPoint(2) : f.colonialPower;
  case MT_missionaries:
  {
    CFixedPoint const missionaryCost = CDefines::AccessInstance()->GetValue(ECONOMY_MISSIONARY_COST);
    // The share test stays in integers: fewer than 60% of the owned provinces may have the
    // country's religion, so 11 of 20 passes (110 < 120) and 12 of 20 does not. The direct taxes
    // are filled in by SCountryValuationFacts::Of, not by ForCountryTerms, so this weight needs
    // facts from the former.
    if (f.missionaries < ONE && f.religionProvinces * 10 < f.ownedProvinces * 6 && f.directTaxes > missionaryCost)
      return ONE;
    return f.religiousGovernment ? threeQuarters : ZERO;
  }
  case MT_spies:
  case MT_diplomats:
  case MT_prestige:
    return Thousandths(500);
  case MT_merchants:
    return f.merchants < CFixedPoint(4) ? f.tradePower : ZERO;
  case MT_colonist_placement_chance:
    return f.colonialPower;
  case MT_missionary_placement_chance:
    return f.missionaries > ZERO && f.HasOtherReligion() ? ONE : ZERO;
  case MT_land_morale:
  case MT_land_forcelimit_modifier:
  case MT_army_tradition:
  case MT_leader_shock:
  case MT_leader_siege:
  case MT_prestige_from_land:
  case MT_discipline:
  case MT_reinforce_speed:
    return f.landPower;
  case MT_naval_morale:
  case MT_naval_forcelimit_modifier:
  case MT_leader_naval_manuever:
  case MT_prestige_from_naval:
    return f.navalPower;
  case MT_global_manpower:
  case MT_local_manpower_modifier:
  case MT_global_manpower_modifier:
    return f.cities < 6 ? ZERO : f.landPower;
  case MT_overseas_income:
    return f.ownerAreas >= 2 && f.ownedProvinces > 20 ? f.colonialPower : ZERO;
  case MT_navy_tradition:
    return f.FewerPortsThanHalfCities() ? f.navalPower : ZERO;
  case MT_army_tradition_decay:
    return -f.landPower;
  case MT_navy_tradition_decay:
    return -f.navalPower;
  case MT_leader_fire:
    return f.infantryFire > ONE ? f.landPower : ZERO;
  case MT_spy_efficiency:
    return f.spies;
  case MT_blockade_efficiency:
    return f.mayBlockade ? f.navalPower : ZERO;
  case MT_badboy:
    // A reduction weighs as much as the share of the limit in use: badboy 10 with a limit of 40
    // gives 0.25. With no badboy there is nothing to reduce, and the division is not reached.
    if (v < ZERO)
      return f.badboy > ZERO ? f.badboy / f.badboyLimit : ZERO;
    return -ONE;
  default:  // badboy_limit and every kind not named
    return ONE;
  }
}

// The term of one kind whose value v is not 0, for GetQualityFor(country).
CFixedPoint CountryTerm(int type, CFixedPoint v, SCountryValuationFacts const& f)
{
  // The percent flag picks the sign. A technology table's cost modifier is a percentage where less
  // is better, so -0.05 gives 0.05 x 20 = 1; its investment kind is plain, so +0.05 gives 1 as
  // well.
  if (IsCostKind(type))
    return CModifier::GetDefinition(type)->IsPercent() ? (-v) * CFixedPoint(20) : v * CFixedPoint(20);
  switch (type)
  {
  case MT_local_revolt_risk:
  case MT_global_revolt_risk:
    return Thousandths(500);
  case MT_trade_efficiency:
    // The grouping matters here and in the terms below, since each product is brought back to
    // fixed-point resolution. Scaling v up first keeps its digits: 0.005 x 100 x 0.33 is 0.165,
    // while 0.005 x 0.33 alone would already be down to one or two thousandths.
    return (v * CFixedPoint(100)) * f.tradePower;
  case MT_production_efficiency:
    return (v * CFixedPoint(10)) * f.productionPower;
  case MT_local_tax_modifier:
  case MT_global_tax_modifier:
    return v * (CFixedPoint(25) * f.productionPower);
  case MT_stability_cost:
    return (-v) * Thousandths(10);
  case MT_stability_cost_modifier:
    return (-v) * CFixedPoint(2);
  case MT_stability_investment:
    return f.stability < CFixedPoint(3) ? v * Thousandths(2500) : ZERO;
  case MT_inflation_reduction:
    return v * (ONE + CFixedPoint(4) * f.inflation);
  case MT_colonists:
    return f.ports >= 1 ? v : ZERO;
  case MT_merchant_compete_chance:
    return v * (CFixedPoint(2000) * f.tradePower);
  case MT_colonist_placement_chance:
    return v * (CFixedPoint(2000) * f.colonialPower);
  case MT_missionary_placement_chance:
    // The condition changes the scale, not just the size: a value of 0.02 counts as 30 when it
    // holds and as 0.02 when it does not.
    return f.missionaries > ZERO && f.HasOtherReligion() ? v * CFixedPoint(1500) : v;
  case MT_land_morale:
  case MT_discipline:
  case MT_reinforce_speed:
    return (v * CFixedPoint(4)) * f.landPower;
  case MT_naval_morale:
    return (v * CFixedPoint(4)) * f.navalPower;
  case MT_global_manpower:
  case MT_land_forcelimit_modifier:
  case MT_prestige_from_land:
    return (v * CFixedPoint(3)) * f.landPower;
  case MT_naval_forcelimit_modifier:
  case MT_prestige_from_naval:
    return (v * CFixedPoint(3)) * f.navalPower;
  case MT_overseas_income:
    return v * (CFixedPoint(10) * f.colonialPower);
  case MT_army_tradition:
    return (v * CFixedPoint(300)) * f.landPower;
  case MT_navy_tradition:
    return f.FewerPortsThanHalfCities() ? (v * CFixedPoint(300)) * f.navalPower : v;
  case MT_army_tradition_decay:
    return ((-v) * CFixedPoint(30)) * f.landPower;
  case MT_navy_tradition_decay:
    return ((-v) * CFixedPoint(30)) * f.navalPower;
  case MT_leader_siege:
    return v * Thousandths(1500);
  case MT_leader_naval_manuever:
    return v * (f.navalPower / CFixedPoint(2));
  case MT_spy_efficiency:
    return v * (CFixedPoint(100) * f.spies);
  case MT_blockade_efficiency:
    return v * (CFixedPoint(4) * f.navalPower);
  case MT_badboy:
    // For a reduction both factors are negative, so the term is positive and grows with the share
    // of the limit in use: v = -0.5 at badboy 10 of 40 gives -0.5 x (-2000 x 0.25) = 250. An
    // increase of 1 costs 0.5.
    if (v < ZERO)
      return f.badboy > ZERO ? v * (CFixedPoint(-2000) * (f.badboy / f.badboyLimit)) : ZERO;
    return v / CFixedPoint(-2);
  case MT_badboy_limit:
    return v / CFixedPoint(2);
  case MT_prestige:
    return v * CFixedPoint(500);
  default:  // missionaries, spies, merchants, diplomats, leader_fire, leader_shock and the rest
    return v;
  }
}

// The term of one kind for GetQualityFor(province); every term but the fort's is 0 at v = 0.
CFixedPoint ProvinceTerm(int type, CFixedPoint v, SProvinceValuationFacts const& f)
{
  switch (type)
  {
  case MT_minimum_revolt_risk:
  case MT_land_attrition:
  case MT_naval_attrition:
  case MT_spies_cost:
  case MT_advisor_cost:
  case MT_technology_cost:
    return v;
  case MT_local_revolt_risk:
  case MT_global_revolt_risk:
    return (-v) * CFixedPoint(5);
  case MT_tax_income:
    return v * CFixedPoint(50);
  case MT_local_tax_modifier:
  case MT_direct_tax_percentage:
    return (CFixedPoint(20) * v) * f.baseTax;
  case MT_stability_cost:
    return (-v) * Thousandths(200);
  case MT_inflation_reduction:
  case MT_inflation_reduction_local:
    return v * (f.inflation * CFixedPoint(100));
  case MT_population_growth:
    return v * CFixedPoint(10);
  case MT_local_manpower:
  case MT_global_manpower:
    return v * CFixedPoint(2);
  case MT_land_forcelimit:
    return v * Thousandths(250);
  case MT_naval_forcelimit:
    // When the port test holds, the value shrinks to a hundredth: 2 counts as 0.02. navy_tradition
    // and ship_recruit_speed shrink the same way before their own factors are applied.
    return f.FewerPortsThanHalfCities() ? v * Thousandths(10) : v;
  case MT_army_tradition:
    return v * CFixedPoint(200);
  case MT_navy_tradition:
    return (f.FewerPortsThanHalfCities() ? v * Thousandths(10) : v) * CFixedPoint(200);
  case MT_army_tradition_decay:
  case MT_navy_tradition_decay:
    return v * CFixedPoint(-200);
  case MT_local_spy_defence:
    return v;
  case MT_trade_income:
    return v * f.tradeEfficiency;
  case MT_fort_level:
    return CFixedPoint(f.strategicValue);
  case MT_ship_recruit_speed:
    return (-(f.FewerPortsThanHalfCities() ? v * Thousandths(10) : v)) * Thousandths(1500);
  case MT_regiment_recruit_speed:
    return (-v) * Thousandths(1500);
  default:
    // The remaining kinds hardly count: 3 gives 0.003, and 0.05 falls below the fixed-point
    // resolution and adds nothing.
    return type >= FIRST_LATE_TYPE ? v : v * Thousandths(1);
  }
}
} // namespace

// Adds the direct taxes, which the missionaries weight in EvenWeight reads and no term in
// CountryTerm does. That is why GetQualityEven gathers its facts here and GetQualityFor makes do
// with ForCountryTerms.
SCountryValuationFacts SCountryValuationFacts::Of(CCountryTag const& tag)
{
  SCountryValuationFacts facts = ForCountryTerms(tag);
  if (CCountry* country = tag.IsCountry() ? tag.GetCountry() : nullptr)
    facts.directTaxes = country->GetDirectTaxes();
  return facts;
}

// These are the kinds whose weights and country terms use productionPower. When all three are 0
// they are skipped in the sums, so ForCountryTerms may be called with production false and the
// result stays the same without the CalcProductionPower call. A new case that reads
// productionPower must be added here too.
bool SCountryValuationFacts::ReadsProductionPower(CModifier const& modifier)
{
  return modifier.GetValue(MT_production_efficiency) != ZERO || modifier.GetValue(MT_local_tax_modifier) != ZERO ||
         modifier.GetValue(MT_global_tax_modifier) != ZERO;
}

// With production false, productionPower keeps its default, which suits only sets that
// ReadsProductionPower answers false for. A tag without a country gets the default facts
// throughout.
SCountryValuationFacts SCountryValuationFacts::ForCountryTerms(CCountryTag const& tag, bool production)
{
  SCountryValuationFacts facts;
  CCountry* country = tag.IsCountry() ? tag.GetCountry() : nullptr;
  if (country == nullptr)
    return facts;
  facts.tradePower = country->CalcTradePower();
  if (production)
    facts.productionPower = country->CalcProductionPower();
  facts.colonialPower = country->CalcColonialPower();
  facts.landPower = country->CalcLandPower();
  facts.navalPower = country->CalcNavalPower();
  facts.stability = country->GetStability();
  facts.inflation = country->GetInflation();
  facts.badboy = country->GetBadboy();
  facts.badboyLimit = country->GetBadboyLimit();
  if (CTechnologyStatus const* technology = country->GetTechnologyStatus())
  {
    facts.infantryFire = technology->GetInfantryFire();
    facts.mayBlockade = technology->MayBlockade();
  }
  // These four values come from the country's own summed set, not from the set being valued, so a
  // weight can depend on what the country already has: from 4 merchants on, for example, more
  // merchants weigh 0.
  CModifier const& modifier = country->GetGlobalModifier();
  facts.colonists = modifier.GetValue(MT_colonists);
  facts.missionaries = modifier.GetValue(MT_missionaries);
  facts.spies = modifier.GetValue(MT_spies);
  facts.merchants = modifier.GetValue(MT_merchants);
  facts.ports = country->GetNumOfPorts();
  facts.cities = country->GetNumOfCities();
  facts.ownedProvinces = country->GetOwnedProvinces().GetSize();
  facts.ownerAreas = country->GetOwnerAreaList().GetSize();
  facts.religionProvinces = country->GetNumOfReligionProvinces(country->GetReligion());
  facts.religiousGovernment = country->GetGovernment() != nullptr && country->GetGovernment()->IsReligious();
  return facts;
}

// A province without an owning country still gets its base tax and strategic value; the inflation,
// trade efficiency, port and city facts then keep their defaults.
SProvinceValuationFacts SProvinceValuationFacts::Of(CProvince const& province)
{
  SProvinceValuationFacts facts;
  facts.baseTax = province.GetBaseTax();
  facts.strategicValue = province.GetStrategicValue();
  CCountryTag const& owner = province.GetOwner();
  if (CCountry* country = owner.IsCountry() ? owner.GetCountry() : nullptr)
  {
    facts.inflation = country->GetInflation();
    facts.tradeEfficiency = country->GetTradeEfficiency();
    facts.ports = country->GetNumOfPorts();
    facts.cities = country->GetNumOfCities();
  }
  return facts;
}

CFixedPoint CModifier::GetQualityEven(CCountryTag const& country) const
{
  return QualityEven(SCountryValuationFacts::Of(country));
}

CFixedPoint CModifier::GetQualityFor(CCountryTag const& country) const
{
  return QualityForCountry(SCountryValuationFacts::ForCountryTerms(country));
}

CFixedPoint CModifier::GetQualityFor(CProvince const* province) const
{
  if (province == nullptr)
    return QualityForProvince(SProvinceValuationFacts());
  return QualityForProvince(SProvinceValuationFacts::Of(*province));
}

CFixedPoint CModifier::QualityEven(SCountryValuationFacts const& facts) const
{
  // Outside the span every value is 0 and counts as no kind.
  CFixedPoint sum;
  int kinds = 0;
  for (size_t type = static_cast<size_t>(m_nSpanBegin); type < static_cast<size_t>(m_nSpanEnd); ++type)
  {
    CFixedPoint const v = m_Values[type];
    if (v == ZERO)
      continue;
    sum += EvenWeight(static_cast<int>(type), v, facts);
    ++kinds;
  }
  // A set without a single value would divide by 0, so it is worth 0. Three kinds weighing 1, 0.5
  // and 0 give 1.5 / 3 = 0.5.
  return kinds == 0 ? ZERO : sum / CFixedPoint(kinds);
}

CFixedPoint CModifier::QualityForCountry(SCountryValuationFacts const& facts) const
{
  // Outside the span every value, and so every term, is 0.
  CFixedPoint sum;
  // Skipping zeros inside the span is needed for the result, not only for speed: CountryTerm gives
  // the local and global revolt risk kinds a fixed 0.5 whatever the value.
  for (size_t type = static_cast<size_t>(m_nSpanBegin); type < static_cast<size_t>(m_nSpanEnd); ++type)
    if (m_Values[type] != ZERO)
      sum += CountryTerm(static_cast<int>(type), m_Values[type], facts);
  return sum;
}

CFixedPoint CModifier::WeightedQualityForCountry(CModifier const& weights, SCountryValuationFacts const& facts) const
{
  // Outside the span every value, and so every product, is 0.
  CFixedPoint sum;
  // GetValue reads 0 past the end of a shorter weights set, so kinds without a weight drop out.
  // The product is tested again because two small numbers, such as 0.01 and 0.01, can multiply to
  // 0, and CountryTerm expects a value that is not 0.
  for (int type = m_nSpanBegin; type < m_nSpanEnd; ++type)
    if (CFixedPoint const v = m_Values[static_cast<size_t>(type)]; v != ZERO)
      if (CFixedPoint const weighted = v * weights.GetValue(static_cast<ModifierType>(type)); weighted != ZERO)
        sum += CountryTerm(type, weighted, facts);
  return sum;
}

CFixedPoint CModifier::QualityForProvince(SProvinceValuationFacts const& facts) const
{
  // The fort term stands whatever the value; the others vanish at 0, so only the values that
  // are not 0 are walked, and all of them lie in the span.
  CFixedPoint sum = ProvinceTerm(MT_fort_level, ZERO, facts);
  // The fort kind is left out because its term is already in the sum; a set with a fort level
  // would otherwise count the strategic value twice.
  for (size_t type = static_cast<size_t>(m_nSpanBegin); type < static_cast<size_t>(m_nSpanEnd); ++type)
    if (m_Values[type] != ZERO && type != MT_fort_level)
      sum += ProvinceTerm(static_cast<int>(type), m_Values[type], facts);
  return sum;
}
