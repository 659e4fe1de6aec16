#include "game/map/steadypathfind.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "game/map/map.h"
#include "game/map/province.h"

namespace
{
// Most failed searches offer a few steps around their start: their lists are read as they
// are, the longer ones sorted.
constexpr std::size_t SHORT_LIST = 32;

bool Holds(std::vector<int> const& ids, int id)
{
  return ids.size() <= SHORT_LIST ? std::find(ids.begin(), ids.end(), id) != ids.end()
                                  : std::binary_search(ids.begin(), ids.end(), id);
}
} // namespace

std::size_t CSteadySafePathFind::SStartHash::operator()(SStart const& key) const
{
  auto const a = reinterpret_cast<std::uintptr_t>(key.unit);
  auto const b = reinterpret_cast<std::uintptr_t>(key.from);
  return std::hash<std::uintptr_t>()(b ^ (a * 0x9E3779B97F4A7C15ULL));
}

bool CSteadySafePathFind::FindRemembering(CUnit const* unit, CProvince const* from, CProvince const* to, CPath* path)
{
  // Find fails alike without searching here. Only a search that is sure to run tells what lies
  // around its start; a remembered failure answers before the destination's access is asked.
  if (unit == nullptr || from == nullptr || to == nullptr || from->GetTemplate() == nullptr ||
      to->GetTemplate() == nullptr || CMap::_pMap == nullptr)
    return Find(unit, from, to, path);
  SStart const start{unit, from};
  if (auto known = m_Failed.find(start); known != m_Failed.end())
    if (!Holds(known->second, to->GetID()))
      return false;
  if (!IsValidArgument(unit, from, to))
    return false;
  m_Offered.assign(1, from->GetID());
  m_nAccepted = 0;
  bool const found = Find(unit, from, to, path);
  // Every accepted step queued its province: each was taken from the queue, the start too.
  if (!found && GetLastExpanded() == m_nAccepted + 1)
  {
    if (m_Offered.size() > SHORT_LIST)
    {
      std::sort(m_Offered.begin(), m_Offered.end());
      m_Offered.erase(std::unique(m_Offered.begin(), m_Offered.end()), m_Offered.end());
    }
    m_Failed[start] = m_Offered;
  }
  m_Offered.clear();
  return found;
}

bool CSteadySafePathFind::IsValidTarget(CUnit const* unit, CProvince const* to, CProvince const* current,
                                        CProvince const* next, SAdjacency const& adjacency)
{
  m_Offered.push_back(next->GetID());
  bool const valid = CSafePathFind::IsValidTarget(unit, to, current, next, adjacency);
  if (valid)
    ++m_nAccepted;
  return valid;
}

void CSteadySafePathFind::Forget()
{
  // Clearing walks every bucket, even of an empty table.
  if (!m_Failed.empty())
    m_Failed.clear();
}
