#include "tools/headless/fleetstandin.h"

#include "game/ai/aiking.h"
#include "game/ai/aiministers.h"
#include "game/country/country.h"
#include "game/military/unit.h"

int AdoptIdleUnits(CAIKing& king, CCountry& country)
{
  // The opponent counts sub-units only while it runs: counted for the hand-over, which files
  // fleets by their ships.
  country.GetUnits()->ClearAICounts();
  country.GetUnits()->SetAICounts();
  int adopted = 0;
  CUnitList const units = *country.GetUnits();
  for (CUnit* unit : units)
  {
    if (unit->GetAgent() != nullptr)
      continue;
    if (CNavy* navy = unit->GetNavy(); navy != nullptr && king.GetAdmiral() != nullptr)
      adopted += king.GetAdmiral()->AssignFleet(*navy) ? 1 : 0;
    else if (CArmy* army = unit->GetArmy())
      adopted += king.AssignArmy(*army) ? 1 : 0;
  }
  country.GetUnits()->ClearAICounts();
  return adopted;
}
