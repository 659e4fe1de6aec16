#pragma once
// The Direct3D object: the machine's displays as adapters, their modes, capabilities and
// formats, and the creation of the one device. Driver questions are asked in a temporary
// hidden window and context, or in the device's current context once a device exists.
#include <SDL2/SDL.h>

#include <vector>

#include "platform/d3d9/driveranswers.h"
#include "platform/d3d9/glcontext.h"
#include "platform/d3d9/iunknownimp.h"

namespace Halvik {

class IDirect3DDeviceImp;

class IDirect3DImp : public TUnknown<Windows::IDirect3D9> {
 public:
  using HRESULT = Windows::HRESULT;
  using UINT = Windows::UINT;

  IDirect3DImp();

  HRESULT RegisterSoftwareDevice(void*) override { return 0; }
  UINT GetAdapterCount() override { return mDisplayCount; }
  HRESULT GetAdapterIdentifier(UINT adapter, Windows::DWORD flags, Windows::D3DADAPTER_IDENTIFIER9* out) override;
  UINT GetAdapterModeCount(UINT adapter, Windows::D3DFORMAT format) override;
  HRESULT EnumAdapterModes(UINT adapter, Windows::D3DFORMAT format, UINT mode, Windows::D3DDISPLAYMODE* out) override;
  HRESULT GetAdapterDisplayMode(UINT adapter, Windows::D3DDISPLAYMODE* out) override;
  HRESULT CheckDeviceType(UINT, Windows::D3DDEVTYPE, Windows::D3DFORMAT, Windows::D3DFORMAT backBufferFormat,
                          Windows::BOOL) override;
  HRESULT CheckDeviceFormat(UINT adapter, Windows::D3DDEVTYPE type, Windows::D3DFORMAT adapterFormat,
                            Windows::DWORD usage, Windows::D3DRESOURCETYPE resourceType,
                            Windows::D3DFORMAT format) override;
  HRESULT CheckDeviceMultiSampleType(UINT adapter, Windows::D3DDEVTYPE type, Windows::D3DFORMAT format,
                                     Windows::BOOL windowed, Windows::D3DMULTISAMPLE_TYPE samples,
                                     Windows::DWORD* quality) override;
  HRESULT CheckDepthStencilMatch(UINT, Windows::D3DDEVTYPE, Windows::D3DFORMAT, Windows::D3DFORMAT,
                                 Windows::D3DFORMAT) override { return 0; }
  HRESULT CheckDeviceFormatConversion(UINT, Windows::D3DDEVTYPE, Windows::D3DFORMAT, Windows::D3DFORMAT) override {
    return 0;
  }
  HRESULT GetDeviceCaps(UINT adapter, Windows::D3DDEVTYPE type, Windows::D3DCAPS9* caps) override;
  void* GetAdapterMonitor(UINT) override { return nullptr; }
  HRESULT CreateDevice(UINT adapter, Windows::D3DDEVTYPE type, Windows::HWND focusWindow, Windows::DWORD flags,
                       Windows::D3DPRESENT_PARAMETERS* parameters, Windows::IDirect3DDevice9** out) override;

  // A mode as the layer reports it: 32, 16 and 8 bits become formats 22, 23 and 28; any
  // other depth gives format 0 and -2020.
  static HRESULT ModeToD3D(const SDL_DisplayMode& mode, Windows::D3DDISPLAYMODE* out);

  // A context to ask the driver with: the current one once a device exists, else a
  // temporary hidden window's.
  struct TempContext {
    bool reused = false;
    SDL_Window* window = nullptr;
    GLContext record;
    GLContext* previous = nullptr;
  };
  HRESULT MakeInfoContext(UINT adapter, TempContext& temp, bool accelerated = false);
  void DoneInfoContext(TempContext& temp);
  // The driver's answers about the adapter, asked at the first question of the process.
  SDriverAnswers& AskDriver(UINT adapter);

 private:
  std::vector<uint32_t> mDisplays;
  UINT mDisplayCount = 0;
  int mCachedAdapter = -1;
  std::vector<SDL_DisplayMode> mCachedModes;
  IDirect3DDeviceImp* mDevice = nullptr;
};

// The adapter identifier every adapter starts from.
extern Windows::D3DADAPTER_IDENTIFIER9 gCheatAdapterIdentifier;

}  // namespace Halvik
