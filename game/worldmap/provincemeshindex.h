#pragma once
// A land province's picking mesh is six points a pixel (two triangles), and a large province
// has tens of thousands of them. CProvinceMeshIndex groups the mesh's pixels into square tiles
// of object space, each with the box around its points, so that a picking line is tried only
// against the triangles of the tiles it passes through. The mesh keeps its own order; the
// index only lists which of its pixels lie in which tile.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/vector.h"

namespace Windows {
struct D3DXVECTOR3;
}

class CProvinceMeshIndex
{
public:
  // Tiles are this many pixels a side.
  static constexpr int TILE_SIZE = 8;

  // From a mesh laid out as six points a pixel; replaces what was built before.
  void Build(Windows::D3DXVECTOR3 const* points, std::size_t pixels);

  // Calls visit(pixel) for every pixel of each tile whose box the whole line through origin
  // along direction meets (behind the origin too, as the mesh's own triangle test counts hits
  // there). Any triangle the line meets is among them.
  template <typename F>
  void VisitPixelsNear(CVector3<float> const& origin, CVector3<float> const& direction, F&& visit) const
  {
    for (STile const& tile : m_Tiles)
      if (LineMeetsBox(origin, direction, tile.low, tile.high))
        for (uint32_t i = tile.first; i < tile.first + tile.count; ++i)
          visit(m_Pixels[i]);
  }

  // Whether the whole line meets the box grown by a margin that covers the rounding of the
  // triangle test.
  static bool LineMeetsBox(CVector3<float> const& origin, CVector3<float> const& direction, float const low[3],
                           float const high[3]);

  std::size_t GetTileCount() const { return m_Tiles.size(); }

private:
  struct STile
  {
    float low[3];
    float high[3];
    uint32_t first;  // into m_Pixels
    uint32_t count;
  };
  std::vector<STile> m_Tiles;
  std::vector<uint32_t> m_Pixels;  // the mesh's pixel numbers, tile by tile
};
