#include "platform/d3dxfont/glyphatlas.h"

#include <algorithm>

#include "platform/d3dximage/osexcept.h"

namespace Halvik {

namespace {

struct Origin {
  int32_t x, y;
};

// Places every grown image on a square of `side` pixels; false when one does not fit.
bool Place(const std::vector<GlyphImage>& images, int32_t side, GlyphAtlas& atlas, std::vector<Origin>& origins) {
  origins.clear();
  int32_t x = 0, y = 0, rowHeight = 0;
  const float s = float(side);
  for (int i = 0; i < kGlyphCount; ++i) {
    const GlyphImage& image = images[size_t(i)];
    const int32_t w = image.width + 2, h = image.height + 2;
    if (x + w >= side) {
      y += rowHeight;
      rowHeight = 0;
      x = 0;
      if (w >= side) return false;  // wider than the square: it would be written past its edge
    }
    rowHeight = std::max(rowHeight, h);
    if (y + h >= side) return false;
    GlyphRecord& g = atlas.glyphs[size_t(i)];
    g.textureLeft = float(x) / s;
    g.textureTop = float(y) / s;
    g.textureRight = float(x + w) / s;
    g.textureBottom = float(y + h) / s;
    g.width = w;
    g.height = h;
    g.advance = w - 1;
    g.left = image.left - 1;
    g.top = image.top - 1;
    origins.push_back({x, y});
    x += w;
  }
  return true;
}

void Draw(const std::vector<GlyphImage>& images, const std::vector<Origin>& origins, GlyphAtlas& atlas) {
  const int32_t side = atlas.side;
  atlas.pixels.assign(size_t(side) * size_t(side), 0x00FFFFFFu);
  for (int i = 0; i < kGlyphCount; ++i) {
    const GlyphImage& image = images[size_t(i)];
    // The image itself lies inside its clear border.
    const int32_t x0 = origins[size_t(i)].x + 1, y0 = origins[size_t(i)].y + 1;
    for (int32_t y = 0; y < image.height; ++y)
      for (int32_t x = 0; x < image.width; ++x) {
        const uint32_t alpha = image.coverage[size_t(y) * size_t(image.width) + size_t(x)];
        atlas.pixels[size_t(y0 + y) * size_t(side) + size_t(x0 + x)] = alpha << 24 | 0x00FFFFFFu;
      }
  }
}

}  // namespace

TextMetrics GlyphAtlas::Metrics() const {
  TextMetrics metrics;
  for (int i = 0; i < kGlyphCount; ++i) {
    metrics.advance[kFirstGlyphCode + i] = glyphs[size_t(i)].advance;
    metrics.height[kFirstGlyphCode + i] = glyphs[size_t(i)].height;
  }
  metrics.lineHeight = lineHeight;
  return metrics;
}

GlyphAtlas BuildGlyphAtlas(const std::vector<GlyphImage>& images, int32_t maxSide) {
  if (images.size() != size_t(kGlyphCount)) THROW_OS_EXCEPT_CODE("glyph images", int32_t(images.size()));
  GlyphAtlas atlas;
  atlas.side = 64;
  std::vector<Origin> origins;
  while (!Place(images, atlas.side, atlas, origins)) {
    if (atlas.side >= maxSide) THROW_OS_EXCEPT_CODE("glyphs do not fit a texture", maxSide);
    atlas.side *= 2;
  }
  Draw(images, origins, atlas);
  // The blank moves the pen as far as the letter j, and one pixel more; a line is as high
  // as from the top of an A to the foot of a j.
  const GlyphImage& a = images['A' - kFirstGlyphCode];
  const GlyphImage& j = images['j' - kFirstGlyphCode];
  atlas.glyphs[0].advance = atlas.glyphs['j' - kFirstGlyphCode].advance + 1;
  atlas.lineHeight = (j.top + j.height) - a.top - 2;
  return atlas;
}

}  // namespace Halvik
