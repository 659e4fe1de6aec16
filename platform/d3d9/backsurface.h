#pragma once
// The device's back buffer as a surface. Locking it reads the frame back; unlocking it
// shows what the caller wrote: the pixels go to a texture of the surface's size, drawn over
// the whole target with the surface's first row at the top.
#include "platform/d3d9/surface.h"

namespace Halvik {

class ID3DXStandardTextureImp;

class IDirect3DBackSurface : public IDirect3DSurfaceImp {
 public:
  IDirect3DBackSurface() : IDirect3DSurfaceImp(kBackBuffer) {}
  ~IDirect3DBackSurface() override;

  Windows::HRESULT UnlockRect() override;
  ID3DXStandardTextureImp* DisplayTexture() const { return mDisplay; }

 private:
  // Copies the surface's rows into the display texture (made at the first unlock).
  Windows::HRESULT TakePixels();

  ID3DXStandardTextureImp* mDisplay = nullptr;  // one reference
};

}  // namespace Halvik
