// Writing a texture's level 0 or a surface's pixels to a TGA, DDS, BMP or PNG file.
#include <vector>

#include "platform/d3d9/standardtexture.h"
#include "platform/d3d9/surface.h"
#include "platform/d3dximage/imagewriters.h"
#include "platform/win32/debug.h"

namespace Windows {

// Fetches the texture's level 0 as tightly packed 32-bit pixels and hands them to the writer for
// the format. A palette is refused, as are empty and volume images. The casts require a texture of
// this layer's own class.
HRESULT D3DXSaveTextureToFileA(const char* path, D3DXIMAGE_FILEFORMAT format, IDirect3DBaseTexture9* texture,
                               const PALETTEENTRY* palette) {
  if (!texture || !path || palette) return kD3DFail;
  auto* imp = static_cast<Halvik::ID3DXTextureImp*>(static_cast<IDirect3DTexture9*>(texture));
  D3DXIMAGE_INFO info{};
  imp->GetSourceImageInfo(&info);
  if (info.Width == 0 || info.Height == 0 || info.Depth > 1) return kD3DFail;
  // One size for the buffer and for the copy into it.
  std::vector<uint8_t> buffer(size_t(info.Width) * info.Height * 4);
  // The texture sets the flag while delivering its pixels, and it goes on to the writer unchanged.
  bool flag = false;
  if (!imp->GetTextureDataARGB(buffer.data(), info.Width, info.Height, &flag)) return kD3DFail;
  switch (format) {
    case D3DXIFF_TGA:
      // The row pitch is the width times 4, matching the packed buffer: 256 pixels make rows of
      // 1024 bytes.
      return SaveARGBToTGA(path, info.Width, info.Height, info.Depth, buffer.data(), D3DFMT_A8R8G8B8, info.Width * 4, flag);
    case D3DXIFF_DDS:
      return SaveARGBToDDS(path, info.Width, info.Height, info.Depth, buffer.data(), D3DFMT_A8R8G8B8, info.Width * 4, flag);
    case D3DXIFF_BMP:
      return SaveARGBToBMP(path, info.Width, info.Height, info.Depth, buffer.data(), flag);
    case D3DXIFF_PNG:
      return SaveARGBToPNG(path, info.Width, info.Height, buffer.data(), info.Width * 4, flag);
    default:
      QLDX_Log(15, "D3DXSaveTextureToFile() called with unsupported target format: %d", int(format));
      return kD3DFail;
  }
}

// A texture's surface is saved through its texture; other surfaces are locked and written straight
// from their memory.
HRESULT D3DXSaveSurfaceToFileA(const char* path, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* surface,
                               const PALETTEENTRY* palette, const RECT* rect) {
  // A partial save is refused with a log entry, so the caller never gets the whole surface by
  // surprise.
  if (rect) {
    QLDX_Log(15, "Rect param not supported in D3DXSaveSurfaceToFileA() - add it");
    return kD3DFail;
  }
  if (!surface) return kD3DFail;
  auto* imp = static_cast<Halvik::IDirect3DSurfaceImp*>(surface);
  // This kind is given to level surfaces of ordinary textures. Those of render textures have a
  // different kind and take the lock path below.
  if (imp->SurfaceKind() == Halvik::IDirect3DSurfaceImp::kTextureLevel && imp->Texture())
    return D3DXSaveTextureToFileA(path, format, imp->Texture(), palette);
  D3DSURFACE_DESC desc{};
  HRESULT result = surface->GetDesc(&desc);
  if (result != 0) return result;
  D3DLOCKED_RECT locked{};
  result = surface->LockRect(&locked, nullptr, D3DLOCK_READONLY);
  if (result != 0) return result;
  // From here the surface is locked, so the cases store their result and break instead of
  // returning.
  switch (format) {
    case D3DXIFF_TGA:
      result = SaveARGBToTGA(path, desc.Width, desc.Height, 1, locked.pBits, desc.Format, UINT(locked.Pitch), false);
      break;
    case D3DXIFF_DDS:
      result = SaveARGBToDDS(path, desc.Width, desc.Height, 1, locked.pBits, desc.Format, UINT(locked.Pitch), false);
      break;
    case D3DXIFF_BMP:
      result = SaveARGBToBMP(path, desc.Width, desc.Height, 1, locked.pBits, false);
      break;
    case D3DXIFF_PNG:
      // The PNG writer is not told the pixel format, so layouts other than these two 32-bit ones
      // are refused here.
      result = desc.Format == D3DFMT_A8R8G8B8 || desc.Format == D3DFMT_X8R8G8B8
                   ? SaveARGBToPNG(path, desc.Width, desc.Height, locked.pBits, UINT(locked.Pitch), false)
                   : kD3DFail;
      break;
    default:
      QLDX_Log(15, "D3DXSaveSurfaceToFileA() called with unsupported target format: %d", int(format));
      result = kD3DFail;
  }
  // Runs after success, a failed write and an unknown format alike, and leaves the writer's result
  // in place.
  surface->UnlockRect();
  return result;
}

}  // namespace Windows
