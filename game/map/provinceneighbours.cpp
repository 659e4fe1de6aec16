// A province's passable neighbours, read once from its template and kept until the
// template's adjacencies change or the province is cleared.
#include <algorithm>

#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/state/gamestate.h"

std::vector<CProvince*> const& CProvince::GetPassableNeighbours() const
{
  CProvinceTemplate const* shape = m_pTemplate;
  if (shape == m_pNeighboursOf && (shape == nullptr || shape->GetAdjacencyVersion() == m_nNeighboursVersion))
    return m_PassableNeighbours;
  m_PassableNeighbours.clear();
  m_pNeighboursOf = shape;
  m_nNeighboursVersion = shape != nullptr ? shape->GetAdjacencyVersion() : -1;
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (shape == nullptr || state == nullptr)
  {
    // Nothing to read yet: asked again once there is.
    m_pNeighboursOf = nullptr;
    m_nNeighboursVersion = -1;
    return m_PassableNeighbours;
  }
  for (int i = 0; i < shape->GetNumberOfAdjacencies(); ++i)
  {
    SAdjacency const& adjacency = shape->GetAdjacency(i);
    if (adjacency.type == ADJACENCY_IMPASSABLE)
      continue;
    int const id = adjacency.neighbour;
    CProvince* neighbour = id > 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr;
    if (neighbour != nullptr &&
        std::find(m_PassableNeighbours.begin(), m_PassableNeighbours.end(), neighbour) == m_PassableNeighbours.end())
      m_PassableNeighbours.push_back(neighbour);
  }
  return m_PassableNeighbours;
}
