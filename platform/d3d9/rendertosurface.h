#pragma once
// Drawing a scene into a texture's surface. When the texture is a render-target texture the
// scene is drawn into it directly; otherwise into a render-target texture of the object's
// size made for the scene, whose pixels are copied into the texture's buffer being written
// at the end: only the scene viewport's rectangle, clamped to both textures, at its own
// place in the buffer.
#include "platform/d3d9/iunknownimp.h"

namespace Windows {
struct D3DXRTS_DESC {
  UINT Width, Height;
  D3DFORMAT Format;
  BOOL DepthStencil;
  D3DFORMAT DepthStencilFormat;
};
struct ID3DXRenderToSurface : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice9** out) = 0;
  virtual HRESULT GetDesc(D3DXRTS_DESC* out) = 0;
  virtual HRESULT BeginScene(IDirect3DSurface9* surface, const D3DVIEWPORT9* viewport) = 0;
  virtual HRESULT EndScene(DWORD mipFilter) = 0;
  virtual HRESULT OnLostDevice() = 0;
  virtual HRESULT OnResetDevice() = 0;

 protected:
  ~ID3DXRenderToSurface() = default;
};

HRESULT D3DXCreateRenderToSurface(IDirect3DDevice9* device, UINT width, UINT height, D3DFORMAT format,
                                  BOOL depthStencil, D3DFORMAT depthStencilFormat, ID3DXRenderToSurface** out);
}  // namespace Windows

namespace Halvik {

class ID3DXTextureImp;

class ID3DXRenderToSurfaceImp : public TUnknown<Windows::ID3DXRenderToSurface> {
 public:
  ID3DXRenderToSurfaceImp(Windows::IDirect3DDevice9* device, uint32_t width, uint32_t height,
                          Windows::D3DFORMAT format, bool depthStencil, Windows::D3DFORMAT depthStencilFormat);
  ~ID3DXRenderToSurfaceImp() override;

  Windows::HRESULT GetDevice(Windows::IDirect3DDevice9** out) override;
  Windows::HRESULT GetDesc(Windows::D3DXRTS_DESC*) override { return 0; }
  Windows::HRESULT BeginScene(Windows::IDirect3DSurface9* surface, const Windows::D3DVIEWPORT9* viewport) override;
  Windows::HRESULT EndScene(Windows::DWORD mipFilter) override;
  Windows::HRESULT OnLostDevice() override { return 0; }
  Windows::HRESULT OnResetDevice() override { return 0; }

  bool Ended() const { return mEnded; }

 private:
  // Copies the rendered rectangle into the target texture's buffer being written.
  void CopyIntoTarget();

  Windows::IDirect3DDevice9* mDevice;  // no reference held
  uint32_t mWidth, mHeight;
  Windows::D3DFORMAT mFormat;
  bool mDepthStencil;
  Windows::D3DFORMAT mDepthStencilFormat;
  ID3DXTextureImp* mTarget = nullptr;                  // one reference during a scene
  Windows::IDirect3DTexture9* mRender = nullptr;       // one reference during a scene
  Windows::IDirect3DSurface9* mSavedTarget = nullptr;  // one reference
  Windows::IDirect3DSurface9* mDrawn = nullptr;        // one reference
  Windows::D3DVIEWPORT9 mSavedViewport = {};
  Windows::D3DVIEWPORT9 mViewport = {};
  bool mHasViewport = false;
  Windows::IDirect3DSurface9* mSavedDepthStencil = nullptr;  // one reference
  bool mEnded = true;
};

}  // namespace Halvik
