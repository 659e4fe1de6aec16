#pragma once
// The world's pages of the ledger: its advisors (page 2) and every war being fought (page 27).

#include "game/screens/ledgertablepage.h"

// A row per war, found through its first pair of landed enemies in list order and keyed by its
// name: the name, the attackers' and the defenders' flags in the war's order, and the battle score.
SLedgerTableDefinition CurrentWarsPage();

// A row per advisor, keyed by name: those for hire, pool by pool in the groups' order, then those
// at the courts of the landed countries in list order, so a later one replaces an earlier one of
// his name. Name, employer's flag (none for hire), home province, technology group (the pool's or
// the employer's), skill as a text and type.
SLedgerTableDefinition AdvisorsPage();
