#pragma once
// The D3DX sprite: textured rectangles drawn at once, one OpenGL quad per Draw, through the
// device's transforms with the sprite's own transform as the world matrix. Begin only keeps
// its flags; nothing is batched, so End and Flush have nothing to do.
#include "platform/d3d9/iunknownimp.h"

namespace Windows {

constexpr DWORD D3DXSPRITE_DONOTSAVESTATE = 0x1, D3DXSPRITE_DONOTMODIFY_RENDERSTATE = 0x2,
                D3DXSPRITE_OBJECTSPACE = 0x4, D3DXSPRITE_BILLBOARD = 0x8, D3DXSPRITE_ALPHABLEND = 0x10,
                D3DXSPRITE_SORT_TEXTURE = 0x20;

struct ID3DXSprite : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice9** out) = 0;
  virtual HRESULT GetTransform(D3DXMATRIX* out) = 0;
  virtual HRESULT SetTransform(const D3DXMATRIX* matrix) = 0;
  virtual HRESULT SetWorldViewRH(const D3DXMATRIX* world, const D3DXMATRIX* view) = 0;
  virtual HRESULT SetWorldViewLH(const D3DXMATRIX* world, const D3DXMATRIX* view) = 0;
  virtual HRESULT Begin(DWORD flags) = 0;
  virtual HRESULT Draw(IDirect3DTexture9* texture, const RECT* source, const D3DXVECTOR3* centre,
                       const D3DXVECTOR3* position, D3DCOLOR colour) = 0;
  virtual HRESULT Flush() = 0;
  virtual HRESULT End() = 0;
  virtual HRESULT OnLostDevice() = 0;
  virtual HRESULT OnResetDevice() = 0;

 protected:
  ~ID3DXSprite() = default;
};

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** out);

}  // namespace Windows

namespace Halvik {

class IDirect3DDeviceImp;

class ID3DXSpriteImp9 : public TUnknown<Windows::ID3DXSprite> {
 public:
  explicit ID3DXSpriteImp9(IDirect3DDeviceImp* device);

  Windows::HRESULT GetDevice(Windows::IDirect3DDevice9** out) override;
  Windows::HRESULT GetTransform(Windows::D3DXMATRIX* out) override;
  Windows::HRESULT SetTransform(const Windows::D3DXMATRIX* matrix) override;
  Windows::HRESULT SetWorldViewRH(const Windows::D3DXMATRIX*, const Windows::D3DXMATRIX*) override { return 0; }
  Windows::HRESULT SetWorldViewLH(const Windows::D3DXMATRIX*, const Windows::D3DXMATRIX*) override { return 0; }
  Windows::HRESULT Begin(Windows::DWORD flags) override;
  // The texture's level 0 (or the source rectangle of it) as a quad with its corner at the
  // position (z ignored; the centre is ignored), upside down with D3DXSPRITE_OBJECTSPACE.
  Windows::HRESULT Draw(Windows::IDirect3DTexture9* texture, const Windows::RECT* source,
                        const Windows::D3DXVECTOR3* centre, const Windows::D3DXVECTOR3* position,
                        Windows::D3DCOLOR colour) override;
  Windows::HRESULT Flush() override { return 0; }
  Windows::HRESULT End() override { return 0; }
  Windows::HRESULT OnLostDevice() override { return 0; }
  Windows::HRESULT OnResetDevice() override { return 0; }

  Windows::DWORD Flags() const { return mFlags; }

 private:
  IDirect3DDeviceImp* mDevice;  // no reference held
  Windows::DWORD mFlags = 0;    // of the last Begin
  Windows::D3DXMATRIX mTransform;
};

// glColor4f of a D3DCOLOR, each byte over 255.
void SetGLColor(Windows::D3DCOLOR colour);

}  // namespace Halvik
