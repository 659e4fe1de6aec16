#pragma once
// The colours a map mode gives one province: the fill and the colour drawn over it in stripes
// (the same colour where nothing is striped). They are functions of the game state only, so
// the drawn map, the developer tool and the tests ask them alike. Colours are 0xAARRGGBB.
//
// Every rule but the front end's first asks whether the player knows the province: one he has
// not discovered is grey in both colours.

#include <cstdint>

#include "game/country/countrytag.h"

class CProvince;

enum class EMapColourRule
{
  POLITICAL,   // owner, with an occupier's colour in stripes
  FRONTEND,    // the same, everything discovered
  DIPLOMATIC,  // relations of the owners to a reference country
  RELIGION,    // the province's religion, the controller's state religion in stripes
  TRADE,       // the centre of trade, embargoes in stripes
  EMPIRE,      // emperor, electors and the members of the empire
};

struct SMapColours
{
  uint32_t primary = 0;
  uint32_t secondary = 0;

  bool operator==(SMapColours const&) const = default;
};

namespace MapColours
{
constexpr uint32_t NEUTRAL = 0xFF7F7F7Fu;
constexpr uint32_t UNOWNED = 0x99999999u;
constexpr uint32_t UNDISCOVERED = 0x66666666u;
constexpr uint32_t OWN = 0xFF00E500u;
constexpr uint32_t WAR_TOGETHER = 0xFF00CCE5u;
constexpr uint32_t DEPENDENCY = 0xFF00B200u;
constexpr uint32_t ALLIANCE = 0xFF00B2B2u;
constexpr uint32_t AT_WAR = 0xFFB20000u;
constexpr uint32_t ROYAL_MARRIAGE = 0xFF007F7Fu;
constexpr uint32_t EMPEROR = 0xFF00CC00u;
constexpr uint32_t ELECTOR = 0xFF009900u;
constexpr uint32_t IN_EMPIRE = 0xFF004C00u;
constexpr uint32_t EMBARGO = 0xFF333333u;
}  // namespace MapColours

// The province's colours under a rule. The player is the country whose discoveries count;
// the diplomatic rule colours relations to the reference country (the player's, or the owner
// of the province the player looks at).
SMapColours ProvinceMapColours(EMapColourRule rule, CProvince const& province, CCountryTag const& player,
                               CCountryTag const& reference);
// The rule by its name: "political", "frontend", "diplomatic", "religion", "trade", "empire";
// false for any other.
bool MapColourRuleByName(char const* name, EMapColourRule& rule);
