#pragma once
// What scripts ask of the world beyond the country record: a province of the current game by
// id and what is known of it (owner, controller, name, the sea zone of its port). Ids come
// from script files and commands, so an id outside the current world gives none, quietly:
// a condition may be asked about a bad id every day, and the reader already kept it as written.

#include <cstdint>
#include <optional>

#include "engine/foundation/string.h"
#include "game/country/countrytag.h"

class CProvince;

class CScriptWorld
{
public:
  // The current game's province of the id; null for 0 and for an id outside the world.
  static CProvince* FindProvince(int32_t id);
  // "---" when the province is unknown or has no owner (controller).
  static CCountryTag GetOwner(int32_t id);
  static CCountryTag GetController(int32_t id);
  // The province's name; the empty text for an unknown id.
  static CString GetProvinceName(int32_t id);
  // The sea zone its port opens on; 0 when it has no port or is unknown.
  static int32_t GetSeaZoneForPort(int32_t id);
  // The merchants the country has placed in the centre of trade the province belongs to; none
  // when the province belongs to no centre of trade.
  static std::optional<int> GetPlacedMerchants(int32_t id, CCountryTag const& country);
};
