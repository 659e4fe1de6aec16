/*
 * Turns the provinces' own adjacency lists round into one flat array of namers, cut up by a table
 * of starts. Of compares the stamps of the last reading with the present ones and has Read rebuild
 * everything when one differs. Callers share a single object, so a rebuild also changes the lists
 * behind references and spans taken earlier.
 */
#include "game/ai/aiinboundneighbours.h"

#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/state/gamestate.h"

CAIInboundNeighbours const& CAIInboundNeighbours::Of(CCurrentGameState const& state)
{
  static CAIInboundNeighbours s_Neighbours;
  if (s_Neighbours.m_pState != &state || s_Neighbours.m_pMap != CMap::_pMap ||
      s_Neighbours.m_nOwnerVersion != CProvince::GetOwnerVersion() ||
      s_Neighbours.m_nAdjacencyVersion != CProvinceTemplate::GetAdjacencyVersion() ||
      s_Neighbours.m_nProvinces != state.GetMaxNumberOfProvinces())
    s_Neighbours.Read(state);
  return s_Neighbours;
}

void CAIInboundNeighbours::Read(CCurrentGameState const& state)
{
  m_pState = &state;
  m_pMap = CMap::_pMap;
  m_nOwnerVersion = CProvince::GetOwnerVersion();
  m_nAdjacencyVersion = CProvinceTemplate::GetAdjacencyVersion();
  m_nProvinces = state.GetMaxNumberOfProvinces();
  auto const provinces = static_cast<std::size_t>(m_nProvinces);
  // Counted first, then filled: the namers of one id come out by id. A province that names a
  // neighbour twice is listed once.
  std::vector<int> lastNamer(provinces, -1);
  std::vector<int> count(provinces + 1, 0);
  auto const eachNeighbour = [&](auto visit) {
    for (int id = 0; id < m_nProvinces; ++id)
    {
      CProvince const* province = state.GetProvince(id);
      CProvinceTemplate const* shape = province != nullptr ? province->GetTemplate() : nullptr;
      for (int i = 0; shape != nullptr && i < shape->GetNumberOfAdjacencies(); ++i)
      {
        int const neighbour = shape->GetAdjacency(i).neighbour;
        if (neighbour < 0 || neighbour >= m_nProvinces)
          continue;
        auto const named = static_cast<std::size_t>(neighbour);
        // Ids are walked in ascending order, so a repeat can only come from the province in hand
        // and one remembered id is enough.
        if (lastNamer[named] == id)
          continue;
        lastNamer[named] = id;
        visit(named, id);
      }
    }
  };
  eachNeighbour([&](std::size_t named, int) { ++count[named + 1]; });
  m_Start.assign(provinces + 1, 0);
  // Running sums: namer counts 2, 0, 3 give starts 0, 2, 2, 5, the equal pair being an empty list.
  for (std::size_t id = 0; id < provinces; ++id)
    m_Start[id + 1] = m_Start[id] + count[id + 1];
  m_Namers.assign(static_cast<std::size_t>(m_Start[provinces]), 0);
  std::vector<int> next(m_Start.begin(), m_Start.end() - 1);
  // Without this reset the second pass would skip a neighbour named by one province only, as that
  // namer would still be remembered.
  lastNamer.assign(provinces, -1);
  eachNeighbour([&](std::size_t named, int id) { m_Namers[static_cast<std::size_t>(next[named]++)] = id; });
}
