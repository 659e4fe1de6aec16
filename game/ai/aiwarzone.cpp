#include "game/ai/aiwarzone.h"

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relationrow.h"
#include "game/map/ownerarea.h"

bool HoldsAnyWar(CCountry const& country)
{
  CCountryDataBase const* countries = CCountryDataBase::AccessInstance();
  for (int index = 1; index < countries->GetNumberOfCountries(); ++index)
  {
    CCountryTag const tag = countries->IDToTag(index);
    if (tag.GetIndex() != index)
      return true;  // a gap in the table: the walk answers
    if (SRelationCell const* cell = country.GetRelationCell(tag))
    {
      if (cell->Holds(SRelationCell::WAR))
        return true;
    }
    else if (CDiplomacyStatus const* status = country.GetRelation(tag); status != nullptr && status->GetWar() != nullptr)
      return true;
  }
  return false;
}

bool IsWarZoneOf(COwnerArea const& area, CCountry const& owner, bool ownerAtWar)
{
  // The area's walk asks the relations of the area's owner, which is ours unless the area
  // changed hands.
  if (!ownerAtWar && area.GetOwner() == owner.GetTag())
    return false;
  return area.IsWarZone();
}
