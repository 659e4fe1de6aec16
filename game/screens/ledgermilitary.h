#pragma once
// The military chapter's pages of the player's own forces: a row per army (page 14) or fleet
// (page 15), keyed by the unit's id, with its name, province and continent and its regiments or
// ships counted by type, whatever their strength.

#include "game/screens/ledgertablepage.h"

class CCountry;

SLedgerTableDefinition PlayerArmiesPage(CCountry* player);
SLedgerTableDefinition PlayerNaviesPage(CCountry* player);
