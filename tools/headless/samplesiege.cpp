// The sample sieges: the armies and fleets of the Border War, placed as the game would place
// them, the storming ordered, then a few days.
#include "tools/headless/samplesiege.h"

#include <memory>
#include <string>

#include "game/map/province.h"
#include "game/military/combat.h"
#include "game/military/combatmanager.h"
#include "game/military/siegecombat.h"
#include "game/military/unit.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"
#include "tools/headless/samplebattles.h"

namespace
{
constexpr int BESIEGED = 4;
constexpr int STORMED = 1;
constexpr int LAND_BATTLE = 2;
constexpr int NAVAL_BATTLE = 7;
constexpr int STORMED_GARRISON = 150;
constexpr int BESIEGED_GARRISON = 90;

std::shared_ptr<CSiegeCombat> SiegeOf(int province)
{
  CProvince const* location = CCurrentGameState::AccessInstance().GetProvince(province);
  return location != nullptr ? std::dynamic_pointer_cast<CSiegeCombat>(location->GetSiege()) : nullptr;
}

bool Arrive(CUnit* unit)
{
  if (unit == nullptr || unit->GetNumSubUnits() == 0)
    return false;
  CCurrentGameState::AccessInstance().GetCombatManager().NewUnitArrived(unit, unit->GetLocation());
  return true;
}
} // namespace

bool StageSampleSiege(CHeadlessGame& game, std::string& error)
{
  CGameState& state = CCurrentGameState::AccessInstance();
  CProvince* besieged = state.GetProvince(BESIEGED);
  CProvince* stormed = state.GetProvince(STORMED);
  if (besieged == nullptr || stormed == nullptr || besieged->GetFortLevel() <= 0 || stormed->GetFortLevel() <= 0)
  {
    error = "the sample's forts are missing";
    return false;
  }
  // Tirena's men marched out to the field army and ninety hold the walls, so its first roll
  // gives it up whatever the dice; Vardholm is worn down to a few hundred by the war's first
  // winter.
  besieged->SetGarrison(CFixedPoint(BESIEGED_GARRISON));
  stormed->SetGarrison(CFixedPoint(STORMED_GARRISON));
  // The stage holds only the forces it places: the armies a new game raised at the capitals
  // are disbanded first.
  for (int id : {BESIEGED, STORMED, LAND_BATTLE, NAVAL_BATTLE})
    if (CProvince* province = state.GetProvince(id))
    {
      CList<CUnit*> const standing = province->GetUnits();
      for (CUnit* unit : standing)
        state.DeleteUnit(unit);
    }
  // Opposing forces meet first, so that the battles begin before anyone besieges their places.
  // The fleets are of galleys, the only warships whose guns the naval technology of 1451 fires.
  bool const placed =
      Arrive(NewSampleUnit("TIR", LAND_BATTLE, {{"pikemen", 3}}, false)) &&
      Arrive(NewSampleUnit("VAR", LAND_BATTLE, {{"pikemen", 12}, {"knights", 4}}, false)) &&
      Arrive(NewSampleUnit("TIR", NAVAL_BATTLE, {{"galley", 4}}, true)) &&
      Arrive(NewSampleUnit("VAR", NAVAL_BATTLE, {{"galley", 8}}, true)) &&
      Arrive(NewSampleUnit("VAR", BESIEGED, {{"pikemen", 8}, {"knights", 2}, {"bombard", 5}}, false)) &&
      Arrive(NewSampleUnit("TIR", STORMED, {{"pikemen", 14}, {"bombard", 1}}, false));
  if (!placed)
  {
    error = "the data lacks the sample sieges' countries or unit types";
    return false;
  }
  std::shared_ptr<CSiegeCombat> const storm = SiegeOf(STORMED);
  if (SiegeOf(BESIEGED) == nullptr || storm == nullptr || state.GetProvince(LAND_BATTLE)->GetCombat() == nullptr ||
      state.GetProvince(NAVAL_BATTLE)->GetCombat() == nullptr)
  {
    error = "the sample's sieges and battles did not begin (no war between VAR and TIR?)";
    return false;
  }
  // What the assault order sets.
  storm->SetAssault(true);
  game.RunDays(SAMPLE_SIEGE_DAYS);
  if (state.GetCombatManager().GetCombats().GetSize() != 4)
  {
    error = "a siege or battle ended before the save; left:";
    for (std::shared_ptr<CCombat> const& combat : state.GetCombatManager().GetCombats())
      error.append(" ").append(std::to_string(combat->GetCombatType())).append(" in ").append(
          std::to_string(combat->GetLocation()->GetID()));
    return false;
  }
  return true;
}
