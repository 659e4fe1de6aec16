#pragma once
// What the running game's calendar hooks decide from the model alone, apart from the screen:
// which provinces lie under the player's fog of war, when the settings' interval asks for an
// autosave, and the tax texts that rise from the player's provinces at a month's and a year's
// turn. Nothing here draws from the synchronised generator or changes the game: the fog flags
// are the player's view, local to the machine.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/foundation/string.h"
#include "engine/frame/settings.h"
#include "game/country/countrytag.h"

class CQRVDate;

namespace FogOfWar
{
// One byte per province id of the game state, 1 for fogged: clear are the provinces the
// player owns or controls with their neighbours, those of allies, partners in war, unions,
// vassals and colonies under way alone, and whatever the units of the player and its allies
// stand on or next to.
std::vector<uint8_t> Compute(CCountryTag const& player);
// Sets the fog flag of every province the player has discovered to what Compute says; with
// the fog of war switched off every province is cleared, undiscovered ones too.
void Apply(CCountryTag const& player);

// Whether the interval asks for an autosave at the turn into the date's month. The year of
// the five-year interval is the day count divided by 365.
bool IsAutosaveDue(CSettings::AUTOSAVE interval, CQRVDate const& date);

// What a due autosave does on this machine: nothing in a tutorial and on a joined machine,
// the command to every machine from the host of a network game, the frame's flag alone.
enum class EAutosave
{
  NONE,
  POST_COMMAND,
  SET_FLAG,
};
EAutosave AutosaveAction(bool due, bool tutorial, bool multiplayer, bool hosting);

// The texts of the player's provinces that it controls and sees: "+" and the month's tax (a
// twelfth of the tax income), or the year's direct tax (the tax income times the province's
// direct tax percentage) when that is above 0.0001, with one decimal. Pairs of province id
// and text, in the order of the country's province list.
using TTaxTexts = std::vector<std::pair<int, CString>>;
TTaxTexts MonthlyTaxTexts(CCountryTag const& player);
TTaxTexts YearlyTaxTexts(CCountryTag const& player);
}  // namespace FogOfWar
