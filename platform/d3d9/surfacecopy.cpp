// Copying pixels between surfaces, scaled to the nearest pixel (no filtering).
#include <cstring>

#include "platform/d3d9/surface.h"
#include "platform/win32/debug.h"

namespace Windows {

namespace {

// Besides bounds, this demands a non-empty rectangle, so the scaling below never divides by a zero
// width or height. The signs are tested before the casts: with left at least 0 and below right,
// right is positive and survives the change to UINT.
bool Inside(const RECT& r, const D3DSURFACE_DESC& desc) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && UINT(r.right) <= desc.Width &&
         UINT(r.bottom) <= desc.Height;
}

}  // namespace

HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* destination, const PALETTEENTRY*, const RECT* destinationRect,
                                   IDirect3DSurface9* source, const PALETTEENTRY*, const RECT* sourceRect, DWORD,
                                   D3DCOLOR) {
  if (!destination || !source) return kD3DFail;
  D3DSURFACE_DESC to{}, from{};
  destination->GetDesc(&to);
  source->GetDesc(&from);
  const RECT t = destinationRect ? *destinationRect : RECT{0, 0, LONG(to.Width), LONG(to.Height)};
  const RECT f = sourceRect ? *sourceRect : RECT{0, 0, LONG(from.Width), LONG(from.Height)};
  // A rectangle reaching outside its surface would read or write outside its memory.
  if (!Inside(t, to) || !Inside(f, from)) return kD3DFail;
  const int toBpp = Halvik::IDirect3DSurfaceImp::BppForFormat(to.Format);
  const int fromBpp = Halvik::IDirect3DSurfaceImp::BppForFormat(from.Format);
  // Equal pixel sizes pass, and so does 4 bytes to 3, where the copy drops the last byte of the
  // source pixel.
  if (toBpp != fromBpp && !(fromBpp == 4 && toBpp == 3)) return kD3DFail;
  D3DLOCKED_RECT read{}, written{};
  // Both surfaces are locked whole, so pBits is pixel (0,0) and the rectangles' own coordinates
  // index the memory.
  HRESULT result = source->LockRect(&read, nullptr, D3DLOCK_READONLY);
  if (result != 0) return result;
  result = destination->LockRect(&written, nullptr, 0);
  if (result != 0) {
    // The source is already locked here and must be released before leaving.
    source->UnlockRect();
    return result;
  }
  if (fromBpp == 4 && (toBpp == 3 || toBpp == 4)) {
    const LONG tw = t.right - t.left, th = t.bottom - t.top, fw = f.right - f.left, fh = f.bottom - f.top;
    for (LONG y = t.top; y < t.bottom; ++y) {
      // Integer division picks the nearest lower source row: with fh 4 and th 2, target rows 0 and
      // 1 read source rows 0 and 2. The offset stays below fh because y - t.top stays below th.
      const LONG sy = (y - t.top) * fh / th + f.top;
      const uint8_t* fromRow = static_cast<const uint8_t*>(read.pBits) + size_t(sy) * read.Pitch;
      uint8_t* toRow = static_cast<uint8_t*>(written.pBits) + size_t(y) * written.Pitch;
      for (LONG x = t.left; x < t.right; ++x) {
        const LONG sx = (x - t.left) * fw / tw + f.left;
        std::memcpy(toRow + size_t(x) * toBpp, fromRow + size_t(sx) * 4, size_t(toBpp));
      }
    }
  } else {
    QLDX_Log(5, "D3DXLoadSurfaceFromSurface() - unhandled bpp - please add some code here.");
  }
  source->UnlockRect();
  return destination->UnlockRect();
}

}  // namespace Windows
