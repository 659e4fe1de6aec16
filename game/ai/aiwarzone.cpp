#include "game/ai/aiwarzone.h"

#include <vector>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relationrow.h"
#include "game/map/ownerarea.h"

bool HoldsAnyWar(CCountry const& country)
{
  // The records read in place (as IDToTag reads them): the garrison and the recruiter ask
  // this of every country several times a day.
  CCountryDataBase const* countries = CCountryDataBase::AccessInstance();
  std::vector<CCountry*> const& records = countries->GetRecords();
  int const count = countries->GetNumberOfCountries();
  for (int index = 1; index < count; ++index)
  {
    CCountry const* record = index < static_cast<int>(records.size()) ? records[static_cast<std::size_t>(index)] : nullptr;
    if (record == nullptr || record->GetTag().GetIndex() != index)
      return true;  // a gap in the table: the walk answers
    CCountryTag const& tag = record->GetTag();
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
