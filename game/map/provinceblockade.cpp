// Blockades: a port is blockaded while an enemy fleet that may blockade it lies in the sea zone
// it opens on.
#include "game/country/country.h"
#include "game/map/port.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/unit.h"
#include "game/state/gamestate.h"

void CProvince::UpdateBlockade()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (!HasPort() || state == nullptr)
  {
    m_bBlockaded = false;
    return;
  }
  int const seaZone = m_pPort->GetSeaZone();
  CProvince const* sea =
      seaZone > 0 && seaZone < state->GetMaxNumberOfProvinces() ? state->GetProvince(seaZone) : nullptr;
  int ships = 0;
  if (sea != nullptr)
    for (CUnit const* unit : sea->GetUnits())
      if (unit->MayBlockade(this))
        ships += unit->GetNumSubUnits();
  m_bBlockaded = ships > 0;
  if (CCountry* owner = CountryOf(m_Owner))
    owner->CalcBlockadedPercent();
}

void CProvince::UpdateAdjacentBlockades()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (IsLand() || m_pTemplate == nullptr || state == nullptr)
    return;
  for (int index = 0; index < m_pTemplate->GetNumberOfAdjacencies(); ++index)
  {
    int const id = m_pTemplate->GetNeighbour(index);
    if (CProvince* neighbour = id > 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr)
      neighbour->UpdateBlockade();
  }
}
