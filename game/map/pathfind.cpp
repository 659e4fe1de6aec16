#include "game/map/pathfind.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/mathtables.h"
#include "engine/foundation/prefetch.h"
#include "game/country/country.h"
#include "game/country/countrytag.h"
#include "game/map/dynamicheap.h"
#include "game/map/map.h"
#include "game/map/path.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/map/visiblepath.h"
#include "game/military/unit.h"

namespace
{
// The province keeps its template's kind: no trip to the template.
bool IsSea(CProvince const* province)
{
  return province->GetTemplate() != nullptr && !province->IsLand();
}

// Whether the country of a tag counts the other tag's country as an enemy.
bool IsEnemyOf(CCountryTag const& tag, CCountryTag const& other)
{
  CCountry const* country = tag.GetCountry();
  return country != nullptr && country->IsEnemy(other);
}

// 1.25 times the integer straight distance between the centre pixels, not wrapped.
CFixedPoint Estimate(CProvinceTemplate const* to, CProvinceTemplate const* next)
{
  int const dx = to->GetMeanPixel().x - next->GetMeanPixel().x;
  int const dy = to->GetMeanPixel().y - next->GetMeanPixel().y;
  return CFixedPoint::FromRaw(CMath::sqrti(dx * dx + dy * dy) * 1250);
}

// The country's war with the province's owner; a province without an owner is nobody's.
bool AtWarWithOwner(CCountry const& country, CProvince const* province)
{
  CCountryTag const& owner = province->GetOwner();
  return owner.GetIndex() != 0 && country.IsEnemy(owner);
}

CFixedPoint PathCost(CProvinceTemplate const* current, int index)
{
  return index < current->GetNumberOfVisiblePaths() ? current->GetVisiblePath(index)->GetCost() : CFixedPoint();
}

class CProvincePathNode
{
public:
  CProvincePathNode(CProvince const* province, CFixedPoint key, CProvincePathNode const* parent)
      : m_pProvince(province), m_Key(key), m_pParent(parent)
  {
  }

  CFixedPoint GetKey() const { return m_Key; }
  CProvince const* GetProvince() const { return m_pProvince; }
  CProvincePathNode const* GetParent() const { return m_pParent; }

private:
  CProvince const* m_pProvince;
  CFixedPoint m_Key;
  CProvincePathNode const* m_pParent; // null for the start
};

// What a search works in. A province is closed in the search under way when its mark is that
// search's number: each search takes the next number in place of clearing a mark per
// province, and the marks are cleared only when the numbers run out.
struct SSearchRoom
{
  CDynamicHeap<CProvincePathNode> queue;
  std::vector<uint8_t> closed;
  uint8_t search = 0;
  std::vector<CProvincePathNode> nodes;
  std::vector<int> route; // from the destination back to the start
  bool lent = false;
};

// The thread's room, lent to one search at a time. A search started from inside another's
// step check (an override may search) makes a room of its own.
class CRoomLease
{
public:
  CRoomLease() : m_pRoom(&Shared())
  {
    if (m_pRoom->lent)
      m_pRoom = &m_Own.emplace();
    else
      m_pRoom->lent = true;
  }
  ~CRoomLease()
  {
    if (!m_Own.has_value())
      m_pRoom->lent = false;
  }
  CRoomLease(CRoomLease const&) = delete;
  CRoomLease& operator=(CRoomLease const&) = delete;

  SSearchRoom& operator*() const { return *m_pRoom; }

private:
  static SSearchRoom& Shared()
  {
    thread_local SSearchRoom room;
    return room;
  }

  SSearchRoom* m_pRoom;
  std::optional<SSearchRoom> m_Own;
};
}

// What a country's search reads of a neighbour beyond its record; and the friendship test's
// lines of the controller towards the country: its status's slot and its row's cell.
void CPathFind::AskAhead(CProvince const* next, CCountryTag const& tag)
{
  next->PrefetchTemplate();
  next->PrefetchDiscoveryBy(tag);
  CCountry* controller = next->GetController().GetCountry();
  int const index = tag.GetIndex();
  if (controller == nullptr || index < 0 || index >= controller->GetDiplomacy().GetSize())
    return;
  PrefetchMember(controller->GetDiplomacy()[index]);
  if (SRelationCell const* cell = controller->GetRelationCell(tag))
    PrefetchMember(*cell);
}

template <class Reached, class Valid, class Triple, class Ahead>
bool CPathFind::Search(CProvince const* from, CProvince const* to, CPath* path, Reached reached, Valid valid,
                       Triple triple, Ahead ahead)
{
  CMap const* map = CMap::_pMap;
  if (map == nullptr || from == nullptr || to == nullptr || from->GetTemplate() == nullptr ||
      to->GetTemplate() == nullptr)
    return false;
  int const provinces = map->GetMaxNumberOfProvinces();
  CArray<CProvince*> const& all = map->GetProvinces();
  int const listed = all.GetSize();
  CRoomLease const lease;
  SSearchRoom& room = *lease;
  std::vector<uint8_t>& marks = room.closed;
  if (marks.size() != static_cast<std::size_t>(provinces) || room.search == UINT8_MAX)
  {
    marks.assign(static_cast<std::size_t>(provinces), 0);
    room.search = 0;
  }
  uint8_t const closed = ++room.search;
  // One node per province at most, so the nodes never move while the queue points at them.
  std::vector<CProvincePathNode>& nodes = room.nodes;
  nodes.clear();
  nodes.reserve(static_cast<std::size_t>(provinces) + 1);
  CDynamicHeap<CProvincePathNode>& queue = room.queue;
  queue.Erase();
  m_nExpanded = 0;
  if (from->GetID() >= 0 && from->GetID() < provinces)
    marks[static_cast<std::size_t>(from->GetID())] = closed;
  nodes.emplace_back(from, CFixedPoint(), nullptr);
  queue.Push(&nodes.back());

  CProvincePathNode const* reachedNode = nullptr;
  while (CProvincePathNode* node = queue.Pop())
  {
    ++m_nExpanded;
    CProvince const* current = node->GetProvince();
    if (reached(current))
    {
      reachedNode = node;
      break;
    }
    CProvinceTemplate const* here = current->GetTemplate();
    int const adjacencies = here->GetNumberOfAdjacencies();
    // The step checks read each neighbour's record, template and more, scattered: ask for
    // them all at once, what the record points to once the records have had time to arrive.
    for (int i = 0; i < adjacencies; ++i)
      if (int const neighbour = here->GetAdjacency(i).neighbour; neighbour >= 0 && neighbour < listed)
        all[neighbour]->PrefetchStepCheck();
    for (int i = 0; i < adjacencies; ++i)
      if (int const neighbour = here->GetAdjacency(i).neighbour; neighbour >= 0 && neighbour < listed)
        ahead(all[neighbour]);
    for (int i = 0; i < adjacencies; ++i)
    {
      SAdjacency const& adjacency = here->GetAdjacency(i);
      int const neighbour = adjacency.neighbour;
      CProvince const* next = neighbour >= 0 && neighbour < listed ? all[neighbour] : map->GetProvince(neighbour);
      int const id = next->GetID();
      if (id < 0 || id >= provinces || marks[static_cast<std::size_t>(id)] == closed ||
          next->GetTemplate() == nullptr || !valid(current, next, adjacency))
        continue;
      CFixedPoint cost = PathCost(here, i);
      if (triple(next))
        cost = CFixedPoint::FromRaw(cost.GetRaw() * 3);
      if (cost >= CFixedPoint())
      {
        nodes.emplace_back(next, node->GetKey() + cost + Estimate(to->GetTemplate(), next->GetTemplate()), node);
        queue.Push(&nodes.back());
      }
      marks[static_cast<std::size_t>(id)] = closed;
    }
  }
  queue.Erase();
  if (reachedNode == nullptr)
    return false;
  std::vector<int>& route = room.route;
  route.clear();
  for (CProvincePathNode const* node = reachedNode; node->GetParent() != nullptr; node = node->GetParent())
    route.push_back(node->GetProvince()->GetID());
  for (auto it = route.rbegin(); it != route.rend(); ++it)
    path->Append(*it);
  return true;
}

bool CPathFind::Find(CUnit const* unit, CProvince const* from, CProvince const* to, CPath* path)
{
  if (unit == nullptr || !IsValidArgument(unit, from, to))
    return false;
  CCountryTag const tag = unit->GetCountry();
  return Search(
      from, to, path, [&](CProvince const* current) { return IsTargetReached(unit, to, current); },
      [&](CProvince const* current, CProvince const* next, SAdjacency const& adjacency) {
        return IsValidTarget(unit, to, current, next, adjacency);
      },
      [&](CProvince const* next) { return !next->IsDiscovered(tag); },
      [&](CProvince const* next) { AskAhead(next, tag); });
}

bool CPathFind::Find(CCountryTag const& tag, CProvince const* from, CProvince const* to, CPath* path)
{
  CCountry* country = tag.GetCountry();
  if (country == nullptr || to == nullptr || !country->HaveAccess(to) || !to->IsDiscovered(tag))
    return false;
  return Search(
      from, to, path, [&](CProvince const* current) { return current == to; },
      [&](CProvince const*, CProvince const* next, SAdjacency const& adjacency) {
        return adjacency.type != ADJACENCY_IMPASSABLE && country->HaveAccess(next) &&
               !AtWarWithOwner(*country, next) && next->IsDiscovered(tag);
      },
      [](CProvince const*) { return false; }, [&](CProvince const* next) { AskAhead(next, tag); });
}

bool CPathFind::FindThroughLandOnly(CCountryTag const& tag, CProvince const* from, CProvince const* to, CPath* path)
{
  CCountry* country = tag.GetCountry();
  if (country == nullptr || to == nullptr || !country->HaveAccess(to) || !to->IsDiscovered(tag))
    return false;
  return Search(
      from, to, path, [&](CProvince const* current) { return current == to; },
      [&](CProvince const* current, CProvince const* next, SAdjacency const& adjacency) {
        return adjacency.type != ADJACENCY_IMPASSABLE && !IsSea(current) && country->HaveAccess(next) &&
               next->IsDiscovered(tag);
      },
      [](CProvince const*) { return false; }, [&](CProvince const* next) { AskAhead(next, tag); });
}

bool CPathFind::FindSeaPath(CProvince const* from, CProvince const* to, CPath* path)
{
  return Search(
      from, to, path, [&](CProvince const* current) { return current == to; },
      [&](CProvince const*, CProvince const* next, SAdjacency const& adjacency) {
        return adjacency.type != ADJACENCY_IMPASSABLE &&
               (next == to || (IsSea(next) && !next->GetTemplate()->IsLake()));
      },
      [](CProvince const*) { return false; }, [](CProvince const* next) { next->PrefetchTemplate(); });
}

bool CPathFind::IsStraitBlocked(CUnit const* unit, SAdjacency const& adjacency)
{
  if (unit == nullptr || adjacency.type != ADJACENCY_SEA || adjacency.through == 0 || CMap::_pMap == nullptr)
    return false;
  CProvince const* through = CMap::_pMap->GetProvince(adjacency.through);
  for (CUnit const* fleet : through->GetUnits())
  {
    if (fleet->IsNavy() && IsEnemyOf(fleet->GetCountry(), unit->GetCountry()) &&
        !fleet->IsRetreating() && fleet->GetNumSubUnits() > 0)
      return true;
  }
  return false;
}

bool CPathFind::IsValidArgument(CUnit const* unit, CProvince const*, CProvince const* to)
{
  return to != nullptr && unit->HaveAccess(to);
}

bool CPathFind::IsValidTarget(CUnit const* unit, CProvince const*, CProvince const* current, CProvince const* next,
                              SAdjacency const& adjacency)
{
  // Only a sea crossing can be blocked: the other steps skip the call.
  if (adjacency.type == ADJACENCY_IMPASSABLE || next == current ||
      (adjacency.type == ADJACENCY_SEA && IsStraitBlocked(unit, adjacency)))
    return false;
  if (unit->IsNavy())
  {
    bool const fromSea = IsSea(current), toSea = IsSea(next);
    // A fleet leaves a port only into the port's sea zone, and enters a port only from it.
    if (!fromSea && (!toSea || current->GetTemplate()->GetSeaZoneForPort() != next->GetID()))
      return false;
    if (fromSea && !toSea && next->GetTemplate()->GetSeaZoneForPort() != current->GetID())
      return false;
  }
  return unit->HaveAccess(next);
}

bool CPathFind::IsTargetReached(CUnit const*, CProvince const* to, CProvince const* current)
{
  return current == to;
}

bool CSafePathFind::IsValidTarget(CUnit const* unit, CProvince const* to, CProvince const* current,
                                  CProvince const* next, SAdjacency const& adjacency)
{
  if (!CPathFind::IsValidTarget(unit, to, current, next, adjacency))
    return false;
  if (next == to || IsSea(next) || !unit->IsArmy())
    return true;
  // Each enemy unit counts with its strength truncated to a whole number.
  int64_t enemy = 0;
  for (CUnit const* present : next->GetUnits())
    if (IsEnemyOf(present->GetCountry(), unit->GetCountry()))
      enemy += present->GetTotalStrength().GetRaw() / 1000;
  return enemy * 1000 <= unit->GetTotalAIStrength().GetRaw();
}
