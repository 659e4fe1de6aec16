/*
 * Puts a frame edited by the caller back on the screen's target. UnlockRect ends the lock, copies
 * the pixels into a texture through TakePixels and draws that texture as one quad. The texture is
 * kept between unlocks and replaced when the surface's size or format changes. Texture stages and
 * transforms are pushed before the draw and popped after it.
 */
#include "platform/d3d9/backsurface.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/d3d9/device.h"
#include "platform/d3d9/standardtexture.h"
#include "platform/win32/debug.h"

namespace Halvik {

using namespace Windows;

IDirect3DBackSurface::~IDirect3DBackSurface() {
  if (mDisplay) mDisplay->Release();
}

HRESULT IDirect3DBackSurface::TakePixels() {
  const D3DSURFACE_DESC& desc = Desc();
  if (mDisplay && (mDisplay->Desc().Width != desc.Width || mDisplay->Desc().Height != desc.Height ||
                   mDisplay->Desc().Format != desc.Format)) {
    mDisplay->Release();  // the device was reset to another size
    mDisplay = nullptr;
  }
  if (!mDisplay) {
    try {
      // A failed creation is turned into an error code, so no exception passes through the
      // interface call.
      mDisplay = ID3DXStandardTextureImp::MakeEmpty(gMainDevice, desc.Width, desc.Height, desc.Format, desc.Pool);
    } catch (const std::exception&) {
      mDisplay = nullptr;
      return kD3DFail;
    }
  }
  D3DLOCKED_RECT own{};
  // The memory the caller wrote, without reading the frame again.
  if (IDirect3DSurfaceImp::LockRect(&own, nullptr, D3DLOCK_READONLY | D3DLOCK_DISCARD) != 0) return kD3DFail;
  // The base class's lock and unlock are called by name, so that this inner pair does not enter
  // the drawing UnlockRect. The rows are read after the unlock, so the surface's memory has to
  // stay in place.
  IDirect3DSurfaceImp::UnlockRect();
  int pitch = 0;
  uint8_t* to = mDisplay->Pixels(&pitch);
  if (!to) return kD3DFail;
  // The two pitches may differ; the shorter one keeps the copy inside both rows.
  const size_t row = std::min<size_t>(size_t(pitch), size_t(own.Pitch));
  for (UINT y = 0; y < desc.Height; ++y)
    std::memcpy(to + size_t(y) * pitch, static_cast<const uint8_t*>(own.pBits) + size_t(y) * own.Pitch, row);
  mDisplay->MarkModified();
  return 0;
}

HRESULT IDirect3DBackSurface::UnlockRect() {
  const HRESULT unlocked = IDirect3DSurfaceImp::UnlockRect();
  if (unlocked != 0) return unlocked;
  // Asked before TakePixels, which takes a read-only lock of its own.
  if (LastLockReadOnly()) return 0;  // the caller only read the frame
  IDirect3DDeviceImp* device = gMainDevice;
  if (!device) return kD3DFail;
  if (TakePixels() != 0) return kD3DFail;
  device->StartTemporaryNoVertexPrograms();
  dxTextureStages& stages = device->Stages();
  stages.Push();
  stages.SetOneTextureOnly();
  stages.SetNoBlending();
  stages.SetTexture(0, mDisplay);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  device->SetRenderState(D3DRS_ZENABLE, 0);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  stages.Update(false);
  dxTransforms& transforms = device->Transforms();
  transforms.Push();
  transforms.SetPixelCoordsBL();
  int w = 0, h = 0;
  transforms.GetPixelCoordsLimits(&w, &h);
  // The limits become the last coordinates: 640 by 480 gives corners at 639 and 479.
  --w;
  --h;
  glColor3f(1, 1, 1);
  glBegin(GL_QUADS);
  // The origin is at the bottom left, so texture row 0 goes to y = h, the top.
  glTexCoord2f(0, 0);
  glVertex3f(0, float(h), 0.5f);
  glTexCoord2f(0, 1);
  glVertex3f(0, 0, 0.5f);
  glTexCoord2f(1, 1);
  glVertex3f(float(w), 0, 0.5f);
  glTexCoord2f(1, 0);
  glVertex3f(float(w), float(h), 0.5f);
  glEnd();
  transforms.Pop();
  stages.Pop();
  device->CleanTemporaryNoVertexPrograms();
  QuickErrorCheck("2d surface display");
  return 0;
}

}  // namespace Halvik
