#include "game/map/visitedgrid.h"

#include <algorithm>

CVisitedGrid::CVisitedGrid(int width, int height, bool clearWhole)
    : m_nWidth(width > 0 ? width : 0), m_nHeight(height > 0 ? height : 0), m_bClearWhole(clearWhole),
      m_Cells(static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight), 0)
{
}

void CVisitedGrid::Clear()
{
  if (m_bClearWhole)
    std::fill(m_Cells.begin(), m_Cells.end(), 0);
  else
    for (std::size_t index : m_Touched)
      m_Cells[index] = 0;
  m_Touched.clear();
}
