/*
 * Cuts a picking mesh into tiles of 8 by 8 pixels and tests a line against a tile's box. Build
 * pairs each pixel number with the key of its tile, sorts the pairs and turns each run of equal
 * keys into one slice of m_Pixels with its own box. LineMeetsBox then decides which slices a line
 * has to visit. Only pixel numbers and boxes are kept, so Build must run again whenever the points
 * change.
 */
#include "game/worldmap/provincemeshindex.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/d3dxmath/d3dxmath.h"

namespace
{
constexpr int POINTS_PER_PIXEL = 6;
// Far more than the triangle test's rounding (it works in doubles); a hundredth of a pixel
// costs nothing in tiles met.
constexpr double BOX_MARGIN = 0.01;

int64_t TileKey(Windows::D3DXVECTOR3 const& corner)
{
  // Floor, not truncation, keeps the tiles on both sides of zero apart: x = -1 falls in tile -1
  // and x = 1 in tile 0. A corner at x 10, z -3 is in tile (1, -1), so its key is -4294967296 + 1.
  auto const tile = [](float v) {
    return static_cast<int64_t>(std::floor(static_cast<double>(v) / CProvinceMeshIndex::TILE_SIZE));
  };
  // Pixels lie within a few thousand of the province's position: 32 bits a side are plenty.
  return tile(corner.z) * (int64_t(1) << 32) + (tile(corner.x) & 0xFFFFFFFF);
}
}  // namespace

void CProvinceMeshIndex::Build(Windows::D3DXVECTOR3 const* points, std::size_t pixels)
{
  m_Tiles.clear();
  m_Pixels.clear();
  if (points == nullptr || pixels == 0)
    return;
  std::vector<std::pair<int64_t, uint32_t>> keyed;
  keyed.reserve(pixels);
  for (std::size_t i = 0; i < pixels; ++i)
    keyed.emplace_back(TileKey(points[i * POINTS_PER_PIXEL]), static_cast<uint32_t>(i));
  // Equal keys end up side by side, and within a tile the pixel numbers rise.
  std::sort(keyed.begin(), keyed.end());
  m_Pixels.reserve(pixels);
  for (std::size_t i = 0; i < keyed.size();)
  {
    STile tile{};
    tile.first = static_cast<uint32_t>(m_Pixels.size());
    Windows::D3DXVECTOR3 const& start = points[static_cast<std::size_t>(keyed[i].second) * POINTS_PER_PIXEL];
    // The box starts at a real point of the tile; starting at zero would stretch it to the origin.
    tile.low[0] = tile.high[0] = start.x;
    tile.low[1] = tile.high[1] = start.y;
    tile.low[2] = tile.high[2] = start.z;
    std::size_t end = i;
    for (; end < keyed.size() && keyed[end].first == keyed[i].first; ++end)
    {
      uint32_t const pixel = keyed[end].second;
      m_Pixels.push_back(pixel);
      for (int k = 0; k < POINTS_PER_PIXEL; ++k)
      {
        Windows::D3DXVECTOR3 const& p = points[static_cast<std::size_t>(pixel) * POINTS_PER_PIXEL + k];
        float const v[3] = {p.x, p.y, p.z};
        for (int axis = 0; axis < 3; ++axis)
        {
          tile.low[axis] = std::min(tile.low[axis], v[axis]);
          tile.high[axis] = std::max(tile.high[axis], v[axis]);
        }
      }
    }
    tile.count = static_cast<uint32_t>(end - i);
    m_Tiles.push_back(tile);
    i = end;
  }
}

bool CProvinceMeshIndex::LineMeetsBox(CVector3<float> const& origin, CVector3<float> const& direction,
                                      float const low[3], float const high[3])
{
  double const o[3] = {origin.x, origin.y, origin.z};
  double const d[3] = {direction.x, direction.y, direction.z};
  double enter = -HUGE_VAL, leave = HUGE_VAL;
  for (int axis = 0; axis < 3; ++axis)
  {
    double const lo = static_cast<double>(low[axis]) - BOX_MARGIN, hi = static_cast<double>(high[axis]) + BOX_MARGIN;
    if (d[axis] == 0.0)
    {
      // Parallel to the slab: inside it everywhere or nowhere.
      if (o[axis] < lo || o[axis] > hi)
        return false;
      continue;
    }
    // These are the line parameters at the two faces, swapped when the direction is negative. The
    // line meets the box only if the last entry comes no later than the first exit.
    double a = (lo - o[axis]) / d[axis], b = (hi - o[axis]) / d[axis];
    if (a > b)
      std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
    if (enter > leave)
      return false;
  }
  return true;
}
