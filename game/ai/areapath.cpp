// The area path search: uniform cost over the owner areas' neighbour lists, an area closed as
// soon as it is offered, so the first offer of an area stands. The goal costs nothing to
// enter from a second area on, so a target that the rule closes is still reached unless it
// borders the start (a direct neighbour is judged by its own cost).
#include <deque>
#include <unordered_set>

#include "game/ai/areapath.h"
#include "game/country/country.h"
#include "game/map/dynamicheap.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"

namespace
{
struct CNode
{
  COwnerArea* m_pArea;
  float m_fCost;
  CNode const* m_pParent;  // null for a neighbour of the start
  float GetKey() const { return m_fCost; }
};

CProvince* FirstProvince(COwnerArea const& area)
{
  return area.GetProvinces().IsEmpty() ? nullptr : area.GetProvinces().GetHeadData();
}
} // namespace

float CAccessAreaCostCallback::Cost(COwnerArea& area)
{
  CProvince* first = FirstProvince(area);
  CCountry* country = m_Country.GetCountry();
  if (first == nullptr || country == nullptr)
    return -1.0f;
  return country->HaveAccess(first) ? 1.0f : -1.0f;
}

float CMilAccessAreaCostCallback::Cost(COwnerArea& area)
{
  CProvince* first = FirstProvince(area);
  CCountry* country = m_Country.GetCountry();
  if (first == nullptr || country == nullptr || !first->GetOwner().IsCountry())
    return -1.0f;
  if (country->HaveAccess(first))
    return 1.0f;
  return first->GetOwner() == m_Country ? 0.0f : 2.0f;
}

bool COwnerArea::FindBestPath(COwnerArea& from, COwnerArea& to, CAreaCostCallback& cost, CList<COwnerArea*>& out)
{
  if (&from == &to)
    return true;
  std::deque<CNode> nodes;  // stable addresses for the parents
  std::unordered_set<COwnerArea const*> visited{&from};
  CDynamicHeap<CNode> heap;
  for (SNeighbourArea const& neighbour : from.GetNeighbours())
  {
    float const c = cost.Cost(*neighbour.pArea);
    if (!(c >= 0.0f) || !visited.insert(neighbour.pArea).second)
      continue;
    nodes.push_back(CNode{neighbour.pArea, c, nullptr});
    heap.Push(&nodes.back());
  }
  while (CNode* node = heap.Pop())
  {
    if (node->m_pArea == &to)
    {
      for (CNode const* step = node; step != nullptr; step = step->m_pParent)
        out.Insert(step->m_pArea);
      return true;
    }
    for (SNeighbourArea const& neighbour : node->m_pArea->GetNeighbours())
    {
      if (visited.contains(neighbour.pArea))
        continue;
      float const c = neighbour.pArea == &to ? 0.0f : cost.Cost(*neighbour.pArea);
      if (!(c >= 0.0f))
        continue;
      visited.insert(neighbour.pArea);
      nodes.push_back(CNode{neighbour.pArea, node->m_fCost + c, node});
      heap.Push(&nodes.back());
    }
  }
  return false;
}
