// The sample battles: the armies and fleets, placed as the game would place them, then the
// days until the land battle's third day of fire.
#include "tools/headless/samplebattles.h"

#include <utility>
#include <vector>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/path.h"
#include "game/map/province.h"
#include "game/military/combat.h"
#include "game/military/combatmanager.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"

namespace
{
constexpr int LAND_BATTLE = 2;
constexpr int NAVAL_BATTLE = 7;
constexpr int MAX_DAYS = 30;
constexpr int MARCH_FROM = 1;

// Builds one sub-unit at home in the given province. The type found in the data, not the caller,
// decides between a regiment and a ship; without the database or the named type the result is null
// and nothing is created.
CSubUnit* NewSubUnit(char const* typeName, CProvince* home)
{
  CSubUnitDefinition const* type =
      CSubUnitDataBase::HasInstance() ? CSubUnitDataBase::AccessInstance()->GetSubUnit(typeName) : nullptr;
  if (type == nullptr)
    return nullptr;
  CSubUnit* subUnit = type->IsRegiment() ? static_cast<CSubUnit*>(new CRegiment()) : new CShip();
  // Sub-units draw their numbers from the same counter as the units that hold them.
  subUnit->Create(CUnit::GetNextID(), "");
  subUnit->SetSubUnitType(type);
  subUnit->SetName(CString(typeName) + " " + CString(static_cast<int>(subUnit->GetID().GetNumber())));
  subUnit->SetHome(home);
  return subUnit;
}

// Creates a unit, hands it to its country, fills it, and only then puts it in its province. Null
// means that the country or province is missing. Unknown sub-unit types are skipped, so a unit can
// come back with fewer sub-units than asked for, or with none.
template <class Unit>
Unit* NewUnit(char const* tag, int province, std::vector<std::pair<char const*, int>> const& subUnits)
{
  CGameState& state = CCurrentGameState::AccessInstance();
  CCountry* country = state.GetCountry(CCountryDataBase::AccessInstance()->GetTag(tag));
  CProvince* location = province < state.GetMaxNumberOfProvinces() ? state.GetProvince(province) : nullptr;
  if (country == nullptr || location == nullptr)
    return nullptr;
  Unit* unit = new Unit();
  unit->Create(CUnit::GetNextID(), "");
  unit->SetName(CString(tag) + " force " + CString(static_cast<int>(unit->GetID().GetNumber())));
  country->AddUnit(unit);
  for (auto const& [type, count] : subUnits)
    for (int i = 0; i < count; ++i)
    {
      CSubUnit* subUnit = NewSubUnit(type, location);
      if (subUnit == nullptr)
        continue;
      unit->AddSubUnit(subUnit);
      subUnit->SetMorale(subUnit->GetDefaultMorale());
    }
  unit->SetLocation(location);
  return unit;
}
} // namespace

CUnit* NewSampleUnit(char const* tag, int province, std::vector<std::pair<char const*, int>> const& subUnits, bool navy)
{
  if (navy)
    return NewUnit<CNavy>(tag, province, subUnits);
  return NewUnit<CArmy>(tag, province, subUnits);
}

// Places both sides, reports the arrivals that start the fighting, runs days up to the wanted
// moment and sends the relief off. A failure part of the way leaves the units already placed in
// the game.
bool StageSampleBattles(CHeadlessGame& game, std::string& error)
{
  CCombatManager& manager = CCurrentGameState::AccessInstance().GetCombatManager();
  CArmy* defenders = NewUnit<CArmy>("OSS", LAND_BATTLE, {{"pikemen", 10}, {"knights", 4}, {"bombard", 2}});
  CArmy* rebels = NewUnit<CArmy>("REB", LAND_BATTLE, {{"militia", 14}, {"knights", 2}});
  CNavy* fleet = NewUnit<CNavy>("VAR", NAVAL_BATTLE, {{"carrack", 4}, {"caravel", 3}, {"cog", 2}});
  CNavy* pirates = NewUnit<CNavy>("PIR", NAVAL_BATTLE, {{"galley", 5}, {"caravel", 3}});
  // A unit whose types are all unknown is empty rather than null, hence the counts for the two
  // units whose arrival is reported next.
  if (defenders == nullptr || rebels == nullptr || fleet == nullptr || pirates == nullptr ||
      rebels->GetNumSubUnits() == 0 || pirates->GetNumSubUnits() == 0)
  {
    error = "the data lacks the sample battles' countries, unit types or provinces";
    return false;
  }
  // The opponents already stand in both provinces, so these two arrivals are enough to open the
  // battles.
  manager.NewUnitArrived(rebels, rebels->GetLocation());
  manager.NewUnitArrived(pirates, pirates->GetLocation());
  // Holding a share of the combat keeps its phase and day readable even after the province has let
  // go of it.
  std::shared_ptr<CCombat> const land = rebels->GetLocation()->GetCombat();
  if (land == nullptr || pirates->GetLocation()->GetCombat() == nullptr)
  {
    error = "no battle began";
    return false;
  }
  auto const thirdDayOfFire = [&land] { return land->GetPhase() == PHASE_FIRE && land->GetDay() == 3; };
  // Single days, so that the third day of fire is not overshot. The loop also stops after MAX_DAYS
  // or once the province no longer holds this same battle.
  for (int day = 0; day < MAX_DAYS && !thirdDayOfFire() && rebels->GetLocation()->GetCombat() == land; ++day)
    game.RunDays(1);
  // Two combats means the naval battle still stands beside the land battle.
  if (!thirdDayOfFire() || manager.GetCombats().GetSize() != 2)
  {
    error = "the battles ended before the land battle's third day of fire";
    return false;
  }
  // Ossgard's second army marches in from Vardholm to join the fight.
  CArmy* relief = NewUnit<CArmy>("OSS", MARCH_FROM, {{"pikemen", 4}});
  if (relief == nullptr)
  {
    error = "the data lacks the marching army's province";
    return false;
  }
  // The path holds just the destination. No day runs after the order, so the relief is still on
  // its way when the stage is handed back.
  CPath path;
  path.Append(LAND_BATTLE);
  relief->AddMovement(path, true);
  if (!relief->IsMoving())
  {
    error = "the relief cannot march into the battle";
    return false;
  }
  return true;
}
