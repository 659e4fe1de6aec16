// Blockades: a port is blockaded while an enemy fleet that may blockade it lies in the sea zone
// it opens on.
#include "game/country/country.h"
#include "game/map/port.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/unit.h"
#include "game/state/gamestate.h"

// Sums the sub-units of blockading fleets in a port's sea zone and keeps the outcome as a flag on
// the port's province. UpdateBlockade refreshes one province; the other two updates only choose
// which provinces to refresh, a sea zone's neighbours or those a country controls.
int CProvince::GetBlockadingSubUnits(CUnitList* blockaders) const
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (m_pPort == nullptr || state == nullptr)
    return 0;
  int const seaZone = m_pPort->GetSeaZone();
  // Zone 0, a negative one or one past the table leaves this null, so the count stays 0.
  CProvince const* sea =
      seaZone > 0 && seaZone < state->GetMaxNumberOfProvinces() ? state->GetProvince(seaZone) : nullptr;
  int ships = 0;
  if (sea != nullptr)
    for (CUnit* unit : sea->GetUnits())
      if (unit->MayBlockade(this))
      {
        ships += unit->GetNumSubUnits();
        // The list is added to, never cleared, so the caller passes an empty one or null for the
        // count alone.
        if (blockaders != nullptr)
          blockaders->Append(unit);
      }
  return ships;
}

void CProvince::UpdateBlockade()
{
  if (!HasPort())
  {
    m_bBlockaded = false;
    return;
  }
  // Two eligible fleets of 3 and 5 sub-units give 8, which sets the flag.
  m_bBlockaded = GetBlockadingSubUnits(nullptr) > 0;
  if (CCountry* owner = CountryOf(m_Owner))
    owner->CalcBlockadedPercent();
}

void CProvince::UpdateAdjacentBlockades()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // Called on the sea zone, not the port: a land province does nothing here.
  if (IsLand() || m_pTemplate == nullptr || state == nullptr)
    return;
  for (int index = 0; index < m_pTemplate->GetNumberOfAdjacencies(); ++index)
  {
    int const id = m_pTemplate->GetNeighbour(index);
    if (CProvince* neighbour = id > 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr)
      neighbour->UpdateBlockade();
  }
}

void CProvince::UpdateAllBlockade(CCountryTag const& tag)
{
  CCountry* country = CountryOf(tag);
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (country == nullptr || state == nullptr)
    return;
  // Goes by control, though each refresh recalculates the percentage of that province's owner.
  for (int id : country->GetControlledProvinces())
    if (id > 0 && id < state->GetMaxNumberOfProvinces())
      state->GetProvince(id)->UpdateBlockade();
}
