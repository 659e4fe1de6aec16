/*
 * Passes the presentation and back-buffer calls of an additional swap chain on to the device that
 * made it.
 */
#include "platform/d3d9/swapchain.h"

#include "platform/d3d9/device.h"

namespace Halvik {

using namespace Windows;

HRESULT IDirect3DSwapChainImp::Present(const RECT*, const RECT*, HWND, const RGNDATA*, DWORD) {
  // The caller's rectangles, window, region and flags are dropped; the device gets nulls.
  return mDevice->Present(nullptr, nullptr, nullptr, nullptr);
}

HRESULT IDirect3DSwapChainImp::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** out) {
  // One back buffer exists, so a higher index fails and leaves out untouched.
  if (index != 0) return kD3DFail;
  return mDevice->GetBackBuffer(0, 0, type, out);
}

HRESULT IDirect3DDeviceImp::CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* parameters, IDirect3DSwapChain9** out) {
  *out = new IDirect3DSwapChainImp(this, *parameters);
  return 0;
}

}  // namespace Halvik
