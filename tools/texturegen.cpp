// Makes the sample textures of data/gfx/test and the model textures of data/gfx/models: every
// header written field by field, every pixel from a rule, so the files can be made again (and
// larger) from nothing.
//   texturegen <data folder>
// DDS: DXT1 256 x 256 with 9 levels, 32-bit (code 21) 64 x 64 with 7 levels and a pitch,
// DXT5 64 x 64, a DXT1 cube map 16 x 16. TGA: 100 x 50 32-bit stored bottom row first,
// 32 x 16 24-bit top row first, 16 x 8 32-bit run-length. PNG: 8 x 8 with pure green
// pixels for the colour key, its IDAT made with zlib.
#include <algorithm>
#include <zlib.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <string>
#include <vector>
#include "tools/flaggen/flaggen.h"
#include "tools/panelgen.h"
#include "tools/terraintextures.h"
#include "engine/foundation/programusage.h"

namespace {

using Bytes = std::vector<uint8_t>;

void U8(Bytes& b, uint32_t v) { b.push_back(uint8_t(v)); }
void U16(Bytes& b, uint32_t v) { U8(b, v & 0xFF), U8(b, v >> 8 & 0xFF); }
void U32(Bytes& b, uint32_t v) { U16(b, v & 0xFFFF), U16(b, v >> 16); }
void U32BE(Bytes& b, uint32_t v) { U8(b, v >> 24), U8(b, v >> 16 & 0xFF), U8(b, v >> 8 & 0xFF), U8(b, v & 0xFF); }
void Zeros(Bytes& b, size_t n) { b.insert(b.end(), n, 0); }

bool Save(const std::string& path, const Bytes& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

constexpr uint32_t DDSD_CAPS = 0x1, DDSD_HEIGHT = 0x2, DDSD_WIDTH = 0x4, DDSD_PITCH = 0x8,
                   DDSD_PIXELFORMAT = 0x1000, DDSD_MIPMAPCOUNT = 0x20000, DDSD_LINEARSIZE = 0x80000;
constexpr uint32_t DDSCAPS_COMPLEX = 0x8, DDSCAPS_TEXTURE = 0x1000, DDSCAPS_MIPMAP = 0x400000;
constexpr uint32_t DDSCAPS2_CUBEMAP_ALL = 0x200 | 0xFC00;
constexpr uint32_t DDPF_FOURCC = 0x4, DDPF_RGB = 0x40, DDPF_ALPHAPIXELS = 0x1;

uint32_t FourCC(const char* c) { return uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | uint32_t(c[3]) << 24; }

// The 4-byte magic and the 124-byte header.
Bytes DdsHeader(uint32_t width, uint32_t height, uint32_t pitchOrSize, uint32_t mips, uint32_t fourCC,
                uint32_t pfFlags, uint32_t bits, bool cube) {
  Bytes b = {'D', 'D', 'S', ' '};
  uint32_t flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
  flags |= fourCC && (pfFlags & DDPF_FOURCC) ? DDSD_LINEARSIZE : DDSD_PITCH;
  if (mips > 1) flags |= DDSD_MIPMAPCOUNT;
  U32(b, 124);
  U32(b, flags);
  U32(b, height);
  U32(b, width);
  U32(b, pitchOrSize);
  U32(b, 0);     // depth
  U32(b, mips);  // mip-map count
  Zeros(b, 44);  // reserved
  U32(b, 32);    // pixel-format size
  U32(b, pfFlags);
  U32(b, fourCC);
  U32(b, bits);
  U32(b, bits == 32 ? 0x00FF0000 : 0);
  U32(b, bits == 32 ? 0x0000FF00 : 0);
  U32(b, bits == 32 ? 0x000000FF : 0);
  U32(b, bits == 32 ? 0xFF000000 : 0);
  uint32_t caps = DDSCAPS_TEXTURE;
  if (mips > 1) caps |= DDSCAPS_COMPLEX | DDSCAPS_MIPMAP;
  if (cube) caps |= DDSCAPS_COMPLEX;
  U32(b, caps);
  U32(b, cube ? DDSCAPS2_CUBEMAP_ALL : 0);
  Zeros(b, 12);
  return b;
}

uint16_t Rgb565(uint32_t r, uint32_t g, uint32_t b) { return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)); }

// One DXT1 block of a single colour (index 0 everywhere; c0 > c1 so no transparency).
void SolidBlock(Bytes& b, uint16_t colour) {
  U16(b, colour);
  U16(b, colour > 0 ? colour - 1 : 0);
  U32(b, 0);
}

// Level 0 in quadrants red, green, blue, white; each smaller level one colour per level;
// the last block of level 0 transparent (c0 <= c1, index 3 everywhere).
Bytes Dxt1Mipped() {
  Bytes b = DdsHeader(256, 256, 64 * 64 * 8, 9, FourCC("DXT1"), DDPF_FOURCC, 0, false);
  const uint16_t quadrant[4] = {Rgb565(255, 0, 0), Rgb565(0, 255, 0), Rgb565(0, 0, 255), Rgb565(255, 255, 255)};
  for (uint32_t by = 0; by < 64; ++by)
    for (uint32_t bx = 0; bx < 64; ++bx) {
      if (bx == 63 && by == 63) {
        U16(b, 0x0000), U16(b, 0xFFFF), U32(b, 0xFFFFFFFF);
        continue;
      }
      SolidBlock(b, quadrant[(by >= 32) * 2 + (bx >= 32)]);
    }
  uint32_t side = 128;
  for (int level = 1; level < 9; ++level, side /= 2) {
    const uint32_t blocks = side / 4 ? side / 4 : 1;
    for (uint32_t i = 0; i < blocks * blocks; ++i) SolidBlock(b, Rgb565(level * 28, 255 - level * 28, 128));
  }
  return b;
}

// 32-bit pixels (code 21) 64 x 64 with 7 levels; pixel (x, y) of level l is
// red x*4, green y*4, blue l*32, alpha 255. The header gives the pitch.
Bytes Argb64() {
  Bytes b = DdsHeader(64, 64, 256, 7, 21, 0, 32, false);
  for (uint32_t level = 0, side = 64; level < 7; ++level, side /= 2)
    for (uint32_t y = 0; y < side; ++y)
      for (uint32_t x = 0; x < side; ++x) U8(b, level * 32), U8(b, y * 4), U8(b, x * 4), U8(b, 255);
  return b;
}

// DXT5 64 x 64: opaque alpha block and a solid colour block.
Bytes Dxt5() {
  Bytes b = DdsHeader(64, 64, 16 * 16 * 16, 1, FourCC("DXT5"), DDPF_FOURCC, 0, false);
  for (int i = 0; i < 16 * 16; ++i) {
    U8(b, 255), U8(b, 255), Zeros(b, 6);
    SolidBlock(b, Rgb565(255, 128, 0));
  }
  return b;
}

// A DXT1 cube map 16 x 16, one level, each face its own colour.
Bytes Cube() {
  Bytes b = DdsHeader(16, 16, 4 * 4 * 8, 1, FourCC("DXT1"), DDPF_FOURCC, 0, true);
  for (int face = 0; face < 6; ++face)
    for (int i = 0; i < 16; ++i) SolidBlock(b, Rgb565(face * 40, 255 - face * 40, face & 1 ? 255 : 0));
  return b;
}

Bytes TgaHeader(uint32_t type, uint32_t width, uint32_t height, uint32_t bits, uint32_t descriptor) {
  Bytes b;
  U8(b, 0);     // id length
  U8(b, 0);     // colour-map type
  U8(b, type);  // 2 true colour, 10 run-length true colour
  U16(b, 0), U16(b, 0), U8(b, 0);  // colour map
  U16(b, 0), U16(b, 0);            // origin
  U16(b, width), U16(b, height);
  U8(b, bits);
  U8(b, descriptor);
  return b;
}

// The 100 x 50 sample: image row r (top first) pixel c is red c*2, green r*4, blue 0x40,
// alpha 255 - r; the file stores the rows bottom first.
Bytes Tga32() {
  Bytes b = TgaHeader(2, 100, 50, 32, 8);
  for (int stored = 0; stored < 50; ++stored) {
    const int row = 49 - stored;
    for (int c = 0; c < 100; ++c) U8(b, 0x40), U8(b, row * 4), U8(b, c * 2), U8(b, 255 - row);
  }
  return b;
}

// 32 x 16 24-bit, top row first: red r*16, green c*8, blue 0x80.
Bytes Tga24() {
  Bytes b = TgaHeader(2, 32, 16, 24, 0x20);
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 32; ++c) U8(b, 0x80), U8(b, c * 8), U8(b, r * 16);
  return b;
}

// 16 x 8 run-length, top row first: each row a run of 12 pixels of one colour, then 4 raw.
Bytes TgaRle() {
  Bytes b = TgaHeader(10, 16, 8, 32, 0x28);
  for (int r = 0; r < 8; ++r) {
    U8(b, 0x80 + 11);  // repeat the next pixel 12 times
    U8(b, 0), U8(b, 0), U8(b, r * 32), U8(b, 255);
    U8(b, 3);  // the next 4 pixels as they are
    for (int c = 0; c < 4; ++c) U8(b, c * 64), U8(b, 255), U8(b, 0), U8(b, 255);
  }
  return b;
}

void Chunk(Bytes& png, const char* type, const Bytes& data) {
  U32BE(png, uint32_t(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  U32BE(png, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

// 8 x 8 RGBA: a checkerboard of pure green and red, the bottom row half transparent blue.
Bytes Png() {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  U32BE(header, 8), U32BE(header, 8);
  U8(header, 8), U8(header, 6), U8(header, 0), U8(header, 0), U8(header, 0);  // 8-bit RGBA
  Chunk(png, "IHDR", header);
  Bytes rows;
  for (int y = 0; y < 8; ++y) {
    U8(rows, 0);  // no filter
    for (int x = 0; x < 8; ++x) {
      if (y == 7) {
        U8(rows, 0), U8(rows, 0), U8(rows, 255), U8(rows, 128);
      } else if ((x + y) % 2 == 0) {
        U8(rows, 0), U8(rows, 255), U8(rows, 0), U8(rows, 255);
      } else {
        U8(rows, 255), U8(rows, 0), U8(rows, 0), U8(rows, 255);
      }
    }
  }
  uLongf packedSize = compressBound(uLong(rows.size()));
  Bytes packed(packedSize);
  compress(packed.data(), &packedSize, rows.data(), uLong(rows.size()));
  packed.resize(packedSize);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", {});
  return png;
}

// 32-bit 16 x 16, one level: the colour with every other 4 x 4 square three quarters as bright
// (a model texture), or flat when checker is false (a normal map pointing straight out).
Bytes Solid32(uint32_t r, uint32_t g, uint32_t bl, bool checker) {
  Bytes b = DdsHeader(16, 16, 64, 1, 21, 0, 32, false);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < 16; ++x) {
      const bool dark = checker && ((x / 4 + y / 4) & 1);
      auto c = [dark](uint32_t v) { return dark ? v * 3 / 4 : v; };
      U8(b, c(bl)), U8(b, c(g)), U8(b, c(r)), U8(b, 255);
    }
  return b;
}

// A tree type's texture, 128 x 64 A8R8G8B8: the summer half (u below 0.5) and the winter half,
// each four slices across (one a layer of the tree) and four classes down; every 16 x 16 cell
// holds an opaque disc of the colour, narrower for the higher layers, on clear texels.
Bytes TreeDds(uint32_t r, uint32_t g, uint32_t bl, uint32_t wr, uint32_t wg, uint32_t wb) {
  Bytes b = DdsHeader(128, 64, 512, 1, 21, 0, 32, false);
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 128; ++x) {
      const bool winter = x >= 64;
      const int layer = 3 - int(x % 64 / 16);  // the slice at u 0.375..0.5 is the top layer
      const double dx = double(x % 16) - 7.5, dy = double(y % 16) - 7.5;
      const double radius = 4.0 + 1.2 * double(layer);
      const bool inside = dx * dx + dy * dy <= radius * radius;
      U8(b, winter ? wb : bl), U8(b, winter ? wg : g), U8(b, winter ? wr : r), U8(b, inside ? 255 : 0);
    }
  return b;
}

// The map modes' stripes: 16 x 16, diagonal bands 4 texels wide, opaque white on transparent
// black; the alpha says where the second colour is drawn.
Bytes Stripes32() {
  Bytes b = DdsHeader(16, 16, 64, 1, 21, 0, 32, false);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < 16; ++x) {
      const uint32_t v = ((x + y) % 8) < 4 ? 255 : 0;
      U8(b, v), U8(b, v), U8(b, v), U8(b, v);
    }
  return b;
}

// The interface's frame tile, 64 x 32, 32-bit, top row first: red corners of 8 x 4, green top
// and bottom edges, yellow sides and a blue centre, all opaque.
Bytes Tile64x32() {
  Bytes b = TgaHeader(2, 64, 32, 32, 0x28);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool side = x < 8 || x >= 56, edge = y < 4 || y >= 28;
      uint32_t r = 40, g = 60, bl = 220;  // centre
      if (side && edge) r = 220, g = 40, bl = 40;
      else if (edge) r = 40, g = 200, bl = 40;
      else if (side) r = 230, g = 220, bl = 40;
      U8(b, bl), U8(b, g), U8(b, r), U8(b, 255);
    }
  return b;
}

// 32-bit 16 x 16, top row first, one opaque colour: effect textures (arrow body, smoke,
// fire, the panels' white).
Bytes FlatTga(uint32_t r, uint32_t g, uint32_t bl) {
  Bytes b = TgaHeader(2, 16, 16, 32, 0x28);
  for (int i = 0; i < 16 * 16; ++i) U8(b, bl), U8(b, g), U8(b, r), U8(b, 255);
  return b;
}

// 32-bit 64 x 16, top row first, one opaque colour: a panel stretched over its window.
Bytes FlatPanel(uint32_t r, uint32_t g, uint32_t bl) {
  Bytes b = TgaHeader(2, 64, 16, 32, 0x28);
  for (int i = 0; i < 64 * 16; ++i) U8(b, bl), U8(b, g), U8(b, r), U8(b, 255);
  return b;
}

// 32-bit w x h, top row first, each texel from the function (red, green, blue, alpha).
template <class F>
Bytes PatternTga(int w, int h, F const& texel) {
  Bytes b = TgaHeader(2, w, h, 32, 0x28);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::array<uint32_t, 4> c = texel(x, y, w, h);
      U8(b, c[2]), U8(b, c[1]), U8(b, c[0]), U8(b, c[3]);
    }
  return b;
}

// Ten 64 x 64 frames in a row, the culture's colour as a rim around a hue per frame.
Bytes BuildingPictures(uint32_t r, uint32_t g, uint32_t b) {
  return PatternTga(640, 64, [r, g, b](int x, int y, int, int) {
    const int frame = x / 64, u = x % 64;
    if (u < 6 || u > 57 || y < 6 || y > 57)
      return std::array<uint32_t, 4>{r, g, b, 255u};
    return std::array<uint32_t, 4>{uint32_t(70 + (frame * 61) % 170), uint32_t(70 + (frame * 89) % 170),
                                   uint32_t(70 + (frame * 37) % 170), 255u};
  });
}

// A border's colour whose opacity falls off across u (u = 0 on the border's side): full up to
// `solid`, then down to none at `clear` (both fractions of the width).
Bytes BorderTga(uint32_t r, uint32_t g, uint32_t bl, double solid, double clear) {
  return PatternTga(32, 4, [=](int x, int, int w, int) {
    const double u = (x + 0.5) / w;
    const double a = u <= solid ? 1.0 : u >= clear ? 0.0 : (clear - u) / (clear - solid);
    return std::array<uint32_t, 4>{r, g, bl, uint32_t(a * 255.0 + 0.5)};
  });
}

// 32-bit 64 x 64: a loading picture, a colour field with a lighter band across its middle, so
// that a screenshot tells the pictures apart.
Bytes LoadingPicture(uint32_t r, uint32_t g, uint32_t bl) {
  Bytes b = DdsHeader(64, 64, 256, 1, 21, 0, 32, false);
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x) {
      const bool band = y >= 28 && y < 36;
      auto c = [band](uint32_t v) { return band ? (v + 255) / 2 : v; };
      U8(b, c(bl)), U8(b, c(g)), U8(b, c(r)), U8(b, 255);
    }
  return b;
}

// A two-frame button, 64 x 32, 32-bit, top row first: frame 0 orange, frame 1 cyan, each with
// a transparent margin of 2 pixels.
Bytes Button2Frames() {
  Bytes b = TgaHeader(2, 64, 32, 32, 0x28);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      const int fx = x % 32;
      const bool margin = fx < 2 || fx >= 30 || y < 2 || y >= 30;
      if (x < 32) U8(b, 0), U8(b, 128), U8(b, 255);
      else U8(b, 255), U8(b, 200), U8(b, 0);
      U8(b, margin ? 0 : 255);
    }
  return b;
}

// A four-frame button, 4 x width by 24, 32-bit, top row first, each frame width x 24 of one opaque
// colour so that a screenshot tells the state shown: up blue, down red, over green, disabled
// yellow (drawn grey by the disabled technique).
Bytes ButtonFrames(int width) {
  static const uint8_t colours[4][3] = {{40, 80, 160}, {200, 60, 40}, {40, 160, 60}, {160, 160, 40}};
  Bytes b = TgaHeader(2, static_cast<uint32_t>(4 * width), 24, 32, 0x28);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 4 * width; ++x) {
      const uint8_t* c = colours[x / width];
      U8(b, c[2]), U8(b, c[1]), U8(b, c[0]), U8(b, 255);
    }
  return b;
}

// The sample button, 256 x 24.
Bytes Button4Frames() { return ButtonFrames(64); }

// The main menu's button, 640 x 32, four frames of 160 x 32 of one opaque colour each: up gold,
// down brown, over light gold, disabled grey.
Bytes MenuButton4Frames() {
  static const uint8_t colours[4][3] = {{200, 150, 40}, {120, 60, 20}, {230, 200, 110}, {100, 100, 100}};
  Bytes b = TgaHeader(2, 640, 32, 32, 0x28);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 640; ++x) {
      const uint8_t* c = colours[x / 160];
      U8(b, c[2]), U8(b, c[1]), U8(b, c[0]), U8(b, 255);
    }
  return b;
}

// A four-frame check box, 96 x 24, 32-bit, top row first, each frame 24 x 24 of one opaque
// colour: unticked slate, ticked gold, under the mouse slate again, disabled grey.
Bytes CheckBox4Frames() {
  static const uint8_t colours[4][3] = {{70, 80, 110}, {240, 200, 40}, {70, 80, 110}, {150, 150, 150}};
  Bytes b = TgaHeader(2, 96, 24, 32, 0x28);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 96; ++x) {
      const uint8_t* c = colours[x / 24];
      U8(b, c[2]), U8(b, c[1]), U8(b, c[0]), U8(b, 255);
    }
  return b;
}

// A four-frame row of a list that ticks like a check box, 4 x width by 24, in the check box's
// colours: unticked slate, ticked gold, under the mouse slate again, disabled grey.
Bytes RowFrames(int width) {
  static const uint8_t colours[4][3] = {{70, 80, 110}, {240, 200, 40}, {70, 80, 110}, {150, 150, 150}};
  Bytes b = TgaHeader(2, static_cast<uint32_t>(4 * width), 24, 32, 0x28);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 4 * width; ++x) {
      const uint8_t* c = colours[x / width];
      U8(b, c[2]), U8(b, c[1]), U8(b, c[0]), U8(b, 255);
    }
  return b;
}

// A three-frame icon, 96 x 32, 32-bit, top row first, each frame 32 x 32 of one opaque
// colour: red, white, green; a tint shows plainly on the white one.
Bytes Icon3Frames() {
  static const uint8_t colours[3][3] = {{200, 40, 40}, {250, 250, 250}, {40, 200, 60}};
  Bytes b = TgaHeader(2, 96, 32, 32, 0x28);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 96; ++x) {
      const uint8_t* c = colours[x / 32];
      U8(b, c[2]), U8(b, c[1]), U8(b, c[0]), U8(b, 255);
    }
  return b;
}

// The game speed indicator, 96 x 16, 32-bit, top row first: six frames of 16 x 16, paused
// dark red, then speeds 0 to 4 from dark to bright green, so that a screenshot tells them apart.
Bytes Speed6Frames() {
  static const uint8_t colours[6][3] = {{140, 30, 30}, {20, 60, 20}, {30, 100, 30}, {40, 140, 40}, {50, 190, 50},
                                        {80, 250, 80}};
  Bytes b = TgaHeader(2, 96, 16, 32, 0x28);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 96; ++x) {
      const uint8_t* c = colours[x / 16];
      U8(b, c[2]), U8(b, c[1]), U8(b, c[0]), U8(b, 255);
    }
  return b;
}

// The request icons' pictures, 416 x 32: thirteen frames of 32 x 32, one opaque colour per
// kind of request, so that a screenshot tells the kinds apart.
Bytes DiploIcons13Frames() {
  static const uint8_t colours[13][3] = {{230, 60, 160}, {250, 250, 250}, {40, 90, 230},  {240, 170, 30}, {120, 20, 20},
                                         {20, 120, 100}, {200, 200, 60},  {60, 200, 200}, {200, 30, 30},  {230, 210, 140},
                                         {130, 60, 200}, {90, 90, 90},    {30, 200, 90}};
  Bytes b = TgaHeader(2, 416, 32, 32, 0x28);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 416; ++x) {
      const uint8_t* c = colours[x / 32];
      U8(b, c[2]), U8(b, c[1]), U8(b, c[0]), U8(b, 255);
    }
  return b;
}

// The alert bar's icons, 15 frames of 24 x 24 in a 360 x 24 strip, 32-bit, top row first:
// each frame one opaque colour (red rising, blue falling with the frame) inside a black
// border of 2 pixels, so that a screenshot tells the alerts apart.
Bytes AlertIcons15Frames() {
  return PatternTga(360, 24, [](int x, int y, int, int) {
    const int frame = x / 24, fx = x % 24;
    const bool border = fx < 2 || fx >= 22 || y < 2 || y >= 22;
    if (border) return std::array<uint32_t, 4>{0, 0, 0, 255};
    return std::array<uint32_t, 4>{uint32_t(40 + 14 * frame), 200, uint32_t(240 - 14 * frame), 255};
  });
}

// The outliner's recruitment icon, 112 x 16: seven frames of 16 x 16 for the sub-unit types
// (infantry .. transport), each one opaque colour of its own, so a screenshot tells the type.
Bytes UnitTypes7Frames() {
  static const uint32_t colours[7][3] = {{220, 60, 60},  {230, 160, 40}, {200, 200, 60}, {60, 90, 220},
                                         {60, 200, 220}, {150, 70, 210}, {230, 230, 230}};
  return PatternTga(112, 16, [](int x, int, int, int) {
    const uint32_t* c = colours[x / 16];
    return std::array<uint32_t, 4>{c[0], c[1], c[2], 255};
  });
}

// The unit window's morale bar, 101 frames of 40 x 8: frame n (from 1) green over its first
// (n - 1) * 40 / 100 columns, dark red after them, so a screenshot tells the share.
Bytes MoraleBar101Frames() {
  return PatternTga(101 * 40, 8, [](int x, int, int, int) {
    const int frame = x / 40, fx = x % 40;
    return fx * 100 < frame * 40 ? std::array<uint32_t, 4>{40, 200, 60, 255} : std::array<uint32_t, 4>{110, 20, 20, 255};
  });
}

// A rating of 0 .. 11, 12 frames of 24 x 8: frame n (from 0) fills n of eleven parts green
// over dark red.
Bytes Rating12Frames() {
  return PatternTga(12 * 24, 8, [](int x, int, int, int) {
    const int frame = x / 24, fx = x % 24;
    return fx * 11 < frame * 24 ? std::array<uint32_t, 4>{40, 200, 60, 255} : std::array<uint32_t, 4>{110, 20, 20, 255};
  });
}

// A leader's four types, 64 x 16, one opaque colour each.
Bytes LeaderTypes4Frames() {
  static const uint32_t colours[4][3] = {{200, 40, 40}, {40, 90, 220}, {220, 200, 40}, {160, 60, 200}};
  return PatternTga(64, 16, [](int x, int, int, int) {
    const uint32_t* c = colours[x / 16];
    return std::array<uint32_t, 4>{c[0], c[1], c[2], 255};
  });
}

// A leader's ability 0 .. 9, 160 x 16: frame n (from 1) grey of 250 - 22 (n - 1).
Bytes LeaderSkill10Frames() {
  return PatternTga(160, 16, [](int x, int, int, int) {
    const uint32_t shade = uint32_t(250 - 22 * (x / 16));
    return std::array<uint32_t, 4>{shade, shade, uint32_t(shade / 2), 255};
  });
}

// The country screen's framed icons: frames of size x size, each one opaque colour stepping
// from the first to the last with a dark border, so a screenshot tells the frame.
Bytes RealmFrames(int frames, int size, std::array<uint32_t, 3> first, std::array<uint32_t, 3> last) {
  return PatternTga(frames * size, size, [=](int x, int y, int, int) {
    const int frame = x / size, fx = x % size;
    if (fx < 1 || fx >= size - 1 || y < 1 || y >= size - 1) return std::array<uint32_t, 4>{20, 20, 20, 255};
    auto mix = [&](int c) {
      return uint32_t(int(first[c]) + (int(last[c]) - int(first[c])) * frame / (frames > 1 ? frames - 1 : 1));
    };
    return std::array<uint32_t, 4>{mix(0), mix(1), mix(2), 255};
  });
}

// An idea's picture: four frames of 100 x 36 (up, down, over, disabled), its colour with a dark
// border, darker pressed, lighter under the mouse and grey when disabled.
Bytes IdeaFrames(uint32_t r, uint32_t g, uint32_t bl) {
  constexpr int W = 100, H = 36;
  return PatternTga(4 * W, H, [=](int x, int y, int, int) {
    const int frame = x / W, fx = x % W;
    if (fx < 2 || fx >= W - 2 || y < 2 || y >= H - 2) return std::array<uint32_t, 4>{20, 20, 20, 255};
    if (frame == 3) return std::array<uint32_t, 4>{70, 70, 70, 255};
    auto shade = [frame](uint32_t c) { return frame == 1 ? c * 3 / 4 : frame == 2 ? std::min(255u, c + 40) : c; };
    return std::array<uint32_t, 4>{shade(r), shade(g), shade(bl), 255};
  });
}

// The emperor's and the curia controller's shields: one flat colour each.
Bytes TitleShield(uint32_t r, uint32_t g, uint32_t bl) {
  return PatternTga(40, 40, [=](int, int, int, int) { return std::array<uint32_t, 4>{r, g, bl, 255}; });
}

// The banner behind an alert's icon: 28 x 32, one opaque dark brown.
Bytes AlertBanner() {
  return PatternTga(28, 32, [](int, int, int, int) { return std::array<uint32_t, 4>{60, 40, 20, 255}; });
}

// DXT3 8 x 8: the first block's alpha alternates 0 and 15 along each row (even columns
// transparent); the other three blocks are opaque; all white.
Bytes Dxt3() {
  Bytes b = DdsHeader(8, 8, 4 * 16, 1, FourCC("DXT3"), DDPF_FOURCC, 0, false);
  for (int block = 0; block < 4; ++block) {
    for (int i = 0; i < 8; ++i) U8(b, block == 0 ? 0xF0 : 0xFF);
    U16(b, 0xFFFF), U16(b, 0xFFFF), U32(b, 0);
  }
  return b;
}

// A cursor image of 32 x 32 at 32 bits: an arrow of the colour over transparent pixels (the
// AND mask is 0 everywhere; the alpha channel carries the shape), hot spot at the tip.
Bytes CursorBitmap(uint32_t r, uint32_t g, uint32_t bl) {
  Bytes b;
  U32(b, 40), U32(b, 32), U32(b, 64), U16(b, 1), U16(b, 32);
  Zeros(b, 24);
  for (int k = 0; k < 32; ++k) {  // bottom-up
    const int y = 31 - k;
    for (int x = 0; x < 32; ++x) {
      const bool inside = x <= y / 2 && y < 24;
      U8(b, inside ? bl : 0), U8(b, inside ? g : 0), U8(b, inside ? r : 0), U8(b, inside ? 255 : 0);
    }
  }
  Zeros(b, 32 * 4);  // the AND mask
  return b;
}

Bytes Cursor(uint32_t r, uint32_t g, uint32_t bl) {
  const Bytes bitmap = CursorBitmap(r, g, bl);
  Bytes b;
  U16(b, 0), U16(b, 2), U16(b, 1);
  U8(b, 32), U8(b, 32), U8(b, 0), U8(b, 0);
  U16(b, 0), U16(b, 0);  // hot spot
  U32(b, static_cast<uint32_t>(bitmap.size()));
  U32(b, 22);
  b.insert(b.end(), bitmap.begin(), bitmap.end());
  return b;
}

// One byte at a time: a range insert into a still empty vector is taken by the compiler's
// overflow check for a write into no room.
void Id(Bytes& b, const char* id) {
  for (int i = 0; i < 4; ++i) U8(b, static_cast<uint8_t>(id[i]));
}

// An animated cursor of two frames, a quarter of a second each.
Bytes AnimatedCursor(uint32_t r, uint32_t g, uint32_t bl) {
  Bytes frames;
  Id(frames, "fram");
  for (const Bytes& frame : {Cursor(r, g, bl), Cursor(r / 2, g / 2, bl / 2)}) {
    Id(frames, "icon");
    U32(frames, static_cast<uint32_t>(frame.size()));
    frames.insert(frames.end(), frame.begin(), frame.end());
  }
  Bytes b;
  Id(b, "RIFF");
  U32(b, static_cast<uint32_t>(4 + 8 + 36 + 8 + frames.size()));
  Id(b, "ACON");
  Id(b, "anih");
  U32(b, 36);
  for (uint32_t v : {36u, 2u, 2u, 0u, 0u, 0u, 0u, 15u, 1u}) U32(b, v);
  Id(b, "LIST");
  U32(b, static_cast<uint32_t>(frames.size()));
  b.insert(b.end(), frames.begin(), frames.end());
  return b;
}

}  // namespace

namespace {
SProgramUsage const kUsage{
    "texturegen",
    {"texturegen [data folder]"},
    {{"--help", "", "print this and exit"}}};
}  // namespace

// A 32 x 32 pictogram of the top bar on transparent: `shape` tells for each texel (centred
// coordinates from -31 to 31, two per texel) 0 clear, 1 the body, 2 its detail. The body
// gets a dark rim where it meets the clear, so that the mark reads on any panel.
template <class F>
Bytes Pictogram(std::array<uint32_t, 3> body, std::array<uint32_t, 3> detail, F const& shape) {
  auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= 32 || y >= 32 ? 0 : shape(2 * x - 31, 2 * y - 31); };
  return PatternTga(32, 32, [&](int x, int y, int, int) {
    const int part = at(x, y);
    if (part == 0) return std::array<uint32_t, 4>{0, 0, 0, 0};
    if (part == 2) return std::array<uint32_t, 4>{detail[0], detail[1], detail[2], 255};
    const bool rim = !at(x - 1, y) || !at(x + 1, y) || !at(x, y - 1) || !at(x, y + 1);
    return rim ? std::array<uint32_t, 4>{body[0] / 3, body[1] / 3, body[2] / 3, 255}
               : std::array<uint32_t, 4>{body[0], body[1], body[2], 255};
  });
}

int Disc(int x, int y, int cx, int cy, int r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }
int Box(int x, int y, int l, int t, int r, int b) { return x >= l && x <= r && y >= t && y <= b; }

// The top bar's marks: money a coin, manpower a figure, stability a balance, the envoys a
// house, a purse, a cross, an eye and a sealed letter.
std::vector<std::pair<std::string, Bytes>> TopBarIcons() {
  return {
      {"topbar_gold.tga", Pictogram({235, 190, 40}, {160, 110, 20}, [](int x, int y) {
         return Disc(x, y, 0, 0, 27) ? (Box(x, y, -4, -16, 4, 16) || Box(x, y, -12, -4, 12, 4) ? 2 : 1) : 0;
       })},
      {"topbar_manpower.tga", Pictogram({200, 70, 50}, {240, 200, 170}, [](int x, int y) {
         if (Disc(x, y, 0, -17, 9)) return 2;
         return std::abs(x) <= 8 + (y + 6) / 3 && y >= -6 && y <= 28 ? 1 : 0;
       })},
      {"topbar_stability.tga", Pictogram({170, 180, 200}, {60, 90, 170}, [](int x, int y) {
         if (Box(x, y, -3, -24, 3, 22) || Box(x, y, -26, -18, 26, -13) || Box(x, y, -14, 22, 14, 28)) return 1;
         return (Disc(x, y, -18, 2, 10) || Disc(x, y, 18, 2, 10)) && y >= 2 ? 2 : 0;
       })},
      {"topbar_settler.tga", Pictogram({60, 160, 70}, {150, 90, 40}, [](int x, int y) {
         if (y >= -26 && y < -2 && std::abs(x) <= (y + 26) * 26 / 24) return 2;
         return Box(x, y, -18, -2, 18, 26) ? (Box(x, y, -5, 8, 5, 26) ? 2 : 1) : 0;
       })},
      {"topbar_merchant.tga", Pictogram({170, 120, 60}, {235, 190, 40}, [](int x, int y) {
         if (Box(x, y, -8, -26, 8, -16)) return 1;
         return Disc(x, y, 0, 6, 22) ? (Disc(x, y, 0, 8, 7) ? 2 : 1) : 0;
       })},
      {"topbar_missionary.tga", Pictogram({240, 235, 220}, {120, 60, 140}, [](int x, int y) {
         if (Box(x, y, -5, -28, 5, 28) || Box(x, y, -20, -16, 20, -6)) return 1;
         return 0;
       })},
      {"topbar_spy.tga", Pictogram({220, 220, 225}, {50, 40, 110}, [](int x, int y) {
         const bool eye = x * x * 100 / (28 * 28) + y * y * 100 / (14 * 14) <= 100;
         return eye ? (Disc(x, y, 0, 0, 10) ? 2 : 1) : 0;
       })},
      {"topbar_diplomat.tga", Pictogram({235, 225, 190}, {190, 30, 40}, [](int x, int y) {
         if (!Box(x, y, -26, -18, 26, 18)) return 0;
         if (Disc(x, y, 0, 4, 7)) return 2;
         return std::abs((26 - std::abs(x)) * 18 / 26 - (y + 18)) <= 2 ? 2 : 1;
       })},
  };
}

// The menu bar's buttons: the four state frames of the shared button (64 x 24 each) with a
// bar of the button's own colour along the bottom rows, below the centred caption so that the
// caption stays whole. A solid bar: a row of small shapes there reads as letters to the eye.
std::vector<std::pair<std::string, Bytes>> MenuBarButtons() {
  struct SMark {
    const char* name;
    std::array<uint32_t, 3> colour;
  };
  static const SMark marks[] = {
      {"menu", {240, 235, 220}},     {"ledger", {235, 190, 40}},   {"empire", {190, 30, 40}},
      {"papacy", {250, 250, 120}},   {"home", {60, 200, 90}},      {"goto", {20, 20, 30}},
      {"mapmode_1", {150, 90, 40}},  {"mapmode_2", {240, 120, 200}}, {"mapmode_3", {255, 255, 255}},
      {"mapmode_4", {30, 20, 10}},   {"mapmode_5", {240, 160, 30}}, {"mapmode_6", {200, 40, 200}},
  };
  static const uint32_t states[4][3] = {{40, 80, 160}, {200, 60, 40}, {40, 160, 60}, {160, 160, 40}};
  std::vector<std::pair<std::string, Bytes>> files;
  for (const SMark& mark : marks)
    files.push_back({std::string("menubar_") + mark.name + ".tga",
                     PatternTga(256, 24, [&mark](int x, int y, int, int) {
                       const uint32_t* ground = states[x / 64];
                       const int fx = x % 64;
                       if (y < 19 || y > 22 || fx < 4 || fx >= 60)
                         return std::array<uint32_t, 4>{ground[0], ground[1], ground[2], 255};
                       return std::array<uint32_t, 4>{mark.colour[0], mark.colour[1], mark.colour[2], 255};
                     })});
  return files;
}

int main(int argc, char** argv) {
  if (int const status = CheckProgramOptions(argc, argv, kUsage); status >= 0)
    return status;
  const std::string folder = std::string(argc > 1 ? argv[1] : "data") + "/gfx/test/";
  struct File {
    const char* name;
    Bytes bytes;
  } files[] = {
      {"dxt1_256.dds", Dxt1Mipped()}, {"argb_64.dds", Argb64()},       {"dxt5_64.dds", Dxt5()},
      {"cube_16.dds", Cube()},        {"image_100x50.tga", Tga32()},  {"image_32x16_24.tga", Tga24()},
      {"runlength_16x8.tga", TgaRle()}, {"colourkey_8x8.png", Png()}, {"dxt3_8x8.dds", Dxt3()},
  };
  for (const File& f : files) {
    if (!Save(folder + f.name, f.bytes)) {
      std::fprintf(stderr, "texturegen: cannot write %s%s\n", folder.c_str(), f.name);
      return 1;
    }
    std::printf("%s%s: %zu bytes\n", folder.c_str(), f.name, f.bytes.size());
  }
  // The static meshes' textures: the material texture of the sample cube with the normal map
  // its name gives, two colour maps, a flat normal map, and ten tints for the render benchmark.
  const std::string models = std::string(argc > 1 ? argv[1] : "data") + "/gfx/models/";
  std::vector<File> modelFiles;
  modelFiles.push_back({"cube_color.dds", Solid32(200, 200, 200, true)});
  modelFiles.push_back({"cube_normal.dds", Solid32(128, 128, 255, false)});
  modelFiles.push_back({"mesh_red_color.dds", Solid32(230, 40, 30, true)});
  modelFiles.push_back({"mesh_blue_color.dds", Solid32(40, 80, 230, true)});
  modelFiles.push_back({"mesh_normal.dds", Solid32(128, 128, 255, false)});
  // The sample cities' walls.
  modelFiles.push_back({"city_color.dds", Solid32(250, 120, 200, true)});
  static const char* const tints[10] = {"tint_0.dds", "tint_1.dds", "tint_2.dds", "tint_3.dds", "tint_4.dds",
                                        "tint_5.dds", "tint_6.dds", "tint_7.dds", "tint_8.dds", "tint_9.dds"};
  for (uint32_t i = 0; i < 10; ++i) modelFiles.push_back({tints[i], Solid32(25 * i, 255 - 25 * i, 128, true)});
  for (const File& f : modelFiles) {
    if (!Save(models + f.name, f.bytes)) {
      std::fprintf(stderr, "texturegen: cannot write %s%s\n", models.c_str(), f.name);
      return 1;
    }
    std::printf("%s%s: %zu bytes\n", models.c_str(), f.name, f.bytes.size());
  }
  // The interface's samples.
  const std::string interface = std::string(argc > 1 ? argv[1] : "data") + "/gfx/interface/";
  const File interfaceFiles[] = {{"tile_64x32.tga", Tile64x32()}, {"button_2frames.tga", Button2Frames()},
                                 {"button_4frames.tga", Button4Frames()},
                                 // The same frames wide enough for the pop-ups' buttons and
                                 // for the longest option of an event.
                                 {"dialog_button.tga", ButtonFrames(120)},
                                 {"option_button.tga", ButtonFrames(456)},
                                 // A list's row that ticks, a name wide.
                                 {"list_row.tga", RowFrames(300)},
                                 {"checkbox_4frames.tga", CheckBox4Frames()}, {"icon_3frames.tga", Icon3Frames()},
                                 {"diplomessage_icons.tga", DiploIcons13Frames()},
                                 // (The framed panels come from panelgen.)
                                 // The pause's backdrop, dark under its white text.
                                 {"ingame_pause.tga", PatternTga(128, 28, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{40u, 40u, 50u, 255u};
                                  })},
                                 // The tooltip's backdrop, tiled under its text.
                                 {"tooltip_bg.tga", FlatPanel(30, 30, 45)},
                                 {"ingame_minimap.tga", FlatPanel(20, 40, 90)},
                                 // (The minimap's picture is the map's own: worldgen writes it.)
                                 {"ingame_speed.tga", Speed6Frames()},
                                 // The main menu's buttons.
                                 {"frontend_button.tga", MenuButton4Frames()},
                                 // The alert bar: its icons and the banner under each.
                                 {"alert_icons.tga", AlertIcons15Frames()},
                                 {"alert_banner.tga", AlertBanner()},
                                 {"outliner_unittypes.tga", UnitTypes7Frames()},
                                 // The unit window's small buttons, its morale bar and the
                                 // leaders' types and abilities.
                                 {"button_24.tga", ButtonFrames(24)}, {"button_80.tga", ButtonFrames(80)},
                                 {"unit_morale.tga", MoraleBar101Frames()},
                                 {"leader_types.tga", LeaderTypes4Frames()},
                                 {"leader_skill.tga", LeaderSkill10Frames()},
                                 // The recruiting rows' ratings and their banner.
                                 {"unit_rating.tga", Rating12Frames()},
                                 // The siege window: the town from whole (frame 1) to taken
                                 // (frame 8), and the breach and assault marks.
                                 {"siege_town.tga", RealmFrames(8, 32, {60, 170, 70}, {200, 40, 30})},
                                 {"siege_breach.tga", RealmFrames(1, 24, {230, 140, 30}, {230, 140, 30})},
                                 {"siege_assault.tga", RealmFrames(1, 24, {220, 30, 30}, {220, 30, 30})},
                                 // The battle window: a regiment's marker (white inside, for
                                 // the country colour), the five modifiers and the terrains.
                                 {"combat_counter.tga", RealmFrames(7, 10, {255, 255, 255}, {255, 255, 255})},
                                 {"combat_modifier.tga", RealmFrames(5, 20, {60, 120, 200}, {200, 160, 40})},
                                 {"combatterrain_plains.tga", RealmFrames(1, 48, {150, 190, 90}, {150, 190, 90})},
                                 {"combatterrain_farmlands.tga", RealmFrames(1, 48, {200, 190, 90}, {200, 190, 90})},
                                 {"combatterrain_forest.tga", RealmFrames(1, 48, {40, 110, 50}, {40, 110, 50})},
                                 {"combatterrain_hills.tga", RealmFrames(1, 48, {150, 120, 80}, {150, 120, 80})},
                                 {"combatterrain_mountains.tga", RealmFrames(1, 48, {120, 120, 120}, {120, 120, 120})},
                                 {"combatterrain_desert.tga", RealmFrames(1, 48, {220, 200, 140}, {220, 200, 140})},
                                 {"combatterrain_marsh.tga", RealmFrames(1, 48, {80, 120, 100}, {80, 120, 100})},
                                 {"combatterrain_inland_ocean.tga", RealmFrames(1, 48, {60, 100, 180}, {60, 100, 180})},
                                 {"combatterrain_ocean.tga", RealmFrames(1, 48, {30, 60, 150}, {30, 60, 150})},
                                 {"recruit_banner.tga", FlatPanel(30, 60, 40)},
                                 // A regiment row's bands: regular slate blue, mercenary gold.
                                 {"band_regiment.tga", PatternTga(4, 24, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{90u, 120u, 170u, 255u};
                                  })},
                                 {"band_mercenary.tga", PatternTga(4, 24, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{220u, 170u, 40u, 255u};
                                  })},
                                 // The country screen: religions, leader types, skills,
                                 // modifiers and the two title shields.
                                 {"realm_button.tga", ButtonFrames(180)},
                                 {"realm_religions.tga", RealmFrames(8, 24, {200, 60, 60}, {60, 60, 200})},
                                 {"realm_leadertypes.tga", RealmFrames(4, 24, {60, 160, 60}, {160, 60, 160})},
                                 {"realm_skills.tga", RealmFrames(8, 16, {90, 90, 90}, {250, 220, 90})},
                                 {"realm_modifiers.tga", RealmFrames(12, 32, {60, 150, 200}, {200, 120, 40})},
                                 {"realm_advisortypes.tga", RealmFrames(6, 40, {60, 120, 200}, {200, 200, 200})},
                                 {"realm_stars.tga", RealmFrames(7, 24, {80, 80, 80}, {250, 210, 40})},
                                 {"realm_exclusive.tga", RealmFrames(1, 12, {230, 60, 160}, {230, 60, 160})},
                                 // The economy page: a budget category's progress (frame n
                                 // fills n of 100 hundredths of a dark bar green) and the
                                 // circle behind its level.
                                 {"realm_progress.tga", PatternTga(101 * 30, 10, [](int x, int y, int, int) {
                                    const int frame = x / 30, fx = x % 30;
                                    if (fx < 1 || fx >= 29 || y < 1 || y >= 9) return std::array<uint32_t, 4>{20u, 20u, 20u, 255u};
                                    const bool filled = (fx - 1) * 100 < frame * 28;
                                    return filled ? std::array<uint32_t, 4>{70u, 190u, 70u, 255u}
                                                  : std::array<uint32_t, 4>{50u, 50u, 50u, 255u};
                                  })},
                                 {"realm_techcircle.tga", PatternTga(22, 22, [](int x, int y, int, int) {
                                    const int dx = 2 * x - 21, dy = 2 * y - 21;
                                    return dx * dx + dy * dy <= 21 * 21 ? std::array<uint32_t, 4>{40u, 60u, 110u, 255u}
                                                                        : std::array<uint32_t, 4>{0u, 0u, 0u, 0u};
                                  })},
                                 {"realm_shield_hre.tga", TitleShield(210, 170, 30)},
                                 // The gold icon money sums are drawn with: a coin on transparent.
                                 {"icon_gold.tga", PatternTga(15, 15, [](int x, int y, int, int) {
                                    const int dx = 2 * x - 14, dy = 2 * y - 14;
                                    return dx * dx + dy * dy <= 14 * 14 ? std::array<uint32_t, 4>{235, 190, 40, 255}
                                                                         : std::array<uint32_t, 4>{0, 0, 0, 0};
                                  })},
                                 {"realm_shield_vatican.tga", TitleShield(235, 235, 245)},
                                 // The policies page: the ideas' pictures, the empty slot's and
                                 // the limit's mark (red a lower limit, blue an upper one).
                                 {"idea_empty.tga", IdeaFrames(110, 100, 90)},
                                 {"idea_bureaucracy.tga", IdeaFrames(40, 90, 200)},
                                 {"idea_divine_mandate.tga", IdeaFrames(220, 190, 40)},
                                 {"idea_tolerant_crown.tga", IdeaFrames(150, 60, 180)},
                                 {"idea_sea_charts.tga", IdeaFrames(30, 170, 160)},
                                 {"idea_liberators.tga", IdeaFrames(200, 50, 40)},
                                 {"policy_restriction.tga", RealmFrames(2, 12, {220, 40, 40}, {40, 80, 230})},
                                 // The end-of-game screen's picture of each look, and the
                                 // layout's own for a look without one.
                                 {"bg_default.tga", PatternTga(256, 192, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{90u, 90u, 90u, 255u};
                                  })},
                                 {"bg_latingfx.tga", PatternTga(256, 192, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{190u, 60u, 50u, 255u};
                                  })},
                                 {"bg_northgfx.tga", PatternTga(256, 192, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{50u, 110u, 190u, 255u};
                                  })},
                                 {"bg_southgfx.tga", PatternTga(256, 192, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{210u, 170u, 40u, 255u};
                                  })},
                                 // The province panel's icons: sixteen 24 x 24 frames, a hue each with a
                                 // light rim (trade goods, religions, timed modifiers by number),
                                 // and the siege, strait and capital marks.
                                 {"provinceview_icons.tga", PatternTga(384, 24, [](int x, int y, int, int) {
                                    const int frame = x / 24, u = x % 24;
                                    if (u < 2 || u > 21 || y < 2 || y > 21)
                                      return std::array<uint32_t, 4>{230u, 220u, 190u, 255u};
                                    return std::array<uint32_t, 4>{uint32_t(60 + (frame * 53) % 190),
                                                                   uint32_t(60 + (frame * 97) % 190),
                                                                   uint32_t(60 + (frame * 31) % 190), 255u};
                                  })},
                                 {"provinceview_siege.tga", PatternTga(24, 24, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{220u, 40u, 30u, 255u};
                                  })},
                                 {"provinceview_strait.tga", PatternTga(24, 24, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{40u, 90u, 220u, 255u};
                                  })},
                                 {"provinceview_capital.tga", PatternTga(24, 24, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{240u, 200u, 40u, 255u};
                                  })},
                                 // The centre-of-trade page: a merchant on the way (a brown
                                 // pack on a light rim) and the sending priority's four frames,
                                 // one to four bars lit.
                                 {"merchant_en_route.tga", PatternTga(24, 24, [](int x, int y, int, int) {
                                    if (x < 2 || x > 21 || y < 2 || y > 21)
                                      return std::array<uint32_t, 4>{230u, 220u, 190u, 255u};
                                    return std::array<uint32_t, 4>{150u, 90u, 40u, 255u};
                                  })},
                                 {"cot_priority.tga", PatternTga(96, 24, [](int x, int y, int, int) {
                                    const int frame = x / 24, u = x % 24;
                                    const bool lit = u >= 2 && u < 22 && y >= 2 && y < 22 && (u - 2) / 5 <= frame &&
                                                     (u - 2) % 5 < 4;
                                    return lit ? std::array<uint32_t, 4>{230u, 200u, 60u, 255u}
                                               : std::array<uint32_t, 4>{60u, 50u, 40u, 255u};
                                  })},
                                 // The buildings page: a 64 x 64 picture per building index
                                 // (frame f, drawn for building f + 1), a hue each inside the
                                 // culture's rim; the overlay's marks: a grey veil (not known),
                                 // a green frame (built), a yellow frame (under way), none.
                                 {"buildings_latingfx.tga", BuildingPictures(190, 60, 50)},
                                 {"buildings_northgfx.tga", BuildingPictures(50, 110, 190)},
                                 {"buildings_southgfx.tga", BuildingPictures(210, 170, 40)},
                                 {"building_overlay.tga", PatternTga(256, 64, [](int x, int y, int, int) {
                                    const int frame = x / 64, u = x % 64;
                                    const bool rim = u < 4 || u > 59 || y < 4 || y > 59;
                                    if (frame == 0)
                                      return std::array<uint32_t, 4>{40u, 40u, 40u, 170u};
                                    if (frame == 1 && rim)
                                      return std::array<uint32_t, 4>{40u, 220u, 60u, 255u};
                                    if (frame == 2 && rim)
                                      return std::array<uint32_t, 4>{240u, 210u, 30u, 255u};
                                    return std::array<uint32_t, 4>{0u, 0u, 0u, 0u};
                                  })},
                                 // The ledger's buttons.
                                 {"ledger_button.tga", ButtonFrames(150)},
                                 // The relation pages' marks and header icons, each flat in a
                                 // colour of its own.
                                 {"ledger_friendly.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{40u, 150u, 60u, 255u};
                                  })},
                                 {"ledger_friendly_lesser.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{90u, 110u, 200u, 255u};
                                  })},
                                 {"ledger_hostile.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{150u, 50u, 30u, 255u};
                                  })},
                                 {"ledger_truce.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{160u, 160u, 160u, 255u};
                                  })},
                                 {"ledger_cb_left.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{200u, 120u, 40u, 255u};
                                  })},
                                 {"ledger_cb_right.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{140u, 80u, 30u, 255u};
                                  })},
                                 {"ledger_embargo_left.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{110u, 40u, 110u, 255u};
                                  })},
                                 {"ledger_embargo_right.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{60u, 110u, 110u, 255u};
                                  })},
                                 // The centres of trade page: the priority pictures and the
                                 // header icons, each flat in a colour of its own.
                                 {"ledger_priority_none.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{120u, 60u, 60u, 255u};
                                  })},
                                 {"ledger_priority_low.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{220u, 200u, 60u, 255u};
                                  })},
                                 {"ledger_priority_medium.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{230u, 140u, 20u, 255u};
                                  })},
                                 {"ledger_priority_high.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{220u, 30u, 30u, 255u};
                                  })},
                                 {"ledger_cot_autosend.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{40u, 180u, 180u, 255u};
                                  })},
                                 {"ledger_cot_monopoly.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{180u, 40u, 160u, 255u};
                                  })},
                                 {"ledger_cot_free_slot.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{100u, 200u, 100u, 255u};
                                  })},
                                 {"ledger_cot_merchants.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{60u, 60u, 200u, 255u};
                                  })},
                                 {"ledger_cot_cost.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{200u, 170u, 120u, 255u};
                                  })},
                                 {"ledger_cot_chance.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{130u, 180u, 230u, 255u};
                                  })},
                                 {"ledger_cot_enroute.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{170u, 100u, 220u, 255u};
                                  })},
                                 {"ledger_building.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{60u, 170u, 90u, 255u};
                                  })},
                                 {"ledger_no_building.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{230u, 220u, 120u, 255u};
                                  })},
                                 {"ledger_buildings_temple.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{240u, 240u, 240u, 255u};
                                  })},
                                 {"ledger_buildings_marketplace.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{200u, 90u, 40u, 255u};
                                  })},
                                 {"ledger_buildings_fortress.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{120u, 120u, 150u, 255u};
                                  })},
                                 {"ledger_buildings_citadel.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{80u, 80u, 110u, 255u};
                                  })},
                                 {"ledger_buildings_dockyard.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{40u, 90u, 160u, 255u};
                                  })},
                                 {"ledger_buildings_admiralty.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{20u, 50u, 120u, 255u};
                                  })},
                                 {"ledger_buildings_royal_court.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{190u, 160u, 30u, 255u};
                                  })},
                                 {"ledger_buildings_weavery.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{160u, 60u, 120u, 255u};
                                  })},
                                 {"ledger_buildings_mint.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{200u, 200u, 80u, 255u};
                                  })},
                                 // The structure building page's buttons, a frame per sample
                                 // building in the colour of its overview icon, and the icon
                                 // over them: a rim of no technology (red), of nowhere to
                                 // build (orange), of the selection (green), of buildable
                                 // (grey), the button's colour seen through the middle.
                                 {"ledger_build_buttons.tga", PatternTga(360, 40, [](int x, int, int, int) {
                                    static const std::array<uint32_t, 4> colours[] = {
                                        {240u, 240u, 240u, 255u}, {200u, 90u, 40u, 255u},  {120u, 120u, 150u, 255u},
                                        {80u, 80u, 110u, 255u},   {40u, 90u, 160u, 255u},  {20u, 50u, 120u, 255u},
                                        {190u, 160u, 30u, 255u},  {160u, 60u, 120u, 255u}, {200u, 200u, 80u, 255u}};
                                    return colours[x / 40];
                                  })},
                                 {"ledger_building_overlay.tga", PatternTga(160, 40, [](int x, int y, int, int) {
                                    static const std::array<uint32_t, 4> rims[] = {
                                        {210u, 40u, 40u, 255u}, {240u, 150u, 30u, 255u}, {40u, 230u, 60u, 255u},
                                        {150u, 150u, 150u, 255u}};
                                    const int u = x % 40;
                                    if (u < 5 || u > 34 || y < 5 || y > 34)
                                      return rims[x / 40];
                                    return std::array<uint32_t, 4>{0u, 0u, 0u, 0u};
                                  })},
                                 {"ledger_o_shock.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{250u, 120u, 120u, 255u};
                                  })},
                                 {"ledger_d_shock.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{160u, 60u, 60u, 255u};
                                  })},
                                 {"ledger_o_fire.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{250u, 180u, 80u, 255u};
                                  })},
                                 {"ledger_d_fire.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{170u, 110u, 30u, 255u};
                                  })},
                                 {"ledger_o_morale.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{120u, 220u, 250u, 255u};
                                  })},
                                 {"ledger_d_morale.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{50u, 130u, 170u, 255u};
                                  })},
                                 {"ledger_manuever.tga", PatternTga(20, 20, [](int, int, int, int) {
                                    return std::array<uint32_t, 4>{210u, 210u, 210u, 255u};
                                  })}};
  for (const File& f : interfaceFiles) {
    if (!Save(interface + f.name, f.bytes)) {
      std::fprintf(stderr, "texturegen: cannot write %s%s\n", interface.c_str(), f.name);
      return 1;
    }
    std::printf("%s%s: %zu bytes\n", interface.c_str(), f.name, f.bytes.size());
  }
  if (!panelgen::WritePanels(argc > 1 ? argv[1] : "data")) return 1;
  // The loading pictures (red, green, blue) and the ten cursors of the game's start.
  const std::string data = argc > 1 ? argv[1] : "data";
  std::vector<std::pair<std::string, Bytes>> startFiles = {
      {"gfx/loadingscreens/load_1.dds", LoadingPicture(160, 40, 30)},
      {"gfx/loadingscreens/load_2.dds", LoadingPicture(40, 150, 50)},
      {"gfx/loadingscreens/load_3.dds", LoadingPicture(30, 60, 170)},
      {"gfx/white.tga", FlatTga(255, 255, 255)},
      // The decoration models' shared texture on the map.
      {"map/terrain/mapobjects/map_objects.tga", FlatTga(150, 120, 90)},
      // The world map's textures (the terrains' and the water colour map come from
      // terraintextures): the shore colour map, the water, and the textures the passes only bind.
      {"map/terrain/colormap.dds", Solid32(220, 200, 150, false)},
      {"map/terrain/water.dds", Solid32(30, 70, 170, false)},
      {"map/terrain/base.dds", Solid32(128, 128, 128, false)},
      {"map/terrain/stripes.dds", Stripes32()},
      {"map/terrain/terrainalpha.tga", FlatTga(255, 255, 255)},
      {"map/terrain/noise-2d.dds", Solid32(128, 128, 128, true)},
      {"map/terrain/water_blur_20_pixels_tilable.dds", Solid32(128, 128, 128, false)},
      // The borders: dark brown between provinces, dark red between countries; the hard
      // textures (camera at 60 and below) end sharply.
      {"map/terrain/province_border.tga", BorderTga(40, 30, 20, 0.5, 1.0)},
      {"map/terrain/province_border_hard.tga", BorderTga(40, 30, 20, 0.7, 0.75)},
      {"map/terrain/country_border.tga", BorderTga(150, 20, 20, 0.5, 1.0)},
      {"map/terrain/country_border_hard.tga", BorderTga(150, 20, 20, 0.7, 0.75)},
      {"map/terrain/diag_border.tga", BorderTga(40, 30, 20, 0.5, 1.0)},
      {"map/terrain/diag_border_hard.tga", BorderTga(40, 30, 20, 0.7, 0.75)},
      {"map/terrain/colormap_water.tga", FlatTga(40, 80, 160)},
      // The tree types of trees.txt: bright leaves and dark needles; white in winter.
      {"map/terrain/leaftree.dds", TreeDds(110, 200, 30, 240, 240, 250)},
      {"map/terrain/pinetree.dds", TreeDds(20, 90, 70, 225, 235, 245)},
      // The selection ring laid onto the ground under a selected unit: a yellow ring on clear.
      {"gfx/effects/selection_ring.tga", PatternTga(64, 64, [](int x, int y, int w, int h) {
         const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5, d = std::sqrt(dx * dx + dy * dy);
         return std::array<uint32_t, 4>{255, 220, 0, d > 0.3 && d < 0.45 ? 255u : 0u};
       })},
      // The rivers: blue, opaque in the middle of the ribbon (u across) and clear at its sides;
      // the movement texture a grey ripple along it.
      {"map/terrain/river_body.tga", PatternTga(16, 16, [](int x, int, int w, int) {
         const double u = (x + 0.5) / w, a = u < 0.15 || u > 0.85 ? 0.0 : 1.0;
         return std::array<uint32_t, 4>{40, 100, 210, uint32_t(a * 255.0)};
       })},
      {"map/terrain/river_movement.tga", PatternTga(16, 16, [](int, int y, int, int) {
         const uint32_t v = 160 + 40 * uint32_t(y % 4);
         return std::array<uint32_t, 4>{v, v, v, 255};
       })},
      // The surf: white bands of foam along v, faded out towards the open water.
      {"gfx/test/shore.tga", PatternTga(16, 16, [](int, int y, int, int) {
         return std::array<uint32_t, 4>{255, 255, 255, y % 8 < 3 ? 255u : 0u};
       })},
      {"gfx/test/shore_alpha.tga", PatternTga(16, 16, [](int, int y, int, int h) {
         return std::array<uint32_t, 4>{255, 255, 255, uint32_t(255.0 * (1.0 - (y + 0.5) / h))};
       })},
      {"gfx/effects/arrow_body.tga", FlatTga(255, 255, 255)},
      {"gfx/effects/smoke_1.tga", FlatTga(200, 200, 200)},
      {"gfx/effects/smoke_2.tga", FlatTga(150, 150, 150)},
      {"gfx/effects/smoke_3.tga", FlatTga(100, 100, 100)},
      {"gfx/effects/fire.tga", FlatTga(255, 140, 40)},
      // The animated figure's own texture and a country's.
      {"gfx/anims/latingfx_1.dds", Solid32(200, 190, 150, true)},
      {"gfx/anims/FRA.dds", Solid32(40, 70, 220, true)},
      // The unit-stack shield's retreat look: diagonal bands of alpha that cut the flag.
      {"gfx/interface/flag_retreat.tga", PatternTga(16, 16, [](int x, int y, int, int) {
         return std::array<uint32_t, 4>{255, 255, 255, (x + y) % 8 < 4 ? 255u : 0u};
       })},
      // The interface shield: a 48 x 40 mask, opaque inside an ellipse, and a 64 x 64 overlay,
      // a gold frame two pixels wide, clear inside.
      {"gfx/interface/shield_mask.tga", PatternTga(48, 40, [](int x, int y, int w, int h) {
         const double dx = (x + 0.5) / w * 2.0 - 1.0, dy = (y + 0.5) / h * 2.0 - 1.0;
         return std::array<uint32_t, 4>{255, 255, 255, dx * dx + dy * dy <= 1.0 ? 255u : 0u};
       })},
      {"gfx/interface/shield_overlay.tga", PatternTga(64, 64, [](int x, int y, int w, int h) {
         const bool frame = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
         return std::array<uint32_t, 4>{210, 170, 40, frame ? 255u : 0u};
       })},
  };
  // The sample countries' flags from their colours and tags, 32 x 32, no two alike.
  struct SFlag {
    const char* tag;
    uint32_t r, g, b;
  } const flags[] = {{"REB", 90, 90, 90},   {"NAT", 140, 90, 40},  {"PIR", 20, 20, 20},
                     {"PAP", 240, 220, 60}, {"VAR", 200, 30, 40},  {"OSS", 30, 80, 200},
                     {"KEL", 30, 150, 60},  {"TIR", 150, 40, 160}, {"SOL", 230, 130, 20}};
  flaggen::CFlagSet flagSet;
  for (const SFlag& flag : flags)
    startFiles.push_back({std::string("gfx/flags/") + flag.tag + ".tga",
                          flaggen::Tga(flagSet.Make(flag.tag, {uint8_t(flag.r), uint8_t(flag.g), uint8_t(flag.b)}))});
  static const char* const cursors[10] = {"normal.cur",       "busy.ani",         "cant_move.cur",
                                          "dragselect.ani",   "selected.cur",     "no_move.ani",
                                          "friendly_move.ani", "attack_move.ani", "embark.cur",
                                          "exploration.cur"};
  for (uint32_t i = 0; i < 10; ++i) {
    const std::string name = cursors[i];
    const uint32_t shade = 120 + 12 * i;
    startFiles.push_back({"gfx/cursors/" + name, name.size() > 4 && name.substr(name.size() - 4) == ".ani"
                                                      ? AnimatedCursor(shade, 230, 255 - shade)
                                                      : Cursor(shade, 230, 255 - shade)});
  }
  for (auto& file : terraintex::SampleMapFiles(data)) startFiles.push_back(std::move(file));
  for (auto& [name, bytes] : TopBarIcons()) startFiles.push_back({"gfx/interface/" + name, std::move(bytes)});
  for (auto& [name, bytes] : MenuBarButtons()) startFiles.push_back({"gfx/interface/" + name, std::move(bytes)});
  for (const auto& [name, bytes] : startFiles) {
    if (!Save(data + "/" + name, bytes)) {
      std::fprintf(stderr, "texturegen: cannot write %s/%s\n", data.c_str(), name.c_str());
      return 1;
    }
    std::printf("%s/%s: %zu bytes\n", data.c_str(), name.c_str(), bytes.size());
  }
  return 0;
}
