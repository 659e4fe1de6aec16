#include "game/ai/aiwarzone.h"

#include <algorithm>
#include <cstdint>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/warcells.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relationrow.h"
#include "game/map/ownerarea.h"

bool HoldsAnyWar(CCountry const& country)
{
  // The garrison and the recruiter ask this of every country several times a day. An area's
  // walk finds a war only through our status towards some tag's index, so our own row's bits
  // answer for every index they cover, whatever the registry's records: no record is opened.
  int cellCount = 0;
  SRelationCell const* cells = country.GetRelationCells(cellCount);
  if (WarCells::Next(cells, 1, cellCount) < cellCount)
    return true;
  // Statuses past the row, by the tags the registry's records carry.
  CCountryDataBase const* countries = CCountryDataBase::AccessInstance();
  int const count = countries->GetNumberOfCountries();
  for (int index = std::max(cellCount, 1); index < count; ++index)
  {
    CCountry const* record = countries->FindCountry(index);
    if (record == nullptr || record->GetTag().GetIndex() != index)
      return true;  // a gap in the table: the walk answers
    if (CDiplomacyStatus const* status = country.GetRelation(record->GetTag()); status != nullptr && status->GetWar() != nullptr)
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
