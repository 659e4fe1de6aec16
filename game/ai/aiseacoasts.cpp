/*
 * Keeps, for each province, its neighbours with an id below the map's sea start, in one shared
 * table that Of rebuilds only when something it was read from has changed.
 */
#include "game/ai/aiseacoasts.h"

#include <cstddef>

#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/state/gamestate.h"

CAISeaCoasts const& CAISeaCoasts::Of(CCurrentGameState const& state)
{
  static CAISeaCoasts s_Coasts;
  int const seaStart = CMap::_pMap != nullptr ? CMap::_pMap->GetSeaStart() : 0;
  // Each value compared here is stored by Read; a new input to the table needs both, or stale
  // neighbours would be returned.
  if (s_Coasts.m_pState != &state || s_Coasts.m_pMap != CMap::_pMap || s_Coasts.m_nSeaStart != seaStart ||
      s_Coasts.m_nOwnerVersion != CProvince::GetOwnerVersion() ||
      s_Coasts.m_nAdjacencyVersion != CProvinceTemplate::GetAdjacencyVersion() ||
      s_Coasts.m_nProvinces != state.GetMaxNumberOfProvinces())
    s_Coasts.Read(state);
  return s_Coasts;
}

void CAISeaCoasts::Read(CCurrentGameState const& state)
{
  ++m_nReads;
  m_pState = &state;
  m_pMap = CMap::_pMap;
  m_nSeaStart = m_pMap != nullptr ? m_pMap->GetSeaStart() : 0;
  m_nOwnerVersion = CProvince::GetOwnerVersion();
  m_nAdjacencyVersion = CProvinceTemplate::GetAdjacencyVersion();
  m_nProvinces = state.GetMaxNumberOfProvinces();
  // Neighbours of id run from m_Start[id] up to m_Start[id + 1]. Two for id 0 and none for id 1
  // give 0, 2, 2.
  m_Start.assign(1, 0);
  m_Land.clear();
  for (int id = 0; id < m_nProvinces; ++id)
  {
    CProvince const* province = state.GetProvince(id);
    CProvinceTemplate const* shape = province != nullptr ? province->GetTemplate() : nullptr;
    for (int i = 0; shape != nullptr && i < shape->GetNumberOfAdjacencies(); ++i)
    {
      int const across = shape->GetAdjacency(i).neighbour;
      CProvince* neighbour = across > 0 && across < m_nProvinces ? state.GetProvince(across) : nullptr;
      if (neighbour != nullptr && neighbour->GetID() < m_nSeaStart)
        m_Land.push_back(neighbour);
    }
    // Pushed for missing provinces too, which keeps the offsets aligned with the ids.
    m_Start.push_back(static_cast<int>(m_Land.size()));
  }
}
