/*
 * Brings up a window and a Direct3D device once per test suite and gives the tests helpers to
 * reset drawing state and read pixels, OpenGL values and the log. Set-up runs in a fixed order,
 * from log path and preferences through window backend and window to the Direct3D object and the
 * device, and tear-down undoes the last four in reverse. The tests share the static device, so
 * state one test leaves reaches the next unless it is put back. A test file must define
 * LAYER_LOG_NAME before including this header.
 */
#pragma once
// One real device on an SDL window under the virtual display, shared by a test program:
// the layer keeps one main device per process, as the game does.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/d3d9/device.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

class DeviceOnDisplay : public ::testing::Test {
 public:
  static constexpr int kWidth = 320, kHeight = 240;

 protected:
  static void SetUpTestSuite() {
    Halvik::setLayerLogPath(LogPath().c_str());
    // Removes the log of an earlier run before the layer objects are created, so LogText finds
    // lines of this run. On a first run there is nothing to remove, and the result is ignored.
    std::remove(LogPath().c_str());
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::Prefs::me().setUserPreferencesFilename(TEST_BINARY_DIR "/no-such-preferences.plist");
    // Installed before the window is created and taken out after it is destroyed, so one backend
    // serves the window for its whole life.
    Halvik::InstallWindowBackend(&Backend());
    sWindow = Windows::CreateWindowExA(0, "test", "Direct3D test", Windows::WS_VISIBLE, 0, 0, kWidth, kHeight,
                                       nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(sWindow, nullptr);
    sD3D = Windows::Direct3DCreate9(Windows::D3D_SDK_VERSION);
    Windows::D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = kWidth;
    p.BackBufferHeight = kHeight;
    p.Windowed = 1;
    p.PresentationInterval = Windows::D3DPRESENT_INTERVAL_ONE;
    ASSERT_EQ(sD3D->CreateDevice(0, Windows::D3DDEVTYPE_HAL, sWindow, 0, &p, &sDevice), 0);
    ASSERT_NE(sDevice, nullptr);
    // Copied after CreateDevice, so it includes anything that call wrote into p.
    sParameters = p;
  }
  static void TearDownTestSuite() {
    // The checks are needed because a failed assertion in set-up can leave these pointers null,
    // and GoogleTest still runs the tear-down.
    if (sDevice) sDevice->Release();
    if (sD3D) sD3D->Release();
    Windows::DestroyWindow(sWindow);
    Halvik::InstallWindowBackend(nullptr);
  }
  static std::string LogPath() { return std::string(TEST_BINARY_DIR) + "/qldx-" + LAYER_LOG_NAME + ".txt"; }
  static std::string LogText() {
    std::string text;
    if (FILE* f = std::fopen(LogPath().c_str(), "rb")) {
      char buffer[4096];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
      std::fclose(f);
    }
    return text;
  }
  static Halvik::CSdlWindowBackend& Backend() {
    // A function-local static lives until the program ends, so the pointer given to
    // InstallWindowBackend stays valid throughout the suite.
    static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
    return backend;
  }
  // Identity transforms, no culling, no lighting, no texture: what a drawing test starts from.
  static void PlainState() {
    Windows::D3DXMATRIX identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    sDevice->SetTransform(Windows::D3DTS_WORLD, &identity);
    sDevice->SetTransform(Windows::D3DTS_VIEW, &identity);
    sDevice->SetTransform(Windows::D3DTS_PROJECTION, &identity);
    sDevice->SetRenderState(Windows::D3DRS_CULLMODE, Windows::D3DCULL_NONE);
    sDevice->SetRenderState(Windows::D3DRS_LIGHTING, 0);
    sDevice->SetTexture(0, nullptr);
  }
  static Halvik::IDirect3DDeviceImp* Imp() { return static_cast<Halvik::IDirect3DDeviceImp*>(sDevice); }
  static void MakeCurrent() { Halvik::EnsureCurrentContext(Imp()->Context()); }
  // The back buffer's pixel at (x, y), y counted from the top, as 0xAARRGGBB.
  static uint32_t PixelAt(int x, int y) {
    MakeCurrent();
    glFinish();
    uint8_t rgba[4] = {};
    // OpenGL counts rows from the bottom, so y = 0 reads row 239. The bytes arrive as red, green,
    // blue, alpha: 33 66 CC FF becomes 0xFF3366CC.
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return uint32_t(rgba[3]) << 24 | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
  }
  static GLint Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
  }
  static std::vector<float> Floats(GLenum name, int count) {
    // The count must be at least the number of values OpenGL writes for this name, such as 4 for a
    // clear colour; a smaller one would be overrun.
    std::vector<float> values(count);
    glGetFloatv(name, values.data());
    return values;
  }

  static inline Windows::HWND sWindow = nullptr;
  static inline Windows::IDirect3D9* sD3D = nullptr;
  static inline Windows::IDirect3DDevice9* sDevice = nullptr;
  static inline Windows::D3DPRESENT_PARAMETERS sParameters{};
};
