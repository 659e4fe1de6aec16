#pragma once
// The visited marks of the neighbour-path search: one bit per map pixel. A search touches a
// small part of a large map, and a map has thousands of adjacencies, so clearing the whole
// grid before each search would make the first start quadratic in the map's size; the grid
// remembers the words it marked and clears only those. One grid serves every search of one
// thread of a map load. Clearing the whole grid is kept for comparison.

#include <cstddef>
#include <cstdint>
#include <vector>

class CVisitedGrid
{
public:
  // All clear. With clearWhole, Clear resets every cell.
  CVisitedGrid(int width, int height, bool clearWhole = false);

  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  // The pixel's place in the grid, row by row: the index of the same pixel in a table of the
  // grid's size. The pixel must lie inside the grid.
  std::size_t Index(int x, int y) const
  {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) + static_cast<std::size_t>(x);
  }
  bool IsVisited(int x, int y) const { return IsVisited(Index(x, y)); }
  bool IsVisited(std::size_t index) const { return (m_Words[index >> 6] >> (index & 63) & 1) != 0; }
  // The marks of the cells before, at and after the index (bits 0, 1 and 2), read as two words
  // whatever the bits' place in them. The cells before and after must lie inside the grid.
  uint32_t GetThreeAround(std::size_t index) const
  {
    std::size_t const first = index - 1;
    uint64_t const* const word = &m_Words[first >> 6];
    unsigned const shift = static_cast<unsigned>(first & 63);
    // Shifted in two steps so that a shift of 0 does not become one of 64; the word after the
    // last exists (kept clear).
    return static_cast<uint32_t>((word[0] >> shift | (word[1] << 1) << (63 - shift)) & 7);
  }
  void Mark(int x, int y) { Mark(Index(x, y)); }
  void Mark(std::size_t index)
  {
    uint64_t& word = m_Words[index >> 6];
    if (word == 0)
      m_Touched.push_back(static_cast<uint32_t>(index >> 6));
    word |= uint64_t{1} << (index & 63);
  }
  // Every mark gone.
  void Clear();

private:
  int m_nWidth;
  int m_nHeight;
  bool m_bClearWhole;
  std::vector<uint64_t> m_Words; // one more than the grid needs, never marked
  std::vector<uint32_t> m_Touched; // words marked since the last clear
};
