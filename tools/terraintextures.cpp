/*
 * Draws ground textures from seeded value noise and a water colour map from a land mask, and
 * returns both as DDS bytes in memory. A terrain's tag drives its texture: its hash seeds the
 * noise, and the tag picks the pattern and the base colour that the pattern darkens. For the
 * water, a terrain text gives the palette indices that mean water, a bitmap becomes a mask through
 * them, and the distance from land sets the blend. Randomness comes from hashes alone, so equal
 * input gives equal bytes. SampleMapFiles runs both paths and is the one function here that reads
 * files.
 */
#include "tools/terraintextures.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <iterator>
#include <sstream>

namespace terraintex
{
namespace
{
// A power of two, so the mip chain halves evenly down to 1. The field, furrow and wrap constants
// in Shade also rely on 256.
constexpr int SIDE = 256;
constexpr double PI = 3.14159265358979323846;

// Mixes a lattice point and a seed into 32 bits; unsigned overflow wraps by definition, so the
// result is the same on every platform.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed)
{
  uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 15, h *= 0x2C1B3C6Du, h ^= h >> 12, h *= 0x297A2D39u, h ^= h >> 15;
  return h;
}

// 32-bit FNV-1a over the tag's bytes, which keeps a terrain's look stable from run to run, as
// std::hash would not promise.
uint32_t NameSeed(std::string const& tag)
{
  uint32_t h = 2166136261u;
  for (unsigned char c : tag)
    h = (h ^ c) * 16777619u;
  return h;
}

// Value noise in 0..1 on a lattice of `period` cells across the texture, wrapped so the
// texture tiles; smooth between lattice points.
double Noise(double x, double y, int period, uint32_t seed)
{
  double const fx = x * period / SIDE, fy = y * period / SIDE;
  int const ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  double const tx = fx - ix, ty = fy - iy;
  auto at = [&](int cx, int cy) {
    // The second modulo brings negative cells into range: with period 8, cell -1 becomes 7. Cell 8
    // becomes 0, which joins the right edge to the left.
    uint32_t const wx = static_cast<uint32_t>(((cx % period) + period) % period);
    uint32_t const wy = static_cast<uint32_t>(((cy % period) + period) % period);
    return (Hash(wx, wy, seed) & 0xFFFFu) / 65535.0;
  };
  // Smoothstep weights have zero slope at both ends, so no crease shows along the cell borders.
  double const sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  double const top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
  double const bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
  return top + (bottom - top) * sy;
}

// Octaves of noise from `period` up, each twice as fine and half as strong; 0..1.
double Fbm(double x, double y, int period, int octaves, uint32_t seed)
{
  double sum = 0, weight = 0, amplitude = 1;
  for (int o = 0; o < octaves; ++o, period *= 2, amplitude *= 0.5)
  {
    // Each octave has its own seed, otherwise the finer lattices would repeat the coarse one's
    // values. Doubling keeps the period whole, which the wrap needs.
    sum += amplitude * Noise(x, y, period, seed + static_cast<uint32_t>(o) * 101u);
    weight += amplitude;
  }
  return sum / weight;
}

// Ridges where the noise crosses its middle: sharp crests, 0..1.
double Ridged(double x, double y, int period, int octaves, uint32_t seed)
{
  double sum = 0, weight = 0, amplitude = 1;
  for (int o = 0; o < octaves; ++o, period *= 2, amplitude *= 0.5)
  {
    // Noise of 0.5 gives 1, while 0 and 1 both give 0. Squaring then narrows the crest: noise of
    // 0.75 gives 0.5, which counts as 0.25.
    double const n = 1.0 - std::abs(2.0 * Noise(x, y, period, seed + static_cast<uint32_t>(o) * 131u) - 1.0);
    sum += amplitude * n * n;
    weight += amplitude;
  }
  return sum / weight;
}

double Clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }

// The darkening of a texel, 0 (the base colour) to 1 (0.8 of it), by the terrain's pattern.
double Shade(std::string const& tag, uint32_t seed, int x, int y)
{
  // Cells of two texels: fine speckle that every pattern mixes in.
  double const grain = Noise(x, y, 128, seed + 7);
  if (tag == "farmlands")
  {
    // Fields of 32 texels, each its own shade with furrows along x or y, their edges warped.
    double const wx = x + 6.0 * (Fbm(x, y, 8, 2, seed + 1) - 0.5), wy = y + 6.0 * (Fbm(x, y, 8, 2, seed + 2) - 0.5);
    // The mask wraps the eight fields across the tile. The warp can push wx to -2, whose floor is
    // field -1, and that becomes field 7, the same field as at the opposite edge.
    int const fx = static_cast<int>(std::floor(wx / 32.0)) & 7, fy = static_cast<int>(std::floor(wy / 32.0)) & 7;
    uint32_t const field = Hash(static_cast<uint32_t>(fx), static_cast<uint32_t>(fy), seed);
    // The hash's lowest bit picks the furrow direction and bits 8 to 15 the shade, so the two are
    // independent. Furrows repeat every 4 texels, 64 times a tile, and so meet at the seam.
    double const along = field & 1 ? wx : wy;
    double const furrow = 0.5 + 0.5 * std::sin(along * 2.0 * PI / 4.0);
    // Distance to the nearest field border in field widths; the 0.04 below is about 1.3 texels on
    // either side, drawn as a dark line.
    double const edge =
        std::min(std::abs(wx / 32.0 - std::round(wx / 32.0)), std::abs(wy / 32.0 - std::round(wy / 32.0)));
    double const shade = (field >> 8 & 0xFF) / 255.0;
    return Clamp01(0.15 + 0.5 * shade + 0.2 * furrow + 0.15 * grain + (edge < 0.04 ? 0.3 : 0.0));
  }
  if (tag == "forest")
    return Clamp01(2.4 * Fbm(x, y, 16, 4, seed) - 0.7 + 0.3 * grain);
  // The ridge value is subtracted, so crests stay near the base colour and the valleys darken: a
  // full crest gives at most 1.5 - 1.8 + 0.3 = 0.
  if (tag == "hills")
    return Clamp01(1.5 - 1.8 * Ridged(x, y, 4, 4, seed) + 0.3 * grain);
  if (tag == "mountains")
  {
    double const r = Ridged(x, y, 4, 5, seed);
    return Clamp01(1.2 - 1.6 * r + 0.3 * grain);
  }
  if (tag == "desert")
  {
    // Dunes: bands along x, six a tile, bent by the noise.
    double const bend = 1.5 * Fbm(x, y, 4, 3, seed);
    return Clamp01(0.35 + 0.35 * std::sin(2.0 * PI * (6.0 * y / SIDE + bend)) + 0.2 * grain);
  }
  if (tag == "marsh")
  {
    // Dark pools among the reeds.
    double const n = Fbm(x, y, 8, 4, seed);
    return Clamp01(n < 0.42 ? 0.9 + 0.1 * grain : 0.25 + 0.35 * Fbm(x, y, 32, 2, seed + 3) + 0.15 * grain);
  }
  // Plains and any tag not matched above. The gain and offset stretch the noise, which gathers
  // around its middle, over the whole range.
  return Clamp01(2.2 * Fbm(x, y, 4, 5, seed) - 0.8 + 0.35 * grain);
}

// Appends the low byte first, as DDS wants, whatever the byte order of the host.
void U32(Bytes& b, uint32_t v)
{
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The header of an uncompressed A8R8G8B8 DDS (format code 21).
Bytes ArgbHeader(int width, int height, int levels)
{
  // The result is 128 bytes: the magic and a 124-byte header. Pixels follow it directly, largest
  // level first.
  Bytes b = {'D', 'D', 'S', ' '};
  // Size, flags (caps, height, width, pitch, pixel format, mip count), height, width, pitch,
  // depth, levels, 11 reserved words.
  uint32_t const head[] = {124, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000 | (levels > 1 ? 0x20000u : 0u), uint32_t(height),
                           uint32_t(width), uint32_t(width) * 4, 0, uint32_t(levels)};
  for (uint32_t v : head)
    U32(b, v);
  b.insert(b.end(), 44, 0);
  // The pixel format: size, no flags (the code names the layout), the code, 32 bits, the masks.
  for (uint32_t v : {32u, 0u, 21u, 32u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
    U32(b, v);
  // The caps: a texture, with the complex and mip-map bits added when there is more than one
  // level.
  U32(b, 0x1000u | (levels > 1 ? 0x400008u : 0u));
  b.insert(b.end(), 16, 0);
  return b;
}
} // namespace

SRgb BaseColour(std::string const& tag)
{
  struct SNamed
  {
    char const* tag;
    SRgb colour;
  };
  static SNamed const kSample[] = {{"plains", {120, 180, 70}}, {"farmlands", {200, 180, 80}},
                                   {"forest", {30, 110, 40}},  {"hills", {150, 120, 70}},
                                   {"mountains", {140, 140, 140}}, {"desert", {230, 210, 140}},
                                   {"marsh", {80, 120, 110}}};
  for (SNamed const& named : kSample)
    if (tag == named.tag)
      return named.colour;
  // Another type: an earthy colour of its own.
  uint32_t const h = Hash(NameSeed(tag), 0, 0);
  // The masks keep each sum within a byte: red reaches at most 100 + 127 = 227, green 205 and blue
  // 145.
  return {static_cast<uint8_t>(100 + (h & 0x7F)), static_cast<uint8_t>(110 + (h >> 8 & 0x5F)),
          static_cast<uint8_t>(50 + (h >> 16 & 0x5F))};
}

Bytes TerrainDds(std::string const& tag)
{
  SRgb const base = BaseColour(tag);
  // The same seed serves every texel; a seed that varied within the texture would break the
  // noise's continuity.
  uint32_t const seed = NameSeed(tag);
  // Level 0 as B, G, R, A; each smaller level the mean of four texels of the one above.
  std::vector<double> level(static_cast<size_t>(SIDE) * SIDE * 3);
  for (int y = 0; y < SIDE; ++y)
    for (int x = 0; x < SIDE; ++x)
    {
      double const k = 1.0 - 0.2 * Shade(tag, seed, x, y);
      double* t = &level[(static_cast<size_t>(y) * SIDE + x) * 3];
      t[0] = base.b * k, t[1] = base.g * k, t[2] = base.r * k;
    }
  int levels = 0;
  // Counts 256, 128 and so on to 1, nine levels; the header needs the number before any pixel is
  // written.
  for (int side = SIDE; side >= 1; side /= 2)
    ++levels;
  Bytes out = ArgbHeader(SIDE, SIDE, levels);
  for (int side = SIDE;; side /= 2)
  {
    for (size_t i = 0; i < level.size(); i += 3)
    {
      // Rounding happens only on output. The averages are taken from the unrounded doubles, so
      // errors don't build up down the chain.
      for (int c = 0; c < 3; ++c)
        out.push_back(static_cast<uint8_t>(std::min(255.0, std::floor(level[i + c] + 0.5))));
      out.push_back(255);
    }
    // Leaves after the 1 x 1 level is written and before a level of side 0 would be built.
    if (side == 1)
      break;
    int const half = side / 2;
    std::vector<double> next(static_cast<size_t>(half) * half * 3);
    for (int y = 0; y < half; ++y)
      for (int x = 0; x < half; ++x)
        for (int c = 0; c < 3; ++c)
        {
          auto at = [&](int dx, int dy) {
            return level[(static_cast<size_t>(2 * y + dy) * side + 2 * x + dx) * 3 + c];
          };
          next[(static_cast<size_t>(y) * half + x) * 3 + c] = (at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1)) / 4.0;
        }
    level = std::move(next);
  }
  return out;
}

Bytes CoastWaterDds(std::vector<uint8_t> const& water, int width, int height)
{
  // The mask must hold exactly one byte a pixel; anything else gives an empty result.
  if (width <= 0 || height <= 0 || water.size() != static_cast<size_t>(width) * height)
    return {};
  // The band: a pixel of the sample's small map, a sixth of a province on the larger ones.
  int const band = std::max(2, width / 256);
  // Distance in pixels (4-neighbour steps, wrapping east to west) from the nearest land, up to
  // the band's width.
  std::vector<int> distance(water.size(), band + 1);
  // A breadth-first search from all land pixels at once. The queue runs in order of distance, so
  // the first value a pixel gets is its shortest. Pixels never reached keep band + 1, meaning open
  // sea.
  std::deque<size_t> open;
  for (size_t p = 0; p < water.size(); ++p)
    if (water[p] == 0)
      distance[p] = 0, open.push_back(p);
  while (!open.empty())
  {
    size_t const p = open.front();
    open.pop_front();
    int const x = static_cast<int>(p % width), y = static_cast<int>(p / width), d = distance[p] + 1;
    if (d > band)
      continue;
    // Columns wrap around, but rows do not: at the top and bottom edge the neighbour is the pixel
    // itself, which the distance test below then skips.
    size_t const next[4] = {static_cast<size_t>(y) * width + (x + 1) % width,
                            static_cast<size_t>(y) * width + (x + width - 1) % width,
                            y > 0 ? p - width : p, y + 1 < height ? p + width : p};
    for (size_t n : next)
      if (distance[n] > d)
        distance[n] = d, open.push_back(n);
  }
  // Both divisions round up. A width of 1024 gives step 1; 5616 gives step 6 and 936 texels.
  int const step = (width + 1023) / 1024, tw = (width + step - 1) / step, th = (height + step - 1) / step;
  SRgb const deep{40, 80, 160}, shallow{90, 165, 205};
  Bytes out = ArgbHeader(tw, th, 1);
  for (int ty = 0; ty < th; ++ty)
    for (int tx = 0; tx < tw; ++tx)
    {
      // Samples the middle of each block. The last block may be partial, hence the clamp: at width
      // 1025 the last sample would be column 1025, and 1024 is used.
      int const x = std::min(width - 1, tx * step + step / 2), y = std::min(height - 1, ty * step + step / 2);
      // 1 on land, 0 in open sea. With a band of 2, water next to land gets 2/3, so its blue is
      // 160 + 45 * 2/3 = 190.
      double const s = 1.0 - static_cast<double>(distance[static_cast<size_t>(y) * width + x]) / (band + 1);
      auto mix = [s](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::floor(a + (b - a) * s + 0.5)); };
      for (uint8_t v : {mix(deep.b, shallow.b), mix(deep.g, shallow.g), mix(deep.r, shallow.r), uint8_t(255)})
        out.push_back(v);
    }
  return out;
}

std::vector<STerrainType> TerrainTypes(std::string const& text)
{
  std::istringstream in(text);
  std::vector<std::string> tokens;
  for (std::string line; std::getline(in, line);)
  {
    // Cuts the comment off; without a '#', find gives npos and the whole line stays. Words split
    // on white space alone, so braces and '=' count only when they stand apart.
    std::istringstream words(line.substr(0, line.find('#')));
    for (std::string w; words >> w;)
      tokens.push_back(w);
  }
  std::vector<STerrainType> types;
  int depth = 0;
  for (size_t i = 0; i < tokens.size(); ++i)
  {
    std::string const& t = tokens[i];
    if (t == "{")
    {
      // Only a "tag = {" at the outermost level starts a type; nested blocks merely raise the
      // depth.
      if (depth++ == 0 && i >= 2 && tokens[i - 1] == "=")
        types.push_back({tokens[i - 2], {}, false, true});
    }
    else if (t == "}")
      depth = std::max(0, depth - 1);
    else if (depth == 1 && !types.empty() && i + 2 < tokens.size() && tokens[i + 1] == "=")
    {
      // The look-ahead doesn't move i, so the loop still visits the colour list's tokens. They lie
      // at depth 2, where they can't be taken for keys, and the closing brace restores depth 1.
      if (t == "is_water")
        types.back().water = tokens[i + 2] == "yes";
      else if (t == "has_texture")
        types.back().textured = tokens[i + 2] != "no";
      else if (t == "color" && tokens[i + 2] == "{")
        for (size_t j = i + 3; j < tokens.size() && tokens[j] != "}"; ++j)
          types.back().colours.push_back(std::atoi(tokens[j].c_str()));
    }
  }
  return types;
}

std::vector<uint8_t> WaterPixels(std::string const& bitmap, std::string const& terrainText, int& width, int& height)
{
  // Cleared first and set only on success, so a width of 0 tells the caller of failure.
  width = height = 0;
  std::vector<bool> isWater(256, false);
  for (STerrainType const& type : TerrainTypes(terrainText))
    for (int c : type.colours)
      if (type.water && c >= 0 && c < 256)
        isWater[static_cast<size_t>(c)] = true;
  auto word = [&bitmap](size_t at, int bytes) {
    uint32_t v = 0;
    // Little-endian, from the highest byte down; the unsigned char cast stops bytes of 0x80 and
    // above from sign-extending.
    for (int i = bytes - 1; i >= 0; --i)
      v = v << 8 | static_cast<unsigned char>(bitmap[at + static_cast<size_t>(i)]);
    return v;
  };
  // The size test must come first, since the reads after it reach into the 54 bytes of file and
  // info header. Only 8 bits a pixel is accepted.
  if (bitmap.size() < 54 || bitmap[0] != 'B' || bitmap[1] != 'M' || word(28, 2) != 8)
    return {};
  uint32_t const offset = word(10, 4);
  int const w = static_cast<int>(word(18, 4)), h = static_cast<int>(word(22, 4));
  // BMP rows are padded to a multiple of 4 bytes: a width of 5 takes 8.
  size_t const row = (static_cast<size_t>(w) + 3) / 4 * 4;
  // A negative height, which marks a top-down bitmap, is refused here too. The size limits keep
  // the product small before it is compared with the file's length.
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || offset + row * h > bitmap.size())
    return {};
  std::vector<uint8_t> out(static_cast<size_t>(w) * h);
  // Turns the rows over: output row 0 is read from the file's last row, h - 1.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      out[static_cast<size_t>(y) * w + x] =
          isWater[static_cast<unsigned char>(bitmap[offset + (h - 1 - y) * row + x])] ? 1 : 0;
  width = w, height = h;
  return out;
}

std::vector<std::pair<std::string, Bytes>> SampleMapFiles(std::string const& data)
{
  std::vector<std::pair<std::string, Bytes>> files;
  for (char const* tag : {"plains", "farmlands", "forest", "hills", "mountains", "desert", "marsh"})
    files.push_back({std::string("map/terrain/") + tag + ".dds", TerrainDds(tag)});
  // A file that can't be opened reads as an empty string; for the bitmap that fails the size test
  // in WaterPixels, and the water map is left out.
  auto read = [](std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  int width = 0, height = 0;
  std::vector<uint8_t> const water =
      WaterPixels(read(data + "/map/terrain.bmp"), read(data + "/map/terrain.txt"), width, height);
  if (width > 0)
    files.push_back({"map/terrain/colormap_water.dds", CoastWaterDds(water, width, height)});
  return files;
}
} // namespace terraintex
