#pragma once
// The whole back buffer read once after drawing, for tests that count covered pixels.
#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/platform/d3d9/devicefixture.h"

struct FrameCapture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top

  static FrameCapture Read(int width, int height) {
    FrameCapture frame;
    frame.width = width;
    frame.height = height;
    std::vector<uint8_t> bottomUp(size_t(width) * size_t(height) * 4);
    glFinish();
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    frame.rgba.resize(bottomUp.size());
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
      std::copy_n(bottomUp.begin() + ptrdiff_t(size_t(height - 1 - y) * row), row,
                  frame.rgba.begin() + ptrdiff_t(size_t(y) * row));
    return frame;
  }
  uint8_t Red(int x, int y) const { return rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
  uint8_t Green(int x, int y) const { return rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 1]; }
  uint8_t Blue(int x, int y) const { return rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 2]; }
  // Pixels whose red channel passes the half, inside (or, with `inside` false, outside) the
  // rectangle [left, right) x [top, bottom).
  int CountRed(int left, int top, int right, int bottom, bool inside = true) const {
    int count = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool in = x >= left && x < right && y >= top && y < bottom;
        if (in == inside && Red(x, y) > 127) ++count;
      }
    return count;
  }
  // The leftmost and rightmost columns holding a lit pixel (-1 when none).
  std::pair<int, int> LitColumns() const {
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height; ++y)
        if (Red(x, y) > 127) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }
};
