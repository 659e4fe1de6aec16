#pragma once
// For every province, the provinces whose adjacencies name it as a neighbour (ids within the
// world, each at most once, by id): the land that borders a province, read from its side.
// Read once and kept while no adjacency changes and no province is made, cleared or changes
// hands (CProvince::GetOwnerVersion), in the same game state and map.

#include <cstddef>
#include <span>
#include <vector>

class CCurrentGameState;
class CMap;

class CAIInboundNeighbours
{
public:
  // The lists of the state as it is now; read again when they may have changed.
  static CAIInboundNeighbours const& Of(CCurrentGameState const& state);

  // The provinces that name this id among their neighbours; none for an id outside the world.
  std::span<int const> GetNamers(int id) const
  {
    if (id < 0 || static_cast<std::size_t>(id) + 1 >= m_Start.size())
      return {};
    auto const first = static_cast<std::size_t>(m_Start[static_cast<std::size_t>(id)]);
    auto const last = static_cast<std::size_t>(m_Start[static_cast<std::size_t>(id) + 1]);
    return std::span<int const>(m_Namers).subspan(first, last - first);
  }

private:
  void Read(CCurrentGameState const& state);

  CCurrentGameState const* m_pState = nullptr;
  CMap const* m_pMap = nullptr;
  int m_nOwnerVersion = 0;
  int m_nAdjacencyVersion = 0;
  int m_nProvinces = -1;
  std::vector<int> m_Start;   // by province id, into m_Namers; one past the last id ends
  std::vector<int> m_Namers;
};
