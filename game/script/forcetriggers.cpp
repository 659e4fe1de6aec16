/*
 * Measures the armies, navies and realm of the scope's country for script conditions and words the
 * tooltip lines for them. Most of the classes come from two macros: one compares a kind's strength
 * total with a whole number, the other compares a ratio, worked out from its Model argument, with
 * a fractional value. In both, a scope with no country fails the test. The city, port and revolt
 * counts are written out by hand and treat a missing country as a count of zero.
 * RegisterForceTriggers ties each class to its script keyword, and nothing is cached between
 * evaluations.
 */
#include "game/script/forcetriggers.h"

#include "engine/foundation/keywords.h"
#include "game/country/country.h"
#include "game/rules/subunitdefinition.h"
#include "game/script/eventscope.h"
#include "game/script/triggerfamilies.h"
#include "game/script/triggertext.h"

namespace
{
// Smallest divisor Share accepts. It keeps a country with no men or no ships from causing a
// division by zero: its share comes out as 0 divided by 1.
CFixedPoint const ONE_UNIT(1);

// Joins the localised text, the item and the suffix. The negated flag only chooses the wording
// here; Evaluate never sees it, so both keys must describe the same threshold from opposite sides.
CString Line(bool negated, char const* negative, char const* positive, CString const& item, char const* suffix)
{
  return TriggerText(negated ? negative : positive) + item + suffix;
}

// A kind's strength over the strength of its branch, the divisor at least one full unit.
CFixedPoint Share(CCountry& country, SubUnitType type)
{
  // The comparison relies on the enum order: the land kinds must stand up to and including
  // SUBUNIT_ARTILLERY and the ship kinds after it. A land kind added behind artillery would be
  // measured against the ships.
  CFixedPoint const branch = type <= SUBUNIT_ARTILLERY ? country.GetTotalMen() : country.GetTotalShips();
  // With 3.000 infantry among 4.000 men the share is 0.750. With 0.500 infantry and nothing else
  // the divisor is raised to 1.000, so the share is 0.500 and not 1.000; a remnant of a regiment
  // does not pass for a full infantry army.
  return country.GetTotal(type) / (branch < ONE_UNIT ? ONE_UNIT : branch);
}
}

// Strength totals of one kind.
#define STRENGTH_LEAF(Class, Type, Negative, Positive)                                     \
  bool Class::Evaluate(CEventScope& scope) const                                          \
  {                                                                                        \
    CCountry* country = GetScopeCountry(scope);                                           \
    return country != nullptr && country->GetTotal(Type) >= m_FixedValue;                \
  }                                                                                        \
  CString Class::GetToolTip(CEventScope&, bool negated, int) const                         \
  {                                                                                        \
    return Line(negated, Negative, Positive, CString(m_nValue), TRIGGER_LINE_END);        \
  }

// Evaluate compares m_FixedValue, while the tooltip prints m_nValue, so the two must stay in step.
// For a value of 3, a strength of 2.500 fails and 3.000 passes, since equality is enough. The kind
// named in the second argument must agree with the two text keys, because nothing else links them.
STRENGTH_LEAF(CNumOfInfantyTrigger, SUBUNIT_INFANTRY, "HAVE_LESS_INFANTRY_THAN", "HAVE_MORE_INFANTRY_THAN")
STRENGTH_LEAF(CNumOfCavalryTrigger, SUBUNIT_CAVALRY, "HAVE_LESS_CAVALRY_THAN", "HAVE_MORE_CAVALRY_THAN")
STRENGTH_LEAF(CNumOfArtilleryTrigger, SUBUNIT_ARTILLERY, "HAVE_LESS_ARTILLERY_THAN", "HAVE_MORE_ARTILLERY_THAN")
STRENGTH_LEAF(CNumOfBigshipsTrigger, SUBUNIT_BIG_SHIP, "HAVE_LESS_BIG_SHIPS_THAN", "HAVE_MORE_BIG_SHIPS_THAN")
STRENGTH_LEAF(CNumOfLightshipsTrigger, SUBUNIT_LIGHT_SHIP, "HAVE_LESS_LIGHT_SHIPS_THAN", "HAVE_MORE_LIGHT_SHIPS_THAN")
STRENGTH_LEAF(CNumOfGalleysTrigger, SUBUNIT_GALLEY, "HAVE_LESS_GALLEYS_SHIPS_THAN", "HAVE_MORE_GALLEYS_SHIPS_THAN")
STRENGTH_LEAF(CNumOfTransportsTrigger, SUBUNIT_TRANSPORT, "HAVE_LESS_TRANSPORTS_THAN", "HAVE_MORE_TRANSPORTS_THAN")
#undef STRENGTH_LEAF

// Shares: the model share at least the value; the line shows the value and a percent sign.
#define SHARE_LEAF(Class, Model, Negative, Positive)                                                      \
  bool Class::Evaluate(CEventScope& scope) const                                                         \
  {                                                                                                       \
    CCountry* country = GetScopeCountry(scope);                                                          \
    return country != nullptr && (Model) >= m_Value;                                                     \
  }                                                                                                       \
  CString Class::GetToolTip(CEventScope&, bool negated, int) const                                        \
  {                                                                                                       \
    return Line(negated, Negative, Positive, FormatTriggerValue(m_Value, TRIGGER_FORMAT_ONE_DECIMAL),    \
                TRIGGER_PERCENT);                                                                         \
  }

SHARE_LEAF(CNumOfInfantyFractionTrigger, Share(*country, SUBUNIT_INFANTRY), "HAVE_LESS_INFANTRY_FRACTION_THAN",
           "HAVE_MORE_INFANTRY_FRACTION_THAN")
SHARE_LEAF(CNumOfCavalryFractionTrigger, Share(*country, SUBUNIT_CAVALRY), "HAVE_LESS_CAVALRY_FRACTION_THAN",
           "HAVE_MORE_CAVALRY_FRACTION_THAN")
SHARE_LEAF(CNumOfArtilleryFractionTrigger, Share(*country, SUBUNIT_ARTILLERY), "HAVE_LESS_ARTILLERY_FRACTION_THAN",
           "HAVE_MORE_ARTILLERY_FRACTION_THAN")
SHARE_LEAF(CNumOfBigshipsFractionTrigger, Share(*country, SUBUNIT_BIG_SHIP), "HAVE_LESS_BIG_SHIPS_FRACTION_THAN",
           "HAVE_MORE_BIG_SHIPS_FRACTION_THAN")
SHARE_LEAF(CNumOfLightshipsFractionTrigger, Share(*country, SUBUNIT_LIGHT_SHIP), "HAVE_LESS_LIGHT_SHIPS_FRACTION_THAN",
           "HAVE_MORE_LIGHT_SHIPS_FRACTION_THAN")
SHARE_LEAF(CNumOfGalleysFractionTrigger, Share(*country, SUBUNIT_GALLEY), "HAVE_LESS_GALLEYS_FRACTION_THAN",
           "HAVE_MORE_GALLEYS_FRACTION_THAN")
SHARE_LEAF(CNumOfTransportsFractionTrigger, Share(*country, SUBUNIT_TRANSPORT), "HAVE_LESS_TRANSPORT_FRACTION_THAN",
           "HAVE_MORE_TRANSPORT_FRACTION_THAN")
SHARE_LEAF(CArmySizePercentageTrigger, country->GetTotalMen() / country->GetLandForceLimit(), "HAVE_A_ARMY_SMALLER_THAN",
           "HAVE_A_ARMY_LARGER_THAN")
SHARE_LEAF(CNavySizePercentageTrigger, country->GetTotalShips() / country->GetNavalForceLimit(),
           "HAVE_A_NAVY_SMALLER_THAN", "HAVE_A_NAVY_LARGER_THAN")
SHARE_LEAF(COverseasProvincesPercentageTrigger,
           CFixedPoint(country->GetNumOfOverseas()) / CFixedPoint(country->GetOwnedProvinces().GetSize()),
           "HAVE_A_PERCENTAGE_OF_OVERSEAS_PROVINCE_SMALLER_THAN", "HAVE_A_PERCENTAGE_OF_OVERSEAS_PROVINCE_LARGER_THAN")
#undef SHARE_LEAF

bool CNumOfCitiesTrigger::Evaluate(CEventScope& scope) const
{
  CCountry const* country = GetScopeCountry(scope);
  // A missing country counts as 0 cities, so a value of 0 or below holds even without one. The
  // strength conditions differ here: they fail without a country whatever the value.
  return (country == nullptr ? 0 : country->GetNumOfCities()) >= m_nValue;
}

// Needs the scope, unlike the strength lines, because the number is counted when the line is
// built. Without a country it shows 0, matching what Evaluate compares.
CString CNumOfCitiesTrigger::GetToolTip(CEventScope& scope, bool negated, int) const
{
  CCountry const* country = GetScopeCountry(scope);
  return Line(negated, "HAVE_LESS_CITIES_THAN", "HAVE_MORE_CITIES_THAN",
              CString(country == nullptr ? 0 : country->GetNumOfCities()), TRIGGER_LINE_END);
}

bool CNumOfPortsTrigger::Evaluate(CEventScope& scope) const
{
  CCountry const* country = GetScopeCountry(scope);
  // Same rule as for cities: no country means 0 ports, which still satisfies a value of 0.
  return (country == nullptr ? 0 : country->GetNumOfPorts()) >= m_nValue;
}

CString CNumOfPortsTrigger::GetToolTip(CEventScope& scope, bool negated, int) const
{
  CCountry const* country = GetScopeCountry(scope);
  return Line(negated, "HAVE_LESS_PORT_THAN", "HAVE_MORE_PORT_THAN",
              CString(country == nullptr ? 0 : country->GetNumOfPorts()), TRIGGER_LINE_END);
}

bool CNumOfRevoltsTrigger::Evaluate(CEventScope& scope) const
{
  CCountry const* country = GetScopeCountry(scope);
  // Compares the plain count of revolts, with 0 for a missing country. For revolts relative to the
  // size of the realm there is the fraction condition below.
  return (country == nullptr ? 0 : country->GetNumOfRevolts()) >= m_nValue;
}

CString CNumOfRevoltsTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return Line(negated, "THEN_NUMBER_OF_REVOLTS_ARE_LESS_THAN", "THEN_NUMBER_OF_REVOLTS_ARE_MORE_THAN", CString(),
              TRIGGER_LINE_END);
}

bool CNumOfRevoltsFractionTrigger::Evaluate(CEventScope& scope) const
{
  CCountry const* country = GetScopeCountry(scope);
  // Must come before the division, which would otherwise have a zero divisor for a country without
  // cities. Such a country fails even for a value of 0, where the plain revolt count would pass.
  if (country == nullptr || country->GetNumOfCities() == 0)
    return false;
  // Both counts become fixed point before dividing, since integer division would drop the
  // fraction. Revolts in 2 against 8 cities give 0.250, which meets a value of 0.25; as integers
  // the result would be 0.
  return CFixedPoint(country->GetNumOfRevolts()) / CFixedPoint(country->GetNumOfCities()) >= m_Value;
}

CString CNumOfRevoltsFractionTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return Line(negated, "THE_NUMBER_OF_REVOLT_FRACTION_IS_LESS_THAN", "THE_NUMBER_OF_REVOLT_FRACTION_IS_MORE_THAN",
              CString(), TRIGGER_LINE_END);
}

// Each entry pairs a keyword with a lambda that makes a fresh trigger on every call, so no two
// conditions made this way share their stored value. A new condition class needs an entry here to
// be reachable by its keyword through this table.
void RegisterForceTriggers(CScriptKeywordTable<CTrigger>& table)
{
  table.Register(KW_infantry, [] { return new CNumOfInfantyTrigger(); });
  table.Register(KW_cavalry, [] { return new CNumOfCavalryTrigger(); });
  table.Register(KW_artillery, [] { return new CNumOfArtilleryTrigger(); });
  table.Register(KW_big_ship, [] { return new CNumOfBigshipsTrigger(); });
  table.Register(KW_light_ship, [] { return new CNumOfLightshipsTrigger(); });
  table.Register(KW_galley, [] { return new CNumOfGalleysTrigger(); });
  table.Register(KW_transport, [] { return new CNumOfTransportsTrigger(); });
  table.Register(KW_infantry_fraction, [] { return new CNumOfInfantyFractionTrigger(); });
  table.Register(KW_cavalry_fraction, [] { return new CNumOfCavalryFractionTrigger(); });
  table.Register(KW_artillery_fraction, [] { return new CNumOfArtilleryFractionTrigger(); });
  table.Register(KW_big_ship_fraction, [] { return new CNumOfBigshipsFractionTrigger(); });
  table.Register(KW_light_ship_fraction, [] { return new CNumOfLightshipsFractionTrigger(); });
  table.Register(KW_galley_fraction, [] { return new CNumOfGalleysFractionTrigger(); });
  table.Register(KW_transport_fraction, [] { return new CNumOfTransportsFractionTrigger(); });
  // These three keywords speak of percentages, but their classes compare the bare quotient: an
  // army of 15 against a land limit of 20 is 0.75, not 75.
  table.Register(KW_army_size_percentage, [] { return new CArmySizePercentageTrigger(); });
  table.Register(KW_navy_size_percentage, [] { return new CNavySizePercentageTrigger(); });
  table.Register(KW_overseas_provinces_percentage, [] { return new COverseasProvincesPercentageTrigger(); });
  table.Register(KW_num_of_cities, [] { return new CNumOfCitiesTrigger(); });
  table.Register(KW_num_of_ports, [] { return new CNumOfPortsTrigger(); });
  table.Register(KW_num_of_revolts, [] { return new CNumOfRevoltsTrigger(); });
  // Despite the keyword, this too compares a ratio, revolts over cities, and not a number out of a
  // hundred.
  table.Register(KW_revolt_percentage, [] { return new CNumOfRevoltsFractionTrigger(); });
}
