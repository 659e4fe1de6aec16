// Drawing a scene into a texture's surface on a real window: into a render-target texture
// directly, and into a lockable texture through a render texture whose pixels are copied
// back, only inside the buffer and at the viewport's own place.
#define LAYER_LOG_NAME "rendertosurface"
#include "devicefixture.h"

#include <cstring>

#include "platform/d3d9/rendertosurface.h"
#include "platform/d3d9/updatedtexture.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;
using Halvik::ID3DXUpdatedTextureImp;

namespace {

// All three have full alpha, because Written and Shown force alpha to 0xFF before the comparison
// and so compare colour only.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
// The sides differ, so a mix-up of width and height shows.
constexpr UINT kW = 64, kH = 16;

// The texture starts red and the scene holds only blue and green, so red found after a scene marks
// pixels the copy did not reach.
class RenderToSurfaceOnDisplay : public DeviceOnDisplay {
 protected:
  void SetUp() override {
    PlainState();
    sDevice->GetRenderTarget(0, &mBack);
    ASSERT_EQ(sDevice->CreateTexture(kW, kH, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &mTexture, nullptr), 0);
    // The cast gives a second view of the same object, without a reference of its own; it must not
    // be released and is valid only as long as mTexture.
    mImp = dynamic_cast<ID3DXUpdatedTextureImp*>(mTexture);
    ASSERT_NE(mImp, nullptr);
    // The whole texture red, shown once.
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(mTexture->LockRect(0, &locked, nullptr, 0), 0);
    for (UINT y = 0; y < kH; ++y)
      for (UINT x = 0; x < kW; ++x) std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &kRed, 4);
    ASSERT_EQ(mTexture->UnlockRect(0), 0);
    sDevice->SetTexture(0, mTexture);
    sDevice->SetTexture(0, nullptr);
    ASSERT_EQ(mTexture->GetSurfaceLevel(0, &mSurface), 0);
    ASSERT_EQ(D3DXCreateRenderToSurface(sDevice, kW, kH, D3DFMT_A8R8G8B8, 0, 0, &mScene), 0);
  }
  // This runs even when an ASSERT stopped SetUp early, hence the null checks. The window's target
  // is set back while mBack is still held.
  void TearDown() override {
    if (mScene) mScene->Release();
    if (mSurface) mSurface->Release();
    if (mTexture) mTexture->Release();
    sDevice->SetRenderTarget(0, mBack);
    mBack->Release();
  }
  // A scene: blue everywhere, green in the top-left 8 x 4 pixels, drawn in 3D as the
  // engine draws its scenes (identity transforms: clip space, y up).
  static void DrawScene() {
    ASSERT_EQ(sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0), 0);
    // Pixels turned into clip space over the 64 x 16 target: right = -1 + 16 / 64 = -0.75 and
    // bottom = 1 - 8 / 16 = 0.5. On a target of another size the green part covers the same
    // fraction, not 8 x 4 pixels.
    const float right = -1 + 2 * 8.0f / kW, bottom = 1 - 2 * 4.0f / kH;
    struct V {
      float x, y, z;
      D3DCOLOR c;
    } quad[4] = {{-1, 1, 0.5f, kGreen}, {right, 1, 0.5f, kGreen}, {right, bottom, 0.5f, kGreen},
                 {-1, bottom, 0.5f, kGreen}};
    sDevice->SetFVF(0x42);
    ASSERT_EQ(sDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(V)), 0);
  }
  // The buffer being written, at (x, y).
  uint32_t Written(int x, int y) {
    // Reads the texture's own pixel memory without drawing, so it tells whether the scene was
    // copied back, separately from whether OpenGL has it.
    int pitch = 0;
    const uint8_t* pixels = mImp->Current()->Pixels(&pitch);
    uint32_t p;
    std::memcpy(&p, pixels + y * pitch + x * 4, 4);
    return p | 0xFF000000;
  }
  // The texture drawn 1:1 at the window's top left, read back there.
  uint32_t Shown(int x, int y) {
    // This leaves the window as render target and texture 0 unbound. Point sampling keeps
    // neighbouring rows from blending, which the checks on either side of a viewport's first row
    // depend on.
    sDevice->SetRenderTarget(0, mBack);
    PlainState();
    Imp()->Stages().SetOneTextureOnly();
    sDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    sDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    sDevice->SetTexture(0, mTexture);
    const float w = kW, h = kH;
    struct V {
      float x, y, z, rhw, u, v;
    } quad[4] = {{0, 0, 0.5f, 1, 0, 0}, {w, 0, 0.5f, 1, 1, 0}, {w, h, 0.5f, 1, 1, 1}, {0, h, 0.5f, 1, 0, 1}};
    sDevice->SetFVF(0x104);
    EXPECT_EQ(sDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(V)), 0);
    sDevice->SetTexture(0, nullptr);
    sDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    return PixelAt(x, y) | 0xFF000000;
  }
  // A failed ASSERT in here ends only this helper; the calling test records the failure and goes
  // on.
  void Scene(const D3DVIEWPORT9* viewport) {
    ASSERT_EQ(mScene->BeginScene(mSurface, viewport), 0);
    DrawScene();
    ASSERT_EQ(mScene->EndScene(0), 0);
  }

  IDirect3DSurface9* mBack = nullptr;
  IDirect3DTexture9* mTexture = nullptr;
  ID3DXUpdatedTextureImp* mImp = nullptr;
  IDirect3DSurface9* mSurface = nullptr;
  ID3DXRenderToSurface* mScene = nullptr;
};

TEST_F(RenderToSurfaceOnDisplay, SceneReachesTheTextureAndTheTargetComesBack) {
  Scene(nullptr);
  IDirect3DSurface9* target = nullptr;
  sDevice->GetRenderTarget(0, &target);
  EXPECT_EQ(target, mBack);
  // GetRenderTarget added a reference, which has to be given back even though the surface is the
  // one already in mBack.
  target->Release();
  EXPECT_EQ(Written(2, 1), kGreen);
  EXPECT_EQ(Written(20, 10), kBlue);
  EXPECT_EQ(Shown(2, 1), kGreen);
  EXPECT_EQ(Shown(20, 10), kBlue);
  EXPECT_EQ(Shown(2, 6), kBlue);
}

TEST_F(RenderToSurfaceOnDisplay, ViewportLargerThanTheSurfaceCopiesOnlyTheSurface) {
  // Four times each side: an unclamped copy would write 16 times the buffer.
  const D3DVIEWPORT9 large{0, 0, kW * 4, kH * 4, 0, 1};
  Scene(&large);
  EXPECT_EQ(Written(2, 1), kGreen);
  // The last pixel of the surface: the copy must be cut to the buffer and still reach its far
  // corner.
  EXPECT_EQ(Written(63, 15), kBlue);
  EXPECT_EQ(Shown(2, 1), kGreen) << "copied with a viewport: sent at once";
  EXPECT_EQ(Shown(63, 15), kBlue);
}

TEST_F(RenderToSurfaceOnDisplay, ViewportWithAnOriginLandsAtItsOwnRows) {
  struct Case {
    D3DVIEWPORT9 viewport;
    int firstCopiedRow;
  } cases[] = {
      {{0, 8, kW, 8, 0, 1}, 8},       // the lower half
      {{0, 12, kW, 100, 0, 1}, 12},   // running past the bottom: clamped
      {{0, 2, kW * 2, kH, 0, 1}, 2},  // too wide and too tall
  };
  for (const Case& c : cases) {
    Scene(&c.viewport);
    for (int y = 0; y < int(kH); ++y) {
      // The scene's row 8 must land in row 8, not be moved up to the viewport's top. With origin
      // 8, rows 0 to 7 stay red and the rest are blue, as the green rows 0 to 3 were not copied;
      // with origin 2, rows 2 and 3 are green. Origin 12 with height 100 leaves only rows 12 to
      // 15.
      const uint32_t want = y < c.firstCopiedRow ? kRed : y < 4 ? kGreen : kBlue;
      EXPECT_EQ(Written(2, y), want) << "row " << y << " from " << c.firstCopiedRow;
      // Column 40 is right of the 8 green columns, so it can only be red or blue.
      EXPECT_EQ(Written(40, y), y < c.firstCopiedRow ? kRed : kBlue) << "row " << y;
    }
    EXPECT_EQ(Shown(40, c.firstCopiedRow - 1), kRed);
    EXPECT_EQ(Shown(40, c.firstCopiedRow), kBlue);
    // Red again for the next case.
    const RECT all{0, 0, LONG(kW), LONG(kH)};
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(mTexture->LockRect(0, &locked, &all, 0), 0);
    for (UINT y = 0; y < kH; ++y)
      for (UINT x = 0; x < kW; ++x) std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &kRed, 4);
    ASSERT_EQ(mTexture->UnlockRect(0), 0);
    // Called for its drawing, with the result ignored: the red is shown once before the next
    // scene, as in SetUp.
    Shown(0, 0);
  }
}

// Scene still expects success from both calls, so the refusal shows only in the log and in pixel
// (5, 5), which lies inside the viewport and stays red.
TEST_F(RenderToSurfaceOnDisplay, ViewportWithBothOffsetsAndAnotherSizeIsRefused) {
  const D3DVIEWPORT9 inner{4, 4, 8, 8, 0, 1};
  Scene(&inner);
  EXPECT_EQ(Written(5, 5), kRed);
  EXPECT_NE(LogText().find("viewport different than whole target texture chosen"), std::string::npos);
}

TEST_F(RenderToSurfaceOnDisplay, RenderTargetTextureIsDrawnIntoDirectly) {
  IDirect3DTexture9* target = nullptr;
  ASSERT_EQ(sDevice->CreateTexture(100, 5, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr),
            0);
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(target->GetSurfaceLevel(0, &surface), 0);
  ASSERT_EQ(mScene->BeginScene(surface, nullptr), 0);
  IDirect3DSurface9* drawn = nullptr;
  sDevice->GetRenderTarget(0, &drawn);
  // The surface itself is the device's target, with no render texture in between, although mScene
  // was made for 64 x 16.
  EXPECT_EQ(drawn, surface);
  drawn->Release();
  DrawScene();
  ASSERT_EQ(mScene->EndScene(0), 0);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), 0);
  uint32_t p;
  // Pixel 50 of row 0. The green ends an eighth of the way across the target, well before it, so
  // blue is expected.
  std::memcpy(&p, static_cast<const uint8_t*>(locked.pBits) + 50 * 4, 4);
  EXPECT_EQ(p | 0xFF000000, kBlue);
  surface->UnlockRect();
  // The scene was closed above, so a second EndScene fails; BeginScene likewise refuses a null
  // surface.
  EXPECT_EQ(mScene->EndScene(0), kD3DFail) << "no scene open";
  IDirect3DSurface9* none = nullptr;
  EXPECT_EQ(mScene->BeginScene(none, nullptr), kD3DFail);
  surface->Release();
  target->Release();
}

}  // namespace
