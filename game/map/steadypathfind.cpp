#include "game/map/steadypathfind.h"

#include <algorithm>
#include <cstdint>

#include "game/map/map.h"
#include "game/map/province.h"

namespace
{
// Most failed searches offer a few steps around their start: their lists are read as they
// are, the longer ones sorted.
constexpr std::size_t SHORT_LIST = 32;

bool Holds(int const* ids, std::size_t count, int id)
{
  return count <= SHORT_LIST ? std::find(ids, ids + count, id) != ids + count : std::binary_search(ids, ids + count, id);
}
} // namespace

bool CSteadySafePathFind::FindRemembering(CUnit const* unit, CProvince const* from, CProvince const* to, CPath* path)
{
  // Find fails alike without searching here. Only a search that is sure to run tells what lies
  // around its start; a remembered failure answers before the destination's access is asked.
  if (unit == nullptr || from == nullptr || to == nullptr || from->GetTemplate() == nullptr ||
      to->GetTemplate() == nullptr || CMap::_pMap == nullptr)
    return Find(unit, from, to, path);
  auto const known = std::find_if(m_Failed.begin(), m_Failed.end(),
                                  [&](SFailure const& failure) { return failure.unit == unit && failure.from == from; });
  if (known != m_Failed.end() && !Holds(m_FailedIds.data() + known->first, known->count, to->GetID()))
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
    SFailure const failure{unit, from, static_cast<std::uint32_t>(m_FailedIds.size()),
                           static_cast<std::uint32_t>(m_Offered.size())};
    m_FailedIds.insert(m_FailedIds.end(), m_Offered.begin(), m_Offered.end());
    // The start's entry found above is stale (its list held the destination).
    if (known != m_Failed.end())
      *known = failure;
    else
      m_Failed.push_back(failure);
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
  m_Failed.clear();
  m_FailedIds.clear();
}
