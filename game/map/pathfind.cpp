#include "game/map/pathfind.h"

#include "engine/foundation/mathtables.h"
#include "game/country/country.h"
#include "game/country/countrytag.h"
#include "game/map/map.h"
#include "game/map/path.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/map/visiblepath.h"
#include "game/military/unit.h"

namespace
{
bool IsSea(CProvince const* province)
{
  return province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand();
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
}

void CProvincePathNode::BuildPath(CPath* path) const
{
  for (CProvincePathNode const* node = this; node != nullptr; node = node->m_pParent)
    path->Insert(node->m_pProvince->GetID());
}

template <class Reached, class Valid, class Triple>
bool CPathFind::Search(CProvince const* from, CProvince const* to, CPath* path, Reached reached, Valid valid,
                       Triple triple)
{
  CMap const* map = CMap::_pMap;
  if (map == nullptr || from == nullptr || to == nullptr || from->GetTemplate() == nullptr ||
      to->GetTemplate() == nullptr)
    return false;
  int const provinces = map->GetMaxNumberOfProvinces();
  if (m_Closed.size() != static_cast<std::size_t>(provinces) || m_nSearch == UINT8_MAX)
  {
    m_Closed.assign(static_cast<std::size_t>(provinces), 0);
    m_nSearch = 0;
  }
  uint8_t const closed = ++m_nSearch;
  // One node per province at most, so the nodes never move while the queue points at them.
  m_Nodes.clear();
  m_Nodes.reserve(static_cast<std::size_t>(provinces) + 1);
  m_Queue.Erase();
  m_nExpanded = 0;
  if (from->GetID() >= 0 && from->GetID() < provinces)
    m_Closed[static_cast<std::size_t>(from->GetID())] = closed;
  m_Nodes.emplace_back(from, CFixedPoint(), nullptr);
  m_Queue.Push(&m_Nodes.back());

  CPath route;
  while (CProvincePathNode* node = m_Queue.Pop())
  {
    ++m_nExpanded;
    CProvince const* current = node->GetProvince();
    if (reached(current))
    {
      node->BuildPath(&route);
      break;
    }
    CProvinceTemplate const* here = current->GetTemplate();
    for (int i = 0; i < here->GetNumberOfAdjacencies(); ++i)
    {
      SAdjacency const& adjacency = here->GetAdjacency(i);
      CProvince const* next = map->GetProvince(adjacency.neighbour);
      int const id = next->GetID();
      if (id < 0 || id >= provinces || m_Closed[static_cast<std::size_t>(id)] == closed ||
          next->GetTemplate() == nullptr || !valid(current, next, adjacency))
        continue;
      CFixedPoint cost = PathCost(here, i);
      if (triple(next))
        cost = CFixedPoint::FromRaw(cost.GetRaw() * 3);
      if (cost >= CFixedPoint())
      {
        m_Nodes.emplace_back(next, node->GetKey() + cost + Estimate(to->GetTemplate(), next->GetTemplate()), node);
        m_Queue.Push(&m_Nodes.back());
      }
      m_Closed[static_cast<std::size_t>(id)] = closed;
    }
  }
  m_Queue.Erase();
  m_Nodes.clear();
  if (route.IsEmpty())
    return false;
  route.RemoveHead();
  for (auto it = route.GetHead(); it.IsValid(); ++it)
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
      [&](CProvince const* next) { return !next->IsDiscovered(tag); });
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
      [](CProvince const*) { return false; });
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
      [](CProvince const*) { return false; });
}

bool CPathFind::FindSeaPath(CProvince const* from, CProvince const* to, CPath* path)
{
  return Search(
      from, to, path, [&](CProvince const* current) { return current == to; },
      [&](CProvince const*, CProvince const* next, SAdjacency const& adjacency) {
        return adjacency.type != ADJACENCY_IMPASSABLE &&
               (next == to || (IsSea(next) && !next->GetTemplate()->IsLake()));
      },
      [](CProvince const*) { return false; });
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
  if (adjacency.type == ADJACENCY_IMPASSABLE || next == current || IsStraitBlocked(unit, adjacency))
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
