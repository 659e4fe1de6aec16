#pragma once
// The national statistics chapter's buildings overview (page 10): a row per province of the
// player with its manufactories, its fort level and a mark per other building type: built,
// buildable now (allowed and cheaper than the treasury, keyed by the building's index), or
// neither. A click on a buildable mark asks for the confirmation of that building there.

#include <vector>

#include "game/screens/ledgertablepage.h"

class CBuilding;
class CCountry;

// The building columns' rectangles: a 30-pixel slot per entry of the database (null building
// included) that is neither a fort nor a manufactory, at 250 + 30 × its index; the columns take
// them in order and the one left over ends the rows' click area.
std::vector<std::pair<int, int>> LedgerBuildingSlots();

SLedgerTableDefinition BuildingsOverviewPage(CCountry* player);

// The structure building page's table (page 9) for the selected building type in the layout of
// its category (other, economic, military): a row per owned province where the player may build
// that type now, every cell keyed by the province's id. No columns for another category and no
// rows without a building.
SLedgerTableDefinition StructureBuildingPage(CCountry* player, CBuilding* building, int category);
