#pragma once
// The writers behind texture and surface saving: each lays out one TGA, DDS, BMP or PNG
// file from rows of pixels of a given pitch (blue, green, red[, alpha] per pixel). The
// path takes "\" as separator. 0 on success, -2020 on any failure (a file that was opened
// is closed and may stay partly written).
#include "platform/d3d9/d3d9types.h"

namespace Windows {

// 32 bits per pixel (24 for D3DFMT_R8G8B8), rows written bottom first at 32 bits.
HRESULT SaveARGBToTGA(const char* path, UINT width, UINT height, UINT depth, const void* pixels,
                      D3DFORMAT format, UINT pitch, bool swap);
// D3DFMT_A8R8G8B8 (written with the layer's own code 21) or D3DFMT_R8G8B8.
HRESULT SaveARGBToDDS(const char* path, UINT width, UINT height, UINT depth, const void* pixels,
                      D3DFORMAT format, UINT pitch, bool swap);
// Always 32 bits per pixel from rows of width x 4 bytes, written bottom first.
HRESULT SaveARGBToBMP(const char* path, UINT width, UINT height, UINT depth, const void* pixels, bool swap);

// 24-bit RGB from rows of 32-bit pixels of the pitch, top row first, alpha left out (libpng).
HRESULT SaveARGBToPNG(const char* path, UINT width, UINT height, const void* pixels, UINT pitch, bool swap);

}  // namespace Windows
