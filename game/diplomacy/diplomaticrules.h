#pragma once
// Small questions the diplomatic actions' validity and acceptance ask of two countries.

#include "engine/foundation/fixedpoint.h"
#include "game/country/countrytag.h"

class CCountry;

bool SameReligion(CCountry const& a, CCountry const& b);
bool SameReligionGroup(CCountry const& a, CCountry const& b);
bool SamePrimaryCulture(CCountry const& a, CCountry const& b);
bool SameCultureGroup(CCountry const& a, CCountry const& b);
bool SameGovernment(CCountry const& a, CCountry const& b);
// The capitals lie on different continents (false when either is unknown).
bool CapitalsOnDifferentContinents(CCountry const& a, CCountry const& b);
// Some country of the database borders both.
bool HasCommonNeighbour(CCountry const& a, CCountry const& b);
int OwnedCount(CCountry& country);
// No human controls the country.
bool IsComputerControlled(CCountryTag const& tag);
// The ruler's diplomatic skill (0 without a ruler).
int DiplomaticSkill(CCountry const& country);
// Thousandths, as prestige steps are written.
inline CFixedPoint Thousandths(int raw) { return CFixedPoint::FromRaw(raw); }
