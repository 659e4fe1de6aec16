// The area path search: uniform cost over the owner areas' neighbour lists, an area closed as
// soon as it is offered, so the first offer of an area stands. The goal costs nothing to
// enter from a second area on, so a target that the rule closes is still reached unless it
// borders the start (a direct neighbour is judged by its own cost). Since the first offer
// fixes an area's path, one search serves many goals: each goal's path is the one a search
// for it alone would find.
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
  std::vector<CList<COwnerArea*>> paths;
  std::vector<bool> found;
  FindBestAreaPaths(from, {&to}, cost, paths, found);
  if (!found[0])
    return false;
  std::vector<COwnerArea*> steps;
  for (COwnerArea* step : paths[0])
    steps.push_back(step);
  for (auto step = steps.rbegin(); step != steps.rend(); ++step)
    out.Insert(*step);
  return true;
}

void FindBestAreaPaths(COwnerArea& from, std::vector<COwnerArea*> const& targets, CAreaCostCallback& cost,
                       std::vector<CList<COwnerArea*>>& paths, std::vector<bool>& found)
{
  paths.assign(targets.size(), CList<COwnerArea*>());
  found.assign(targets.size(), false);
  std::unordered_map<COwnerArea const*, std::vector<std::size_t>> wanted;
  std::size_t remaining = 0;
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (targets[i] == &from)
      found[i] = true;
    else
    {
      wanted[targets[i]].push_back(i);
      ++remaining;
    }
  // The path to a target is fixed by its first offer: its parent chain then.
  auto reach = [&](COwnerArea* area, CNode const* parent) {
    auto const it = wanted.find(area);
    if (it == wanted.end())
      return;
    for (std::size_t const i : it->second)
    {
      paths[i].Insert(area);
      for (CNode const* step = parent; step != nullptr; step = step->m_pParent)
        paths[i].Insert(step->m_pArea);
      found[i] = true;
      --remaining;
    }
    wanted.erase(it);
  };
  if (remaining == 0)
    return;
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
    reach(neighbour.pArea, nullptr);
  }
  while (remaining > 0)
  {
    CNode* node = heap.Pop();
    if (node == nullptr)
      return;
    for (SNeighbourArea const& neighbour : node->m_pArea->GetNeighbours())
    {
      if (visited.contains(neighbour.pArea))
        continue;
      // A goal is entered from a second area whatever its cost; as a step towards another
      // goal it stays closed when the rule closes it.
      reach(neighbour.pArea, node);
      float const c = cost.Cost(*neighbour.pArea);
      // Offered again, a closed area would be reached already and still closed: it is
      // settled now, its cost not asked again.
      visited.insert(neighbour.pArea);
      if (!(c >= 0.0f))
        continue;
      nodes.push_back(CNode{neighbour.pArea, node->m_fCost + c, node});
      heap.Push(&nodes.back());
    }
  }
}
