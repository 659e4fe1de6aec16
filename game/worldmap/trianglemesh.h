#pragma once
// CTriangleMesh turns pixel squares, each with its own four corner heights, into one indexed
// triangle list. Squares whose corners are level are merged on a grid over the squares'
// bounding box into square blocks of 2, 4, 8, 16 and 32 cells a side (blocks start only at
// multiples of their size from the box's corner), so a large level area costs two triangles
// instead of two a pixel. Heights are not compared between squares: any level squares merge.
// Uneven squares come first in the output, each as its own two triangles.

#include "engine/foundation/array.h"
#include "engine/foundation/vector.h"
#include "game/map/pixel.h"

struct SQuad
{
  CPixel pixel;     // the square's centre; it spans pixel +- 0.5 in x and y ("upper" is smaller y)
  float heights[4]; // corners upper left, lower left, lower right, upper right
};

class CTriangleMesh
{
public:
  explicit CTriangleMesh(CArray<SQuad> const& quads);

  // Fills the vertices (x, height, y) and the indices, six a rectangle. Called once.
  void Optimize();

  CArray<CVector3<float>> const& GetVertices() const { return m_Vertices; }
  CArray<int> const& GetIndices() const { return m_Indices; }

private:
  // Four vertices and two triangles of one rectangle, corners in the order of SQuad::heights.
  void Emit(CVector3<float> const (&corners)[4]);

  CArray<SQuad> m_Quads;
  CArray<CVector3<float>> m_Vertices;
  CArray<int> m_Indices;
};
