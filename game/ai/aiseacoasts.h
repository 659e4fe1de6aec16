#pragma once
// The land beside every province, as the exploration reads a sea's coast: the provinces across
// its adjacencies (ids above 0 within the world) whose id lies below the map's first sea, in
// adjacency order. Read once and kept while no adjacency changes and no province is made,
// cleared or changes hands (CProvince::GetOwnerVersion), in the same game state and map.

#include <cstddef>
#include <span>
#include <vector>

class CCurrentGameState;
class CMap;
class CProvince;

class CAISeaCoasts
{
public:
  // The lists of the state as it is now; read again when they may have changed.
  static CAISeaCoasts const& Of(CCurrentGameState const& state);

  // The land beside the province of this id; none for an id outside the world. Inline: it is
  // asked of every sea in range each day a target is sought.
  std::span<CProvince* const> GetLand(int id) const
  {
    if (id < 0 || static_cast<std::size_t>(id) + 1 >= m_Start.size())
      return {};
    auto const first = static_cast<std::size_t>(m_Start[static_cast<std::size_t>(id)]);
    auto const last = static_cast<std::size_t>(m_Start[static_cast<std::size_t>(id) + 1]);
    return std::span<CProvince* const>(m_Land).subspan(first, last - first);
  }
  // Moves on each time the lists are read again: what is kept from them stays right while it
  // does not.
  unsigned GetReadCount() const { return m_nReads; }

private:
  void Read(CCurrentGameState const& state);

  CCurrentGameState const* m_pState = nullptr;
  CMap const* m_pMap = nullptr;
  int m_nSeaStart = 0;
  int m_nOwnerVersion = 0;
  int m_nAdjacencyVersion = 0;
  int m_nProvinces = -1;
  unsigned m_nReads = 0;
  std::vector<int> m_Start;  // by province id, into m_Land; one past the last id ends
  std::vector<CProvince*> m_Land;
};
