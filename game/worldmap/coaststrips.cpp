// Where land meets water: the shore strips that run from a land pixel's edge down under the
// water, and the wave pieces the shore manager animates. Both follow the water mask of the
// map data cache around the land pixel; sides and corners are tested independently, and a
// corner counts only when both of its sides are water or neither is.
#include <cmath>

#include "game/worldmap/provincemanager.h"
#include "game/worldmap/provincetexel.h"
#include "game/worldmap/qrvmapcache.h"
#include "platform/d3d9/d3d9.h"

namespace
{
// Only heights above zero get through: 1.5 stays 1.5, while 0 and -0.4 both give 0. Neg gives the
// same amount with the sign turned, so 1.5 becomes -1.5. AddCoastPieces uses the two to move wave
// ends away from the land along either axis.
float Pos(float v) { return v > 0.0f ? v : 0.0f; }
float Neg(float v) { return v > 0.0f ? -v : 0.0f; }

// Shore piece kinds by the water neighbour that caused them.
enum : int
{
  // Values below 4 are side strips with four vertices, the others corner strips with three.
  // WriteShoreGeometry tells them apart by a plain comparison with 4, so the numbering must keep
  // the two groups in this order.
  SHORE_RIGHT = 0,
  SHORE_LEFT = 1,
  SHORE_BELOW = 2,
  SHORE_ABOVE = 3,
  SHORE_LOWER_RIGHT = 4,
  SHORE_LOWER_LEFT = 5,
  SHORE_UPPER_RIGHT = 6,
  SHORE_UPPER_LEFT = 7,
};

// Where a strip ends: 2.5 pixels out from the land pixel's edge, 2.1 below zero height.
constexpr float STRIP_OUT = 3.0f;
constexpr float STRIP_DEPTH = -2.1f;

// The length is divided by without a test, so the vector must not be zero. The callers pass fixed
// slopes: (2, 1, 0) comes out as about (0.894, 0.447, 0).
CVector3<float> Normalised(float x, float y, float z)
{
  float const length = std::sqrt(x * x + y * y + z * z);
  return CVector3<float>(x / length, y / length, z / length);
}
} // namespace

// Appends to both lists and keeps what they hold; the result counts the strips added, not the
// waves. The pixel is taken to be land without a test. A lone land pixel with water all round
// gives four side and four corner strips, so 8, and 12 waves: one for each side, two for each
// corner.
int AddCoastPieces(CQRVMapCache const& cache, int x, int y, int provinceId, SBeachPieces& pieces,
                   std::vector<SWavePiece>& waves)
{
  // W takes offsets from the land pixel, h takes absolute grid positions. h(i, j) is the height at
  // the lower right corner of pixel (i, j), so the land pixel's own corners are h(x, y), h(x - 1,
  // y), h(x, y - 1) and h(x - 1, y - 1).
  auto W = [&](int dx, int dy) { return cache.IsWater(x + dx, y + dy); };
  auto h = [&](int i, int j) { return cache.GetHeight(i, j); };
  // px and py name the water pixel the wave lies on, not the land pixel. The kinds are a numbering
  // of their own, unrelated to the SHORE_ values.
  auto wave = [&](int px, int py, int kind, float ax, float az, float bx, float bz) {
    waves.push_back(SWavePiece{CPixel(px, py), kind, ax, az, bx, bz});
  };
  std::size_t const before = pieces.pieces.size();
  CPixel const pixel(x, y);

  if (W(0, 1))
  {
    pieces.Add(pixel, SHORE_BELOW, provinceId);
    // a belongs to the lower left corner, b to the lower right. An end also moves sideways where
    // the water turns round its corner. With heights 0.4 and 0.6 and both lower diagonals water,
    // water left and right gives kind 9 with (-0.4, 0.4) and (0.6, 0.6); land left and right gives
    // kind 7 with (0, 0.4) and (0, 0.6).
    float const a = Pos(h(x - 1, y)), b = Pos(h(x, y));
    bool const right = W(1, 1), left = W(-1, 1);
    if (right && left)
    {
      if (W(1, 0) && W(-1, 0))
        wave(x, y + 1, 9, -a, a, b, b);
      else if (W(1, 0))
        wave(x, y + 1, 11, 0, a, b, b);
      else if (W(-1, 0))
        wave(x, y + 1, 10, -a, a, 0, b);
      else
        wave(x, y + 1, 7, 0, a, 0, b);
    }
    else if (!right && !left)
      wave(x, y + 1, 8, 0, a, 0, b);
    else if (right && !W(1, 0))
      wave(x, y + 1, 12, 0, b, 0, b);
    else if (left && !W(-1, 0))
      wave(x, y + 1, 13, 0, a, 0, a);
  }
  if (W(0, -1))
  {
    pieces.Add(pixel, SHORE_ABOVE, provinceId);
    // Above the land the way out is towards smaller z, hence Neg. Both values are zero or
    // negative, so the right end needs -b to move towards larger x.
    float const a = Neg(h(x - 1, y - 1)), b = Neg(h(x, y - 1));
    bool const right = W(1, -1), left = W(-1, -1);
    if (right && left)
    {
      if (W(1, 0) && W(-1, 0))
        wave(x, y - 1, 2, a, a, -b, b);
      else if (W(1, 0))
        wave(x, y - 1, 4, 0, a, -b, b);
      else if (W(-1, 0))
        wave(x, y - 1, 3, a, a, 0, b);
      else
        wave(x, y - 1, 0, 0, a, 0, b);
    }
    else if (!right && !left)
      wave(x, y - 1, 1, 0, a, 0, b);
    else if (right && !W(1, 0))
      wave(x, y - 1, 5, 0, b, 0, b);
    else if (left && !W(-1, 0))
      wave(x, y - 1, 6, 0, a, 0, a);
  }
  if (W(1, 0))
  {
    pieces.Add(pixel, SHORE_RIGHT, provinceId);
    // On the upright sides the first end is the lower corner and the second the upper one. With a
    // single diagonal in water and land on the side next to it, both ends take the height of that
    // diagonal's corner: c below, d above.
    float const c = Pos(h(x, y)), d = Pos(h(x, y - 1));
    bool const below = W(1, 1), above = W(1, -1);
    if (below && above)
    {
      if (W(0, 1) && W(0, -1))
        wave(x + 1, y, 16, c, c, d, -d);
      else if (W(0, 1))
        wave(x + 1, y, 17, c, c, d, 0);
      else if (W(0, -1))
        wave(x + 1, y, 18, c, 0, d, -d);
      else
        wave(x + 1, y, 14, c, 0, d, 0);
    }
    else if (!below && !above)
      wave(x + 1, y, 15, c, 0, d, 0);
    else if (below && !W(0, 1))
      wave(x + 1, y, 20, c, 0, c, 0);
    else if (above && !W(0, -1))
      wave(x + 1, y, 19, d, 0, d, 0);
  }
  if (W(-1, 0))
  {
    pieces.Add(pixel, SHORE_LEFT, provinceId);
    float const e = Neg(h(x - 1, y)), f = Neg(h(x - 1, y - 1));
    bool const below = W(-1, 1), above = W(-1, -1);
    if (below && above)
    {
      if (W(0, 1) && W(0, -1))
        wave(x - 1, y, 23, e, -e, f, f);
      else if (W(0, 1))
        wave(x - 1, y, 24, e, -e, f, 0);
      else if (W(0, -1))
        wave(x - 1, y, 25, e, 0, f, e);
      else
        wave(x - 1, y, 21, e, 0, f, 0);
    }
    else if (!below && !above)
      wave(x - 1, y, 22, e, 0, f, 0);
    else if (below && !W(0, 1))
      wave(x - 1, y, 27, e, 0, e, 0);
    else if (above && !W(0, -1))
      wave(x - 1, y, 26, f, 0, f, 0);
  }
  // A corner with water on both sides gets a corner strip and one or two surf pieces, by
  // whether the water also runs on around the neighbouring corners (p, q).
  auto corner = [&](int pFirst, int qSecond, int alone, int qFirst, int pSecond, bool p, bool q, int px, int py,
                    float ax, float az, float bx, float bz) {
    // The first piece follows p and the second follows q. For the upper left corner, p and q
    // together give 35 and 37, p alone 35 and 38, q alone 36 and 37, and neither gives the single
    // piece 34.
    if (p || q)
    {
      wave(px, py, p ? pFirst : qFirst, ax, az, bx, bz);
      wave(px, py, q ? qSecond : pSecond, ax, az, bx, bz);
    }
    else
      wave(px, py, alone, ax, az, bx, bz);
  };
  if (W(-1, -1))
  {
    float const g = Neg(h(x - 1, y - 1));
    if (W(0, -1) && W(-1, 0))
    {
      pieces.Add(pixel, SHORE_UPPER_LEFT, provinceId);
      corner(35, 37, 34, 36, 38, W(0, 1) && W(-1, 1), W(1, -1) && W(1, 0), x - 1, y - 1, g, g, g, g);
    }
    else if (!W(0, -1) && !W(-1, 0))
    {
      float const s = -h(x - 2, y - 1) > 0.0f ? -h(x - 2, y - 1) : g;
      float const t = -h(x - 1, y - 2) > 0.0f ? -h(x - 1, y - 2) : g;
      wave(x - 1, y - 1, 39, s, s, t, t);
    }
  }
  if (W(1, -1))
  {
    float const k = Pos(h(x, y - 1));
    if (W(0, -1) && W(1, 0))
    {
      pieces.Add(pixel, SHORE_UPPER_RIGHT, provinceId);
      corner(29, 31, 28, 30, 32, W(0, 1) && W(1, 1), W(-1, 0) && W(-1, -1), x + 1, y - 1, k, -k, k, -k);
    }
    else if (!W(0, -1) && !W(1, 0))
    {
      // With land on both sides the water only touches at the diagonal. The heights then come from
      // the water pixel's two corners next to the shared one, here its upper left and lower right.
      float const m = h(x, y - 2), n = h(x + 1, y - 1);
      wave(x + 1, y - 1, 33, m, -m, n, -n);
    }
  }
  if (W(-1, 1))
  {
    float const l = Pos(h(x - 1, y));
    if (W(-1, 0) && W(0, 1))
    {
      pieces.Add(pixel, SHORE_LOWER_LEFT, provinceId);
      corner(47, 49, 46, 48, 50, W(1, 1) && W(1, 0), W(-1, -1) && W(0, -1), x - 1, y + 1, -l, l, -l, l);
    }
    else if (!W(-1, 0) && !W(0, 1))
    {
      float const m = h(x - 1, y + 1), n = h(x - 2, y);
      wave(x - 1, y + 1, 51, -m, m, -n, n);
    }
  }
  if (W(1, 1))
  {
    float const r = Pos(h(x, y));
    if (W(1, 0) && W(0, 1))
    {
      pieces.Add(pixel, SHORE_LOWER_RIGHT, provinceId);
      corner(41, 43, 40, 42, 44, W(-1, 1) && W(-1, 0), W(0, -1) && W(1, -1), x + 1, y + 1, r, r, r, r);
    }
    else if (!W(1, 0) && !W(0, 1))
    {
      float const m = h(x + 1, y), n = h(x, y + 1);
      wave(x + 1, y + 1, 45, m, m, n, n);
    }
  }
  return static_cast<int>(pieces.pieces.size() - before);
}

// Vertex positions are relative to (cx, cy). The totals in pieces must match its list, four
// vertices and six indices for a side, three and three for a corner, because the loop writes into
// the locked buffers without a bound. The lone pixel's 8 strips need 28 vertices and 36 indices.
// No vertices counts as success with nothing created; a failed lock gives false after releasing
// the other.
bool WriteShoreGeometry(Windows::IDirect3DDevice9* device, CQRVMapCache const& cache, SBeachPieces const& pieces,
                        int cx, int cy, CPrimitivesContainer& container)
{
  if (pieces.vertexTotal == 0)
    return true;
  container.CreateVertices(device, pieces.vertexTotal, static_cast<int>(sizeof(SShoreVertex)), SHORE_VERTEX_FORMAT,
                           false, false);
  container.CreateIndices(device, pieces.indexTotal, false);
  auto* vertices = static_cast<SShoreVertex*>(container.LockVertices());
  auto* indices = static_cast<uint32_t*>(container.LockIndices());
  if (vertices == nullptr || indices == nullptr)
  {
    if (vertices != nullptr)
      container.UnlockVertices();
    if (indices != nullptr)
      container.UnlockIndices();
    return false;
  }
  int const width = cache.GetGridWidth() - 1;
  // The normals repeat every width columns. The remainder of a negative number is negative in C++,
  // so width is added before the second one: with width 100, column -1 becomes 99 and column 100
  // becomes 0. The test keeps a grid of one column from dividing by zero.
  auto normalAt = [&](int i, int j) {
    if (width > 0)
      i = ((i % width) + width) % width;
    return cache.GetLowerRightNormal(i, j);
  };
  CVector3<float> const outRight = Normalised(2, 1, 0), outLeft = Normalised(-2, 1, 0), outDown = Normalised(0, 1, 2),
                        outUp = Normalised(0, 1, -2);
  uint32_t v = 0;
  for (SBeachPiece const& piece : pieces.pieces)
  {
    int const x = piece.pixel.x, y = piece.pixel.y;
    CVector2<float> const texel = ProvinceTexel(piece.provinceId);
    float const px = static_cast<float>(x - cx), pz = static_cast<float>(y - cy);
    SShoreVertex* out = vertices + v;
    // A vertex at the land edge, on the terrain's corner (i, j) with its normal.
    auto edge = [&](float ox, float oz, int i, int j) {
      CVector3<float> const n = normalAt(i, j);
      return SShoreVertex{px + ox, cache.GetHeight(i, j), pz + oz, n.x, n.y, n.z, texel.x, texel.y};
    };
    // A vertex out under the water, facing away from the land.
    auto under = [&](float ox, float oz, CVector3<float> const& n) {
      return SShoreVertex{px + ox, STRIP_DEPTH, pz + oz, n.x, n.y, n.z, texel.x, texel.y};
    };
    // Edge vertices lie 0.5 from the pixel's centre and outer ones 3.0. The four vertices of a
    // side go round its rectangle in order, which the shared diagonal from the first to the third
    // relies on.
    switch (piece.kind)
    {
    case SHORE_RIGHT:
      out[0] = edge(0.5f, -0.5f, x, y - 1), out[1] = edge(0.5f, 0.5f, x, y);
      out[2] = under(STRIP_OUT, 0.5f, outRight), out[3] = under(STRIP_OUT, -0.5f, outRight);
      break;
    case SHORE_LEFT:
      out[0] = edge(-0.5f, 0.5f, x - 1, y), out[1] = edge(-0.5f, -0.5f, x - 1, y - 1);
      out[2] = under(-STRIP_OUT, -0.5f, outLeft), out[3] = under(-STRIP_OUT, 0.5f, outLeft);
      break;
    case SHORE_BELOW:
      out[0] = edge(0.5f, 0.5f, x, y), out[1] = edge(-0.5f, 0.5f, x - 1, y);
      out[2] = under(-0.5f, STRIP_OUT, outDown), out[3] = under(0.5f, STRIP_OUT, outDown);
      break;
    case SHORE_ABOVE:
      out[0] = edge(-0.5f, -0.5f, x - 1, y - 1), out[1] = edge(0.5f, -0.5f, x, y - 1);
      out[2] = under(0.5f, -STRIP_OUT, outUp), out[3] = under(-0.5f, -STRIP_OUT, outUp);
      break;
    // The two outer vertices have the same place and normal as the nearest outer vertices of the
    // strips below and to the right, so the triangle closes the gap between them without a seam.
    case SHORE_LOWER_RIGHT:
      out[0] = edge(0.5f, 0.5f, x, y), out[1] = under(0.5f, STRIP_OUT, outDown), out[2] = under(STRIP_OUT, 0.5f, outRight);
      break;
    case SHORE_LOWER_LEFT:
      out[0] = edge(-0.5f, 0.5f, x - 1, y), out[1] = under(-0.5f, STRIP_OUT, outDown);
      out[2] = under(-STRIP_OUT, 0.5f, outLeft);
      break;
    case SHORE_UPPER_RIGHT:
      out[0] = edge(0.5f, -0.5f, x, y - 1), out[1] = under(0.5f, -STRIP_OUT, outUp);
      out[2] = under(STRIP_OUT, -0.5f, outRight);
      break;
    default:
      out[0] = edge(-0.5f, -0.5f, x - 1, y - 1), out[1] = under(-0.5f, -STRIP_OUT, outUp);
      out[2] = under(-STRIP_OUT, -0.5f, outLeft);
      break;
    }
    int const n = piece.kind < 4 ? 4 : 3;
    *indices++ = v, *indices++ = v + 1, *indices++ = v + 2;
    // A side starting at vertex 8 gets the triangles 8, 9, 10 and 8, 10, 11.
    if (n == 4)
      *indices++ = v, *indices++ = v + 2, *indices++ = v + 3;
    v += static_cast<uint32_t>(n);
  }
  container.UnlockVertices();
  container.UnlockIndices();
  return true;
}
