/*
 * Separates level squares from uneven ones, places the level ones in a grid over the bounding box
 * and merges neighbours by doubling, leaving flags in the cells that record how far each rectangle
 * reaches. A last pass in row order follows those flags from a rectangle's top left cell, emits it
 * and empties its cells so that no later cell starts inside it. The grid and the uneven list hold
 * pointers into m_Quads, so that array must not change while Optimize runs. Output is appended, so
 * a second run would repeat the mesh.
 */
#include "game/worldmap/trianglemesh.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace
{
// One cell of the merge grid.
struct SCell
{
  SQuad const* square = nullptr; // the level square at this position, if any
  bool right = false;            // the merged rectangle goes on into the next column
  bool down = false;             // ... into the next row
  // Only a cell whose a and b both equal the previous level can be merged as a quarter of the next
  // block; in cells that no longer head a block the values merely mark them as taken.
  int a = 0;                     // a block heading here covers 2^a columns
  int b = 0;                     // ... and 2^b rows
};

constexpr int MAX_LEVEL = 5; // blocks of at most 32 x 32 squares
constexpr float CORNERS[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};

bool IsLevel(SQuad const& quad)
{
  // The comparison is exact, so the slightest difference in height keeps a square out of the
  // merge.
  return quad.heights[0] == quad.heights[1] && quad.heights[1] == quad.heights[2] &&
         quad.heights[2] == quad.heights[3];
}

CVector3<float> Corner(SQuad const& quad, int corner)
{
  return CVector3<float>(static_cast<float>(quad.pixel.x) + CORNERS[corner][0], quad.heights[corner],
                         static_cast<float>(quad.pixel.y) + CORNERS[corner][1]);
}
} // namespace

CTriangleMesh::CTriangleMesh(CArray<SQuad> const& quads) : m_Quads(quads) {}

void CTriangleMesh::Emit(CVector3<float> const (&corners)[4])
{
  // Taken before the vertices are added, so it is the index of the first new one: the second
  // rectangle has v = 4 and indices 4, 5, 6, 6, 7, 4.
  int const v = m_Vertices.GetSize();
  for (int offset : {0, 1, 2, 2, 3, 0})
    m_Indices.Add(v + offset);
  for (CVector3<float> const& corner : corners)
    m_Vertices.Add(corner);
}

void CTriangleMesh::Optimize()
{
  if (m_Quads.IsEmpty())
    return;
  int minX = 100000, minY = 10000, maxX = -100000, maxY = -10000;
  for (SQuad const& quad : m_Quads.GetVector())
  {
    minX = std::min(minX, quad.pixel.x);
    minY = std::min(minY, quad.pixel.y);
    maxX = std::max(maxX, quad.pixel.x);
    maxY = std::max(maxY, quad.pixel.y);
  }
  // Both ends count: x from 3 to 7 gives 5 columns.
  int const columns = maxX + 1 - minX;
  int const rows = maxY + 1 - minY;
  std::vector<SCell> grid(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
  auto cell = [&](int column, int row) -> SCell& {
    return grid[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)];
  };

  std::vector<SQuad const*> uneven;
  for (SQuad const& quad : m_Quads.GetVector())
  {
    // If two level squares share a pixel, the later one replaces the earlier. An uneven square is
    // not entered in the grid, so merging stops at its cell.
    if (IsLevel(quad))
      cell(quad.pixel.x - minX, quad.pixel.y - minY).square = &quad;
    else
      uneven.push_back(&quad);
  }

  for (int level = 1; level <= MAX_LEVEL; ++level)
  {
    int const size = 1 << level;
    int const half = size / 2;
    int const previous = level - 1;
    // Only blocks that fit whole are tried. With 7 columns, level 2 tries column 0 alone, and
    // columns 4 to 6 keep what level 1 made of them.
    for (int r0 = 0; r0 < rows - size + 1; r0 += size)
      for (int c0 = 0; c0 < columns - size + 1; c0 += size)
      {
        SCell& tl = cell(c0, r0);
        SCell& tr = cell(c0 + half, r0);
        SCell& bl = cell(c0, r0 + half);
        SCell& br = cell(c0 + half, r0 + half);
        auto ready = [previous](SCell const& c) { return c.square != nullptr && c.a == previous && c.b == previous; };
        if (ready(tl) && ready(tr))
        {
          tl.a = level;
          cell(c0 + half - 1, r0).right = true;
          // Raising a makes the right quarter fail ready(), so the column merge below cannot take
          // it a second time.
          tr.a += 1;
        }
        if (ready(bl) && ready(br))
        {
          bl.a = level;
          cell(c0 + half - 1, r0 + half).right = true;
          br.a += 1;
        }
        if (tl.square != nullptr && bl.square != nullptr)
        {
          // Both halves were joined across, so they form one full block; the whole seam is
          // flagged.
          if (tl.a == level && tl.b == previous && bl.a == level && bl.b == previous)
          {
            tl.b = level;
            for (int k = 0; k < size; ++k)
            {
              cell(c0 + k, r0 + half - 1).down = true;
              cell(c0 + k, r0 + half).b += 1;
            }
          }
          else if (ready(tl) && ready(bl))
          {
            // Reached when the left quarters were not joined across. One flag is enough, as the
            // last pass walks down a rectangle's first column only.
            tl.b = level;
            cell(c0, r0 + half - 1).down = true;
          }
        }
        if (ready(tr) && ready(br))
        {
          tr.b = level;
          cell(c0 + half, r0 + half - 1).down = true;
        }
      }
  }

  for (SQuad const* quad : uneven)
  {
    CVector3<float> const corners[4] = {Corner(*quad, 0), Corner(*quad, 1), Corner(*quad, 2), Corner(*quad, 3)};
    Emit(corners);
  }
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
    {
      SCell const& start = cell(column, row);
      if (start.square == nullptr)
        continue;
      int bottom = row;
      // In a filled 4 x 4 grid, level 1 flags row 0 downwards and level 2 flags row 1, so the walk
      // from row 0 ends at row 3.
      while (cell(column, bottom).down && bottom < rows - 1)
        ++bottom;
      int right = column;
      while (cell(right, row).right && right < columns - 1)
        ++right;
      SQuad const* lowerLeft = cell(column, bottom).square;
      SQuad const* lowerRight = cell(right, bottom).square;
      SQuad const* upperRight = cell(right, row).square;
      // The flags only ever join filled cells; a hole would mean a broken merge.
      if (lowerLeft == nullptr || lowerRight == nullptr || upperRight == nullptr)
      {
        lowerLeft = lowerRight = upperRight = start.square;
        bottom = row;
        right = column;
      }
      // Each corner takes its height from the square at that corner of the rectangle, not from the
      // start square.
      CVector3<float> const corners[4] = {Corner(*start.square, 0), Corner(*lowerLeft, 1), Corner(*lowerRight, 2),
                                          Corner(*upperRight, 3)};
      Emit(corners);
      for (int r = row; r <= bottom; ++r)
        for (int c = column; c <= right; ++c)
          cell(c, r).square = nullptr;
    }
}
