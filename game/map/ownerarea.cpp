#include "game/map/ownerarea.h"

#include "game/map/province.h"
#include "game/state/gamestate.h"

void COwnerArea::AddProvince(int id)
{
  if (!m_Provinces.Contains(id))
    m_Provinces.Append(id);
}

void COwnerArea::CalculateBestPort()
{
  m_nBestPort = 0;
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  int best = -1;
  for (int id : m_Provinces)
  {
    CProvince const* province =
        state != nullptr && id >= 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr;
    int const score = province == nullptr ? 0 : province->HasPort() ? province->GetBaseTax().GetTruncated() : 1;
    if (best < 0 || score > best)
    {
      best = score;
      m_nBestPort = id;
    }
  }
}

void COwnerArea::NotifyControllerChanged(CProvince*, CCountryTag const&, CCountryTag const&) {}
