#include "game/map/steadypathfind.h"

#include <cstdint>
#include <functional>

std::size_t CSteadySafePathFind::SStepHash::operator()(SStep const& step) const
{
  auto const unit = reinterpret_cast<std::uintptr_t>(step.unit);
  auto const adjacency = reinterpret_cast<std::uintptr_t>(step.adjacency);
  return std::hash<std::uintptr_t>()(adjacency ^ (unit * 0x9E3779B97F4A7C15ULL));
}

bool CSteadySafePathFind::IsValidTarget(CUnit const* unit, CProvince const* to, CProvince const* current,
                                        CProvince const* next, SAdjacency const& adjacency)
{
  if (next == to)
    return CSafePathFind::IsValidTarget(unit, to, current, next, adjacency);
  auto [entry, added] = m_Checked.try_emplace(SStep{unit, &adjacency}, false);
  if (added)
    entry->second = CSafePathFind::IsValidTarget(unit, to, current, next, adjacency);
  return entry->second;
}
