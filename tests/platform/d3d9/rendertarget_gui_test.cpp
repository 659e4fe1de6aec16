// Drawing into textures on a real window: a render-target texture's size, a scene drawn
// into it and read back through its surface (also in a 16-bit format), pixels written through
// the surface reaching OpenGL, and drawing with the texture afterwards.
#define LAYER_LOG_NAME "rendertarget"
#include "devicefixture.h"

#include <cstring>

#include "platform/d3d9/rendertargettexture.h"
#include "platform/d3d9/surface.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

namespace {

// The device is static and outlives a test, so states and targets changed here would carry over
// into the next one. mBack holds the reference that GetRenderTarget added, until TearDown gives it
// back.
class RenderTargetsOnDisplay : public DeviceOnDisplay {
 protected:
  // Each test starts on the window's back buffer and is put back there.
  void SetUp() override {
    PlainState();
    sDevice->GetRenderTarget(0, &mBack);
  }
  // The target is set back first, since ToWindow still uses mBack; the reference is dropped only
  // afterwards.
  void TearDown() override { ToWindow(); mBack->Release(); }
  // Tests also call this midway, to stop drawing into a texture before they draw with it on the
  // window.
  void ToWindow() {
    sDevice->SetTexture(0, nullptr);
    sDevice->SetRenderTarget(0, mBack);
  }
  IDirect3DSurface9* mBack = nullptr;
  // Direct3D 9 accepts render targets only in the default pool. The check is an EXPECT because
  // ASSERT cannot be used in a function that returns a value; after a failure callers get the null
  // pointer and stop on it themselves.
  static IDirect3DTexture9* MakeTarget(UINT width, UINT height, D3DFORMAT format = D3DFMT_A8R8G8B8) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(sDevice->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT, &texture,
                                     nullptr),
              0);
    return texture;
  }
  // A quad in pixels from (x0, y0) to (x1, y1) in one colour.
  static void FillRect(float x0, float y0, float x1, float y1, D3DCOLOR colour) {
    // The corners run clockwise on the screen, from top left to bottom left, and the fan makes two
    // triangles of them. The member order must match the vertex format set below: 0x44 is position
    // with rhw (0x04) plus diffuse colour (0x40).
    struct V {
      float x, y, z, rhw;
      D3DCOLOR c;
    } quad[4] = {{x0, y0, 0.5f, 1, colour}, {x1, y0, 0.5f, 1, colour}, {x1, y1, 0.5f, 1, colour},
                 {x0, y1, 0.5f, 1, colour}};
    sDevice->SetFVF(0x44);
    ASSERT_EQ(sDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(V)), 0);
  }
  // Only for 32-bit formats, as it steps 4 bytes a pixel. Rows are Pitch bytes apart: with a pitch
  // of 512, pixel (10, 15) starts at byte 15 * 512 + 40 = 7720.
  static uint32_t At(const D3DLOCKED_RECT& locked, int x, int y) {
    uint32_t p;
    std::memcpy(&p, static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
    return p;
  }
};

// Each side is rounded up on its own to a power of two, and to 16 at the least: 100 becomes 128,
// 300 becomes 512, 5 and 1 become 16, while 16 and 64 stay.
TEST_F(RenderTargetsOnDisplay, SidesArePowersOfTwoOfAtLeastSixteen) {
  struct Case {
    UINT w, h, wantW, wantH;
  } cases[] = {{100, 5, 128, 16}, {100, 10, 128, 16}, {16, 16, 16, 16}, {300, 64, 512, 64}, {1, 1, 16, 16}};
  for (const Case& c : cases) {
    IDirect3DTexture9* texture = MakeTarget(c.w, c.h);
    ASSERT_NE(texture, nullptr);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), 0);
    EXPECT_EQ(desc.Width, c.wantW) << c.w << "x" << c.h;
    EXPECT_EQ(desc.Height, c.wantH) << c.w << "x" << c.h;
    texture->Release();
  }
}

// A new target is black and clear whatever the window's clear colour, scissor and colour mask,
// and it leaves them as they were.
TEST_F(RenderTargetsOnDisplay, ANewTargetIsClearAndLeavesTheWindowsStatesAlone) {
  MakeCurrent();
  glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
  // With these states an ordinary glClear would reach only a 2 x 2 pixel square, and the mask
  // would keep green and alpha from being written. A target cleared without setting them aside
  // would keep undefined pixels.
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 1, 2, 2);
  glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
  IDirect3DTexture9* texture = MakeTarget(300, 64);
  ASSERT_NE(texture, nullptr);
  // Made current again so that the queries below ask the context whose states were set above,
  // whichever one was left current by creating the texture.
  MakeCurrent();
  EXPECT_EQ(Floats(GL_COLOR_CLEAR_VALUE, 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  GLboolean mask[4] = {};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_EQ(mask[0], GL_TRUE);
  EXPECT_EQ(mask[1], GL_FALSE);
  EXPECT_EQ(mask[2], GL_TRUE);
  EXPECT_EQ(mask[3], GL_FALSE);
  // The states are put back before anything else is drawn, as the scissor and mask would cut later
  // drawing on the shared device.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), 0);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), 0);
  // Counts pixels with any bit set, so alpha has to be 0 too. The loop covers 512 columns, not
  // 300, because the width was rounded up and the added part must be clear as well.
  int dirty = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 512; ++x)
      dirty += At(locked, x, y) != 0 ? 1 : 0;
  EXPECT_EQ(dirty, 0);
  EXPECT_EQ(surface->UnlockRect(), 0);
  surface->Release();
  texture->Release();
}

// The 100 x 5 request gives a 128 x 16 texture, which is why 64 pixels are half its width and a
// row takes 128 * 4 bytes. The first and last rows are both read, so a fill that misses either
// edge shows.
TEST_F(RenderTargetsOnDisplay, SceneDrawnIntoTextureReadsBackThroughItsSurface) {
  IDirect3DTexture9* texture = MakeTarget(100, 5);
  ASSERT_NE(texture, nullptr);
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), 0);
  ASSERT_EQ(sDevice->SetRenderTarget(0, surface), 0);
  ASSERT_EQ(sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), 0);
  FillRect(0, 0, 64, 16, 0xFF00FF00);  // the left half green
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), 0);
  EXPECT_EQ(locked.Pitch, 128 * 4);
  for (int y : {0, 15}) {
    // Alpha is masked off; only the colour is compared.
    EXPECT_EQ(At(locked, 10, y) & 0x00FFFFFF, 0x0000FF00u) << y;
    EXPECT_EQ(At(locked, 100, y) & 0x00FFFFFF, 0x000000FFu) << y;
  }
  EXPECT_EQ(surface->UnlockRect(), 0);
  surface->Release();
  texture->Release();
}

// The texture keeps 8-bit pixels in OpenGL; a 16-bit target's surface holds two bytes a
// pixel, packed when read back and unpacked when written.
TEST_F(RenderTargetsOnDisplay, ASixteenBitTargetIsReadAndWrittenInItsOwnFormat) {
  IDirect3DTexture9* texture = MakeTarget(256, 64, D3DFMT_X1R5G5B5);
  ASSERT_NE(texture, nullptr);
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), 0);
  ASSERT_EQ(sDevice->SetRenderTarget(0, surface), 0);
  ASSERT_EQ(sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), 0);
  FillRect(0, 0, 128, 64, 0xFF00FF00);
  // Bit 15 of X1R5G5B5 carries no colour, so it is masked off before comparing.
  auto at = [](const D3DLOCKED_RECT& locked, int x, int y) {
    uint16_t p;
    std::memcpy(&p, static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + x * 2, 2);
    return p & 0x7FFF;
  };
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), 0);
  EXPECT_EQ(locked.Pitch, 256 * 2);
  // Full green is 31 in the middle five bits, 31 << 5 = 0x03E0; full blue is 31 in the lowest
  // five, 0x001F.
  EXPECT_EQ(at(locked, 10, 63), 0x03E0);
  EXPECT_EQ(at(locked, 200, 0), 0x001F);
  ASSERT_EQ(surface->UnlockRect(), 0);
  // Red written through the surface comes back red.
  ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 256; ++x) {
      // Full red, 31 << 10 = 0x7C00, with the unused top bit set as well; at() drops that bit, so
      // 0x7C00 is expected back.
      const uint16_t red = 0xFC00;
      std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 2, &red, 2);
    }
  ASSERT_EQ(surface->UnlockRect(), 0);
  ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), 0);
  EXPECT_EQ(at(locked, 10, 5), 0x7C00);
  EXPECT_EQ(at(locked, 255, 63), 0x7C00);
  ASSERT_EQ(surface->UnlockRect(), 0);
  surface->Release();
  texture->Release();
}

// OpenGL counts rows from the bottom and Direct3D from the top, and turning the picture over also
// reverses the winding of triangles. So both the place of the shapes and the culling are checked,
// for pre-transformed and transformed vertices.
TEST_F(RenderTargetsOnDisplay, DrawingIntoATextureKeepsTheTopAtTheTopAndCullsAsOnTheWindow) {
  IDirect3DTexture9* texture = MakeTarget(16, 16);
  ASSERT_NE(texture, nullptr);
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), 0);
  ASSERT_EQ(sDevice->SetRenderTarget(0, surface), 0);
  PlainState();
  Imp()->Stages().SetColorOnly();
  sDevice->SetRenderState(D3DRS_ZENABLE, 0);
  sDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  ASSERT_EQ(sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), 0);
  // Pre-transformed: the top four rows red, wound clockwise on the screen.
  FillRect(0, 0, 16, 4, 0xFFFF0000);
  // Transformed, in clip space: the lower right quarter green and clockwise (drawn), the
  // lower left quarter yellow and counter-clockwise (culled).
  struct V {
    float x, y, z;
    D3DCOLOR c;
  } clockwise[4] = {{0, 0, 0.5f, 0xFF00FF00}, {1, 0, 0.5f, 0xFF00FF00}, {1, -1, 0.5f, 0xFF00FF00},
                    {0, -1, 0.5f, 0xFF00FF00}},
    counter[4] = {{-1, 0, 0.5f, 0xFFFFFF00}, {-1, -1, 0.5f, 0xFFFFFF00}, {0, -1, 0.5f, 0xFFFFFF00},
                  {0, 0, 0.5f, 0xFFFFFF00}};
  // 0x42 is an untransformed position (0x02) plus diffuse colour (0x40), so these corners go
  // through the transforms, unlike those of FillRect.
  sDevice->SetFVF(0x42);
  ASSERT_EQ(sDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, clockwise, sizeof(V)), 0);
  ASSERT_EQ(sDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, counter, sizeof(V)), 0);
  // One pixel for each outcome: (8, 1) lies in the red rows, (4, 6) is bare background, (12, 12)
  // is in the green quarter, and (3, 12) stays blue because the yellow quad there is culled.
  // Yellow at that pixel would mean the culling is reversed.
  struct Where {
    int x, y;
    uint32_t colour;
  } expected[] = {{8, 1, 0xFF0000}, {4, 6, 0x0000FF}, {12, 12, 0x00FF00}, {3, 12, 0x0000FF}};
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), 0);
  for (const Where& w : expected)
    EXPECT_EQ(At(locked, w.x, w.y) & 0xFFFFFF, w.colour) << "texture pixel " << w.x << "," << w.y;
  surface->UnlockRect();
  surface->Release();
  sDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

  // Drawn on the window with (0, 0) at the top left of the quad, the picture is upright.
  ToWindow();
  PlainState();
  Imp()->Stages().SetOneTextureOnly();
  sDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  sDevice->SetTexture(0, texture);
  // The 16 x 16 texture is spread over 32 x 32 window pixels, so texture pixel (12, 12) is looked
  // for at (24, 24). Format 0x104 is position with rhw (0x04) plus one pair of texture coordinates
  // (0x100).
  struct T {
    float x, y, z, rhw, u, v;
  } quad[4] = {{0, 0, 0.5f, 1, 0, 0}, {32, 0, 0.5f, 1, 1, 0}, {32, 32, 0.5f, 1, 1, 1}, {0, 32, 0.5f, 1, 0, 1}};
  sDevice->SetFVF(0x104);
  ASSERT_EQ(sDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(T)), 0);
  for (const Where& w : expected)
    EXPECT_EQ(PixelAt(2 * w.x, 2 * w.y) & 0xFFFFFF, w.colour) << "window pixel " << 2 * w.x << "," << 2 * w.y;
  sDevice->SetTexture(0, nullptr);
  texture->Release();
}

// Nothing is ever drawn into this target, so red on the window can only have come from the bytes
// written under the lock.
TEST_F(RenderTargetsOnDisplay, PixelsWrittenThroughTheSurfaceAreDrawnWithTheTexture) {
  IDirect3DTexture9* texture = MakeTarget(16, 16);
  ASSERT_NE(texture, nullptr);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const uint32_t red = 0xFFFF0000;
      std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &red, 4);
    }
  ASSERT_EQ(texture->UnlockRect(0), 0);
  // Read back under a second lock first, so a failure here is told apart from one in drawing.
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), 0);
  EXPECT_EQ(At(locked, 5, 5), 0xFFFF0000u);
  ASSERT_EQ(texture->UnlockRect(0), 0);
  // Back to the window, and draw with the texture.
  ToWindow();
  PlainState();
  Imp()->Stages().SetOneTextureOnly();
  sDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  sDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  sDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  sDevice->SetTexture(0, texture);
  struct V {
    float x, y, z, rhw, u, v;
  } quad[4] = {{0, 0, 0.5f, 1, 0, 0}, {32, 0, 0.5f, 1, 1, 0}, {32, 32, 0.5f, 1, 1, 1}, {0, 32, 0.5f, 1, 0, 1}};
  sDevice->SetFVF(0x104);
  ASSERT_EQ(sDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(V)), 0);
  EXPECT_EQ(PixelAt(16, 16) & 0x00FFFFFF, 0x00FF0000u);
  sDevice->SetTexture(0, nullptr);
  // MODULATE is Direct3D's default operation for stage 0; it is put back because the device is
  // shared.
  sDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  texture->Release();
}

}  // namespace
