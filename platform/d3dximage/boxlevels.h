#pragma once
// The lower levels of an image of byte channels (one to four bytes a pixel), each made from the
// one above by averaging every 2x2 block, down to 1x1. The upload sends them itself: asking the
// driver to make them costs a software driver a shader compile at its first texture and a draw
// at every one.
#include <cstdint>
#include <vector>

namespace Halvik {

struct BoxLevel {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;  // rows of width x bytes a pixel, no padding
};

// Level 1 onwards of a width x height image whose rows lie pitch bytes apart; none for 1x1.
std::vector<BoxLevel> MakeBoxLevels(const uint8_t* image, uint32_t width, uint32_t height, uint32_t pitch,
                                    uint32_t bytesPerPixel);

}  // namespace Halvik
