/*
 * Sizes the bit grid and wipes it between searches, whole or by touched words.
 */
#include "game/map/visitedgrid.h"

#include <algorithm>

// 10 x 10 pixels need (100 + 63) / 64 = 2 words, and the spare makes 3.
CVisitedGrid::CVisitedGrid(int width, int height, bool clearWhole)
    : m_nWidth(width > 0 ? width : 0), m_nHeight(height > 0 ? height : 0), m_bClearWhole(clearWhole),
      m_Words((static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight) + 63) / 64 + 1, 0)
{
}

void CVisitedGrid::Clear()
{
  if (m_bClearWhole)
    std::fill(m_Words.begin(), m_Words.end(), 0);
  else
    for (uint32_t word : m_Touched)
      m_Words[word] = 0;
  m_Touched.clear();
}
