// The window and device a Direct3D benchmark draws with: an SDL window through the shell's
// backend (run the benchmark under xvfb-run), the layer's default preferences, and a windowed
// device of the size asked for.
#pragma once

#include <SDL2/SDL.h>

#include <functional>

#include "platform/d3d9/device.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

struct SBenchWindow
{
  Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
  Windows::HWND window = nullptr;
  Windows::IDirect3D9* d3d = nullptr;
  Windows::IDirect3DDevice9* device = nullptr;

  // False when there is no display or the device cannot be made.
  bool OpenDevice(char const* title, char const* logPath, int width, int height)
  {
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
      return false;
    Halvik::setLayerLogPath(logPath);
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::InstallWindowBackend(&backend);
    window = Windows::CreateWindowExA(0, "bench", title, Windows::WS_VISIBLE, 0, 0, width, height, nullptr, nullptr, nullptr,
                                      nullptr);
    d3d = Windows::Direct3DCreate9(Windows::D3D_SDK_VERSION);
    Windows::D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = width;
    parameters.BackBufferHeight = height;
    parameters.Windowed = 1;
    return window != nullptr && d3d->CreateDevice(0, Windows::D3DDEVTYPE_HAL, window, 0, &parameters, &device) == 0;
  }
};
