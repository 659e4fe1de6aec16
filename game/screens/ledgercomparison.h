#pragma once
// The national comparison chapter's table pages: every country the player knows (one that owns
// land, whose capital the player has discovered and which has a name), compared by standing
// (page 0) and by technology level (page 1), and every landed country's leaders (page 3), army
// (page 4) and fleet (page 5).

#include <vector>

#include "game/screens/ledgertablepage.h"

class CCountry;
class CCountryTag;

// The countries of the list that the player knows, in list order.
std::vector<CCountry*> LedgerKnownCountries(CCountryTag const& player);

// A row per known country, keyed by its name: the name with its shield, prestige, stability,
// inflation, monthly income and the trade and production efficiencies.
SLedgerTableDefinition CountryComparisonPage(CCountryTag const& player);

// A row per leader of every landed country, keyed by name: name, type, the country's flag, fire,
// shock, manoeuvre and siege as texts, and their sum.
SLedgerTableDefinition LeadersPage();

// A row per known country: its shield and name, then its level in each technology table, the
// tables sharing 450 pixels.
SLedgerTableDefinition TechnologyComparisonPage(CCountryTag const& player);

// A row per landed country, keyed by its name: its shield and name, the summed strengths of its
// infantry, cavalry and artillery in men, its most manpower, and the three arms' total.
SLedgerTableDefinition AllArmiesPage();

// A row per landed country, keyed by its name: its shield and name, its big ships, light ships,
// galleys and transports, and their total.
SLedgerTableDefinition AllNaviesPage();
