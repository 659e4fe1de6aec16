#pragma once
// The economy chapter's pages: every income (page 18) or expense (page 19) category of the
// player's budget book, with last year's amount, this year's so far and its share of this year's
// total; the loans (page 20), the centres of trade (page 21) and the world market (page 24). Rows are keyed by the category's localisation key: types that share a key add
// up into one row in each column.

#include "game/screens/ledgertablepage.h"

class CCountryTag;
class CLedger;

// The page's definition over the book (its filler reads the book when run).
SLedgerTableDefinition IncomeOverviewPage(CLedger const* book);
SLedgerTableDefinition CostOverviewPage(CLedger const* book);

// The loans the player owes (keyed by the loan's id, the due date long) and those it granted
// (keyed by a counter and the player's name, the date short): lender, borrower, due date, sum,
// interest and the yearly cost.
SLedgerTableDefinition LoansPage(CCountryTag const& player);

// The world market: every good but the null one, keyed by its name, with its base price, supply,
// demand and current price.
SLedgerTableDefinition TradeGoodsPage();

// A row per centre of trade in a province the player has discovered under a named owner, keyed
// by the province's id: location, owner's shield, value, the player's income and priority
// picture, the monopoly holder's shield, free places, the player's merchants, cost and chance of
// one more, and merchants on the way.
SLedgerTableDefinition CentresOfTradePage(CCountryTag const& player);
