// The device's back buffer as a surface on a real window: its lock reads the frame, its
// unlock shows what was written; the swap chain that hands it out; the error texts.
#define LAYER_LOG_NAME "backsurface"
#include "devicefixture.h"

#include <cstring>

#include "platform/d3d9/backsurface.h"
#include "platform/d3d9/errortexts.h"
#include "platform/d3d9/swapchain.h"

using namespace Windows;

namespace {

// Fully opaque, because the checks below set the alpha byte of what they read to 0xFF before
// comparing, so the red, green and blue bytes alone decide.
constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

// Holds one reference to the back buffer for the length of a test: GetBackBuffer gives it in SetUp
// and TearDown gives it up.
class BackSurfaceOnDisplay : public DeviceOnDisplay {
 protected:
  void SetUp() override {
    PlainState();
    ASSERT_EQ(sDevice->GetBackBuffer(0, 0, 0, &mBack), 0);
    ASSERT_NE(dynamic_cast<Halvik::IDirect3DBackSurface*>(mBack), nullptr);
  }
  void TearDown() override { mBack->Release(); }
  IDirect3DSurface9* mBack = nullptr;
};

TEST_F(BackSurfaceOnDisplay, UnlockShowsThePixelsWrittenWithTheFirstRowAtTheTop) {
  sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(mBack->LockRect(&locked, nullptr, D3DLOCK_DISCARD), 0);
  EXPECT_EQ(locked.Pitch, kWidth * 4);
  // The pattern differs from top to bottom and from left to right, so a flipped or mirrored copy
  // would fail. Rows 0 to 39 are red; below them columns 0 to 159 are blue and 160 to 319 green.
  // The three points read back lie one in each area.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t colour = y < 40 ? kRed : x < kWidth / 2 ? kBlue : kGreen;
      std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &colour, 4);
    }
  ASSERT_EQ(mBack->UnlockRect(), 0);
  EXPECT_EQ(PixelAt(100, 10) | 0xFF000000, kRed);
  EXPECT_EQ(PixelAt(50, 200) | 0xFF000000, kBlue);
  EXPECT_EQ(PixelAt(250, 200) | 0xFF000000, kGreen);
  // The device's state is as it was: a later draw is not textured with the surface.
  EXPECT_EQ(Imp()->Stages().PushDepth(), 0);
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
}

TEST_F(BackSurfaceOnDisplay, LockReadsTheFrameBottomRowFirst) {
  sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0);
  struct V {
    float x, y, z, rhw;
    D3DCOLOR c;
  } top[4] = {{0, 0, 0.5f, 1, kRed}, {float(kWidth), 0, 0.5f, 1, kRed}, {float(kWidth), 10, 0.5f, 1, kRed},
              {0, 10, 0.5f, 1, kRed}};
  // 0x44 is a pre-transformed position plus a diffuse colour, which matches the 20 bytes of V.
  sDevice->SetFVF(0x44);
  ASSERT_EQ(sDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, top, sizeof(V)), 0);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(mBack->LockRect(&locked, nullptr, D3DLOCK_READONLY), 0);
  // Rows count from the start of the locked memory: row 239 holds the frame's row 0, inside the
  // ten-row red band, and row 0 holds the frame's row 239, still the clear colour.
  auto at = [&](int x, int row) {
    uint32_t p;
    std::memcpy(&p, static_cast<const uint8_t*>(locked.pBits) + row * locked.Pitch + x * 4, 4);
    return p | 0xFF000000;
  };
  EXPECT_EQ(at(5, kHeight - 1), kRed) << "the frame's top row comes last";
  EXPECT_EQ(at(5, 0), kBlue);
  // A rectangle's memory starts at its corner.
  const RECT corner{10, 20, 30, 40};
  D3DLOCKED_RECT inner{};
  // The first lock is still held, so both pointers lie in the same memory and can be subtracted:
  // 40 bytes across plus 20 rows of 1280 bytes is 25640. The two unlocks below balance the two
  // locks.
  ASSERT_EQ(mBack->LockRect(&inner, &corner, D3DLOCK_READONLY), 0);
  EXPECT_EQ(static_cast<uint8_t*>(inner.pBits) - static_cast<uint8_t*>(locked.pBits), 10 * 4 + 20 * locked.Pitch);
  mBack->UnlockRect();
  mBack->UnlockRect();
  // Unlocking after reading leaves the frame as it was (the memory holds it flipped).
  EXPECT_EQ(PixelAt(5, 5) | 0xFF000000, kRed);
  EXPECT_EQ(PixelAt(5, kHeight - 5) | 0xFF000000, kBlue);
  EXPECT_EQ(PixelAt(kWidth - 1, kHeight - 1) | 0xFF000000, kBlue);
}

TEST_F(BackSurfaceOnDisplay, SwapChainHandsOutTheBackBufferAndPresents) {
  D3DPRESENT_PARAMETERS p = sParameters;
  IDirect3DSwapChain9* chain = nullptr;
  ASSERT_EQ(sDevice->CreateAdditionalSwapChain(&p, &chain), 0);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(static_cast<Halvik::IDirect3DSwapChainImp*>(chain)->Parameters().BackBufferWidth, UINT(kWidth));
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(chain->GetBackBuffer(0, 0, &surface), 0);
  // The chain hands out the device's own surface object, not a second one, and adds a reference
  // that the caller must release.
  EXPECT_EQ(surface, mBack);
  surface->Release();
  surface = nullptr;
  EXPECT_EQ(chain->GetBackBuffer(1, 0, &surface), kD3DFail);
  EXPECT_EQ(surface, nullptr);
  EXPECT_EQ(chain->Present(nullptr, nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(chain->AddRef(), 2u);
  // Release answers 0 here although AddRef has just answered 2 and another Release follows, so its
  // result cannot be read as the remaining count.
  EXPECT_EQ(chain->Release(), 0u);
  chain->Release();
}

TEST(ErrorTexts, EveryCodeGetsTheSameAnswer) {
  for (HRESULT code : {HRESULT(0), kD3DFail, D3DERR_INVALIDCALL}) {
    EXPECT_STREQ(DXGetErrorString9A(code), "DXGetErrorString9A() is stubbed out right now.");
    EXPECT_STREQ(DXGetErrorDescription9A(code), "");
  }
}

}  // namespace
