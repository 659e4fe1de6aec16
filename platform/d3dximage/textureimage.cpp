/*
 * Gives the file readers their shared parts: storage for mip levels and cube faces, the table from
 * Direct3D formats to OpenGL ones, and the choice of reader. ReadTextureImage picks a reader,
 * which fills in the image's description, calls AllocRawData and writes pixels through Level(). A
 * reader marks a level present once it is filled, and ReadTextureImage checks that mark at the
 * end.
 */
#include "platform/d3dximage/textureimage.h"

#include <epoxy/gl.h>

#include "platform/d3dximage/osexcept.h"

namespace Halvik {

using namespace Windows;

// 100 gives 128, 64 stays 64 and 0 stays 0. The argument may be at most 0x80000000, the largest
// power of two the type holds.
uint32_t NextPowerOfTwo(uint32_t n) {
  if (n == 0) return 0;
  uint32_t p = 1;
  while (p < n) p <<= 1;
  return p;
}

// The cube flag must be set before the call, since Faces() decides how much is reserved. Earlier
// pointers from Level() are no longer valid afterwards.
void TextureImage::AllocRawData(int bytesPerPixel, uint32_t levelWidth, uint32_t levelHeight, bool mipmaps) {
  if (levelWidth == 0 || levelHeight == 0 || levelWidth > kMaxSide || levelHeight > kMaxSide)
    THROW_OS_EXCEPT("bad image size");
  struct Size {
    uint32_t w, h;
  } sizes[kMaxLevels];
  int levels = 0;
  uint32_t w = levelWidth, h = levelHeight;
  for (;;) {
    // With mipmaps, 8 x 4 gives 8 x 4, 4 x 2, 2 x 1 and 1 x 1. A side that reaches 1 stays there
    // until the other does too.
    sizes[levels++] = {w, h};
    if (!mipmaps || levels == kMaxLevels || (w <= 1 && h <= 1)) break;
    w = w / 2 ? w / 2 : 1;
    h = h / 2 ? h / 2 : 1;
  }
  size_t faceBytes = 0;
  for (int i = 0; i < levels; ++i)
    faceBytes += size_t(bytesPerPixel) * ((sizes[i].w + 3) & ~3u) * ((sizes[i].h + 3) & ~3u);
  try {
    raw.assign(faceBytes * Faces(), 0);
  } catch (const std::bad_alloc&) {
    THROW_OS_EXCEPT("No mem for raw data!");
  }
  mipCount = levels;
  for (int face = 0; face < Faces(); ++face) {
    // Levels are packed by their real size, not the rounded one. For 8 x 4 at 4 bytes they start
    // at 0, 128, 160 and 168, within the 320 bytes reserved per face.
    size_t offset = faceBytes * face;
    for (int i = 0; i < levels; ++i) {
      MipRecord& m = mips[face][i];
      // The reset also clears present and uploaded from an earlier use.
      m = {};
      m.offset = offset;
      m.width = int32_t(sizes[i].w);
      m.height = int32_t(sizes[i].h);
      m.pitch = uint32_t(bytesPerPixel) * sizes[i].w;
      offset += size_t(m.pitch) * sizes[i].h;
    }
  }
}

bool TextureImage::SetupFormat(D3DFORMAT d3dFormat) {
  struct Row {
    D3DFORMAT format;
    uint32_t internal, glFormat, type;
  };
  static constexpr Row table[] = {
      {D3DFMT_R8G8B8, GL_RGB, GL_BGR, GL_UNSIGNED_BYTE},
      {D3DFMT_A8R8G8B8, GL_RGBA, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV},
      {D3DFMT_X8R8G8B8, GL_RGB, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV},
      {D3DFMT_A1R5G5B5, GL_RGBA, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
      {D3DFMT_A4R4G4B4, GL_RGBA, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV},
      {D3DFMT_L8, GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE},
  };
  for (const Row& row : table)
    if (row.format == d3dFormat) {
      format = d3dFormat;
      glInternal = row.internal;
      glFormat = row.glFormat;
      glType = row.type;
      return true;
    }
  // An unlisted format leaves the image's fields as they were.
  return false;
}

// TGA has no signature, so its reader judges by header bytes. PNG and BMP data fail that test, as
// their second byte is a letter where it wants 0.
void ReadTextureImage(const uint8_t* data, size_t size, const ReadOptions& options, TextureImage& image) {
  if (IsDDS(data, size)) {
    if (!(options.dxtSupported && ReadTextureFromDDSCompressed(data, size, options, image)) &&
        !ReadTextureFromDDS(data, size, options, image))
      THROW_OS_EXCEPT("could not parse DDS file");
  } else if (!ReadTextureFromTGA(data, size, options, image) && !ReadTextureFromPNG(data, size, options, image) &&
             !ReadTextureFromBMP(data, size, options, image)) {
    THROW_OS_EXCEPT("image format not recognised");
  }
  // With infoOnly no pixels are read, so a missing base level is no error then.
  if (!options.infoOnly && !(image.mipCount > 0 && image.mips[0][0].present))
    THROW_OS_EXCEPT("Base mip not created?!");
}

}  // namespace Halvik
