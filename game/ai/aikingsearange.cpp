/*
 * Gathers a country's usable ports and its scaled colonial range once, in the constructor, so that
 * Holds only has to compare the effective distance from each port to a sea with that limit.
 */
#include "game/ai/aikingsearange.h"

#include "game/country/country.h"
#include "game/map/province.h"
#include "game/state/gamestate.h"

CSeaRange::CSeaRange(CCountry& own, CFixedPoint factor) : m_Own(own), m_Limit(own.GetColonialRange() * factor)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  for (int id : own.GetOwnedProvinces())
  {
    CProvince const* base = state != nullptr && id >= 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr;
    if (base != nullptr && base->IsCity() && base->HasPort() && !base->IsBlockaded())
      m_Ports.push_back(base);
  }
}

bool CSeaRange::Holds(CProvince const* sea) const
{
  // IsInRange's nearest distance before any port.
  if (CFixedPoint(99999) <= m_Limit)
    return true;
  for (CProvince const* port : m_Ports)
    if (m_Own.GetEffectiveDistance(port, sea) <= m_Limit)
      return true;
  // With no ports, only a limit of 99999 or more lets a sea in.
  return false;
}
