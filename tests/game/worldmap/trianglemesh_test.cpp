// The mesh optimiser: level squares merge into blocks aligned to the bounding box's corner,
// never larger than 32 a side; uneven squares come first, two triangles each.
#include "game/worldmap/trianglemesh.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
SQuad Level(int x, int y, float height = 2.0f) { return SQuad{CPixel(x, y), {height, height, height, height}}; }

CArray<SQuad> Area(int x0, int y0, int columns, int rows)
{
  CArray<SQuad> quads;
  for (int y = y0; y < y0 + rows; ++y)
    for (int x = x0; x < x0 + columns; ++x)
      quads.Add(Level(x, y));
  return quads;
}

CTriangleMesh Optimised(CArray<SQuad> const& quads)
{
  CTriangleMesh mesh(quads);
  mesh.Optimize();
  return mesh;
}

// The area the emitted rectangles cover, in squares, and whether every square is covered once.
int CoveredSquares(CTriangleMesh const& mesh, std::set<std::pair<int, int>>& covered)
{
  int total = 0;
  auto const& v = mesh.GetVertices();
  for (int r = 0; r + 3 < v.GetSize(); r += 4)
  {
    int const x0 = static_cast<int>(v[r].x + 0.5f), y0 = static_cast<int>(v[r].z + 0.5f);
    int const x1 = static_cast<int>(v[r + 2].x - 0.5f), y1 = static_cast<int>(v[r + 2].z - 0.5f);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x, ++total)
        covered.insert({x, y});
  }
  return total;
}
} // namespace

TEST(TriangleMesh, LevelAreasMergeOnlyFromTheBoxCorner)
{
  struct SCase
  {
    std::string name;
    CArray<SQuad> quads;
    int rectangles;
  };
  CArray<SQuad> shifted = Area(1, 1, 4, 4);
  shifted.Add(Level(0, 0)); // pins the box's corner one cell up and left of the area
  // Blocks need a box at least as high as they are: a far square gives row 0 a second row.
  CArray<SQuad> pairAt0 = Area(0, 0, 2, 1);
  pairAt0.Add(Level(9, 1));
  CArray<SQuad> pairAt1;
  pairAt1.Add(Level(0, 1)); // the box starts at column 0
  pairAt1.Add(Level(1, 0));
  pairAt1.Add(Level(2, 0));
  std::vector<SCase> const cases = {
      {"one level square is one rectangle", Area(5, 7, 1, 1), 1},
      {"4 x 4 at the box corner is one rectangle", Area(0, 0, 4, 4), 1},
      {"4 x 4 shifted by one cell is several", shifted, 0},
      {"columns 0 and 1 of row 0 merge (plus the far square)", pairAt0, 2},
      {"a box one row high merges nothing", Area(0, 0, 2, 1), 2},
      {"columns 1 and 2 of row 0 stay apart (plus the pinning squares)", pairAt1, 3},
      {"64 x 64 stops at blocks of 32", Area(0, 0, 64, 64), 4},
  };
  for (SCase const& c : cases)
  {
    CTriangleMesh const mesh = Optimised(c.quads);
    int const rectangles = mesh.GetVertices().GetSize() / 4;
    if (c.rectangles > 0)
      EXPECT_EQ(rectangles, c.rectangles) << c.name;
    else
      EXPECT_GT(rectangles, 2) << c.name;
    EXPECT_EQ(mesh.GetIndices().GetSize(), 6 * rectangles) << c.name;
    std::set<std::pair<int, int>> covered;
    EXPECT_EQ(CoveredSquares(mesh, covered), c.quads.GetSize()) << c.name << ": every square once";
    EXPECT_EQ(static_cast<int>(covered.size()), c.quads.GetSize()) << c.name;
  }
}

TEST(TriangleMesh, MergedRectangleTakesEachCornerFromItsSquare)
{
  CTriangleMesh const mesh = Optimised(Area(10, 20, 2, 2));
  ASSERT_EQ(mesh.GetVertices().GetSize(), 4);
  auto const& v = mesh.GetVertices();
  EXPECT_EQ(v[0], CVector3<float>(9.5f, 2.0f, 19.5f));  // upper left
  EXPECT_EQ(v[1], CVector3<float>(9.5f, 2.0f, 21.5f));  // lower left
  EXPECT_EQ(v[2], CVector3<float>(11.5f, 2.0f, 21.5f)); // lower right
  EXPECT_EQ(v[3], CVector3<float>(11.5f, 2.0f, 19.5f)); // upper right
  std::vector<int> const indices(mesh.GetIndices().GetVector().begin(), mesh.GetIndices().GetVector().end());
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
}

TEST(TriangleMesh, UnevenSquaresComeFirstWithTheirOwnHeights)
{
  CArray<SQuad> quads = Area(0, 0, 2, 2);
  quads.Add(SQuad{CPixel(5, 0), {1.0f, 2.0f, 3.0f, 4.0f}});
  CTriangleMesh const mesh = Optimised(quads);
  ASSERT_EQ(mesh.GetVertices().GetSize(), 8);
  auto const& v = mesh.GetVertices();
  EXPECT_EQ(v[0], CVector3<float>(4.5f, 1.0f, -0.5f));
  EXPECT_EQ(v[1], CVector3<float>(4.5f, 2.0f, 0.5f));
  EXPECT_EQ(v[2], CVector3<float>(5.5f, 3.0f, 0.5f));
  EXPECT_EQ(v[3], CVector3<float>(5.5f, 4.0f, -0.5f));
  EXPECT_EQ(v[4], CVector3<float>(-0.5f, 2.0f, -0.5f)); // then the merged 2 x 2
}

TEST(TriangleMesh, EmptyInputGivesNothing)
{
  CTriangleMesh const mesh = Optimised(CArray<SQuad>());
  EXPECT_TRUE(mesh.GetVertices().IsEmpty());
  EXPECT_TRUE(mesh.GetIndices().IsEmpty());
}
