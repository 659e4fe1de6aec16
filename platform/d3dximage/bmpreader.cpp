// BMP: uncompressed 24 and 32-bit bitmaps, bottom-up or top-down, into a power-of-two
// texture with the colour key turned transparent.
#include <cstring>

#include "platform/d3dximage/osexcept.h"
#include "platform/d3dximage/textureimage.h"

namespace Halvik {

namespace {
// Builds the value byte by byte, lowest first, so neither the alignment of the data nor the host's
// byte order matters.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
}  // namespace

bool ReadTextureFromBMP(const uint8_t* data, size_t size, const ReadOptions& options, TextureImage& image) {
  // Data without the signature, or too short for the 14-byte file header and 40-byte info header,
  // is answered with false; a bitmap that cannot be read is reported through the macro instead.
  if (size < 54 || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t offset = U32(data + 10), infoSize = U32(data + 14);
  const int32_t width = int32_t(U32(data + 18)), rawHeight = int32_t(U32(data + 22));
  const uint16_t bits = U16(data + 28);
  const uint32_t compression = U32(data + 30);
  if (infoSize < 40 || (bits != 24 && bits != 32) || (compression != 0 && !(compression == 3 && bits == 32)))
    THROW_OS_EXCEPT("bmp: layout not supported");
  // Negating INT32_MIN overflows, so it is refused before the height's sign is dropped.
  if (rawHeight == INT32_MIN) THROW_OS_EXCEPT("bmp: bad size");
  const bool topFirst = rawHeight < 0;
  const uint32_t height = uint32_t(topFirst ? -rawHeight : rawHeight);
  if (width <= 0 || height == 0 || uint32_t(width) > TextureImage::kMaxSide || height > TextureImage::kMaxSide)
    THROW_OS_EXCEPT("bmp: bad size");
  // Rows are padded to four bytes: 5 pixels of 24 bits take 15 bytes and occupy 16.
  const size_t bpp = bits / 8, rowBytes = (size_t(width) * bpp + 3) & ~size_t(3);
  // Testing the offset first keeps size - offset from wrapping.
  if (offset > size || rowBytes * height > size - offset) THROW_OS_EXCEPT("bmp: pixels beyond the end of the data");
  image.cube = false;
  image.compressed = false;
  image.SetupFormat(Windows::D3DFMT_A8R8G8B8);
  image.width = uint32_t(width);
  image.height = height;
  if (options.infoOnly) return true;
  image.AllocRawData(4, NextPowerOfTwo(uint32_t(width)), NextPowerOfTwo(height), false);
  MipRecord& level = image.mips[0][0];
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = data + offset + rowBytes * (topFirst ? y : height - 1 - y);
    uint8_t* to = image.Level(0, 0) + size_t(y) * level.pitch;
    for (int32_t x = 0; x < width; ++x) {
      std::memcpy(to + 4 * x, row + bpp * x, 3);
      // Alpha is filled in before the key is compared, so for 24-bit data a key matches only with
      // alpha 255. A match clears all four bytes.
      to[4 * x + 3] = bpp == 4 ? row[4 * x + 3] : 255;
      uint32_t pixel;
      std::memcpy(&pixel, to + 4 * x, 4);
      if (pixel == options.colourKey) std::memset(to + 4 * x, 0, 4);
    }
  }
  level.present = true;
  return true;
}

}  // namespace Halvik
