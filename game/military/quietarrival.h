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

// Whether the unit's daily update would leave everything as it is: an army (no fleet) with no
// march, exile, figure to renew nor retreat, in no combat or siege, whose arrival where it
// stands is quiet (so it is no rebel either). Nearly every unit stands so on nearly every day:
// the walk over a country's units spares them the call. The checks read what CUnit::DailyUpdate
// reads, the unit's own members first; the arrival's test is asked where the update asks it.
inline bool StandsQuietToday(CUnit const& unit)
{
  CProvince const* location = unit.GetLocation();
  return unit.GetPath().IsEmpty() && !unit.IsExiled() && !unit.NeedsAvatarRefresh() && !unit.CUnit::IsRetreating() &&
         !unit.IsFleet() && !unit.InSiege() && !unit.CUnit::InCombat() && location != nullptr &&
         location->GetID() != 0 && QuietArrivalOutOfCombat(unit, *location);
}
