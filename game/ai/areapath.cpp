// The area path search: uniform cost over the owner areas' neighbour lists, an area closed as
// soon as it is offered, so the first offer of an area stands. The goal costs nothing to
// enter from a second area on, so a target that the rule closes is still reached unless it
// borders the start (a direct neighbour is judged by its own cost). Since the first offer
// fixes an area's path, one search serves many goals: each goal's path is the one a search
// for it alone would find.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "game/ai/areapath.h"
#include "game/ai/areagraph.h"
#include "game/ai/areatable.h"
#include "game/country/country.h"
#include "game/map/dynamicheap.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"

namespace
{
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
  return CostOfHead(FirstProvince(area));
}

float CMilAccessAreaCostCallback::CostOfHead(CProvince const* first)
{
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

unsigned FlagsOf(CProvince const& first, bool land)
{
  return (IsPlaceholder(first.GetOwner()) ? 4u : 0u) | (land ? 2u : 0u) | (first.IsInEmpire() ? 1u : 0u);
}
} // namespace

float CSteadyMilAccessAreaCostCallback::Cost(COwnerArea& area)
{
  return ReadCost(area);
}

std::uint32_t CSteadyMilAccessAreaCostCallback::HeldSlotOf(CProvince const* first, bool land)
{
  if (first == nullptr)
    return NO_SLOT;
  int const owner = first->GetOwner().GetIndex();
  if (owner != first->GetController().GetIndex() || owner < 0 || owner >= (1 << 28))
    return NO_SLOT;
  return 8 * static_cast<std::uint32_t>(owner) + FlagsOf(*first, land);
}

inline float CSteadyMilAccessAreaCostCallback::ReadCost(COwnerArea& area)
{
  CProvince const* first = FirstProvince(area);
  bool const land = first != nullptr && IsLandHead(area, *first);
  return ReadCost(first, land, HeldSlotOf(first, land));
}

inline float CSteadyMilAccessAreaCostCallback::ReadKnown(std::uint32_t held) const
{
  return held < m_ByOwner.size() ? m_ByOwner[held] : std::numeric_limits<float>::quiet_NaN();
}

inline float CSteadyMilAccessAreaCostCallback::ReadCost(CProvince const* first, bool land, std::uint32_t held)
{
  // Most areas are held by their owner, whose combination is known after its first area.
  if (float const known = ReadKnown(held); !std::isnan(known))
    return known;
  return CostOfNewCombination(first, land);
}

float CSteadyMilAccessAreaCostCallback::CostOfNewCombination(CProvince const* head, bool land)
{
  if (head == nullptr)
    return m_Rule.CostOfHead(nullptr);
  CProvince const& first = *head;
  if (std::uint32_t const held = HeldSlotOf(&first, land); held != NO_SLOT)
  {
    std::size_t const slot = held;
    if (slot >= m_ByOwner.size())
      m_ByOwner.resize(std::max(slot + 8, 2 * m_ByOwner.size()), std::numeric_limits<float>::quiet_NaN());
    return m_ByOwner[slot] = m_Rule.CostOfHead(&first);
  }
  int const owner = first.GetOwner().GetIndex();
  int const controller = first.GetController().GetIndex();
  unsigned const flags = FlagsOf(first, land);
  std::uint64_t const key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(owner)) << 32 |
                            static_cast<std::uint64_t>(static_cast<std::uint32_t>(controller)) << 3 | flags;
  SKnown& known = FindKnown(key);
  if (!known.used)
  {
    known = SKnown{key, m_Rule.CostOfHead(&first), true};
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
// The areas of a search as the owner areas themselves, under any rule: the marks are the
// areas' own (two area sets), so every area touched is read where it lies.
struct SAreaWalk
{
  using Node = COwnerArea*;
  CAreaCostCallback& rule;
  CAreaSet settled{SETTLED_LANE};
  CAreaSet wanted{WANTED_LANE};
  SAreaSearchRoom<Node> room;

  explicit SAreaWalk(CAreaCostCallback& cost) : rule(cost) {}
  SAreaSearchRoom<Node>& Room() { return room; }
  static COwnerArea* AreaOf(Node node) { return node; }
  static Node NodeOf(COwnerArea* area) { return area; }
  template <class Visit>
  static void ForEachNeighbour(Node node, Visit visit)
  {
    for (SNeighbourArea const& neighbour : node->GetNeighbours())
      visit(neighbour.pArea);
  }
  static std::size_t CountNeighbours(Node node) { return node->GetNeighbours().size(); }
  // The live lists are not split into parts: every target is waited for.
  static bool MayReach(Node, Node) { return true; }
  bool Settle(Node node) { return settled.Insert(node); }
  void Want(Node node) { wanted.Insert(node); }
  bool IsWanted(Node node) const { return wanted.Contains(node); }
  float Cost(Node node) { return rule.Cost(*node); }
  // The rule reads the head of the area's province list.
  static void FetchHead(Node node)
  {
    if (auto const head = node->GetProvinces().GetHead(); head.IsValid())
      __builtin_prefetch(&head.GetData());
  }
  // The areas a node offers are all settled, and the heads of their province lists asked for,
  // before the first is weighed; the areas met are not known ahead.
  static constexpr bool FLAT = false;
  // Its neighbour list is read once it is popped.
  static void FetchNeighbours(Node node) { __builtin_prefetch(node->GetNeighbours().data()); }
  // The areas the next node offers: each area's marks and the head of its province list.
  static void ReadAhead(Node next)
  {
    for (SNeighbourArea const& neighbour : next->GetNeighbours())
    {
      COwnerArea const* area = neighbour.pArea;
      __builtin_prefetch(&area->AccessTableMark(SETTLED_LANE));
      __builtin_prefetch(&area->GetProvinces());
    }
  }
};

// The areas of a search as indices into the kept copy of the layout, under the steady rule:
// the areas' records, neighbours and marks lie side by side, and only the first provinces are
// read where they lie.
struct SGraphWalk
{
  using Node = std::uint32_t;
  CSteadyMilAccessAreaCostCallback& rule;
  CAreaGraph& graph;
  // The copy's arrays, held here so that the loop keeps them in registers.
  CAreaGraph::SArea const* const areas = graph.Areas();
  std::uint32_t const* const neighbours = graph.Neighbours();
  CAreaGraph::SMarks* const marks = graph.StartSearch();
  std::uint32_t const search = graph.GetSearch();

  SGraphWalk(CSteadyMilAccessAreaCostCallback& steady, CAreaGraph& taken) : rule(steady), graph(taken) {}
  SGraphWalk(SGraphWalk const&) = delete;
  SGraphWalk& operator=(SGraphWalk const&) = delete;
  ~SGraphWalk() { graph.Release(); }

  SAreaSearchRoom<Node>& Room() { return graph.Room(); }
  COwnerArea* AreaOf(Node node) const { return graph.AreaAt(node); }
  Node NodeOf(COwnerArea* area) const { return static_cast<Node>(graph.IndexOf(area)); }
  template <class Visit>
  void ForEachNeighbour(Node node, Visit visit) const
  {
    CAreaGraph::SArea const& area = areas[node];
    std::uint32_t const* const first = neighbours + area.begin;
    for (std::uint32_t i = 0, count = area.count; i < count; ++i)
      visit(first[i]);
  }
  std::size_t CountNeighbours(Node node) const { return areas[node].count; }
  bool Settle(Node node)
  {
    if (marks[node].settled == search)
      return false;
    marks[node].settled = search;
    return true;
  }
  void Want(Node node) { marks[node].wanted = search; }
  bool IsWanted(Node node) const { return marks[node].wanted == search; }
  // The rule reads the kept slot of the first province, and the province itself only for a
  // combination it has not met, out of line: the loop reads no province.
  float Cost(Node node)
  {
    CAreaGraph::SArea const& area = areas[node];
    assert(area.held == CSteadyMilAccessAreaCostCallback::HeldSlotOf(graph.FirstAt(node), area.land != 0));
    if (float const known = rule.ReadKnown(area.held); !std::isnan(known)) [[likely]]
      return known;
    return CostOfHead(node);
  }
  [[gnu::noinline]] float CostOfHead(Node node)
  {
    return rule.ReadCost(graph.FirstAt(node), areas[node].land != 0, areas[node].held);
  }
  // Nothing of a province is read in the loop, so nothing is asked for ahead: each area is
  // weighed as soon as it is settled. Every node is an area of the copy, settled once.
  static constexpr bool FLAT = true;
  std::size_t CountAreas() const { return graph.GetSize(); }
  bool MayReach(Node from, Node to) const { return graph.PartAt(from) == graph.PartAt(to); }
  static void FetchHead(Node) {}
  static void FetchNeighbours(Node) {}
  static void ReadAhead(Node) {}
};

// A chain found, its areas from the first step to the target: a list is made from the target
// back, a vector back to front and then turned.
void StartChain(CList<COwnerArea*>& path) { path.RemoveAll(); }
void AddEarlier(CList<COwnerArea*>& path, COwnerArea* area) { path.Insert(area); }
void EndChain(CList<COwnerArea*>&) {}
void StartChain(std::vector<COwnerArea*>& path) { path.clear(); }
void AddEarlier(std::vector<COwnerArea*>& path, COwnerArea* area) { path.push_back(area); }
void EndChain(std::vector<COwnerArea*>& path) { std::reverse(path.begin(), path.end()); }

// The targets of one search and the chains found for them. Meeting a target is rare (once for
// each), so its bookkeeping lies out of line, leaving the search's loop its registers.
template <class Walk, class Chain>
struct STargetChains
{
  Walk const& walk;
  std::vector<COwnerArea*> const& targets;
  std::vector<Chain>& paths;
  std::vector<bool>& found;
  std::vector<SAreaSearchNode<typename Walk::Node>> const& nodes;
  std::size_t remaining = 0;

  // The path to a target is fixed by its first offer: its parent chain then. Every index
  // naming the target takes it.
  [[gnu::noinline]] void Reach(typename Walk::Node node, int parent)
  {
    COwnerArea* const area = walk.AreaOf(node);
    for (std::size_t i = 0; i < targets.size(); ++i)
    {
      if (targets[i] != area || found[i])
        continue;
      Chain& path = paths[i];
      AddEarlier(path, area);
      for (int step = parent; step >= 0; step = nodes[static_cast<std::size_t>(step)].parent)
        AddEarlier(path, walk.AreaOf(nodes[static_cast<std::size_t>(step)].area));
      EndChain(path);
      found[i] = true;
      --remaining;
    }
  }
};

// The search over either view of the areas; the targets must be areas the walk holds.
template <class Walk, class Chain>
void SearchAreaPaths(Walk& walk, COwnerArea& start, std::vector<COwnerArea*> const& targets, std::vector<Chain>& paths,
                     std::vector<bool>& found)
{
  using Node = typename Walk::Node;
  paths.resize(targets.size());
  for (Chain& path : paths)
    StartChain(path);
  found.assign(targets.size(), false);
  SAreaSearchRoom<Node>& room = walk.Room();
  std::vector<SAreaSearchNode<Node>>& nodes = room.nodes;
  if constexpr (!Walk::FLAT)
    nodes.clear();
  STargetChains<Walk, Chain> chains{walk, targets, paths, found, nodes};
  // A target no chain of neighbours joins to the start is never met: it is not waited for, so
  // the search ends once the others are met rather than after every area it can reach.
  Node const origin = walk.NodeOf(&start);
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (targets[i] == &start)
      found[i] = true;
    else if (walk.MayReach(origin, walk.NodeOf(targets[i])))
    {
      walk.Want(walk.NodeOf(targets[i]));
      ++chains.remaining;
    }
  if (chains.remaining == 0)
    return;
  CKeyedHeap<float, int>& heap = room.heap;
  heap.Erase();
  // The nodes so far: the index of the next one.
  int pushed = 0;
  // A flat walk makes at most one node an area: the room for its nodes and its heap is found
  // once, and each node written in place.
  SAreaSearchNode<Node>* flat = nullptr;
  if constexpr (Walk::FLAT)
  {
    if (nodes.size() < walk.CountAreas())
      nodes.resize(walk.CountAreas());
    flat = nodes.data();
    heap.Reserve(walk.CountAreas());
  }
  else
  {
    // Most searches meet most of the world's areas.
    nodes.reserve(2048);
  }
  auto const push = [&](Node area, float cost, int parent) {
    if constexpr (Walk::FLAT)
    {
      flat[pushed] = SAreaSearchNode<Node>{area, cost, parent};
      heap.PushWithinRoom(cost, pushed++);
    }
    else
    {
      nodes.push_back(SAreaSearchNode<Node>{area, cost, parent});
      heap.Push(cost, pushed++);
    }
  };
  // The areas a node offers first, in their order.
  std::vector<Node>& fresh = room.fresh;
  if (fresh.size() < 64)
    fresh.resize(64);
  Node const from = origin;
  walk.Settle(from);
  walk.ForEachNeighbour(from, [&](Node neighbour) {
    float const c = walk.Cost(neighbour);
    if (!(c >= 0.0f) || !walk.Settle(neighbour))
      return;
    push(neighbour, c, -1);
    if (walk.IsWanted(neighbour))
      chains.Reach(neighbour, -1);
  });
  int index = 0;
  while (chains.remaining > 0)
  {
    if (!heap.Pop(index))
      return;
    SAreaSearchNode<Node> const node = nodes[static_cast<std::size_t>(index)];
    // The search waits on memory, not on its arithmetic. The next node (the heap's top, unless
    // a cheaper offer comes first) has its areas asked for now; this node's were asked for a
    // pop ago, so they are settled now, and the heads of the province lists of those new to
    // the search, which the rule reads, asked for.
    if (!heap.IsEmpty())
      walk.ReadAhead(nodes[static_cast<std::size_t>(heap.Top())].area);
    // Offered again, a closed area would be reached already and still closed: it is settled
    // at its first offer, its cost not asked again.
    auto const weigh = [&](Node area) {
      // A goal is entered from a second area whatever its cost; as a step towards another
      // goal it stays closed when the rule closes it.
      if (walk.IsWanted(area))
        chains.Reach(area, index);
      float const c = walk.Cost(area);
      if (!(c >= 0.0f))
        return;
      push(area, node.cost + c, index);
      walk.FetchNeighbours(area);
    };
    if constexpr (Walk::FLAT)
      walk.ForEachNeighbour(node.area, [&](Node neighbour) {
        if (walk.Settle(neighbour))
          weigh(neighbour);
      });
    else
    {
      // Nothing in weighing reads the settled marks, so settling every neighbour before the
      // first new one is weighed leaves the same areas offered in the same order as settling
      // each in turn.
      if (std::size_t const count = walk.CountNeighbours(node.area); fresh.size() < count)
        fresh.resize(2 * count);
      std::size_t offered = 0;
      walk.ForEachNeighbour(node.area, [&](Node neighbour) {
        if (walk.Settle(neighbour))
        {
          fresh[offered++] = neighbour;
          walk.FetchHead(neighbour);
        }
      });
      for (std::size_t i = 0; i < offered; ++i)
        weigh(fresh[i]);
    }
  }
}

// Whether the copy holds the start and every target.
bool HoldsAll(CAreaGraph const& graph, COwnerArea const& from, std::vector<COwnerArea*> const& targets)
{
  if (graph.IndexOf(&from) < 0)
    return false;
  return std::all_of(targets.begin(), targets.end(), [&graph](COwnerArea const* area) { return graph.IndexOf(area) >= 0; });
}
} // namespace

namespace
{
// Either kind of chain, by the copy of the layout under the steady rule where it holds the areas.
template <class Chain>
void FindBestChains(COwnerArea& from, std::vector<COwnerArea*> const& targets, CAreaCostCallback& cost,
                    std::vector<Chain>& paths, std::vector<bool>& found)
{
  if (auto* steady = dynamic_cast<CSteadyMilAccessAreaCostCallback*>(&cost))
    if (CAreaGraph* graph = CAreaGraph::Take())
    {
      if (HoldsAll(*graph, from, targets))
      {
        SGraphWalk walk(*steady, *graph);
        SearchAreaPaths(walk, from, targets, paths, found);
        return;
      }
      graph->Release();
    }
  SAreaWalk walk(cost);
  SearchAreaPaths(walk, from, targets, paths, found);
}
} // namespace

void FindBestAreaPaths(COwnerArea& from, std::vector<COwnerArea*> const& targets, CAreaCostCallback& cost,
                       std::vector<CList<COwnerArea*>>& paths, std::vector<bool>& found)
{
  FindBestChains(from, targets, cost, paths, found);
}

void FindBestAreaSteps(COwnerArea& from, std::vector<COwnerArea*> const& targets, CAreaCostCallback& cost,
                       std::vector<std::vector<COwnerArea*>>& steps, std::vector<bool>& found)
{
  FindBestChains(from, targets, cost, steps, found);
}
