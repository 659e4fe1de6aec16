#pragma once
// The layer's IDirect3DSurface9: a texture's level 0, the device's back buffer, depth-stencil
// and off-screen surfaces. Locking gives memory holding the surface's pixels (the owning
// texture's memory when it keeps one, else the surface's own); unlocking hands changes back
// to the texture. A render-target level is read back and written in its own format. Each surface carries the OpenGL context that draws into it and that
// context's card settings.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d9/cardsettings.h"
#include "platform/d3d9/iunknownimp.h"

namespace Halvik {

class ID3DXTextureImp;

class IDirect3DSurfaceImp : public TResourceCalls<TUnknown<Windows::IDirect3DSurface9>> {
 public:
  enum Kind : int32_t { kNone = 0, kTextureLevel = 1, kRenderTextureLevel = 2, kOffscreenPlain = 3, kBackBuffer = 4 };

  explicit IDirect3DSurfaceImp(Kind kind = kNone);
  ~IDirect3DSurfaceImp() override;

  Windows::HRESULT GetContainer(Windows::REFIID, void**) override { return 0; }
  Windows::HRESULT GetDesc(Windows::D3DSURFACE_DESC* out) override;
  Windows::HRESULT LockRect(Windows::D3DLOCKED_RECT* out, const Windows::RECT* rect, Windows::DWORD flags) override;
  Windows::HRESULT UnlockRect() override;
  Windows::HRESULT GetDC(Windows::HDC*) override { return 0; }
  Windows::HRESULT ReleaseDC(Windows::HDC) override { return 0; }

  // Bytes per pixel of a format (compressed formats answer their block bytes per 4 pixels
  // divided by 16, rounded up: 1).
  static int BppForFormat(Windows::D3DFORMAT format);

  Kind SurfaceKind() const { return mKind; }
  Windows::D3DSURFACE_DESC& Desc() { return mDesc; }
  void SetSize(uint32_t width, uint32_t height, Windows::D3DFORMAT format);
  GLContext* Context() const { return mContext; }
  void SetContext(GLContext* context);
  CardSettings* settings() const { return mSettings.get(); }
  ID3DXTextureImp* Texture() const { return mTexture; }
  void SetTexture(ID3DXTextureImp* texture) { mTexture = texture; }
  // The surface keeps the texture's reference (front-buffer copies) and releases it.
  void AdoptTexture(ID3DXTextureImp* texture);
  int LockCount() const { return mLockCount; }
  bool LastLockReadOnly() const { return mReadOnly; }
  int32_t Pitch() const { return mPitch; }

  // Vertex programs are loaded into each drawing context once: the surface keeps its own
  // range of program names, starting at its offset, and which of them it already holds.
  int32_t VertexProgramOffset() const { return mVertexProgramOffset; }
  bool isVertexProgramKnown(int index);
  void setVertexProgramKnown(int index, bool known);

 protected:
  // The frame read back into the memory (rows bottom first).
  void ReadBackBuffer(uint8_t* memory);

 private:
  Windows::D3DSURFACE_DESC mDesc = {};
  Kind mKind;
  int32_t mPitch = 0;
  // Lock memory of a surface without pixels of its own; a whole-surface discarding lock of a
  // new size gets it unset (the locker writes it whole).
  std::unique_ptr<uint8_t[]> mOwnMemory;
  size_t mOwnSize = 0;
  // A render-target level of a 16-bit format: its texture's pixels as 8-bit BGRA.
  std::vector<uint32_t> mConverted;
  int32_t mLockCount = 0;
  bool mReadOnly = false;
  GLContext* mContext = nullptr;
  std::unique_ptr<CardSettings> mSettings;
  ID3DXTextureImp* mTexture = nullptr;  // the owning texture, no reference held
  ID3DXTextureImp* mAdopted = nullptr;  // a texture made for this surface, one reference
  std::vector<bool> mKnownVertexPrograms;
  int32_t mVertexProgramOffset = 0;
};

// Grows by the names one surface reserves each time a surface is made.
extern int32_t gVertexProgramOffset;

}  // namespace Halvik

namespace Windows {
// Copies the source rectangle onto the destination rectangle (null: whole surfaces), each
// destination pixel taking the nearest source pixel; 4-byte pixels into 4 or 3 bytes.
// Palettes, filter and colour key are not used.
HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* destination, const PALETTEENTRY* destinationPalette,
                                   const RECT* destinationRect, IDirect3DSurface9* source,
                                   const PALETTEENTRY* sourcePalette, const RECT* sourceRect, DWORD filter,
                                   D3DCOLOR colourKey);
}  // namespace Windows
