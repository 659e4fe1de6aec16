// The D3DX sprite and line on a real window: a sprite covers its texture's size at its
// position, flips in object space, blends after Begin(D3DXSPRITE_ALPHABLEND) and leaves the
// blending set; a line is as wide as SetWidth asks, bends with one bevel on the outside, skips
// zero-length segments and maps projected points onto the target's pixels.
#define LAYER_LOG_NAME "spriteline"
#include <cstring>

#include "framecapture.h"
#include "platform/d3dxfont/line.h"
#include "platform/d3dxfont/sprite.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

namespace {

// Draws sprites and lines on a shared device and reads the target back to see exactly which pixels
// they cover. Each test begins with a plain state and a black target, and ends by unbinding the
// texture and switching blending off, since a sprite may leave it set. Sprite tests first install
// a projection in which one unit is one pixel and then probe single points; line tests draw
// between Begin and End and count lit pixels in a captured frame. The colours are ARGB, alpha in
// the top byte.
constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

class SpriteAndLineOnDisplay : public DeviceOnDisplay {
 protected:
  void SetUp() override {
    PlainState();
    sDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  }
  void TearDown() override {
    sDevice->SetTexture(0, nullptr);
    Imp()->Stages().SetNoBlending();
  }
  // Pixels from the top left, the texture's colour selected as it stands.
  static void PixelProjection() {
    D3DXMATRIX projection;
    // Passing the height as bottom and 0 as top makes y grow downwards, as in the pixel
    // coordinates the tests read.
    D3DXMatrixOrthoOffCenterLH(&projection, 0, float(kWidth), float(kHeight), 0, -2, 2);
    sDevice->SetTransform(D3DTS_PROJECTION, &projection);
    Imp()->Stages().SetOneTextureOnly();
    // Point filtering keeps neighbouring texels from mixing, so colours can be compared exactly.
    sDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    sDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  }
  // 8 x 8: the top half red, the bottom half blue, every texel with the given alpha.
  static IDirect3DTexture9* RedOverBlue(uint8_t alpha = 255) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(D3DXCreateTexture(sDevice, 8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), 0);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), 0);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // The colour's own alpha is masked off and replaced: red with alpha 128 becomes
        // 0x80FF0000.
        const uint32_t p = ((y < 4 ? kRed : kBlue) & 0xFFFFFF) | uint32_t(alpha) << 24;
        // Rows lie Pitch bytes apart, which may be more than the 32 bytes that eight texels take.
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &p, 4);
      }
    texture->UnlockRect(0);
    return texture;
  }
  // Drops the alpha byte, so that comparisons concern the colour alone.
  static uint32_t Rgb(int x, int y) { return PixelAt(x, y) & 0xFFFFFF; }
  static void DrawLine(ID3DXLine* line, std::initializer_list<D3DXVECTOR2> points) {
    line->Begin();
    line->Draw(points.begin(), DWORD(points.size()), 0xFFFFFFFF);
    line->End();
  }
};

}  // namespace

TEST_F(SpriteAndLineOnDisplay, SpriteCoversTheTextureAtItsPositionAndFlipsInObjectSpace) {
  PixelProjection();
  IDirect3DTexture9* texture = RedOverBlue();
  ID3DXSprite* sprite = nullptr;
  ASSERT_EQ(D3DXCreateSprite(sDevice, &sprite), 0);
  // Under this projection, z = 7 would map to (7 + 2) / 4 = 2.25, beyond the far limit of 1; the
  // sprite has to appear all the same.
  const D3DXVECTOR3 position(100, 50, 7);
  sprite->Begin(0);
  sprite->Draw(texture, nullptr, nullptr, &position, 0xFFFFFFFF);
  EXPECT_EQ(Rgb(101, 51), 0xFF0000u) << "the texture's top row at the position";
  EXPECT_EQ(Rgb(106, 56), 0x0000FFu);
  // Eight texels from x = 100 cover columns 100 to 107, so 99 and 108 must stay black; likewise
  // row 58 below.
  EXPECT_EQ(Rgb(99, 51), 0u) << "the full size, no more";
  EXPECT_EQ(Rgb(108, 51), 0u);
  EXPECT_EQ(Rgb(101, 58), 0u);

  sprite->Begin(D3DXSPRITE_OBJECTSPACE);
  const D3DXVECTOR3 beside(150, 50, 0);
  sprite->Draw(texture, nullptr, nullptr, &beside, 0xFFFFFFFF);
  // The texture's blue bottom half now comes out on top, so both probes swap colours compared with
  // the first sprite.
  EXPECT_EQ(Rgb(151, 51), 0x0000FFu) << "upside down";
  EXPECT_EQ(Rgb(156, 56), 0xFF0000u);

  // Beginning again with no flags drops the object-space flip, so red is on top again.
  sprite->Begin(0);
  // Only the red half is taken, giving a quad 8 x 4 that covers rows 100 to 103; row 105 stays
  // black.
  const RECT topHalf{0, 0, 8, 4};
  const D3DXVECTOR3 below(100, 100, 0);
  sprite->Draw(texture, &topHalf, nullptr, &below, 0xFFFFFFFF);
  EXPECT_EQ(Rgb(104, 102), 0xFF0000u);
  EXPECT_EQ(Rgb(104, 105), 0u) << "a source rectangle sizes the quad";

  D3DXMATRIX moved;
  D3DXMatrixTranslation(&moved, 20, 0, 0);
  sprite->SetTransform(&moved);
  sprite->Draw(texture, nullptr, nullptr, nullptr, 0xFFFFFFFF);
  EXPECT_EQ(Rgb(21, 1), 0xFF0000u) << "no position is the origin, moved by the sprite's transform";
  D3DXMATRIX world;
  sDevice->GetTransform(D3DTS_WORLD, &world);
  // _41 holds the x translation, which would read 20 if the sprite's matrix had stayed on the
  // device.
  EXPECT_EQ(world._41, 0.0f) << "the device's world matrix is given back";
  sprite->Release();
  texture->Release();
}

TEST_F(SpriteAndLineOnDisplay, SpriteBlendsAfterAlphaBlendBeginAndLeavesItSet) {
  PixelProjection();
  sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
  IDirect3DTexture9* texture = RedOverBlue(128);
  ID3DXSprite* sprite = nullptr;
  ASSERT_EQ(D3DXCreateSprite(sDevice, &sprite), 0);
  const D3DXVECTOR3 position(10, 10, 0);
  sprite->Begin(D3DXSPRITE_ALPHABLEND);
  sprite->Draw(texture, nullptr, nullptr, &position, 0xFFFFFFFF);
  const uint32_t blended = Rgb(11, 11);
  // Red at alpha 128 over blue leaves 255 x 128 / 255 = 128 red and 127 blue; the tolerance of 3
  // absorbs rounding.
  EXPECT_NEAR(int(blended >> 16), 128, 3) << std::hex << blended;
  EXPECT_NEAR(int(blended & 0xFF), 127, 3);
  MakeCurrent();
  EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "left set after the draw";
  // A Begin without the flag draws opaque again even though the previous draw left blending on, so
  // the same pixel turns pure red.
  sprite->Begin(0);
  sprite->Draw(texture, nullptr, nullptr, &position, 0xFFFFFFFF);
  EXPECT_EQ(Rgb(11, 11), 0xFF0000u);
  sprite->Release();
  texture->Release();
}

TEST_F(SpriteAndLineOnDisplay, WidthFourLineBendsWithOneBevelOnTheOutside) {
  ID3DXLine* line = nullptr;
  ASSERT_EQ(D3DXCreateLine(sDevice, &line), 0);
  DrawLine(line, {{50, 50}, {150, 50}, {150, 150}});
  EXPECT_EQ(FrameCapture::Read(kWidth, kHeight).CountRed(0, 0, kWidth, kHeight), 0) << "no width before SetWidth";

  line->SetWidth(4);
  EXPECT_EQ(line->GetWidth(), 4.0f);
  DrawLine(line, {{50, 50}, {150, 50}, {150, 150}});
  const FrameCapture frame = FrameCapture::Read(kWidth, kHeight);
  // Width 4 around y = 50 means rows 48 to 51. Looking at rows on both sides catches a line that
  // is too thick or shifted as well as one too thin.
  for (int y = 44; y < 56; ++y)
    EXPECT_EQ(frame.Red(100, y) > 127, y >= 48 && y < 52) << "row " << y << " across the first segment";
  for (int x = 144; x < 156; ++x)
    EXPECT_EQ(frame.Red(x, 100) > 127, x >= 148 && x < 152) << "column " << x << " across the second";
  // The bend turns clockwise on the screen: its outside is the top right. The bevel is the
  // triangle (150, 48), (152, 50), (150, 50), a corner cut, not a square.
  EXPECT_GT(frame.Red(150, 49), 127) << "the bevel fills the outside of the bend";
  EXPECT_LE(frame.Red(151, 48), 127) << "cut, not mitred";
  // Of the four pixel centres in this square, (150.5, 49.5) lies inside the triangle, (151.5,
  // 48.5) outside, and the other two exactly on the slanted edge. A count of 1 means that the edge
  // pixels are left out.
  EXPECT_EQ(frame.CountRed(150, 48, 152, 50), 1);
  EXPECT_EQ(Imp()->Stages().PushDepth(), 0) << "End gives the texture stages back";

  sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  // The repeated point gives a segment without a direction, so the bend has to be worked out from
  // the segments on either side of it.
  DrawLine(line, {{50, 50}, {150, 50}, {150, 50}, {150, 150}});
  EXPECT_EQ(FrameCapture::Read(kWidth, kHeight).CountRed(150, 48, 152, 50), 1)
      << "a zero-length segment between two others keeps their bevel";
  line->Release();
}

TEST_F(SpriteAndLineOnDisplay, ZeroLengthFirstSegmentDrawsNoBevel) {
  ID3DXLine* line = nullptr;
  ASSERT_EQ(D3DXCreateLine(sDevice, &line), 0);
  line->SetWidth(4);
  DrawLine(line, {{50, 50}, {150, 50}});
  const int plain = FrameCapture::Read(kWidth, kHeight).CountRed(0, 0, kWidth, kHeight);
  // The next count covers the whole target, so the first line must be gone before the second is
  // drawn.
  sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  // Here no earlier segment exists to bend from; any pixel added beyond the plain line would raise
  // the count.
  DrawLine(line, {{50, 50}, {50, 50}, {150, 50}});
  EXPECT_EQ(FrameCapture::Read(kWidth, kHeight).CountRed(0, 0, kWidth, kHeight), plain);
  // 100 pixels long and 4 wide. The fixed number also keeps two empty frames from passing as
  // equal.
  EXPECT_EQ(plain, 400);
  line->Release();
}

TEST_F(SpriteAndLineOnDisplay, DrawTransformMapsClipSpaceOntoTheTargetsPixels) {
  ID3DXLine* line = nullptr;
  ASSERT_EQ(D3DXCreateLine(sDevice, &line), 0);
  line->SetWidth(4);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  // With the identity matrix, x from -1 to 1 spans the full width and y = 0 is the middle row,
  // 120, which gives rows 118 to 121. The depth of 0.3 has no effect on the place.
  const D3DXVECTOR3 across[2] = {{-1, 0, 0.3f}, {1, 0, 0.3f}};
  const D3DXVECTOR3 top[2] = {{-1, 1, 0}, {0, 1, 0}};
  line->Begin();
  line->DrawTransform(across, 2, &identity, 0xFFFFFFFF);
  line->DrawTransform(top, 2, &identity, 0xFFFFFFFF);
  line->End();
  const FrameCapture frame = FrameCapture::Read(kWidth, kHeight);
  for (int y = 114; y < 126; ++y)
    EXPECT_EQ(frame.Red(200, y) > 127, y >= 118 && y < 122) << "row " << y;
  EXPECT_EQ(frame.CountRed(0, 118, kWidth, 122), 4 * kWidth) << "from the left edge to the right";
  // This line is centred on the target's top edge, so half of its width falls outside and only
  // rows 0 and 1 remain.
  EXPECT_GT(frame.Red(10, 0), 127) << "(-1, 1) is the top-left corner";
  EXPECT_GT(frame.Red(10, 1), 127);
  EXPECT_LE(frame.Red(10, 2), 127);
  EXPECT_LE(frame.Red(170, 0), 127) << "(0, 1) is the middle of the top edge";
  line->Release();
}
