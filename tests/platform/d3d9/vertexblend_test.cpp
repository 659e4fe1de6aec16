// Vertex blending on the CPU: how many weights a draw uses, and positions and normals
// blended by the world matrices with the last weight implied.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/d3d9/primitives.h"
#include "platform/d3d9/vertexblend.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

namespace {

D3DXMATRIX Translation(float x, float y, float z) {
  D3DXMATRIX m;
  D3DXMatrixTranslation(&m, x, y, z);
  return m;
}

D3DXMATRIX Scaling(float x, float y, float z) {
  D3DXMATRIX m;
  D3DXMatrixScaling(&m, x, y, z);
  return m;
}

// Position, weights, normal, one texture set: the layout the skinned meshes take.
std::vector<float> Vertex(D3DXVECTOR3 p, std::vector<float> weights, D3DXVECTOR3 n) {
  std::vector<float> v{p.x, p.y, p.z};
  v.insert(v.end(), weights.begin(), weights.end());
  v.insert(v.end(), {n.x, n.y, n.z, 0.25f, 0.75f});
  return v;
}

void ExpectNear(const float* at, D3DXVECTOR3 expected, const char* what) {
  EXPECT_NEAR(at[0], expected.x, 1e-4) << what;
  EXPECT_NEAR(at[1], expected.y, 1e-4) << what;
  EXPECT_NEAR(at[2], expected.z, 1e-4) << what;
}

}  // namespace

TEST(VertexBlend, WeightsUsedByStateAndLayout) {
  struct Case {
    DWORD fvf, state;
    uint32_t weights;
  };
  const Case cases[] = {
      {D3DFVF_XYZB1 | D3DFVF_NORMAL, D3DVBF_1WEIGHTS, 1},
      {D3DFVF_XYZB3 | D3DFVF_TEX1, D3DVBF_2WEIGHTS, 2},
      {D3DFVF_XYZB3, D3DVBF_3WEIGHTS, 3},
      {D3DFVF_XYZB1 | D3DFVF_NORMAL, D3DVBF_3WEIGHTS, 1},  // no more than the vertices carry
      {D3DFVF_XYZB2, D3DVBF_DISABLE, 0},
      {D3DFVF_XYZB2, D3DVBF_0WEIGHTS, 0},                   // world matrix 0 alone
      {D3DFVF_XYZB2, D3DVBF_TWEENING, 0},
      {D3DFVF_XYZ | D3DFVF_NORMAL, D3DVBF_2WEIGHTS, 0},     // nothing to blend with
      {D3DFVF_XYZRHW, D3DVBF_1WEIGHTS, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Halvik::BlendWeightsUsed(c.fvf, c.state), c.weights) << std::hex << c.fvf << " state " << c.state;
  EXPECT_EQ(D3DXGetFVFVertexSize(D3DFVF_XYZB1), 16u);
  EXPECT_EQ(D3DXGetFVFVertexSize(D3DFVF_XYZB2 | D3DFVF_NORMAL), 32u);
  EXPECT_EQ(D3DXGetFVFVertexSize(D3DFVF_XYZB3 | D3DFVF_NORMAL | D3DFVF_TEX1), 44u);
  EXPECT_EQ(D3DXGetFVFVertexSize(D3DFVF_XYZRHW | D3DFVF_TEX1), 24u);
}

// Two vertices of three weights; the first of the block is left alone, the second blended:
// 0.25 of matrix 0, 0.5 of matrix 1, 0.125 of matrix 2 and the implied 0.125 of matrix 3.
// Its normal goes through the inverse transposes: a stretch along x shortens it along x.
TEST(VertexBlend, PositionsAndNormalsBlendWithTheLastWeightImplied) {
  const DWORD fvf = D3DFVF_XYZB3 | D3DFVF_NORMAL | D3DFVF_TEX1;
  const uint32_t stride = D3DXGetFVFVertexSize(fvf);
  std::vector<float> block = Vertex({9, 9, 9}, {1, 0, 0}, {0, 0, 1});
  const std::vector<float> second = Vertex({1, 2, 3}, {0.25f, 0.5f, 0.125f}, {1, 1, 0});
  block.insert(block.end(), second.begin(), second.end());
  ASSERT_EQ(block.size() * 4, 2u * stride);
  const D3DXMATRIX worlds[4] = {Translation(0, 0, 0), Translation(4, 0, 0), Scaling(2, 1, 1), Translation(0, 8, 0)};
  std::vector<float> out = block;
  Halvik::BlendVertices(fvf, stride, 3, worlds, reinterpret_cast<const uint8_t*>(block.data()), 1, 1,
                        reinterpret_cast<uint8_t*>(out.data()));

  const float* first = out.data();
  ExpectNear(first, {9, 9, 9}, "outside the range: untouched");
  const float* blended = out.data() + stride / 4;
  const D3DXVECTOR3 p(1, 2, 3);
  const D3DXVECTOR3 expected = p * 0.25f + (p + D3DXVECTOR3(4, 0, 0)) * 0.5f + D3DXVECTOR3(2, 2, 3) * 0.125f +
                               (p + D3DXVECTOR3(0, 8, 0)) * 0.125f;
  ExpectNear(blended, expected, "position");
  EXPECT_EQ(std::memcmp(blended + 3, second.data() + 3, 12), 0) << "weights kept";
  ExpectNear(blended + 6, {0.875f + 0.0625f, 1, 0}, "normal through the inverse transposes");
  EXPECT_EQ(blended[9], 0.25f);
  EXPECT_EQ(blended[10], 0.75f);
}

// With one weight of two matrices, a vertex weighted 0.25 / 0.75 lies at 0.25 M0 v + 0.75 M1 v.
TEST(VertexBlend, OneWeightBlendsTwoMatrices) {
  const DWORD fvf = D3DFVF_XYZB1;
  const std::vector<float> vertex{2, 0, 0, 0.25f};
  D3DXMATRIX turn;
  D3DXMatrixRotationZ(&turn, 1.5707963f);
  const D3DXMATRIX worlds[2] = {Translation(0, 0, 1), turn};
  std::vector<float> out = vertex;
  Halvik::BlendVertices(fvf, 16, 1, worlds, reinterpret_cast<const uint8_t*>(vertex.data()), 0, 1,
                        reinterpret_cast<uint8_t*>(out.data()));
  ExpectNear(out.data(), D3DXVECTOR3(2, 0, 1) * 0.25f + D3DXVECTOR3(0, 2, 0) * 0.75f, "blended");
  EXPECT_EQ(out[3], 0.25f);
}
