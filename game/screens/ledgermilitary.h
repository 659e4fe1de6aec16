#pragma once
// The military chapter's pages of the player's own forces: a row per army (page 14) or fleet
// (page 15), keyed by the unit's id, with its name, province and continent and its regiments or
// ships counted by type, whatever their strength; a row per regiment (page 16) or ship (page 17),
// keyed by its own id, with the unit holding it, its home, its type and the type's values.

#include "game/screens/ledgertablepage.h"

class CCountry;

SLedgerTableDefinition PlayerArmiesPage(CCountry* player);
SLedgerTableDefinition PlayerNaviesPage(CCountry* player);
SLedgerTableDefinition PlayerRegimentsPage(CCountry* player);
SLedgerTableDefinition PlayerShipsPage(CCountry* player);
