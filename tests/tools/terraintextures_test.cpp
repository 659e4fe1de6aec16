// The map's generated ground and water art: every terrain's texture keeps its colour's hue with
// detail that varies and tiles without a seam, the same bytes every time; the water colour map
// is lighter next to land (across the east-west seam too) and the deep colour far out; the
// water pixels come from the terrain file's water types over a padded bottom-up bitmap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/terraintextures.h"

namespace
{
uint32_t Little(terraintex::Bytes const& b, size_t at)
{
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Luminance of the texel (x, y) of a 32-bit DDS's first level.
double Luminance(terraintex::Bytes const& dds, int x, int y)
{
  size_t const at = 128 + (size_t(y) * Little(dds, 16) + size_t(x)) * 4;
  return 0.11 * dds[at] + 0.59 * dds[at + 1] + 0.3 * dds[at + 2];
}

// An 8-bit bitmap, bottom row first, rows padded to four bytes; `rows` top row first.
std::string Bitmap(std::vector<std::vector<uint8_t>> const& rows)
{
  int const w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size()), row = (w + 3) / 4 * 4;
  std::string b(54 + 1024 + size_t(row) * h, '\0');
  auto put = [&b](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
      b[at + size_t(i)] = static_cast<char>(v >> (8 * i) & 0xFF);
  };
  b[0] = 'B', b[1] = 'M';
  put(10, 54 + 1024, 4), put(14, 40, 4), put(18, uint32_t(w), 4), put(22, uint32_t(h), 4), put(26, 1, 2), put(28, 8, 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b[54 + 1024 + size_t(h - 1 - y) * row + size_t(x)] = static_cast<char>(rows[size_t(y)][size_t(x)]);
  return b;
}
} // namespace

TEST(TerrainTextures, EachTerrainKeepsItsHueVariesAndTilesWithoutASeam)
{
  for (char const* tag : {"plains", "farmlands", "forest", "hills", "mountains", "desert", "marsh", "steppe"})
  {
    SCOPED_TRACE(tag);
    terraintex::Bytes const dds = terraintex::TerrainDds(tag);
    EXPECT_EQ(dds, terraintex::TerrainDds(tag)) << "the same bytes every time";
    ASSERT_EQ(Little(dds, 12), 256u);
    ASSERT_EQ(Little(dds, 16), 256u);
    EXPECT_EQ(Little(dds, 28), 9u) << "every mip level";
    size_t texels = 0;
    for (size_t side = 256; side >= 1; side /= 2)
      texels += side * side;
    ASSERT_EQ(dds.size(), 128 + 4 * texels);

    // Every texel the brightest colour darkened by 0.8 to 1 in all three channels alike.
    terraintex::SRgb const base = terraintex::BaseColour(tag);
    double sum = 0, squares = 0;
    for (size_t at = 128; at < 128 + 256 * 256 * 4; at += 4)
    {
      // The factor from the strongest channel, which rounding disturbs least.
      double const k = std::max({dds[at + 2], dds[at + 1], dds[at]}) / double(std::max({base.r, base.g, base.b}));
      ASSERT_GE(k, 0.79);
      ASSERT_LE(k, 1.0);
      ASSERT_NEAR(dds[at + 2], k * base.r, 1.5);
      ASSERT_NEAR(dds[at + 1], k * base.g, 1.5);
      ASSERT_NEAR(dds[at], k * base.b, 1.5);
      double const l = 0.11 * dds[at] + 0.59 * dds[at + 1] + 0.3 * dds[at + 2];
      sum += l, squares += l * l;
    }
    double const mean = sum / (256 * 256);
    EXPECT_GT(std::sqrt(squares / (256 * 256) - mean * mean), 3.0) << "detail, not one shade";

    // Across the wrap (the last column beside the first, the last row above the first) texels
    // differ no more than neighbours inside the texture do.
    double inside = 0, across = 0;
    for (int i = 0; i < 256; ++i)
    {
      auto step = [&dds, i](int a, int b) {
        return std::abs(Luminance(dds, a, i) - Luminance(dds, b, i)) + std::abs(Luminance(dds, i, a) - Luminance(dds, i, b));
      };
      inside += step(127, 128);
      across += step(255, 0);
    }
    EXPECT_LE(across, inside * 1.5 + 256) << "a seam where the texture repeats";
  }
  terraintex::SRgb const steppe = terraintex::BaseColour("steppe"), plains = terraintex::BaseColour("plains");
  EXPECT_NE(steppe.r * 65536 + steppe.g * 256 + steppe.b, plains.r * 65536 + plains.g * 256 + plains.b);
}

TEST(TerrainTextures, TheWaterIsLighterNextToLandAcrossTheSeamAndDeepFarOut)
{
  // 40 x 8, water everywhere but the first two columns: the band is two pixels wide.
  int const w = 40, h = 8;
  std::vector<uint8_t> water(size_t(w) * h, 1);
  for (int y = 0; y < h; ++y)
    water[size_t(y) * w] = water[size_t(y) * w + 1] = 0;
  terraintex::Bytes const dds = terraintex::CoastWaterDds(water, w, h);
  ASSERT_EQ(dds.size(), 128u + 4u * w * h);
  ASSERT_EQ(Little(dds, 16), uint32_t(w));
  double const deep = Luminance(dds, 20, 4);
  EXPECT_NEAR(deep, 0.11 * 160 + 0.59 * 80 + 0.3 * 40, 1.0) << "the deep sea's colour far out";
  EXPECT_GT(Luminance(dds, 2, 4), Luminance(dds, 3, 4));
  EXPECT_GT(Luminance(dds, 3, 4), deep);
  EXPECT_EQ(Luminance(dds, 5, 4), deep) << "past the band";
  EXPECT_GT(Luminance(dds, w - 1, 4), deep) << "beside the land across the seam";
  EXPECT_TRUE(terraintex::CoastWaterDds(water, w, h + 1).empty()) << "a mask of another size";
}

TEST(TerrainTextures, TheTerrainFileNamesItsTypesAndWaterPixelsComeFromItsWaterTypes)
{
  std::string const text = "# is_water = yes in a comment is no type\n"
                           "plains = { color = { 0 1 } }\n"
                           "sea = {\n\tcolor = { 254 7 }\n\tis_water = yes\n\thas_texture = no\n}\n"
                           "dry = { color = { 9 } is_water = no }\n";
  std::vector<terraintex::STerrainType> const types = terraintex::TerrainTypes(text);
  ASSERT_EQ(types.size(), 3u);
  EXPECT_EQ(types[1].tag, "sea");
  EXPECT_EQ(types[1].colours, (std::vector<int>{254, 7}));
  EXPECT_TRUE(types[1].water);
  EXPECT_FALSE(types[1].textured) << "has_texture = no";
  EXPECT_TRUE(types[2].textured);
  EXPECT_FALSE(types[2].water);
  int width = 0, height = 0;
  std::string const bitmap = Bitmap({{0, 254, 9, 1, 7}, {7, 7, 0, 0, 254}});
  std::vector<uint8_t> const mask = terraintex::WaterPixels(bitmap, text, width, height);
  ASSERT_EQ(width, 5);
  ASSERT_EQ(height, 2);
  EXPECT_EQ(mask, (std::vector<uint8_t>{0, 1, 0, 0, 1, 1, 1, 0, 0, 1})) << "top row first";

  std::string truncated = Bitmap({{0, 254}});
  truncated.resize(truncated.size() - 4);
  EXPECT_TRUE(terraintex::WaterPixels(truncated, text, width, height).empty());
  EXPECT_EQ(width, 0);
  EXPECT_TRUE(terraintex::WaterPixels("BM", text, width, height).empty());
}
