// Copying between surfaces held in memory: nearest-pixel scaling, rectangles, the 4-to-3
// byte copy, and the pairs of sizes that are refused or copy nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/d3d9/surface.h"

using namespace Windows;
using Halvik::IDirect3DSurfaceImp;

namespace {

// Copies between surfaces in system memory and reads single pixels back through locks, so no
// window or device is needed. Sources are filled with colours that encode their own position,
// which makes a pixel in the destination tell where it came from. The helper that makes a surface
// hands its one reference to the caller, so the tests end by releasing what they made.
IDirect3DSurfaceImp* Plain(UINT w, UINT h, D3DFORMAT format) {
  auto* surface = new IDirect3DSurfaceImp(IDirect3DSurfaceImp::kOffscreenPlain);
  surface->SetSize(w, h, format);
  return surface;
}

// Fills a 4-byte surface with a colour per pixel made from its position.
void Number(IDirect3DSurfaceImp* s) {
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(s->LockRect(&locked, nullptr, 0), 0);
  for (UINT y = 0; y < s->Desc().Height; ++y)
    for (UINT x = 0; x < s->Desc().Width; ++x) {
      // Blue holds the column and green the row: the pixel at x = 3, y = 2 is 0xFF000203.
      const uint32_t p = 0xFF000000u | y << 8 | x;
      std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &p, 4);
    }
  s->UnlockRect();
}

// The result starts at zero and just bpp bytes are copied into it, so a pixel of 2 or 3 bytes
// leaves the upper bytes 0.
uint32_t At(IDirect3DSurfaceImp* s, UINT x, UINT y, int bpp = 4) {
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(s->LockRect(&locked, nullptr, D3DLOCK_READONLY), 0);
  uint32_t p = 0;
  std::memcpy(&p, static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + x * bpp, size_t(bpp));
  s->UnlockRect();
  return p;
}

TEST(SurfaceCopy, SmallerSourceRepeatsEachPixelInABlock) {
  IDirect3DSurfaceImp* from = Plain(4, 4, D3DFMT_A8R8G8B8);
  IDirect3DSurfaceImp* to = Plain(8, 8, D3DFMT_A8R8G8B8);
  Number(from);
  ASSERT_EQ(D3DXLoadSurfaceFromSurface(to, nullptr, nullptr, from, nullptr, nullptr, 0, 0), 0);
  // Doubling the size makes blocks of 2 x 2: target (5, 2) takes source (2, 1), which is
  // 0xFF000102.
  for (UINT y = 0; y < 8; ++y)
    for (UINT x = 0; x < 8; ++x) EXPECT_EQ(At(to, x, y), 0xFF000000u | (y / 2) << 8 | (x / 2)) << x << "," << y;
  from->Release();
  to->Release();
}

TEST(SurfaceCopy, RectanglesAndFourBytesIntoThree) {
  IDirect3DSurfaceImp* from = Plain(8, 8, D3DFMT_A8R8G8B8);
  IDirect3DSurfaceImp* to = Plain(4, 4, D3DFMT_R8G8B8);
  Number(from);
  // Right and bottom are exclusive, so both rectangles are 2 x 2 and nothing is scaled. Target (1,
  // 1) takes source (4, 2), 0xFF000204, and loses the alpha byte.
  const RECT source{4, 2, 6, 4}, target{1, 1, 3, 3};
  ASSERT_EQ(D3DXLoadSurfaceFromSurface(to, nullptr, &target, from, nullptr, &source, 0, 0), 0);
  EXPECT_EQ(At(to, 1, 1, 3), 0x000204u);
  EXPECT_EQ(At(to, 2, 2, 3), 0x000305u);
  EXPECT_EQ(At(to, 0, 0, 3), 0u) << "outside the target rectangle";
  // This rectangle ends at 10 in a surface 8 pixels wide and high, so the copy is refused and not
  // cut to fit.
  const RECT outside{6, 6, 10, 10};
  EXPECT_EQ(D3DXLoadSurfaceFromSurface(to, nullptr, nullptr, from, nullptr, &outside, 0, 0), kD3DFail);
  from->Release();
  to->Release();
}

TEST(SurfaceCopy, OtherSizesAreRefusedOrCopyNothing) {
  IDirect3DSurfaceImp* four = Plain(4, 4, D3DFMT_A8R8G8B8);
  IDirect3DSurfaceImp* two = Plain(4, 4, D3DFMT_A1R5G5B5);
  IDirect3DSurfaceImp* alsoTwo = Plain(4, 4, D3DFMT_A4R4G4B4);
  EXPECT_EQ(D3DXLoadSurfaceFromSurface(four, nullptr, nullptr, two, nullptr, nullptr, 0, 0), kD3DFail);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(two->LockRect(&locked, nullptr, 0), 0);
  // The source is filled with a value other than zero, so the zero read from the destination below
  // shows that nothing was copied although the call returned 0.
  std::memset(locked.pBits, 0x5A, size_t(locked.Pitch) * 4);
  two->UnlockRect();
  EXPECT_EQ(D3DXLoadSurfaceFromSurface(alsoTwo, nullptr, nullptr, two, nullptr, nullptr, 0, 0), 0)
      << "the destination's unlock result";
  EXPECT_EQ(At(alsoTwo, 1, 1, 2), 0u);
  four->Release();
  two->Release();
  alsoTwo->Release();
}

}  // namespace
