#pragma once
// The glyph atlas of a D3DX font: the images of the 224 character codes 32 to 255 packed in
// rows into one square of white pixels with the coverage in alpha, each grown by one clear
// pixel on every side so that filtering never reaches a neighbour. The square starts at 64
// pixels a side and doubles until every glyph fits. Each glyph keeps its rectangle in the
// square (as fractions of the side) and the metrics the text layout reads.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/d3dxfont/fontface.h"
#include "platform/d3dxfont/textlayout.h"

namespace Halvik {

constexpr int kFirstGlyphCode = 32, kGlyphCount = 224;

struct GlyphRecord {
  float textureLeft = 0, textureTop = 0, textureRight = 0, textureBottom = 0;
  int32_t width = 0, height = 0;  // pixels, the grown image
  int32_t advance = 0;            // pixels
  int32_t left = 0, top = 0;      // the grown image's corner from the pen, y downwards
};

struct GlyphAtlas {
  int32_t side = 0;
  std::array<GlyphRecord, kGlyphCount> glyphs{};
  int32_t lineHeight = 0;
  std::vector<uint32_t> pixels;  // side x side, 0xAARRGGBB, rows from the top

  const GlyphRecord* Glyph(uint8_t code) const { return code >= kFirstGlyphCode ? &glyphs[code - kFirstGlyphCode] : nullptr; }
  // The advances and heights by character code, for the layout.
  TextMetrics Metrics() const;
};

// Packs the images (code 32 first). Throws osExcept when they do not fit a square of
// `maxSide` pixels.
GlyphAtlas BuildGlyphAtlas(const std::vector<GlyphImage>& images, int32_t maxSide);

}  // namespace Halvik
