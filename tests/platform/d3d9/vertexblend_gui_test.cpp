// Vertex blending on a real window: world matrices 1 to 3 and the blend state kept, the
// capability and its preference, and a two-bone bar drawn blended through both draw paths
// (its far half moved by the second matrix, its near half where it was).
#define LAYER_LOG_NAME "vertexblend"
#include "devicefixture.h"

#include <cstring>
#include <fstream>

#include <unistd.h>

#include "platform/d3d9/primitives.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

namespace {

D3DXMATRIX Translation(float x, float y) {
  D3DXMATRIX m;
  D3DXMatrixTranslation(&m, x, y, 0);
  return m;
}

struct SBlendVertex {
  float x, y, z, weight;
};

// A bar along x in clip space, 0.2 high: the near column (x -0.8) wholly on matrix 0, the
// middle (x 0) half and half, the far column (x 0.8) wholly on matrix 1.
const SBlendVertex kBar[6] = {{-0.8f, -0.1f, 0.5f, 1}, {-0.8f, 0.1f, 0.5f, 1}, {0, -0.1f, 0.5f, 0.5f},
                              {0, 0.1f, 0.5f, 0.5f},   {0.8f, -0.1f, 0.5f, 0}, {0.8f, 0.1f, 0.5f, 0}};
const uint16_t kBarFaces[12] = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5};

class VertexBlendOnDisplay : public DeviceOnDisplay {
 protected:
  void SetUp() override {
    PlainState();
    Imp()->Stages().SetColorOnly();
    sDevice->SetVertexDeclaration(nullptr);
    sDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  }
  void TearDown() override {
    const D3DXMATRIX identity = Translation(0, 0);
    for (UINT n = 0; n < 4; ++n) sDevice->SetTransform(D3DTS_WORLDMATRIX(n), &identity);
    sDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
  }
  // Lit at clip-space (x, y)?
  static bool Lit(float x, float y) {
    const int px = int((x + 1) / 2 * kWidth), py = int((1 - y) / 2 * kHeight);
    return (PixelAt(px, py) & 0xFFFFFF) != 0;
  }
};

}  // namespace

TEST_F(VertexBlendOnDisplay, WorldMatricesOneToThreeAndTheBlendStateAreKept) {
  for (UINT n = 1; n < 4; ++n) {
    const D3DXMATRIX m = Translation(float(n), 2);
    EXPECT_EQ(sDevice->SetTransform(D3DTS_WORLDMATRIX(n), &m), 0) << n;
  }
  for (UINT n = 1; n < 4; ++n) {
    D3DXMATRIX back;
    ASSERT_EQ(sDevice->GetTransform(D3DTS_WORLDMATRIX(n), &back), 0) << n;
    EXPECT_EQ(back._41, float(n));
    EXPECT_EQ(back._42, 2.0f);
  }
  D3DXMATRIX world;
  sDevice->GetTransform(D3DTS_WORLD, &world);
  EXPECT_EQ(world._41, 0.0f) << "matrix 0 is the world matrix, untouched by the others";
  const D3DXMATRIX m = Translation(1, 1);
  EXPECT_EQ(sDevice->SetTransform(D3DTS_WORLDMATRIX(4), &m), kD3DFail) << "four matrices blend, no more";
  EXPECT_EQ(sDevice->GetTransform(D3DTS_WORLDMATRIX(4), &world), kD3DFail);

  EXPECT_EQ(sDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_2WEIGHTS), 0);
  DWORD state = 99;
  EXPECT_EQ(sDevice->GetRenderState(D3DRS_VERTEXBLEND, &state), 0);
  EXPECT_EQ(state, D3DVBF_2WEIGHTS);
}

TEST_F(VertexBlendOnDisplay, FourBlendMatricesUnlessThePreferenceSaysOtherwise) {
  D3DCAPS9 caps{};
  ASSERT_EQ(sDevice->GetDeviceCaps(&caps), 0);
  EXPECT_EQ(caps.MaxVertexBlendMatrices, 4u);
  const std::string path = std::string(TEST_BINARY_DIR) + "/vertexblend-prefs-" + std::to_string(getpid()) + ".plist";
  for (auto [value, expected] : {std::pair{"0", 0u}, std::pair{"2", 2u}, std::pair{"9", 4u}}) {
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict><key>debug</key><dict>"
                           "<key>MaxVertexBlendMatrices</key><string>"
                        << value << "</string></dict></dict></plist>\n";
    Halvik::Prefs::me().setUserPreferencesFilename(path.c_str());
    ASSERT_EQ(sD3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), 0);
    EXPECT_EQ(caps.MaxVertexBlendMatrices, expected) << "preference " << value;
  }
  Halvik::Prefs::me().setUserPreferencesFilename(TEST_BINARY_DIR "/no-such-preferences.plist");
  std::remove(path.c_str());
  ASSERT_EQ(sD3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), 0);
  EXPECT_EQ(caps.MaxVertexBlendMatrices, 4u);
}

// Matrix 1 lifts by 0.5: blended, the bar's far end stands above the row it started in and
// its near end stays; unblended (state 0) the weights are passed over. Both through a
// vertex buffer (client arrays) and through caller memory (immediate), and the next plain
// draw is moved by the world matrix again.
TEST_F(VertexBlendOnDisplay, ATwoBoneBarBendsWhereItsWeightsSay) {
  const D3DXMATRIX lift = Translation(0, 0.5f), near = Translation(0, 0);
  IDirect3DVertexBuffer9* buffer = nullptr;
  ASSERT_EQ(sDevice->CreateVertexBuffer(sizeof kBar, 0, D3DFVF_XYZB1, 0, &buffer, nullptr), 0);
  void* memory = nullptr;
  ASSERT_EQ(buffer->Lock(0, 0, &memory, 0), 0);
  std::memcpy(memory, kBar, sizeof kBar);
  buffer->Unlock();
  IDirect3DIndexBuffer9* indices = nullptr;
  ASSERT_EQ(sDevice->CreateIndexBuffer(sizeof kBarFaces, 0, D3DFMT_INDEX16, 0, &indices, nullptr), 0);
  ASSERT_EQ(indices->Lock(0, 0, &memory, 0), 0);
  std::memcpy(memory, kBarFaces, sizeof kBarFaces);
  indices->Unlock();
  SBlendVertex unindexed[12];
  for (int i = 0; i < 12; ++i) unindexed[i] = kBar[kBarFaces[i]];

  struct Case {
    const char* name;
    DWORD state;
    bool immediate;
    bool bent;
  };
  const Case cases[] = {{"arrays, one weight", D3DVBF_1WEIGHTS, false, true},
                        {"immediate, one weight", D3DVBF_1WEIGHTS, true, true},
                        {"arrays, blending off", D3DVBF_DISABLE, false, false},
                        {"immediate, three weights asked of one", D3DVBF_3WEIGHTS, true, true}};
  for (const Case& c : cases) {
    sDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    sDevice->SetTransform(D3DTS_WORLD, &near);
    sDevice->SetTransform(D3DTS_WORLDMATRIX(1), &lift);
    sDevice->SetRenderState(D3DRS_VERTEXBLEND, c.state);
    sDevice->SetFVF(D3DFVF_XYZB1);
    if (c.immediate) {
      ASSERT_EQ(sDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 4, unindexed, sizeof(SBlendVertex)), 0) << c.name;
    } else {
      sDevice->SetStreamSource(0, buffer, 0, sizeof(SBlendVertex));
      sDevice->SetIndices(indices);
      ASSERT_EQ(sDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 4), 0) << c.name;
    }
    EXPECT_TRUE(Lit(-0.7f, 0)) << c.name << ": the near end stays";
    EXPECT_FALSE(Lit(-0.7f, 0.3f)) << c.name;
    EXPECT_EQ(Lit(0.7f, 0.48f), c.bent) << c.name << ": the far end lifted";
    EXPECT_EQ(Lit(0.7f, 0), !c.bent) << c.name << ": the far end's first row";
    EXPECT_EQ(Lit(0, 0.2f), c.bent) << c.name << ": the joint lifted by half";
  }
  // A corner past the six vertices is not blended from beyond the buffer: the draw fails.
  ASSERT_EQ(indices->Lock(0, 0, &memory, 0), 0);
  static_cast<uint16_t*>(memory)[11] = 6;
  indices->Unlock();
  sDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_1WEIGHTS);
  sDevice->SetStreamSource(0, buffer, 0, sizeof(SBlendVertex));
  sDevice->SetIndices(indices);
  EXPECT_EQ(sDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 4), kD3DFail);
  EXPECT_EQ(sDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 3), 0) << "the faces before it draw";
  sDevice->SetStreamSource(0, nullptr, 0, 0);
  sDevice->SetIndices(nullptr);
  buffer->Release();
  indices->Release();

  // A plain triangle at the origin, moved right by the world matrix after a blended draw.
  sDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  sDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
  const D3DXMATRIX right = Translation(0.5f, 0);
  sDevice->SetTransform(D3DTS_WORLD, &right);
  const float triangle[9] = {-0.1f, -0.1f, 0.5f, 0, 0.1f, 0.5f, 0.1f, -0.1f, 0.5f};
  sDevice->SetFVF(D3DFVF_XYZ);
  ASSERT_EQ(sDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, 12), 0);
  EXPECT_TRUE(Lit(0.5f, -0.05f)) << "world x view loaded again";
  EXPECT_FALSE(Lit(0, -0.05f));
}
