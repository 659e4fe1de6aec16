// TGA: uncompressed and run-length true colour, 24 or 32 bits, into a power-of-two texture
// with the image in its top-left corner.
#include <cstring>
#include <vector>

#include "platform/d3dximage/osexcept.h"
#include "platform/d3dximage/textureimage.h"

namespace Halvik {

bool ReadTextureFromTGA(const uint8_t* data, size_t size, const ReadOptions& options, TextureImage& image) {
  // The fixed header is 18 bytes long, and the last one, data[17], is read below.
  if (size <= 17) return false;
  const uint8_t type = data[2], depth = data[16];
  // Type 2 is plain and type 10 run-length true colour. Anything else, or a file with a colour
  // map, answers false so that other readers get their turn.
  if ((type != 2 && type != 10) || data[1] != 0 || (depth != 32 && depth != 24)) return false;
  // Sizes are stored low byte first: bytes 128 and 2 give 640.
  const uint32_t width = data[12] | data[13] << 8, height = data[14] | data[15] << 8;
  if (options.infoOnly) {
    // Only the natural size is wanted, as any other imported image gives it.
    image.width = width;
    image.height = height;
    image.SetupFormat(Windows::D3DFMT_A8R8G8B8);
    return true;
  }
  // This descriptor bit says that the first stored row is the top one. Without it the file starts
  // at the bottom.
  const bool topFirst = (data[17] & 0x20) != 0;
  if (width == 0 || height == 0 || width > TextureImage::kMaxSide || height > TextureImage::kMaxSide)
    THROW_OS_EXCEPT("bad file: image size");
  // data[0] is the length of an optional identification field between the header and the pixels.
  const size_t start = 18 + size_t(data[0]);
  if (start > size) THROW_OS_EXCEPT("bad file: header beyond the end of the data");
  const size_t bpp = depth / 8, pixels = size_t(width) * height, available = size - start;
  std::vector<uint8_t> decoded;
  const uint8_t* source = data + start;
  // For 256 x 256 pixels at 24 bits, the check below wants at least 2,044 bytes of packets. Its
  // extra 128 makes up for the division rounding down.
  if (type == 10) {
    // A packet of 1 + bpp bytes gives at most 128 pixels: a file too short for the image
    // is refused before the decode buffer is made.
    if (pixels > available / (1 + bpp) * 128 + 128) THROW_OS_EXCEPT("bad file: too few packets");
    decoded.resize(pixels * bpp);
    size_t in = 0, out = 0;
    // in never passes available and out never passes the buffer's size, so the subtractions in the
    // checks cannot wrap. Each check stands before the read or copy it guards.
    while (out < decoded.size()) {
      if (in >= available) THROW_OS_EXCEPT("bad file: packets end early");
      const uint8_t header = source[in++];
      // Header 130 repeats one stored pixel 3 times, and header 2 is followed by 3 separate
      // pixels. Both kinds cover 1 to 128 pixels.
      const size_t count = header >= 128 ? header - 127u : header + 1u;
      if (count * bpp > decoded.size() - out) THROW_OS_EXCEPT("bad file: packet runs past the image");
      if (header >= 128) {
        if (bpp > available - in) THROW_OS_EXCEPT("bad file: packets end early");
        for (size_t k = 0; k < count; ++k) std::memcpy(&decoded[out + k * bpp], source + in, bpp);
        in += bpp;
      } else {
        if (count * bpp > available - in) THROW_OS_EXCEPT("bad file: packets end early");
        std::memcpy(&decoded[out], source + in, count * bpp);
        in += count * bpp;
      }
      out += count * bpp;
    }
    // From here the row copy works alike for both types, on unpacked pixels in file order.
    source = decoded.data();
  } else if (pixels * bpp > available) {
    THROW_OS_EXCEPT("bad file: pixels beyond the end of the data");
  }
  // AllocRawData reads the cube flag, so it is set first.
  image.cube = false;
  image.compressed = false;
  image.SetupFormat(Windows::D3DFMT_A8R8G8B8);
  image.width = width;
  image.height = height;
  image.AllocRawData(4, NextPowerOfTwo(width), NextPowerOfTwo(height), false);
  MipRecord& level = image.mips[0][0];
  for (uint32_t y = 0; y < height; ++y) {
    // In a bottom-first file of 4 rows, output row 0 comes from stored row 3.
    const uint8_t* row = source + size_t(topFirst ? y : height - 1 - y) * width * bpp;
    uint8_t* to = image.Level(0, 0) + size_t(y) * level.pitch;
    if (bpp == 4) {
      std::memcpy(to, row, size_t(width) * 4);
    } else {
      for (uint32_t x = 0; x < width; ++x) {
        std::memcpy(to + 4 * x, row + 3 * x, 3);
        // 24-bit pixels carry no alpha, so they are made opaque.
        to[4 * x + 3] = 255;
      }
    }
  }
  level.present = true;
  return true;
}

}  // namespace Halvik
