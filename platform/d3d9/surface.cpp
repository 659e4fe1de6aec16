#include "platform/d3d9/surface.h"

#include "platform/d3d9/rendertargettexture.h"
#include "platform/d3d9/texture.h"

namespace Halvik {

using namespace Windows;

IDirect3DSurfaceImp::IDirect3DSurfaceImp(Kind kind) : mKind(kind) {}

IDirect3DSurfaceImp::~IDirect3DSurfaceImp() {
  if (mAdopted) mAdopted->Release();
}

void IDirect3DSurfaceImp::AdoptTexture(ID3DXTextureImp* texture) {
  if (mAdopted && mAdopted != texture) mAdopted->Release();
  mAdopted = texture;
}

HRESULT IDirect3DSurfaceImp::GetDesc(D3DSURFACE_DESC* out) {
  *out = mDesc;
  return 0;
}

int IDirect3DSurfaceImp::BppForFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
      return 4;
    case D3DFMT_R8G8B8:
      return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_D16:
      return 2;
    default:
      return 1;
  }
}

void IDirect3DSurfaceImp::SetSize(uint32_t width, uint32_t height, D3DFORMAT format) {
  mDesc.Width = width;
  mDesc.Height = height;
  mDesc.Format = format;
}

void IDirect3DSurfaceImp::SetContext(GLContext* context) {
  mContext = context;
  if (!mSettings) mSettings = std::make_unique<CardSettings>();
  mSettings->askTheSystem(context);
}

HRESULT IDirect3DSurfaceImp::LockRect(D3DLOCKED_RECT* out, const RECT* rect, DWORD flags) {
  int pitch = 0;
  uint8_t* memory = mTexture ? mTexture->Pixels(&pitch) : nullptr;
  const int bpp = BppForFormat(mDesc.Format);
  if (!memory) {
    pitch = int(mDesc.Width) * bpp;
    const size_t size = size_t(pitch) * mDesc.Height;
    if (mOwnMemory.size() != size) mOwnMemory.assign(size, 0);
    memory = mOwnMemory.data();
  }
  if (!memory) return kD3DFail;
  mPitch = pitch;
  if (mKind == kRenderTextureLevel && !(flags & D3DLOCK_DISCARD)) {
    // The pixels live in OpenGL: read them back into the surface's memory.
    auto* target = dynamic_cast<ID3DXRenderTextureImp*>(mTexture);
    bool flag = false;
    if (!target || !target->GetTextureDataARGB(memory, &flag)) return kD3DFail;
  }
  size_t offset = 0;
  if (rect) {
    if (rect->left < 0 || rect->top < 0 || uint32_t(rect->right) > mDesc.Width ||
        uint32_t(rect->bottom) > mDesc.Height || rect->left > rect->right ||
        rect->top > rect->bottom)
      return D3DERR_INVALIDCALL;
    offset = size_t(rect->top) * pitch + size_t(rect->left) * bpp;
  }
  out->Pitch = pitch;
  out->pBits = memory + offset;
  mReadOnly = (flags & D3DLOCK_READONLY) != 0;
  ++mLockCount;
  return 0;
}

HRESULT IDirect3DSurfaceImp::UnlockRect() {
  if (mLockCount > 0) --mLockCount;
  if (mReadOnly) return 0;
  if (mKind == kRenderTextureLevel) {
    if (auto* target = dynamic_cast<ID3DXRenderTextureImp*>(mTexture)) target->ModifyRenderTexture(mOwnMemory.data());
    return 0;
  }
  if (mTexture) mTexture->SurfaceUnlocked();
  return 0;
}

}  // namespace Halvik
