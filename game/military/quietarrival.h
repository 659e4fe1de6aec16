#pragma once
// The quiet case of a unit's arrival, small enough to test where the unit stands each day
// before the call into the combat manager is made at all; and the quiet day of a unit, tested
// before its daily update is called at all.

#include <cstring>

#include "engine/foundation/random.h"
#include "game/map/province.h"
#include "game/military/unit.h"

// Whether the arrival of a unit in no battle leaves everything as it is: no battle or siege
// in the province to join, nobody of another country there to fight, and its own country
// controls the province, so there is no fort to besiege and no land to take (natives and
// rebels excepted, who take even their own). Not while the draws are logged: the full walk
// writes its steps there. A tag's letters fill four bytes (NUL last), so three compare as
// strncmp would.
inline bool QuietArrivalOutOfCombat(CUnit const& unit, CProvince const& province)
{
  if (CRandom::IsLogging() || province.HasCombat() || province.HasSiege())
    return false;
  CCountryTag const& own = unit.GetCountry();
  int const index = own.GetIndex();
  if (province.GetController().GetIndex() != index || !province.AllUnitsOf(index))
    return false;
  return std::memcmp(own.GetTag(), "NAT", 3) != 0 && std::memcmp(own.GetTag(), "REB", 3) != 0;
}

// Whether a fleet that stands quiet (see below) has nothing else to do today: no port it may
// no longer use, nobody aboard who could be thrown overboard, and not empty at sea. The
// fleet's tail of CUnit::DailyUpdate, in its order.
inline bool FleetRestsToday(CNavy const& fleet, CProvince const& location)
{
  if (!fleet.GetUnitsOnBoard().IsEmpty())
    return false;
  if (!location.IsLand())
    return !fleet.IsEmpty();
  return !location.HasPort() || fleet.HaveAccess(&location);
}

// Whether the unit's daily update would leave everything as it is: a unit with no march,
// exile, figure to renew nor retreat, in no combat or siege, whose arrival where it stands is
// quiet (so it is no rebel either), and a fleet that also rests (above). Nearly every unit
// stands so on nearly every day: the walk over a country's units spares them the call. The
// checks read what CUnit::DailyUpdate reads, the unit's own members first; the arrival's test
// is asked where the update asks it.
inline bool StandsQuietToday(CUnit const& unit)
{
  CProvince const* location = unit.GetLocation();
  if (!unit.GetPath().IsEmpty() || unit.IsExiled() || unit.NeedsAvatarRefresh() || unit.CUnit::IsRetreating() ||
      unit.InSiege() || unit.CUnit::InCombat() || location == nullptr || location->GetID() == 0 ||
      !QuietArrivalOutOfCombat(unit, *location))
    return false;
  // Only a fleet's record is a navy's (the kind never changes).
  return !unit.IsFleet() || FleetRestsToday(static_cast<CNavy const&>(unit), *location);
}
