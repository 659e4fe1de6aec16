#pragma once
// The national comparison chapter's table pages: every country the player knows (one that owns
// land, whose capital the player has discovered and which has a name), compared by standing
// (page 0) and by technology level (page 1).

#include <vector>

#include "game/screens/ledgertablepage.h"

class CCountry;
class CCountryTag;

// The countries of the list that the player knows, in list order.
std::vector<CCountry*> LedgerKnownCountries(CCountryTag const& player);

// A row per known country, keyed by its name: the name with its shield, prestige, stability,
// inflation, monthly income and the trade and production efficiencies.
SLedgerTableDefinition CountryComparisonPage(CCountryTag const& player);

// A row per known country: its shield and name, then its level in each technology table, the
// tables sharing 450 pixels.
SLedgerTableDefinition TechnologyComparisonPage(CCountryTag const& player);
