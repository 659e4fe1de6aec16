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

// The frames of a building button's icon on the structure building page.
enum ELedgerBuildingIcon : int
{
  LEDGER_ICON_NO_TECHNOLOGY = 1,  // the player's technology lacks the building
  LEDGER_ICON_NOWHERE = 2,        // no province of the player may build it now
  LEDGER_ICON_SELECTED = 3,
  LEDGER_ICON_BUILDABLE = 4,
};

// The building types with a button, in database order: neither manufactories nor those allowed
// only in the capital.
std::vector<CBuilding*> LedgerButtonBuildings();
// The table layout of a building: military, else economic, else other.
int LedgerBuildingCategory(CBuilding const& building);
// The icon of a building's button for the player: no technology, nowhere, or buildable.
int LedgerBuildingIconFrame(CCountry* player, CBuilding* building);
