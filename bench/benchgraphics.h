// The graphics owner a drawing benchmark measures through (run the benchmark under xvfb-run):
// a windowed device of the benchmark's size, opened with the layer's default preferences in the
// sample data folder, with a counting device in front of the real one so a frame can report
// what it asked of the device. The layer log goes beside the binary, never into data/.
#pragma once

#include <SDL2/SDL.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/foundation/system.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsprobe.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"
#include "tests/engine/graphics/forwardingdevice.h"

// Counts the unindexed draw calls on their way to the real device.
class CDrawCountingDevice : public CForwardingDevice
{
public:
  using CForwardingDevice::CForwardingDevice;
  Windows::HRESULT DrawPrimitive(Windows::D3DPRIMITIVETYPE type, Windows::UINT start, Windows::UINT count) override
  {
    ++draws;
    return m_pInner->DrawPrimitive(type, start, count);
  }
  Windows::HRESULT DrawPrimitiveUP(Windows::D3DPRIMITIVETYPE type, Windows::UINT count, const void* data,
                                   Windows::UINT stride) override
  {
    ++draws;
    return m_pInner->DrawPrimitiveUP(type, count, data, stride);
  }
  long draws = 0;
};

// The owner with a TCounter in front of its real device; what is prepared after construction
// draws through the counter.
template <class TCounter>
class TCountedGraphics : public CGraphics
{
public:
  TCountedGraphics(Windows::HWND window, CGraphicsSettings& settings) : CGraphics(window, settings)
  {
    m_pReal = m_pDevice;
    counter = new TCounter(m_pDevice);
    m_pDevice = counter;
  }
  ~TCountedGraphics() override
  {
    m_pDevice = m_pReal;
    delete counter;
  }
  TCounter* counter;

protected:
  Windows::IDirect3DDevice9* RealDevice() const { return m_pReal; }

private:
  Windows::IDirect3DDevice9* m_pReal;
};

// Windowed, without multisampling, at the benchmark's size.
class CBenchGraphicsSettings : public CGraphicsSettings
{
public:
  CBenchGraphicsSettings(int width, int height)
  {
    SetFullscreen(false);
    SetSize(CPoint<int>(width, height));
    _nMultisampling = 0;
  }
  void SetShadowSize(int size) { _nShadowSize = size; }
};

// The window, settings and graphics owner of one benchmark.
template <class TGraphics>
struct TBenchGraphics
{
  Halvik::CSdlWindowBackend backend{std::function<void(SDL_Event const&)>()};
  Windows::HWND window = nullptr;
  CBenchGraphicsSettings settings;
  TGraphics* graphics = nullptr;

  TBenchGraphics(int width, int height) : settings(width, height) {}

  // False when there is no display or the device cannot be made. Leaves the working folder in
  // the sample data, where the benchmark's files are read.
  bool OpenGraphics(char const* name)
  {
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
      return false;
    static std::string const log = std::string(BENCH_BINARY_DIR "/") + name + "_layer.txt";
    Halvik::setLayerLogPath(log.c_str());
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::InstallWindowBackend(&backend);
    std::filesystem::current_path(PROJECT_SOURCE_DIR "/data");
    CSystem::SetInstance(new CMSWIN_DX_System);
    CPoint<int> const size = settings.GetSize();
    window = Windows::CreateWindowExA(0, "bench", name, Windows::WS_VISIBLE, 0, 0, size.x, size.y, nullptr, nullptr,
                                      nullptr, nullptr);
    CD3dGraphicsProbe probe;
    CGraphicsSettings::SetProbe(&probe);
    settings.Init();
    CGraphicsSettings::SetProbe(nullptr);
    try
    {
      graphics = new TGraphics(window, settings);
    }
    catch (CGraphicsDeviceError const&)
    {
      return false;
    }
    return true;
  }
};
