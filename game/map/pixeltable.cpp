/*
 * Packs the map's per-pixel answers into one flat array, so that a search reads memory instead of
 * asking the map again. Build clears through Resize, which leaves the allocation to Reshape, then
 * numbers the terrains in the order its row-by-row scan first meets them.
 */
#include "game/map/pixeltable.h"

#include <algorithm>
#include <map>

#include "game/map/mapgeometry.h"
#include "game/map/pixel.h"
#include "game/map/provincetemplate.h"

void CPixelTable::Reshape(int width, int height)
{
  m_nWidth = width > 0 ? width : 0;
  m_nHeight = height > 0 ? height : 0;
  std::size_t const cells = static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight);
  if (cells != m_nCells)
  {
    m_Cells = CLargeBuffer(cells * sizeof(uint32_t));
    m_Cells.Populate(); // every cell is set next
    m_nCells = cells;
  }
  m_Palette.fill(nullptr);
}

void CPixelTable::Resize(int width, int height)
{
  std::size_t const cells = m_nCells;
  Reshape(width, height);
  // An equal count means Reshape kept the buffer with its old contents: 6 x 4 after 4 x 6 is still
  // 24 cells.
  if (cells == m_nCells) // the old cells kept: cleared
    std::fill(GetCellsToFill(), GetCellsToFill() + m_nCells, 0u);
}

bool CPixelTable::Build(TMapGeometry const& map)
{
  Resize(map.GetWidth(), map.GetHeight());
  std::map<CTerrain*, int> slots{{nullptr, 0}};
  for (int y = 0; y < m_nHeight; ++y)
    for (int x = 0; x < m_nWidth; ++x)
    {
      CTerrain* terrain = map.GetTerrain(CPixel(x, y));
      auto found = slots.find(terrain);
      if (found == slots.end())
      {
        // Null holds slot 0 from the start, so 255 other terrains fit; one more clears cells and
        // palette and ends the scan.
        if (slots.size() >= m_Palette.size())
        {
          Resize(m_nWidth, m_nHeight);
          return false;
        }
        found = slots.emplace(terrain, static_cast<int>(slots.size())).first;
        m_Palette[static_cast<std::size_t>(found->second)] = terrain;
      }
      CProvinceTemplate const* owner = map.GetTemplateAt(x, y);
      Set(x, y, owner != nullptr ? owner->GetID() : -1, owner != nullptr && owner->IsLand(), found->second);
    }
  return true;
}

void CPixelTable::Release()
{
  m_nWidth = m_nHeight = 0;
  m_Cells.Reset();
  m_nCells = 0;
}
