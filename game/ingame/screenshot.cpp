/*
 * Finds a free numbered file name and writes the presented picture to it through Direct3D 9 and
 * D3DX. TakeNumberedScreenshot ties the steps together: it asks NextFreeNumber for a number, makes
 * the folder, calls SaveScreenshot and reports the outcome. The search position lives in a map
 * kept for the whole run, which ForgetScreenshotNumbers empties. SaveScreenshot stands on its own
 * and takes any file name.
 */
#include "game/ingame/screenshot.h"

#include <cstdio>
#include <map>
#include <string>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/system.h"
#include "engine/graphics/graphics.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/errortexts.h"
#include "platform/d3d9/standardtexture.h"

namespace
{
// The first number not known to be taken, per prefix and extension.
std::map<std::string, int>& KeptNumbers()
{
  static std::map<std::string, int> numbers;
  return numbers;
}
} // namespace

int NextFreeNumber(CString const& prefix, CString const& extension)
{
  CSystem* system = CSystem::AccessInstance();
  // A reference into the map, so the loop's steps are kept for the next call. The line break
  // between the parts keeps "ab" + "c" apart from "a" + "bc".
  int& n = KeptNumbers().try_emplace(prefix.GetStdString() + '\n' + extension.GetStdString(), 1).first->second;
  // With 1 to 3 taken, 4 is returned and kept but not passed over: if its file is never written,
  // the next call returns 4 again. Once all are taken the kept number is 10000, and later calls
  // return 0 without checking a file.
  for (; n <= MAX_SCREENSHOT_NUMBER; ++n)
    if (!system->FileExists(prefix + CString(std::to_string(n).c_str()) + extension))
      return n;
  return 0;
}

void ForgetScreenshotNumbers()
{
  KeptNumbers().clear();
}

bool SaveScreenshot(CGraphics& graphics, CString const& file, CString& step, CString& errorText)
{
  using namespace Windows;
  IDirect3DDevice9* device = graphics.GetDevice();
  if (device == nullptr)
  {
    step = CString("CreateOffscreenPlainSurface failed: ");
    errorText = CString("no device");
    return false;
  }
  std::string const name = file.GetStdString();
  // The last four characters decide, in lower case only; any other ending, or a shorter name,
  // gives PNG.
  std::string const extension = name.size() >= 4 ? name.substr(name.size() - 4) : std::string();
  D3DXIMAGE_FILEFORMAT const format = extension == ".tga" ? D3DXIFF_TGA : extension == ".bmp" ? D3DXIFF_BMP
                                                                                               : D3DXIFF_PNG;
  // The window's size, not the desktop's display mode: a windowed game's shot is its window.
  CPoint<int> const size = graphics.GetResolution();
  IDirect3DSurface9* surface = nullptr;
  // GetFrontBufferData delivers its pixels as A8R8G8B8 whatever the display's format, so the
  // surface has to be of that format.
  HRESULT result = device->CreateOffscreenPlainSurface(static_cast<UINT>(size.x), static_cast<UINT>(size.y),
                                                       D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &surface, nullptr);
  if (FAILED(result) || surface == nullptr)
  {
    step = CString("CreateOffscreenPlainSurface failed: ");
    errorText = CString(DXGetErrorString9A(result));
    return false;
  }
  result = device->GetFrontBufferData(0, surface);
  // Each failing call names its own step; the error text is made once below from the shared
  // result.
  if (FAILED(result))
    step = CString("GetFrontBufferData failed: ");
  else
  {
    result = D3DXSaveSurfaceToFileA(name.c_str(), format, surface, nullptr, nullptr);
    if (FAILED(result))
      step = CString("D3DXSaveSurfaceToFileA failed: ");
  }
  // Released before the result is tested, so success and failure both free the surface.
  surface->Release();
  if (FAILED(result))
  {
    errorText = CString(DXGetErrorString9A(result));
    return false;
  }
  return true;
}

bool TakeNumberedScreenshot(CGraphics& graphics, CString const& extension, char const* tag, CString& file)
{
  CString const prefix("Screenshots\\QRV_");
  int const number = NextFreeNumber(prefix, extension);
  if (number == 0)
  {
    // One flag serves every extension, and it stays set even after the kept numbers are forgotten.
    static bool s_bReported = false;
    if (!s_bReported)
      Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE)
          << "Failed taking screenshot: every screenshot number is taken" << std::endl;
    s_bReported = true;
    return false;
  }
  file = prefix + CString(std::to_string(number).c_str()) + extension;
  // The folder has to exist before the picture is written, as D3DX creates the file but not its
  // folder.
  CSystem::AccessInstance()->CreatePath(CString("Screenshots\\"));
  CString step, error;
  if (SaveScreenshot(graphics, file, step, error))
  {
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Screenshot taken: " << file << std::endl;
    std::printf("%s: screenshot %s\n", tag, file.GetCharPtr());
  }
  else
  {
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Failed taking screenshot: " << error << std::endl;
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Screenshot error.  " << step << error << std::endl;
    std::printf("%s: screenshot failed %s\n", tag, file.GetCharPtr());
  }
  std::fflush(stdout);
  // True also after a failed write: it says that a number was found and tried, not that the
  // picture exists.
  return true;
}
