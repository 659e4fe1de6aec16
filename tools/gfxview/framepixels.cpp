/*
 * Turns a world point into a pixel with ScreenOf and reads that pixel's colour with PixelAt, so a
 * page can print what it drew at a known place.
 */
#include "tools/gfxview/framepixels.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/displaywindow.h"
#include "platform/d3d9/d3d9.h"

using namespace Windows;

unsigned int PixelAt(IDirect3DDevice9* device, CPoint<int> size, CPoint<int> at)
{
  IDirect3DSurface9* copy = nullptr;
  if (FAILED(device->CreateOffscreenPlainSurface(static_cast<UINT>(size.x), static_cast<UINT>(size.y), D3DFMT_A8R8G8B8,
                                                 D3DPOOL_SYSTEMMEM, &copy, nullptr)) ||
      copy == nullptr)
    return 0;
  unsigned int colour = 0;
  D3DLOCKED_RECT locked{};
  if (SUCCEEDED(device->GetFrontBufferData(0, copy)) && SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY)) &&
      locked.pBits != nullptr && at.x >= 0 && at.y >= 0 && at.x < size.x && at.y < size.y)
  {
    // Rows lie Pitch bytes apart, which can be more than the width times 4; the mask below drops
    // the alpha byte.
    unsigned char const* row = static_cast<unsigned char const*>(locked.pBits) + static_cast<size_t>(at.y) * locked.Pitch;
    colour = *reinterpret_cast<unsigned int const*>(row + static_cast<size_t>(at.x) * 4) & 0xFFFFFFu;
    copy->UnlockRect();
  }
  copy->Release();
  return colour;
}

CPoint<int> ScreenOf(CDisplayWindow& window, CPoint<int> size, CVector3<float> const& point)
{
  CVector4<float> p(point.x, point.y, point.z, 1.0f);
  p = p * window.GetCamera().GetViewMatrix() * window.GetCamera().GetProjectionMatrix();
  // Dividing by w gives -1 to 1 across the view, with y pointing up while pixel rows count down.
  // At 1024x768 the centre lands on 512,384 and y 1 on row 0.
  return CPoint<int>(static_cast<int>((p.x / p.w + 1.0f) * 0.5f * static_cast<float>(size.x)),
                     static_cast<int>((1.0f - p.y / p.w) * 0.5f * static_cast<float>(size.y)));
}
