#pragma once
// Vertex blending for the fixed-function draws: OpenGL's compatibility pipeline under Mesa
// blends nothing, so vertices with blend weights (D3DFVF_XYZB1..3) are blended on the CPU
// into a copy before the draw, which then goes through the view alone. With n weights
// used, a position becomes w0 p M0 + ... + w(n-1) p M(n-1) + (1 - w0 - ... - w(n-1)) p Mn,
// a normal the same sum through the inverse transposes of the matrices' upper 3 x 3.
#include <cstdint>

#include "platform/d3d9/d3d9types.h"

namespace Halvik {

// The weights a draw blends with: D3DRS_VERTEXBLEND's 1 to 3 weights, no more than the
// layout carries; 0 (no blending, world matrix 0 alone) for any other state or layout.
uint32_t BlendWeightsUsed(Windows::DWORD fvf, Windows::DWORD vertexBlend);

// Blends vertices [first, first + count) of `vertices` (layout `fvf`, `stride` bytes apart)
// into the same places of `out`, which holds a copy of them; the weights and every other
// attribute are left as they are. `worlds` holds world matrices 0 to `weights`.
void BlendVertices(Windows::DWORD fvf, uint32_t stride, uint32_t weights, const Windows::D3DXMATRIX* worlds,
                   const uint8_t* vertices, uint32_t first, uint32_t count, uint8_t* out);

}  // namespace Halvik
