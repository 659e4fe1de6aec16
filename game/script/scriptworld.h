#pragma once
// What scripts ask of the world beyond the country record: a province of the current game by
// id and what is known of it (owner, controller, name, the sea zone of its port). Ids come
// from script files and commands, so an id outside the current world gives none, quietly:
// a condition may be asked about a bad id every day, and the reader already kept it as written.

#include <cstdint>
#include <optional>

#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"

class CEmpire;
class CProvince;
class CProvinceTemplate;

class CScriptWorld
{
public:
  // The current game's province of the id; null for 0 and for an id outside the world.
  static CProvince* FindProvince(int32_t id);
  // The province of the id as conditions that examine a numbered province see it: the world's
  // placeholder province 0 for 0 and for an id outside the world; null without a world.
  static CProvince* FindProvinceOrPlaceholder(int32_t id);
  // The map template of the id (its neighbours in adjacency order); null for an unknown id.
  static CProvinceTemplate* FindTemplate(int32_t id);
  // "---" when the province is unknown or has no owner (controller).
  static CCountryTag GetOwner(int32_t id);
  static CCountryTag GetController(int32_t id);
  // The province's name; the empty text for an unknown id.
  static CString GetProvinceName(int32_t id);
  // The sea zone its port opens on; 0 when it has no port or is unknown.
  static int32_t GetSeaZoneForPort(int32_t id);
  // The neighbours of the province in adjacency order; none for an unknown id.
  static CList<int> GetNeighbours(int32_t id);
  // A land province: an id of the world below its first sea province.
  static bool IsLand(int32_t id);
  // Whether the country has discovered the province; false for an unknown id.
  static bool IsDiscovered(int32_t id, CCountryTag const& country);
  // The current emperor of the empire of princes; "---" when there is none.
  static CCountryTag GetEmperor();
  // The empire of princes of the current game; null without a game.
  static CEmpire const* FindEmpire();
  // The country the revolution targets; "---" without a game or a target.
  static CCountryTag GetRevolutionTarget();
  // The controller of the papal curia; "---" (its first value) while there is no papacy.
  static CCountryTag GetCuriaController();
  // The province ids of the centres of trade, in the trade management's order.
  static CList<int> GetCentersOfTrade();
  // The merchants the country has placed in the centre of trade the province belongs to; none
  // when the province belongs to no centre of trade.
  static std::optional<int> GetPlacedMerchants(int32_t id, CCountryTag const& country);
};
