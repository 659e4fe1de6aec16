#pragma once
// The texture that holds its pixels in memory ("raw data") and uploads them to OpenGL:
// every texture loaded from a file, empty textures, and the textures that show front-buffer
// copies. The readers of platform/d3dximage fill the raw data; the upload sends each
// present level, compressed when the data is DXT, and later sends changed pixels as
// sub-image updates.
#include <memory>

#include "platform/d3d9/texture.h"
#include "platform/d3dximage/textureimage.h"

namespace Halvik {

class ID3DXStandardTextureImp : public ID3DXTextureImp {
 public:
  ID3DXStandardTextureImp();
  ~ID3DXStandardTextureImp() override;

  // An empty, zero-filled texture of one level (uploaded at once unless deferred).
  static ID3DXStandardTextureImp* MakeEmpty(IDirect3DDeviceImp* device, uint32_t width, uint32_t height,
                                            Windows::D3DFORMAT format, Windows::D3DPOOL pool,
                                            Windows::DWORD usage = Windows::D3DUSAGE_DYNAMIC, bool defer = true);

  void SetupNewEmpty(IDirect3DDeviceImp* device, SetupData& data, bool defer);
  // Reads an image file held in memory (throws osExcept when it cannot).
  void SetupFromMemory(IDirect3DDeviceImp* device, const uint8_t* data, size_t size, SetupData& setup);

  Windows::HRESULT GetSurfaceLevel(Windows::UINT level, Windows::IDirect3DSurface9** out) override;
  bool GetTextureDataARGB(void* out, bool* flag) override;
  bool GetTextureDataDXT(void* out, bool* flag) override;
  // Level 0 as 32-bit rows of exactly width x 4 bytes for a buffer of width x height pixels:
  // each row and the row count are clamped to what level 0 holds.
  bool GetTextureDataARGB(void* out, uint32_t width, uint32_t height, bool* flag);
  void Upload(void* context) override;
  void PrepareForUse(void* context) override;
  void SurfaceUnlocked() override;
  uint8_t* Pixels(int* pitch) override;

  // Marks the pixels changed; what is sent is the all-dirty flag's and the dirty box's
  // business (MarkModified for changes of unknown extent).
  void flagModified() { mModified = true; }
  bool Modified() const { return mModified; }
  // Notes a changed part of level 0 (null: all of it) without marking the texture modified.
  void noteChanged(const Windows::RECT* rect) {
    if (!rect) mAllDirty = true;
    else if (!mAllDirty) mDirty.Add(rect, mDesc.Width, mDesc.Height);
  }
  void noteChanged(const DirtyBox& box) {
    if (!mAllDirty) mDirty.Add(box);
  }
  void mirrorRawDataVertically();
  void GLFormat(GLenum* format, GLenum* type) const;
  const TextureImage& Image() const { return mImage; }
  // Sends the levels; the highest level sent, -1 when none.
  int uploadMipsToGL(int face, GLenum target, bool initial);

 private:
  void UploadRescaledToPowerOfTwo(MipRecord& level, bool initial);
  // Whether a part of level 0 may go alone: one uncompressed 2D level already in OpenGL.
  bool CanSendPart() const;
  void sendPartOfLevel0(const Windows::RECT& box);
  // Whether level 0 is bytes a channel in a plain 2D texture that OpenGL takes at its size.
  bool HasByteChannels() const;
  // Makes and sends the levels below level 0; the highest level sent.
  int sendBoxLevels();

  bool mDynamic = false;
  // Asked for with exactly one level: no levels below it are made (a source drawn 1:1 into
  // another texture needs none, and making them stalls a software driver at every upload).
  bool mSingleLevel = false;
  // The lower levels were made here at the upload and no change has been sent since.
  bool mBoxLevels = false;
  TextureImage mImage;
};

}  // namespace Halvik

namespace Windows {

constexpr UINT D3DX_DEFAULT = 0xFFFFFFFF;

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colourKey,
                                            D3DXIMAGE_INFO* info, PALETTEENTRY* palette, IDirect3DTexture9** out);
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, const char* path, UINT width, UINT height,
                                     UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                     DWORD mipFilter, D3DCOLOR colourKey, D3DXIMAGE_INFO* info,
                                     PALETTEENTRY* palette, IDirect3DTexture9** out);
HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* device, const char* path, IDirect3DTexture9** out);
HRESULT D3DXCreateVolumeTextureFromFileExA(IDirect3DDevice9*, const char*, UINT, UINT, UINT, UINT, DWORD,
                                           D3DFORMAT, D3DPOOL, DWORD, DWORD, D3DCOLOR, D3DXIMAGE_INFO*,
                                           PALETTEENTRY*, IDirect3DVolumeTexture9**);

using D3DXIMAGE_FILEFORMAT = DWORD;
constexpr D3DXIMAGE_FILEFORMAT D3DXIFF_BMP = 0, D3DXIFF_JPG = 1, D3DXIFF_TGA = 2, D3DXIFF_PNG = 3, D3DXIFF_DDS = 4;
HRESULT D3DXSaveTextureToFileA(const char* path, D3DXIMAGE_FILEFORMAT format, IDirect3DBaseTexture9* texture,
                               const PALETTEENTRY* palette);
HRESULT D3DXSaveSurfaceToFileA(const char* path, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* surface,
                               const PALETTEENTRY* palette, const RECT* rect);

}  // namespace Windows
