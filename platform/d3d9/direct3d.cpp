/*
 * Answers questions about the displays and the GL driver, then creates the device. Display modes
 * come straight from SDL. Driver limits come through AskDriver, which borrows a context from
 * MakeInfoContext, gives it back with DoneInfoContext and keeps the answers in a record shared by
 * the whole process. The mode count and the mode enumeration share one cached list per object.
 * CreateDevice fills in the capabilities before it publishes the new device in mDevice, because
 * from then on a current context may be reused for questions.
 */
#include "platform/d3d9/direct3d.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/d3d9/cardsettings.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/driveranswers.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/gamewindow.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

namespace Halvik {

using namespace Windows;

bool gSupportsCubeTextures = false;
bool gCubeTextureSupportChecked = false;

D3DADAPTER_IDENTIFIER9 gCheatAdapterIdentifier = [] {
  D3DADAPTER_IDENTIFIER9 id{};
  std::strcpy(id.Driver, "Halvik Driver");
  std::strcpy(id.Description, "Halvik Default");
  std::strcpy(id.DeviceName, "Builtin adapter");
  id.DriverVersion.QuadPart = 1;
  id.VendorId = id.DeviceId = id.SubSysId = id.Revision = 1;
  id.WHQLLevel = 1;
  return id;
}();

IDirect3DImp::IDirect3DImp() {
  // SDL must have its video subsystem running to count displays. Without it, or when SDL reports a
  // negative error count, the list stays empty and the adapter count is 0. The list is taken once,
  // so displays attached later are not seen by this object.
  const int count = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetNumVideoDisplays() : 0;
  for (int i = 0; i < std::min(count, 256); ++i) mDisplays.push_back(uint32_t(i));
  mDisplayCount = UINT(mDisplays.size());
}

HRESULT IDirect3DImp::ModeToD3D(const SDL_DisplayMode& mode, D3DDISPLAYMODE* out) {
  out->Width = UINT(mode.w);
  out->Height = UINT(mode.h);
  out->RefreshRate = UINT(mode.refresh_rate);
  // The storage size decides, not the colour depth: SDL's RGB888 has 24 bits of colour in 4 bytes
  // and so counts as 32. Size and refresh rate are already written when an unknown depth makes the
  // call fail.
  switch (SDL_BYTESPERPIXEL(mode.format) * 8) {
    case 32: out->Format = D3DFMT_X8R8G8B8; return 0;
    case 16: out->Format = D3DFMT_R5G6B5; return 0;
    case 8: out->Format = D3DFMT_A8; return 0;
    default: out->Format = D3DFMT_UNKNOWN; return kD3DFail;
  }
}

// A successful call must be paired with DoneInfoContext. After a failed one there is nothing to
// undo, since a window without a context is destroyed here.
HRESULT IDirect3DImp::MakeInfoContext(UINT adapter, TempContext& temp, bool accelerated) {
  temp.previous = GetCurrentContext();
  // Both conditions are needed: a device may exist while no context is current. When the context
  // is reused, the adapter and the accelerated request have no influence.
  if (mDevice && SDL_GL_GetCurrentContext()) {
    temp.reused = true;
    return 0;
  }
  ScreenState state;
  state.mColorBits = 32;
  ApplyPixelFormatAttributes(state, true);
  // SDL reads these attributes when it creates the window, so they must be set before that. This
  // one comes after the general set so that it has the last word.
  if (accelerated) SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);
  const int position = SDL_WINDOWPOS_UNDEFINED_DISPLAY(int(adapter < mDisplayCount ? mDisplays[adapter] : 0));
  temp.window = SDL_CreateWindow("", position, position, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!temp.window) return kD3DFail;
  temp.record = {temp.window, SDL_GL_CreateContext(temp.window)};
  if (!temp.record.context) {
    SDL_DestroyWindow(temp.window);
    temp.window = nullptr;
    return kD3DFail;
  }
  // The current context now points into temp, so temp must stay alive and in place until
  // DoneInfoContext.
  SetCurrentContext(&temp.record);
  getGLErrors("post-MakeInfoContext");
  return 0;
}

void IDirect3DImp::DoneInfoContext(TempContext& temp) {
  // The previous context is made current before the temporary one is deleted, so that the deleted
  // context is no longer the current one. A reused context is left alone because the device owns
  // it.
  SetCurrentContext(temp.previous);
  if (temp.reused) return;
  if (temp.record.context) SDL_GL_DeleteContext(temp.record.context);
  if (temp.window) SDL_DestroyWindow(temp.window);
  temp = {};
}

SDriverAnswers& IDirect3DImp::AskDriver(UINT adapter) {
  // This is a reference into the process-wide record, so answers read here also serve other
  // Direct3D objects.
  SDriverAnswers& answers = DriverAnswers(adapter);
  if (answers.known) return answers;
  auto read = [&answers] {
    // The zeros remain when the driver rejects a question, and a null string becomes an empty one.
    // The known flag is set last, after all answers are in.
    GLint units = 0, planes = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
    answers.textureUnits = units;
    answers.clipPlanes = planes;
    auto text = [](GLenum name) {
      const GLubyte* value = glGetString(name);
      return std::string(value ? reinterpret_cast<const char*>(value) : "");
    };
    answers.renderer = text(GL_RENDERER);
    answers.version = text(GL_VERSION);
    answers.extensions = text(GL_EXTENSIONS);
    answers.known = true;
  };
  TempContext accelerated;
  answers.accelerated = MakeInfoContext(adapter, accelerated, true) == 0;
  // The driver's own answers come from a context of its own, not the device's: an accelerated
  // one of its own answers them, else a plain one is made for them.
  if (answers.accelerated && !accelerated.reused) read();
  if (answers.accelerated) DoneInfoContext(accelerated);
  if (!answers.known) {
    IDirect3DDeviceImp* device = mDevice;
    // Hiding the device for this one call keeps MakeInfoContext from reusing its context, so a
    // separate one is made. If that fails, known stays false and the next question tries again.
    mDevice = nullptr;
    TempContext temp;
    const HRESULT made = MakeInfoContext(adapter, temp);
    mDevice = device;
    if (made == 0) {
      read();
      DoneInfoContext(temp);
    }
  }
  return answers;
}

HRESULT IDirect3DImp::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* out) {
  // The shared identifier itself is changed: after a question about adapter 1 its DeviceId stays 1
  // until the next call. The description copied from it remains when the driver gave no renderer
  // name.
  gCheatAdapterIdentifier.DeviceId = adapter;
  *out = gCheatAdapterIdentifier;
  const SDriverAnswers& answers = AskDriver(adapter);
  if (!answers.renderer.empty()) {
    // At most 511 characters and always terminated.
    std::strncpy(out->Description, answers.renderer.c_str(), sizeof out->Description - 1);
    out->Description[sizeof out->Description - 1] = 0;
  }
  return 0;
}

UINT IDirect3DImp::GetAdapterModeCount(UINT adapter, D3DFORMAT format) {
  if (mCachedAdapter >= 0 && UINT(mCachedAdapter) == adapter) return UINT(mCachedModes.size());
  mCachedModes.clear();
  mCachedAdapter = int(adapter);
  const int display = adapter < mDisplayCount ? int(mDisplays[adapter]) : 0;
  const int count = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetNumDisplayModes(display) : 0;
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
    D3DDISPLAYMODE converted{};
    ModeToD3D(mode, &converted);
    // The conversion serves just to compare formats. The SDL mode is what is kept, and
    // EnumAdapterModes converts it again.
    if (converted.Format == format) mCachedModes.push_back(mode);
  }
  return UINT(mCachedModes.size());
}

HRESULT IDirect3DImp::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index, D3DDISPLAYMODE* out) {
  // This fills the cache, so a caller may enumerate without asking for the count first. The index
  // runs over the filtered list: if display modes 0 and 2 match, index 1 gives display mode 2.
  GetAdapterModeCount(adapter, format);
  if (index >= mCachedModes.size()) return D3DERR_INVALIDCALL;
  return ModeToD3D(mCachedModes[index], out);
}

HRESULT IDirect3DImp::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) {
  SDL_DisplayMode mode{};
  const int display = adapter < mDisplayCount ? int(mDisplays[adapter]) : 0;
  if (SDL_GetCurrentDisplayMode(display, &mode) != 0) return kD3DFail;
  return ModeToD3D(mode, out);
}

HRESULT IDirect3DImp::CheckDeviceType(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT backBufferFormat, BOOL) {
  return backBufferFormat == D3DFMT_X8R8G8B8 || backBufferFormat == D3DFMT_R5G6B5 ? 0 : kD3DFail;
}

HRESULT IDirect3DImp::CheckDeviceFormat(UINT adapter, D3DDEVTYPE, D3DFORMAT, DWORD usage, D3DRESOURCETYPE type,
                                        D3DFORMAT format) {
  switch (type) {
    case D3DRTYPE_TEXTURE:
      return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_X1R5G5B5 ||
                     format == D3DFMT_A1R5G5B5
                 ? 0
                 : kD3DFail;
    case D3DRTYPE_CUBETEXTURE: {
      int setting = -1;
      // A preference of -1 asks the driver, 0 refuses cube maps and any other value claims them.
      Prefs::me().get("debug", "CubeMapTextures", &setting, -1, true);
      HRESULT result;
      if (setting == -1) {
        TempContext temp;
        if (const HRESULT made = MakeInfoContext(adapter, temp); made != 0) return made;
        // A proxy texture allocates no storage. The driver only judges whether a 512 by 512 cube
        // map would be accepted and reports width 0 if not.
        glTexImage2D(GL_PROXY_TEXTURE_CUBE_MAP, 0, GL_RGBA, 512, 512, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
        // An error raised by the probe is taken off here so that later error checks do not report
        // it; the width alone decides.
        glGetError();
        GLint width = 0;
        glGetTexLevelParameteriv(GL_PROXY_TEXTURE_CUBE_MAP, 0, GL_TEXTURE_WIDTH, &width);
        result = width > 0 ? 0 : kD3DFail;
        QLDX_Log(5, "Cube maps are %s", result == 0 ? "available" : "no good");
        DoneInfoContext(temp);
      } else {
        result = setting != 0 ? 0 : kD3DFail;
        QLDX_Log(5, "Cube maps forced to %s", result == 0 ? "available" : "no good");
      }
      gSupportsCubeTextures = result == 0;
      gCubeTextureSupportChecked = true;
      return result;
    }
    case D3DRTYPE_SURFACE:
      if (format == MakeFourCC('I', 'N', 'S', 'T')) return D3DERR_NOTAVAILABLE;
      if ((usage & D3DUSAGE_DEPTHSTENCIL) && format != D3DFMT_D24S8) return kD3DFail;
      return 0;
    default:
      return kD3DFail;
  }
}

HRESULT IDirect3DImp::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE, D3DFORMAT format, BOOL windowed,
                                                 D3DMULTISAMPLE_TYPE samples, DWORD*) {
  if (adapter >= mDisplayCount) adapter = 0;
  if (format != D3DFMT_X8R8G8B8) {
    QLDX_Log(15, "Add handling this surface format to IDirect3DImp::CheckDeviceMultiSampleType()");
    return kD3DFail;
  }
  if (samples > 16) {
    QLDX_Log(15, "Invalid D3DMULTISAMPLE_TYPE specified in IDirect3DImp::CheckDeviceMultiSampleType()");
    return D3DERR_INVALIDCALL;
  }
  TWindowBackend* backend = GetWindowBackend();
  if (!backend) return D3DERR_NOTAVAILABLE;
  ScreenState state;
  state.mColorBits = 32;
  state.mDepthBits = 24;
  state.mAntiAlias = int32_t(samples);
  state.mFullscreen = windowed == 0;
  return backend->DisplayServices().ProbePixelFormat(state) ? 0 : D3DERR_NOTAVAILABLE;
}

HRESULT IDirect3DImp::GetDeviceCaps(UINT adapter, D3DDEVTYPE, D3DCAPS9* caps) {
  *caps = {};
  const SDriverAnswers& answers = AskDriver(adapter);
  const bool hardware = answers.accelerated;
  caps->DeviceType = hardware ? D3DDEVTYPE_HAL : D3DDEVTYPE_SW;
  caps->AdapterOrdinal = adapter;
  caps->DevCaps = 0x195300;
  caps->PrimitiveMiscCaps = 0x20;
  caps->RasterCaps = 0x1200000;
  caps->SrcBlendCaps = 0x12;
  caps->DestBlendCaps = 0x22;
  caps->ShadeCaps = 8;
  caps->TextureCaps = 0x4027;
  caps->TextureFilterCaps = 0x30000;
  caps->LineCaps = 2;
  caps->MaxTextureWidth = caps->MaxTextureHeight = 2048;
  caps->VertexProcessingCaps = 0x10;
  caps->MaxActiveLights = 8;
  caps->VertexShaderVersion = 0xFFFE0101;
  caps->PixelShaderVersion = 0xFFFF0200;
  // The fixed capabilities above stand even when the driver could not be asked. The texture, blend
  // matrix and clip plane limits are then still zero.
  if (!answers.known) return kD3DFail;
  const GLint units = answers.textureUnits, planes = answers.clipPlanes;
  // A driver with 32 units is reported as 8, one with 4 as 4. This value is also the default of
  // the preference, which may replace it.
  int maxTextures = std::min(units, 8);
  Prefs::me().get("debug", "MaxSimultaneousTextures", &maxTextures, maxTextures, true);
  caps->MaxSimultaneousTextures = DWORD(maxTextures);
  // Blended on the CPU (vertexblend.h): four matrices on every driver.
  int blendMatrices = 4;
  Prefs::me().get("debug", "MaxVertexBlendMatrices", &blendMatrices, blendMatrices, true);
  // The clamp keeps the preference within the four matrices that blending has room for: 6 becomes
  // 4 and -1 becomes 0.
  caps->MaxVertexBlendMatrices = DWORD(std::clamp(blendMatrices, 0, 4));
  caps->MaxUserClipPlanes = DWORD(planes);
  CardSettings card;
  card.nameFromVersion(answers.version.c_str());
  card.knowExtensions(answers.extensions);
  if (card.checkExtension("GL_ARB_texture_env_dot3")) caps->TextureOpCaps |= 0x800000;
  if (card.checkExtension("GL_EXT_texture_env_add")) caps->TextureOpCaps |= 0x40;
  return 0;
}

HRESULT IDirect3DImp::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD flags,
                                   D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** out) {
  auto* device = new IDirect3DDeviceImp(focusWindow, flags, adapter < mDisplayCount ? mDisplays[adapter] : 0);
  // One missing dimension replaces both, and the result is written back to the caller's
  // parameters. A window rectangle from (100, 50) to (900, 650) gives 800 by 600.
  if (parameters->BackBufferWidth == 0 || parameters->BackBufferHeight == 0) {
    RECT frame{};
    Windows::GetWindowRect(focusWindow, &frame);
    parameters->BackBufferWidth = UINT(frame.right - frame.left);
    parameters->BackBufferHeight = UINT(frame.bottom - frame.top);
  }
  GetDeviceCaps(adapter, type, &device->Caps());
  // The device is published after its capabilities are read, so those questions cannot mistake it
  // for a device with a context to reuse.
  mDevice = device;
  device->Reset(parameters);
  *out = device;
  return 0;
}

}  // namespace Halvik

namespace Windows {
// The version argument has no influence. Each call makes an object with its own mode cache and
// device pointer.
IDirect3D9* Direct3DCreate9(UINT) { return new Halvik::IDirect3DImp(); }
}  // namespace Windows
