#pragma once
// The additional swap chain: a view of the device's one back buffer and presentation, kept
// with the parameters it was made with.
#include "platform/d3d9/iunknownimp.h"

namespace Windows {
struct IDirect3DSwapChain9 : IUnknown {
  virtual HRESULT Present(const RECT* source, const RECT* destination, HWND window, const RGNDATA* dirty,
                          DWORD flags) = 0;
  virtual HRESULT GetFrontBufferData(IDirect3DSurface9* target) = 0;
  virtual HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** out) = 0;
  virtual HRESULT GetRasterStatus(D3DRASTER_STATUS* out) = 0;
  virtual HRESULT GetDisplayMode(D3DDISPLAYMODE* out) = 0;
  virtual HRESULT GetDevice(IDirect3DDevice9** out) = 0;
  virtual HRESULT GetPresentParameters(D3DPRESENT_PARAMETERS* out) = 0;

 protected:
  ~IDirect3DSwapChain9() = default;
};
}  // namespace Windows

namespace Halvik {

class IDirect3DSwapChainImp : public TUnknown<Windows::IDirect3DSwapChain9> {
 public:
  IDirect3DSwapChainImp(Windows::IDirect3DDevice9* device, const Windows::D3DPRESENT_PARAMETERS& parameters)
      : mDevice(device), mParameters(parameters) {}

  Windows::HRESULT Present(const Windows::RECT*, const Windows::RECT*, Windows::HWND, const Windows::RGNDATA*,
                           Windows::DWORD) override;
  Windows::HRESULT GetFrontBufferData(Windows::IDirect3DSurface9*) override { return 0; }
  // Index 0: the device's back buffer (its current render target), with a reference added.
  Windows::HRESULT GetBackBuffer(Windows::UINT index, Windows::D3DBACKBUFFER_TYPE type,
                                 Windows::IDirect3DSurface9** out) override;
  Windows::HRESULT GetRasterStatus(Windows::D3DRASTER_STATUS*) override { return 0; }
  Windows::HRESULT GetDisplayMode(Windows::D3DDISPLAYMODE*) override { return 0; }
  Windows::HRESULT GetDevice(Windows::IDirect3DDevice9**) override { return 0; }
  Windows::HRESULT GetPresentParameters(Windows::D3DPRESENT_PARAMETERS*) override { return 0; }

  const Windows::D3DPRESENT_PARAMETERS& Parameters() const { return mParameters; }

 private:
  Windows::IDirect3DDevice9* mDevice;  // no reference held
  Windows::D3DPRESENT_PARAMETERS mParameters;
};

}  // namespace Halvik
