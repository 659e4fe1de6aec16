/*
 * Keeps one static set of province lists by owner, which Of reads again when the state, the owner
 * version or the number of provinces differs from the last reading. References and spans handed
 * out point into that set, so a later call of Of that reads again overwrites what they show.
 */
#include "game/ai/ailandowners.h"

#include <cstddef>

#include "game/map/province.h"
#include "game/state/gamestate.h"

namespace
{
// The owner's index when it is a country; 0 otherwise (no country has index 0).
int OwnerIndex(CProvince const& province)
{
  CCountryTag const& owner = province.GetOwner();
  return owner.IsCountry() ? owner.GetIndex() : 0;
}
} // namespace

CAILandOwners const& CAILandOwners::Of(CCurrentGameState const& state)
{
  static CAILandOwners s_Owners;
  if (s_Owners.m_pState != &state || s_Owners.m_nVersion != CProvince::GetOwnerVersion() ||
      s_Owners.m_nProvinces != state.GetMaxNumberOfProvinces())
    s_Owners.Read(state);
  return s_Owners;
}

std::span<int const> CAILandOwners::GetOwnedBy(int countryIndex) const
{
  // The entry after the index is needed as the end, so an index without one owns nothing.
  if (countryIndex <= 0 || static_cast<std::size_t>(countryIndex) + 1 >= m_OwnedStart.size())
    return {};
  auto const first = static_cast<std::size_t>(m_OwnedStart[static_cast<std::size_t>(countryIndex)]);
  auto const last = static_cast<std::size_t>(m_OwnedStart[static_cast<std::size_t>(countryIndex) + 1]);
  return std::span<int const>(m_Owned).subspan(first, last - first);
}

void CAILandOwners::Read(CCurrentGameState const& state)
{
  m_pState = &state;
  m_nVersion = CProvince::GetOwnerVersion();
  m_nProvinces = state.GetMaxNumberOfProvinces();
  m_Unowned.clear();
  m_Owned.clear();
  // Counted by owner first, then laid out by owner in id order.
  std::vector<int> counts;
  for (int id = 0; id < m_nProvinces; ++id)
  {
    CProvince const* province = state.GetProvince(id);
    if (province == nullptr)
      continue;
    int const owner = OwnerIndex(*province);
    if (owner == 0)
    {
      if (province->IsLand())
        m_Unowned.push_back(id);
      continue;
    }
    if (static_cast<std::size_t>(owner) >= counts.size())
      counts.resize(static_cast<std::size_t>(owner) + 1, 0);
    ++counts[static_cast<std::size_t>(owner)];
  }
  // Running sums: counts {0, 2, 0, 1} give starts {0, 0, 2, 2, 3}, so country 1 has the entries 0
  // and 1, country 2 none and country 3 the entry 2.
  m_OwnedStart.assign(counts.size() + 1, 0);
  for (std::size_t i = 0; i < counts.size(); ++i)
    m_OwnedStart[i + 1] = m_OwnedStart[i] + counts[i];
  m_Owned.resize(static_cast<std::size_t>(m_OwnedStart.back()));
  // The next free place of each owner; a copy, since m_OwnedStart must keep the starts for
  // GetOwnedBy.
  std::vector<int> next(m_OwnedStart.begin(), m_OwnedStart.end() - 1);
  for (int id = 0; id < m_nProvinces; ++id)
    if (CProvince const* province = state.GetProvince(id))
      if (int const owner = OwnerIndex(*province); owner != 0)
        m_Owned[static_cast<std::size_t>(next[static_cast<std::size_t>(owner)]++)] = id;
}
