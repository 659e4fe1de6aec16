#include "tools/headless/frontstandin.h"

#include "game/ai/aiking.h"
#include "game/ai/front.h"
#include "game/country/country.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/military/unit.h"

int OpenFrontsAtWar(CCountry& country, CAIKing& king, std::function<void(CFront&)> const& formed)
{
  if (!country.IsAtWar() || !king.GetFrontList().IsEmpty() || !king.IsStarted())
    return 0;
  int count = 0;
  for (COwnerArea* area : country.GetOwnerAreaList())
  {
    CFront* front = CFront::Open(king, area);
    for (CProvince* province : area->GetProvinces())
      if (front->IsFrontProvince(province->GetID()))
        front->AddProvince(*province);
    if (front->GetNumberOfProvinces() == 0)
    {
      front->Cancel();
      continue;
    }
    // Every army of the country standing there, whoever holds it (the garrison keeps the
    // capital's), as the king's war code hands them to a new front.
    CUnitList const armies = *country.GetUnits();
    for (CUnit* unit : armies)
      if (CArmy* army = unit->GetArmy();
          army != nullptr && unit->GetLocation() != nullptr && unit->GetLocation()->GetOwnerArea() == area)
        front->AssignArmy(*army);
    ++count;
    if (formed)
      formed(*front);
  }
  return count;
}
