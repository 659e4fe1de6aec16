#pragma once
// The war alert's walk through the player's enemies, one per click.

#include "game/country/countrytag.h"

class CCountry;

namespace AlertAction
{
// The enemy after the shown one in the player's list of wars, round again after the last;
// the first when no enemy is shown. The shown owner counts only when the player is at war
// with it. No country (index 0) when the player is at war with nobody and shows no enemy.
CCountryTag NextEnemy(CCountry& player, CCountryTag const& shownOwner);
}  // namespace AlertAction
