#pragma once
// The national statistics chapter's table pages: the player's provinces with their yields
// (page 7), the rulers with their skills and reigns (page 8), and the colonies (page 11).

#include "game/screens/ledgertablepage.h"

class CCountry;

// A row per owned province, keyed by its id: name, tax, production with the manufactories,
// manpower in whole men, culture, religion, trade good and fort. Sorted by name by default; the
// table is 30 pixels wider than the standard frame.
SLedgerTableDefinition CountryOverviewPage(CCountry* country);

// A row per previous ruler in order of succession, then the reigning one, keyed by name (a later
// ruler of one name replaces the earlier): name, the three skills, the day his reign began and
// the day it ended (empty for the reigning ruler). Sorted by the start, as text.
SLedgerTableDefinition PreviousRulersPage(CCountry* country);

// Men of a manpower income in thousands: the product written with six significant digits and
// read back as a whole number.
int LedgerMen(float thousands);

// A row per colony of the country (a settlement under 1000) with a name, keyed by the name:
// settlers, the growth (the base growth define and the province's modifier, "%.2f" as a text),
// a colonist's cost, chance and days, the natives' size and ferocity.
SLedgerTableDefinition ColoniesPage(CCountry* country);
