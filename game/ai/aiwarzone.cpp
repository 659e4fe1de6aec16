#include "game/ai/aiwarzone.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relationrow.h"
#include "game/map/ownerarea.h"

bool HoldsAnyWar(CCountry const& country)
{
  // The records read in place (as IDToTag reads them): the garrison and the recruiter ask
  // this of every country several times a day. Every finding answers true, so the row's bits
  // are read first, side by side, then the table's gaps and the statuses past the row.
  CCountryDataBase const* countries = CCountryDataBase::AccessInstance();
  std::vector<CCountry*> const& records = countries->GetRecords();
  int const count = countries->GetNumberOfCountries();
  int cellCount = 0;
  SRelationCell const* cells = country.GetRelationCells(cellCount);
  int const inRow = std::min(cellCount, count);
  uint16_t holdings = 0;
  for (int index = 1; index < inRow; ++index)
    holdings |= cells[index].holdings;
  if ((holdings & SRelationCell::WAR) != 0)
    return true;
  if (count > 1 && static_cast<int>(records.size()) < count)
    return true;  // a gap in the table: the walk answers
  for (int index = 1; index < count; ++index)
    if (CCountry const* record = records[static_cast<std::size_t>(index)]; record == nullptr || record->GetTag().GetIndex() != index)
      return true;
  for (int index = std::max(inRow, 1); index < count; ++index)
    if (CDiplomacyStatus const* status = country.GetRelation(records[static_cast<std::size_t>(index)]->GetTag());
        status != nullptr && status->GetWar() != nullptr)
      return true;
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
