// What the outliner's kinds stand for in the player's country now, and the rows made for them.
#include <algorithm>

#include "engine/foundation/keywords.h"
#include "game/country/centeroftrade.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/country/trademanagement.h"
#include "game/map/province.h"
#include "game/military/combat.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"
#include "game/screens/outliner.h"
#include "game/screens/outlinerbattle.h"
#include "game/screens/outlinerconstruction.h"
#include "game/screens/outlinerprovince.h"
#include "game/screens/outlinertrade.h"
#include "game/screens/outlinerunit.h"
#include "game/state/gamestate.h"

namespace
{
// Keeps the order of first sight and drops null and repeated provinces. The search is linear,
// which suits the short lists of battles and sieges.
void AddOnce(std::vector<CProvince*>& list, CProvince* province)
{
  if (province != nullptr && std::find(list.begin(), list.end(), province) == list.end())
    list.push_back(province);
}

// Files the province under the kinds of work going on in it. Constructions with other tokens are
// passed over without an entry.
void CollectConstructions(CProvince* province, SOutlinerSets& sets)
{
  // Lives across the whole loop, so the first recruitment alone decides between army and navy. A
  // province recruiting a regiment first and a ship second is listed under army construction only.
  bool military = false;
  for (CConstruction* work : province->GetConstructions())
  {
    if (work == nullptr)
      continue;
    switch (work->GetToken())
    {
    case KW_military_construction:
      // Only a province's first recruitment counts.
      if (!military)
      {
        military = true;
        auto const* recruitment = dynamic_cast<CMilitaryConstruction const*>(work);
        // Recruitment counts as naval only when its subunit is known and is a ship; if the cast
        // fails or no subunit is set, it goes to the army kind.
        bool const ship = recruitment != nullptr && recruitment->GetSubUnit() != nullptr &&
                          recruitment->GetSubUnit()->IsShip();
        sets.provinces[ship ? OUTLINER_NAVY_CONSTRUCTION : OUTLINER_ARMY_CONSTRUCTION].push_back(province);
      }
      break;
    case KW_building_construction:
      sets.provinces[OUTLINER_BUILDING_CONSTRUCTION].push_back(province);
      break;
    case KW_missionary_construction:
      sets.provinces[OUTLINER_MISSIONARY_CONSTRUCTION].push_back(province);
      break;
    default:
      break;
    }
  }
}
} // namespace

// Works from the country's units to the places they besiege, so two armies at one siege yield one
// province. The pointer is tested as well as InSiege, since the location is read through it.
void GetSiegeProvs(std::vector<CProvince*>& list, CCountry& country)
{
  for (CUnit* unit : *country.GetUnits())
    if (unit != nullptr && unit->InSiege())
      if (std::shared_ptr<CCombat> const siege = unit->GetSiege())
        AddOnce(list, siege->GetLocation());
}

// Walks the provinces the country controls, not those it owns: a foreign province it occupies is
// included, while one of its own held by another country is not.
void GetEnemySiegeProvs(std::vector<CProvince*>& list, CCountry& country)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  for (int id : country.GetControlledProvinces())
    if (CProvince* province = state.GetProvince(id); province != nullptr && province->HasSiege())
      AddOnce(list, province);
}

// The combat type separates land from naval battles, so one walk over the units serves both kinds,
// called once for each.
void GetCombatProvs(std::vector<CProvince*>& list, CCountry& country, int combatType)
{
  for (CUnit* unit : *country.GetUnits())
    if (unit != nullptr && unit->InCombat())
      if (std::shared_ptr<CCombat> const combat = unit->GetCombat(); combat && combat->GetCombatType() == combatType)
        AddOnce(list, combat->GetLocation());
}

// Only appends and never clears, so the caller must pass empty sets or the old entries stay beside
// the new ones. One pass over the owned provinces fills several kinds; the others come from the
// colonists, the trade centres and the units.
void CollectOutlinerSets(CCountry& country, SOutlinerSets& sets)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  for (int id : country.GetOwnedProvinces())
  {
    CProvince* province = state.GetProvince(id);
    if (province == nullptr)
      continue;
    // An owned province lands in exactly one of these two kinds, but its constructions are
    // collected either way.
    sets.provinces[province->IsColony() ? OUTLINER_COLONY : OUTLINER_PROVINCE].push_back(province);
    CollectConstructions(province, sets);
  }
  for (CColonyConstruction* colonist : country.GetCurrentColonists())
    if (colonist != nullptr && colonist->GetLocation() != nullptr)
      sets.provinces[OUTLINER_COLONY_CONSTRUCTION].push_back(colonist->GetLocation());
  CCountryTag const& player = state.GetPlayer();
  // An entry at a centre is not enough: with 0 placed and 0 on the way the centre is left out,
  // while 0 placed and 1 on the way lists it.
  for (CCenterOfTrade* centre : state.GetTradeManagement().GetCenters())
    if (CCoTMerchant const* merchant = centre != nullptr ? centre->GetMerchant(player) : nullptr)
      if (merchant->GetLevel() > 0 || merchant->GetNumberEnroute() > 0)
        if (centre->GetLocation() != nullptr)
          sets.provinces[OUTLINER_CENTER_OF_TRADE].push_back(centre->GetLocation());
  GetSiegeProvs(sets.provinces[OUTLINER_SIEGE], country);
  GetEnemySiegeProvs(sets.provinces[OUTLINER_ENEMY_SIEGE], country);
  GetCombatProvs(sets.provinces[OUTLINER_COMBAT], country, COMBAT_LAND);
  GetCombatProvs(sets.provinces[OUTLINER_NAVAL_COMBAT], country, COMBAT_NAVAL);
  // Units go in without a duplicate check, in the order of the country's own list; whatever is not
  // an army is filed as a navy.
  for (CUnit* unit : *country.GetUnits())
    if (unit != nullptr)
      sets.units[unit->IsArmy() ? OUTLINER_ARMY : OUTLINER_NAVY].push_back(unit);
}

// Returns a new row that the caller must take over, or null when the kind's object is missing or
// the kind has no rows of this sort, such as the title kind.
COutLinerMember* CreateOutlinerRow(EOutLinerMemberType kind, CProvince* province, CUnit* unit)
{
  switch (kind)
  {
  case OUTLINER_PROVINCE:
    return province != nullptr ? new CProvinceMember(province) : nullptr;
  case OUTLINER_COLONY:
    return province != nullptr ? new CColonyMember(province) : nullptr;
  case OUTLINER_ARMY:
    return unit != nullptr ? new CArmyMember(unit) : nullptr;
  case OUTLINER_NAVY:
    return unit != nullptr ? new CNavyMember(unit) : nullptr;
  default:
    break;
  }
  // One test covers the remaining kinds, whose constructors all need a province. Unit kinds have
  // already returned above, so a unit passed without a province does not end here.
  if (province == nullptr)
    return nullptr;
  switch (kind)
  {
  case OUTLINER_SIEGE:
    return new CSiegeMember(province);
  case OUTLINER_ENEMY_SIEGE:
    return new CEnemySiegeMember(province);
  case OUTLINER_COMBAT:
    return new CCombatMember(province);
  case OUTLINER_NAVAL_COMBAT:
    return new CNavalCombatMember(province);
  case OUTLINER_ARMY_CONSTRUCTION:
    return new CArmyConstructionMember(province);
  case OUTLINER_NAVY_CONSTRUCTION:
    return new CNavyConstructionMember(province);
  case OUTLINER_COLONY_CONSTRUCTION:
    return new CColonyConstructionMember(province);
  case OUTLINER_BUILDING_CONSTRUCTION:
    return new CBuildingConstructionMember(province);
  case OUTLINER_MISSIONARY_CONSTRUCTION:
    return new CMissionaryConstructionMember(province);
  case OUTLINER_CENTER_OF_TRADE:
    return new CCenterOfTradeMember(province);
  default:
    return nullptr;
  }
}
