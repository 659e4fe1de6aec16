#pragma once
// The economy chapter's budget pages: every income (page 18) or expense (page 19) category of
// the player's budget book, with last year's amount, this year's so far and its share of this
// year's total. Rows are keyed by the category's localisation key: types that share a key add
// up into one row in each column.

#include "game/screens/ledgertablepage.h"

class CLedger;

// The page's definition over the book (its filler reads the book when run).
SLedgerTableDefinition IncomeOverviewPage(CLedger const* book);
SLedgerTableDefinition CostOverviewPage(CLedger const* book);
