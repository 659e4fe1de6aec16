// A province's passable neighbours, read once from its template and kept until an adjacency
// changes anywhere, the province takes another template or it is cleared.
#include <algorithm>

#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/state/gamestate.h"

// Rebuilds both lists and the flag from the current template, keeping template order; callers
// reach it through RenewPassableNeighbours.
void CProvince::ReadPassableNeighbours() const
{
  m_PassableNeighbours.clear();
  m_PassableLandNeighbours.clear();
  // Cleared before the early return below, so a failed read counts as unread and the next query
  // tries again.
  m_pNeighboursOf = nullptr;
  m_nNeighboursVersion = -1;
  m_bPassableAdjacency = false;
  CProvinceTemplate const* shape = m_pTemplate;
  // Needs only the template, so the flag can be true while the lists stay empty for want of a game
  // state.
  for (int i = 0; shape != nullptr && i < shape->GetNumberOfAdjacencies() && !m_bPassableAdjacency; ++i)
    m_bPassableAdjacency = shape->GetAdjacency(i).type != ADJACENCY_IMPASSABLE;
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (shape == nullptr || state == nullptr)
    return;  // nothing to read yet: asked again once there is
  m_pNeighboursOf = shape;
  m_nNeighboursVersion = CProvinceTemplate::GetAdjacencyVersion();
  for (int i = 0; i < shape->GetNumberOfAdjacencies(); ++i)
  {
    SAdjacency const& adjacency = shape->GetAdjacency(i);
    if (adjacency.type == ADJACENCY_IMPASSABLE)
      continue;
    int const id = adjacency.neighbour;
    // Ids run from 1 to the maximum less one; with a maximum of 100, both 0 and 100 give no
    // neighbour.
    CProvince* neighbour = id > 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr;
    // Two passable adjacencies to one province list it once.
    if (neighbour == nullptr ||
        std::find(m_PassableNeighbours.begin(), m_PassableNeighbours.end(), neighbour) != m_PassableNeighbours.end())
      continue;
    m_PassableNeighbours.push_back(neighbour);
    if (neighbour->IsLand())
      m_PassableLandNeighbours.push_back(neighbour);
  }
}

void CProvince::RenewPassableNeighbours() const
{
  // The null test forces a read even when the province has no template, where the two pointers
  // would match.
  if (m_pNeighboursOf == nullptr || m_pNeighboursOf != m_pTemplate ||
      m_nNeighboursVersion != CProvinceTemplate::GetAdjacencyVersion())
    ReadPassableNeighbours();
}

// The reference is to the cached list itself, which a later query may clear and refill.
std::vector<CProvince*> const& CProvince::GetPassableNeighbours() const
{
  RenewPassableNeighbours();
  return m_PassableNeighbours;
}

std::vector<CProvince*> const& CProvince::GetPassableLandNeighbours() const
{
  RenewPassableNeighbours();
  return m_PassableLandNeighbours;
}

bool CProvince::HasPassableAdjacency() const
{
  RenewPassableNeighbours();
  return m_bPassableAdjacency;
}
