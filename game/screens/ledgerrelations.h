#pragma once
// The relations chapter's table pages: a mark per friendly link between the player and each
// landed country (page 25), and casus belli, embargoes and truces both ways (page 26).

#include "game/screens/ledgertablepage.h"

class CCountryTag;

// A row per landed, named country with a friendly link marked: alliance, royal marriage,
// vassalage and union (the lesser mark where the player is the lesser), trade agreement,
// guarantee (the lesser mark where the country guarantees the player) and military access.
SLedgerTableDefinition FriendlyRelationsPage(CCountryTag const& player);

// A row per landed, named country with a war, casus belli or embargo either way (its casus belli
// and embargoes marked, left the player's, right the country's), or else with a truce.
SLedgerTableDefinition HostileRelationsPage(CCountryTag const& player);
