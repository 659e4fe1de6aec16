// The area path search: uniform cost over the owner areas' neighbour lists, an area closed as
// soon as it is offered, so the first offer of an area stands. The goal costs nothing to
// enter from a second area on, so a target that the rule closes is still reached unless it
// borders the start (a direct neighbour is judged by its own cost). Since the first offer
// fixes an area's path, one search serves many goals: each goal's path is the one a search
// for it alone would find.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "game/ai/areapath.h"
#include "game/ai/areatable.h"
#include "game/country/country.h"
#include "game/map/dynamicheap.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"

namespace
{
struct CNode
{
  COwnerArea* area;
  float cost;
  int parent;  // the node index; -1 for a neighbour of the start
};

// The area sets' lanes of a search: the areas settled and the targets.
constexpr int SETTLED_LANE = 0;
constexpr int WANTED_LANE = 1;

CProvince* FirstProvince(COwnerArea const& area)
{
  return area.GetProvinces().IsEmpty() ? nullptr : area.GetProvinces().GetHeadData();
}
// The land flag of the area's first province, kept on the area: a search meets most areas,
// and the flag lies in the province's map template, one more read apart.
bool IsLandHead(COwnerArea const& area, CProvince const& first)
{
  SAreaLandMemo& memo = area.AccessLandMemo();
  if (memo.province != &first)
    memo = SAreaLandMemo{&first, first.IsLand()};
  return memo.land;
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

CSteadyMilAccessAreaCostCallback::CSteadyMilAccessAreaCostCallback(CCountryTag const& country) : m_Rule(country)
{
}

namespace
{
bool IsPlaceholder(CCountryTag const& tag)
{
  char const* letters = tag.GetTag();
  return letters[0] == 'X' && letters[1] == 'X' && letters[2] == 'X' && letters[3] == '\0';
}

unsigned FlagsOf(COwnerArea const& area, CProvince const& first)
{
  return (IsPlaceholder(first.GetOwner()) ? 4u : 0u) | (IsLandHead(area, first) ? 2u : 0u) | (first.IsInEmpire() ? 1u : 0u);
}
} // namespace

float CSteadyMilAccessAreaCostCallback::Cost(COwnerArea& area)
{
  return ReadCost(area);
}

inline float CSteadyMilAccessAreaCostCallback::ReadCost(COwnerArea& area)
{
  // Most areas are held by their owner, whose combination is known after its first area.
  CProvince const* first = FirstProvince(area);
  if (first == nullptr)
    return m_Rule.Cost(area);
  int const owner = first->GetOwner().GetIndex();
  if (owner == first->GetController().GetIndex() && owner >= 0)
    if (std::size_t const slot = 8 * static_cast<std::size_t>(owner) + FlagsOf(area, *first); slot < m_ByOwner.size())
      if (float const known = m_ByOwner[slot]; !std::isnan(known))
        return known;
  return CostOfNewCombination(area, *first);
}

float CSteadyMilAccessAreaCostCallback::CostOfNewCombination(COwnerArea& area, CProvince const& first)
{
  int const owner = first.GetOwner().GetIndex();
  int const controller = first.GetController().GetIndex();
  unsigned const flags = FlagsOf(area, first);
  if (owner == controller && controller >= 0)
  {
    std::size_t const slot = 8 * static_cast<std::size_t>(controller) + flags;
    if (slot >= m_ByOwner.size())
      m_ByOwner.resize(std::max(slot + 8, 2 * m_ByOwner.size()), std::numeric_limits<float>::quiet_NaN());
    return m_ByOwner[slot] = m_Rule.Cost(area);
  }
  std::uint64_t const key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(owner)) << 32 |
                            static_cast<std::uint64_t>(static_cast<std::uint32_t>(controller)) << 3 | flags;
  SKnown& known = FindKnown(key);
  if (!known.used)
  {
    known = SKnown{key, m_Rule.Cost(area), true};
    ++m_nKnown;
  }
  return known.cost;
}

CSteadyMilAccessAreaCostCallback::SKnown& CSteadyMilAccessAreaCostCallback::FindKnown(std::uint64_t key)
{
  if (2 * (m_nKnown + 1) > m_Known.size())
  {
    std::vector<SKnown> old(std::max<std::size_t>(64, 2 * m_Known.size()));
    old.swap(m_Known);
    m_nKnown = 0;
    for (SKnown const& entry : old)
      if (entry.used)
      {
        FindKnown(entry.key) = entry;
        ++m_nKnown;
      }
  }
  std::size_t const mask = m_Known.size() - 1;
  for (std::size_t slot = static_cast<std::size_t>((key ^ key >> 29) * 0x9E3779B97F4A7C15ull >> 32) & mask;;
       slot = (slot + 1) & mask)
    if (!m_Known[slot].used || m_Known[slot].key == key)
      return m_Known[slot];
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

namespace
{
// The steady rule read inline.
struct SSteadyCost
{
  CSteadyMilAccessAreaCostCallback& rule;
  float Cost(COwnerArea& area) { return rule.ReadCost(area); }
};

// The areas the next node offers, asked of the memory while this node's are read: each area's
// marks and the head of its province list.
void ReadAhead(COwnerArea const& next)
{
  for (SNeighbourArea const& neighbour : next.GetNeighbours())
  {
    COwnerArea const* area = neighbour.pArea;
    __builtin_prefetch(&area->AccessTableMark(SETTLED_LANE));
    __builtin_prefetch(&area->GetProvinces());
  }
}

// The targets of one search and the chains found for them. Meeting a target is rare (once for
// each), so its bookkeeping lies out of line, leaving the search's loop its registers.
struct STargetChains
{
  std::vector<COwnerArea*> const& targets;
  std::vector<CList<COwnerArea*>>& paths;
  std::vector<bool>& found;
  std::vector<CNode> const& nodes;
  std::size_t remaining = 0;

  // The path to a target is fixed by its first offer: its parent chain then. Every index
  // naming the target takes it.
  [[gnu::noinline]] void Reach(COwnerArea* area, int parent)
  {
    for (std::size_t i = 0; i < targets.size(); ++i)
    {
      if (targets[i] != area || found[i])
        continue;
      CList<COwnerArea*>& path = paths[i];
      path.Insert(area);
      for (int step = parent; step >= 0; step = nodes[static_cast<std::size_t>(step)].parent)
        path.Insert(nodes[static_cast<std::size_t>(step)].area);
      found[i] = true;
      --remaining;
    }
  }
};

// The search under any rule; the steady rule's own type lets its cost be read inline.
template <class Rule>
void SearchAreaPaths(COwnerArea& from, std::vector<COwnerArea*> const& targets, Rule& cost,
                     std::vector<CList<COwnerArea*>>& paths, std::vector<bool>& found)
{
  paths.assign(targets.size(), CList<COwnerArea*>());
  found.assign(targets.size(), false);
  // Settled areas (their first offer taken), and the targets still unreached.
  CAreaSet settled(SETTLED_LANE);
  CAreaSet wanted(WANTED_LANE);
  std::vector<CNode> nodes;
  STargetChains chains{targets, paths, found, nodes};
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (targets[i] == &from)
      found[i] = true;
    else
    {
      wanted.Insert(targets[i]);
      ++chains.remaining;
    }
  if (chains.remaining == 0)
    return;
  // Most searches of the foreign minister meet most of the world's areas.
  nodes.reserve(2048);
  CKeyedHeap<float, int> heap;
  // The areas a node offers first, in their order.
  std::vector<COwnerArea*> fresh(64);
  settled.Insert(&from);
  for (SNeighbourArea const& neighbour : from.GetNeighbours())
  {
    float const c = cost.Cost(*neighbour.pArea);
    if (!(c >= 0.0f) || !settled.Insert(neighbour.pArea))
      continue;
    nodes.push_back(CNode{neighbour.pArea, c, -1});
    heap.Push(c, static_cast<int>(nodes.size() - 1));
    if (wanted.Contains(neighbour.pArea))
      chains.Reach(neighbour.pArea, -1);
  }
  int index = 0;
  while (chains.remaining > 0)
  {
    if (!heap.Pop(index))
      return;
    CNode const node = nodes[static_cast<std::size_t>(index)];
    // The search waits on memory, not on its arithmetic. The next node (the heap's top, unless
    // a cheaper offer comes first) has its areas asked for now; this node's were asked for a
    // pop ago, so they are settled now, and the heads of the province lists of those new to
    // the search, which the rule reads, asked for.
    if (!heap.IsEmpty())
      ReadAhead(*nodes[static_cast<std::size_t>(heap.Top())].area);
    // Offered again, a closed area would be reached already and still closed: it is settled
    // at its first offer, its cost not asked again. Nothing below reads the settled marks, so
    // settling every neighbour before the first new one is weighed leaves the same areas
    // offered in the same order as settling each in turn.
    std::vector<SNeighbourArea> const& neighbours = node.area->GetNeighbours();
    if (fresh.size() < neighbours.size())
      fresh.resize(2 * neighbours.size());
    std::size_t offered = 0;
    for (SNeighbourArea const& neighbour : neighbours)
      if (settled.Insert(neighbour.pArea))
      {
        fresh[offered++] = neighbour.pArea;
        if (auto const head = neighbour.pArea->GetProvinces().GetHead(); head.IsValid())
          __builtin_prefetch(&head.GetData());
      }
    for (std::size_t i = 0; i < offered; ++i)
    {
      COwnerArea* const area = fresh[i];
      // A goal is entered from a second area whatever its cost; as a step towards another
      // goal it stays closed when the rule closes it.
      if (wanted.Contains(area))
        chains.Reach(area, index);
      float const c = cost.Cost(*area);
      if (!(c >= 0.0f))
        continue;
      nodes.push_back(CNode{area, node.cost + c, index});
      heap.Push(node.cost + c, static_cast<int>(nodes.size() - 1));
      // Its neighbour list is read once it is popped.
      __builtin_prefetch(area->GetNeighbours().data());
    }
  }
}
} // namespace

void FindBestAreaPaths(COwnerArea& from, std::vector<COwnerArea*> const& targets, CAreaCostCallback& cost,
                       std::vector<CList<COwnerArea*>>& paths, std::vector<bool>& found)
{
  if (auto* steady = dynamic_cast<CSteadyMilAccessAreaCostCallback*>(&cost))
  {
    SSteadyCost inlined{*steady};
    SearchAreaPaths(from, targets, inlined, paths, found);
  }
  else
    SearchAreaPaths(from, targets, cost, paths, found);
}
