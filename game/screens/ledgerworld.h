#pragma once
// The world's pages of the ledger: every war being fought (page 27).

#include "game/screens/ledgertablepage.h"

// A row per war, found through its first pair of landed enemies in list order and keyed by its
// name: the name, the attackers' and the defenders' flags in the war's order, and the battle score.
SLedgerTableDefinition CurrentWarsPage();
