/*
 * Builds a chain of ever smaller images, where each pass of Halve reads the pixels the pass before
 * it wrote. The caller's image is read only for the first pass and its pitch matters only there,
 * since the levels made here are tightly packed. A 5x3 image gives 2x1, then 1x1.
 */
#include "platform/d3dximage/boxlevels.h"

#include <algorithm>

namespace Halvik {

namespace {

// One level from the one above: each side halved (at least 1); an odd side's last row or
// column is left out, a side of 1 averages its pixel with itself.
void Halve(const uint8_t* from, uint32_t width, uint32_t height, uint32_t pitch, uint32_t bytes, BoxLevel& to) {
  to.width = std::max(1u, width / 2);
  to.height = std::max(1u, height / 2);
  to.pixels.resize(size_t(to.width) * to.height * bytes);
  uint8_t* out = to.pixels.data();
  for (uint32_t y = 0; y < to.height; ++y) {
    // The clamp matters when the height is 1: both rows are then row 0.
    const uint8_t* top = from + size_t(std::min(2 * y, height - 1)) * pitch;
    const uint8_t* bottom = from + size_t(std::min(2 * y + 1, height - 1)) * pitch;
    for (uint32_t x = 0; x < to.width; ++x) {
      const size_t left = size_t(std::min(2 * x, width - 1)) * bytes;
      const size_t right = size_t(std::min(2 * x + 1, width - 1)) * bytes;
      for (uint32_t c = 0; c < bytes; ++c)
        *out++ = uint8_t((unsigned(top[left + c]) + top[right + c] + bottom[left + c] + bottom[right + c] + 2) / 4);
    }
  }
}

}  // namespace

std::vector<BoxLevel> MakeBoxLevels(const uint8_t* image, uint32_t width, uint32_t height, uint32_t pitch,
                                    uint32_t bytesPerPixel) {
  std::vector<BoxLevel> levels;
  // Unusable input gives an empty list, just as a 1x1 image does.
  if (image == nullptr || width == 0 || height == 0 || bytesPerPixel == 0 || bytesPerPixel > 4 ||
      pitch < width * bytesPerPixel)
    return levels;
  // A 32-bit side halves at most 31 times, so the list does not grow past this.
  levels.reserve(32);
  const uint8_t* from = image;
  uint32_t w = width, h = height, rowBytes = pitch;
  while (w > 1 || h > 1) {
    levels.emplace_back();
    Halve(from, w, h, rowBytes, bytesPerPixel, levels.back());
    from = levels.back().pixels.data();
    w = levels.back().width;
    h = levels.back().height;
    rowBytes = w * bytesPerPixel;
  }
  return levels;
}

}  // namespace Halvik
