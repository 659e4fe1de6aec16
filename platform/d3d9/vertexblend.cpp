/*
 * Blends positions and normals on the CPU from weights stored in the vertices. BlendWeightsUsed
 * gives the weight count for a draw, and BlendVertices takes that count together with one more
 * matrix than weights, the last matrix getting the remainder.
 */
#include "platform/d3d9/vertexblend.h"

#include <cstring>

#include "platform/d3d9/primitives.h"
#include "platform/d3dxmath/d3dxmath.h"

namespace Halvik {

using namespace Windows;

uint32_t BlendWeightsUsed(DWORD fvf, DWORD vertexBlend) {
  if (vertexBlend < 1 || vertexBlend > 3) return 0;
  const uint32_t carried = BlendWeightsOf(fvf);
  // A layout carrying 1 weight under a state of 3 blends with 1.
  return vertexBlend < carried ? vertexBlend : carried;
}

void BlendVertices(DWORD fvf, uint32_t stride, uint32_t weights, const D3DXMATRIX* worlds, const uint8_t* vertices,
                   uint32_t first, uint32_t count, uint8_t* out) {
  if (weights == 0 || weights > 3) return;
  const bool normals = (fvf & D3DFVF_NORMAL) != 0;
  // The offset counts the weights the layout carries, not those used: with 2 carried the normal
  // starts at 12 + 8 = 20.
  const size_t normalAt = 12 + 4 * size_t(BlendWeightsOf(fvf));
  // Normals go through the inverse transposes (a matrix that does not invert: itself).
  D3DXMATRIX turns[4];
  for (uint32_t m = 0; m <= weights; ++m) {
    D3DXMATRIX inverse;
    if (D3DXMatrixInverse(&inverse, nullptr, &worlds[m]))
      D3DXMatrixTranspose(&turns[m], &inverse);
    else
      turns[m] = worlds[m];
  }
  // Indices are absolute in both arrays, so vertex `first` is also written at `first` in `out`.
  for (uint32_t v = first; v < first + count; ++v) {
    const uint8_t* from = vertices + size_t(v) * stride;
    uint8_t* to = out + size_t(v) * stride;
    float w[4];
    std::memcpy(w, from + 12, 4 * weights);
    float last = 1.0f;
    for (uint32_t i = 0; i < weights; ++i) last -= w[i];
    // Weights 0.5 and 0.2 leave 0.3 for matrix 2.
    w[weights] = last;
    D3DXVECTOR3 position, normal, sum(0, 0, 0), normalSum(0, 0, 0);
    std::memcpy(&position, from, 12);
    if (normals) std::memcpy(&normal, from + normalAt, 12);
    for (uint32_t m = 0; m <= weights; ++m) {
      D3DXVECTOR3 moved;
      D3DXVec3TransformCoord(&moved, &position, &worlds[m]);
      sum += moved * w[m];
      if (normals) {
        D3DXVec3TransformNormal(&moved, &normal, &turns[m]);
        normalSum += moved * w[m];
      }
    }
    std::memcpy(to, &sum, 12);
    // The blended normal is stored as summed, without being brought back to unit length.
    if (normals) std::memcpy(to + normalAt, &normalSum, 12);
  }
}

}  // namespace Halvik
