// The double-buffered texture the device makes for everything but render targets, on a real
// window: the cycle of lock, unlock and use drawn and read back, which buffer is written
// and which displayed, and how many bytes each cycle sends to OpenGL.
#define LAYER_LOG_NAME "updatedtexture"
#include "devicefixture.h"

#include <cstring>
#include <utility>

#include "platform/d3d9/updatedtexture.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;
using Halvik::ID3DXUpdatedTextureImp;

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
constexpr int kSide = 64;

class UpdatedTexturesOnDisplay : public DeviceOnDisplay {
 protected:
  void SetUp() override {
    PlainState();
    Imp()->Stages().SetOneTextureOnly();
    sDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    sDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    sDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    ASSERT_EQ(sDevice->CreateTexture(kSide, kSide, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &mTexture, nullptr), 0);
    mImp = dynamic_cast<ID3DXUpdatedTextureImp*>(mTexture);
    ASSERT_NE(mImp, nullptr);
  }
  void TearDown() override {
    sDevice->SetTexture(0, nullptr);
    if (mTexture) mTexture->Release();
  }
  // Locks (a rectangle of) level 0 and fills what it locked with one colour.
  void Fill(const RECT* rect, uint32_t colour, DWORD flags = 0) {
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(mTexture->LockRect(0, &locked, rect, flags), 0);
    const int w = rect ? rect->right - rect->left : kSide, h = rect ? rect->bottom - rect->top : kSide;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &colour, 4);
    ASSERT_EQ(mTexture->UnlockRect(0), 0);
  }
  // Uses the texture: draws it 1:1 at the window's top left.
  void Draw() {
    sDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    sDevice->SetTexture(0, mTexture);
    const float s = kSide;
    struct V {
      float x, y, z, rhw, u, v;
    } quad[4] = {{0, 0, 0.5f, 1, 0, 0}, {s, 0, 0.5f, 1, 1, 0}, {s, s, 0.5f, 1, 1, 1}, {0, s, 0.5f, 1, 0, 1}};
    sDevice->SetFVF(0x104);
    ASSERT_EQ(sDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(V)), 0);
    sDevice->SetTexture(0, nullptr);
  }
  // Draws and answers the bytes the use sent to OpenGL.
  uint64_t DrawAndCount() {
    const uint64_t before = Halvik::gTextureUpdateBytes;
    Draw();
    return Halvik::gTextureUpdateBytes - before;
  }
  static uint32_t Shown(int x, int y) { return PixelAt(x, y) | 0xFF000000; }
  uint32_t Written(int x, int y) {
    int pitch = 0;
    const uint8_t* pixels = mImp->Pixels(&pitch);
    uint32_t p;
    std::memcpy(&p, pixels + y * pitch + x * 4, 4);
    return p;
  }

  IDirect3DTexture9* mTexture = nullptr;
  ID3DXUpdatedTextureImp* mImp = nullptr;
};

TEST_F(UpdatedTexturesOnDisplay, EachCycleShowsWhatWasWrittenAndSendsOnlyTheChangedBox) {
  EXPECT_EQ(mImp->DisplayedSlot(), 0);
  // First cycle: the whole texture red.
  Fill(nullptr, kRed);
  EXPECT_EQ(mImp->CurrentSlot(), 1);
  EXPECT_EQ(mImp->DisplayedSlot(), 0);
  DrawAndCount();
  EXPECT_EQ(mImp->DisplayedSlot(), 1);
  EXPECT_EQ(Shown(10, 10), kRed);
  EXPECT_EQ(Shown(63, 63), kRed);

  // Second cycle: a green box; the other buffer takes the red copy and the box.
  const RECT box{8, 8, 16, 12};
  Fill(&box, kGreen);
  EXPECT_EQ(mImp->CurrentSlot(), 0);
  const uint64_t second = DrawAndCount();
  EXPECT_EQ(Shown(9, 9), kGreen);
  EXPECT_EQ(Shown(20, 20), kRed);
  EXPECT_EQ(Shown(8, 12), kRed);
  EXPECT_EQ(second, uint64_t(kSide) * kSide * 4) << "buffer 0 lacked the first cycle's red everywhere";

  // Third cycle: a blue box elsewhere. Buffer 1 lacks only the green box and the blue one.
  const RECT other{40, 30, 44, 34};
  Fill(&other, kBlue);
  EXPECT_EQ(mImp->CurrentSlot(), 1);
  const uint64_t third = DrawAndCount();
  EXPECT_EQ(Shown(9, 9), kGreen) << "the copy kept the green box";
  EXPECT_EQ(Shown(41, 31), kBlue);
  EXPECT_EQ(Shown(30, 20), kRed);
  EXPECT_EQ(third, uint64_t(44 - 8) * (34 - 8) * 4) << "the bounding box of both boxes";
  EXPECT_LT(third, second);

  // A use without an unlock since the last one switches nothing and sends nothing.
  EXPECT_EQ(DrawAndCount(), 0u);
  EXPECT_EQ(mImp->DisplayedSlot(), 1);
  EXPECT_EQ(Shown(41, 31), kBlue);
}

TEST_F(UpdatedTexturesOnDisplay, TwoLocksBeforeAUseMoveTheWritingOnce) {
  Fill(nullptr, kRed);
  EXPECT_EQ(mImp->CurrentSlot(), 1);
  const RECT box{0, 0, 4, 4};
  Fill(&box, kGreen);
  EXPECT_EQ(mImp->CurrentSlot(), 1) << "both locks write the same buffer";
  Draw();
  EXPECT_EQ(Shown(1, 1), kGreen);
  EXPECT_EQ(Shown(10, 10), kRed);
}

TEST_F(UpdatedTexturesOnDisplay, DiscardCopiesNothingSoTheBufferKeepsWhatItLastShowed) {
  Fill(nullptr, kRed);  // buffer 1 red
  Draw();
  Fill(nullptr, kGreen);  // buffer 0 green
  Draw();
  EXPECT_EQ(Shown(30, 30), kGreen);
  // A discarding lock of one corner: buffer 1 keeps its red elsewhere.
  const RECT corner{0, 0, 2, 2};
  Fill(&corner, kBlue, D3DLOCK_DISCARD);
  EXPECT_EQ(mImp->CurrentSlot(), 1);
  Draw();
  EXPECT_EQ(Shown(0, 0), kBlue);
  EXPECT_EQ(Shown(30, 30), kRed);
}

TEST_F(UpdatedTexturesOnDisplay, AReadOnlyLockThroughTheTextureMovesAndShowsTheCopy) {
  Fill(nullptr, kRed);
  Draw();
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(mTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), 0);
  EXPECT_EQ(mImp->CurrentSlot(), 0);
  uint32_t p;
  std::memcpy(&p, locked.pBits, 4);
  EXPECT_EQ(p, kRed) << "the copy of the displayed buffer";
  ASSERT_EQ(mTexture->UnlockRect(0), 0);
  Draw();
  EXPECT_EQ(mImp->DisplayedSlot(), 0);
  EXPECT_EQ(Shown(5, 5), kRed);
}

TEST_F(UpdatedTexturesOnDisplay, TheLevelSurfaceFollowsTheBufferBeingWritten) {
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(mTexture->GetSurfaceLevel(0, &surface), 0);
  for (uint32_t colour : {kRed, kGreen, kBlue}) {
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), 0);
    EXPECT_EQ(locked.pBits, mImp->Current()->Pixels(nullptr));
    EXPECT_NE(mImp->CurrentSlot(), mImp->DisplayedSlot());
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &colour, 4);
    ASSERT_EQ(surface->UnlockRect(), 0);
    EXPECT_EQ(Written(3, 3), colour) << "read between the unlock and the use: the buffer being written";
    Draw();
    EXPECT_EQ(Shown(3, 3), colour);
  }
  surface->Release();
  IDirect3DSurface9* refused = nullptr;
  EXPECT_EQ(mTexture->GetSurfaceLevel(1, &refused), kD3DFail);
}

// Asked for one level, both buffers send one level: the driver is not told to make lower
// levels, which a software renderer does with shaders it compiles at the first send. A chain
// asked for (levels 0) still has them made.
TEST_F(UpdatedTexturesOnDisplay, OneLevelAskedForSendsOneLevelAndAChainKeepsItsLevelsMade) {
  auto levelsMade = [](ID3DXUpdatedTextureImp* texture) {
    MakeCurrent();
    GLint generate = -1, highest = -1;
    glBindTexture(GL_TEXTURE_2D, texture->Displayed()->Name());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, &generate);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &highest);
    glBindTexture(GL_TEXTURE_2D, 0);
    return std::make_pair(generate, highest);
  };
  for (int cycle = 0; cycle < 2; ++cycle) {
    Fill(nullptr, cycle == 0 ? kRed : kGreen);
    Draw();
    EXPECT_EQ(levelsMade(mImp), std::make_pair(GLint(GL_FALSE), GLint(0))) << "buffer " << mImp->DisplayedSlot();
  }
  EXPECT_EQ(PixelAt(kSide / 2, kSide / 2), kGreen);

  IDirect3DTexture9* chain = nullptr;
  ASSERT_EQ(sDevice->CreateTexture(kSide, kSide, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &chain, nullptr), 0);
  std::swap(chain, mTexture);
  mImp = dynamic_cast<ID3DXUpdatedTextureImp*>(mTexture);
  Fill(nullptr, kBlue);
  Draw();
  EXPECT_EQ(levelsMade(mImp).first, GLint(GL_TRUE));
  chain->Release();
}

}  // namespace
