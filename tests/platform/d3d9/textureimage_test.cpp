// The image readers and writers without OpenGL: the sample textures, the layouts they give,
// and damaged headers refused before anything is allocated.
#include "platform/d3dximage/textureimage.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/d3dximage/imagewriters.h"
#include "platform/d3dximage/osexcept.h"

using namespace Halvik;
using Bytes = std::vector<uint8_t>;

namespace {

// Opened as binary so that no byte is translated. A file that cannot be opened gives an empty
// vector and no error here.
Bytes Sample(const char* name) {
  std::ifstream file(std::string(PROJECT_SOURCE_DIR) + "/data/gfx/test/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

// Reads one pixel of face 0 as 0xAARRGGBB. It assumes four bytes per pixel and a pitch that is one
// row, so it does not suit levels kept compressed, and it checks no bounds. With a pitch of 128,
// pixel (3, 2) lies at byte 2 * 128 + 3 * 4 = 268 of its level.
uint32_t PixelAt(const TextureImage& image, int level, int x, int y) {
  uint32_t p;
  std::memcpy(&p, image.Level(0, level) + size_t(y) * image.mips[0][level].pitch + size_t(x) * 4, 4);
  return p;
}

// The default options stand for a card without compressed textures. Callers often pass a temporary
// and look at the image after it is gone, so the image must not refer to the input bytes. A
// refused file leaves here as an osExcept.
TextureImage Read(const Bytes& data, ReadOptions options = {}) {
  TextureImage image;
  ReadTextureImage(data.data(), data.size(), options, image);
  return image;
}

}  // namespace

TEST(TextureImageReaders, Dxt1KeptCompressedWithNineLevels) {
  ReadOptions options;
  options.dxtSupported = true;
  const TextureImage image = Read(Sample("dxt1_256.dds"), options);
  EXPECT_TRUE(image.compressed);
  EXPECT_EQ(image.glInternal, uint32_t(GL_COMPRESSED_RGB_S3TC_DXT1_EXT));
  ASSERT_EQ(image.mipCount, 9);
  // For a compressed level the pitch is the size of the whole level, not of a row. 256 x 256 is 64
  // x 64 blocks of 8 bytes, or 32768; the 4 x 4, 2 x 2 and 1 x 1 levels each still need one full
  // block of 8.
  const uint32_t sizes[9] = {32768, 8192, 2048, 512, 128, 32, 8, 8, 8};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(image.mips[0][i].pitch, sizes[i]) << "level " << i;
  EXPECT_EQ(image.mips[0][8].width, 1);
}

TEST(TextureImageReaders, Dxt1DecodedInSoftwareWithoutCompressedTextures) {
  const TextureImage image = Read(Sample("dxt1_256.dds"));
  EXPECT_FALSE(image.compressed);
  ASSERT_EQ(image.mipCount, 9);
  // Five and six-bit channels widen by shifting: full red is 0xF8.
  EXPECT_EQ(PixelAt(image, 0, 0, 0), 0xFFF80000u) << "top-left quadrant red";
  // Green has six bits, so its full value 63 shifted left by two gives 0xFC, where the five-bit
  // channels end at 0xF8.
  EXPECT_EQ(PixelAt(image, 0, 200, 10), 0xFF00FC00u) << "top-right green";
  EXPECT_EQ(PixelAt(image, 0, 10, 200), 0xFF0000F8u) << "bottom-left blue";
  EXPECT_EQ(PixelAt(image, 0, 255, 255) >> 24, 0u) << "index 3 of a block with c0 <= c1 is transparent";
  EXPECT_EQ(image.mips[0][8].width, 1);
  EXPECT_EQ(PixelAt(image, 8, 0, 0) >> 24, 0xFFu) << "the 1 x 1 level keeps its block's top-left pixel";
}

TEST(TextureImageReaders, Code21WithPitchAndSevenLevels) {
  ReadOptions options;
  options.dxtSupported = true;
  const TextureImage image = Read(Sample("argb_64.dds"), options);
  ASSERT_EQ(image.mipCount, 7);
  // A pitch here is one row of four-byte pixels: 64 * 4 = 256, then 32 * 4 = 128 for the next
  // level.
  EXPECT_EQ(image.mips[0][0].pitch, 256u);
  EXPECT_EQ(image.mips[0][1].pitch, 128u);
  // Level 1 at (3, 2) gives red 3 * 4 = 0x0C, green 2 * 4 = 0x08 and blue 1 * 32 = 0x20. Each
  // channel depends on a different input, so a mixed-up column, row or level shows.
  EXPECT_EQ(PixelAt(image, 1, 3, 2), 0xFF0C0820u) << "red x*4, green y*4, blue level*32";
}

TEST(TextureImageReaders, DxtFiveAndCubeMaps) {
  ReadOptions options;
  options.dxtSupported = true;
  const TextureImage dxt5 = Read(Sample("dxt5_64.dds"), options);
  EXPECT_EQ(dxt5.glInternal, uint32_t(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT));
  EXPECT_THROW(Read(Sample("dxt5_64.dds")), osExcept) << "no software decoder for DXT5";
  const TextureImage cube = Read(Sample("cube_16.dds"), options);
  EXPECT_TRUE(cube.cube);
  // A face takes 128 bytes, as 16 blocks of 8 bytes do, so the sixth starts at byte 640.
  EXPECT_EQ(cube.mips[5][0].offset, 5u * 128) << "six faces one after another";
  // Compressed textures stay allowed, so this switch alone causes the refusal.
  options.cubeUnsupported = true;
  EXPECT_THROW(Read(Sample("cube_16.dds"), options), osExcept);
}

TEST(TextureImageReaders, TgaBottomFirstBecomesAPowerOfTwoTopFirst) {
  const TextureImage image = Read(Sample("image_100x50.tga"));
  // The image's width and height keep the file's size, while the level has the padded size: 100 x
  // 50 is stored in 128 x 64.
  EXPECT_EQ(image.width, 100u);
  EXPECT_EQ(image.height, 50u);
  EXPECT_EQ(image.mips[0][0].width, 128);
  EXPECT_EQ(image.mips[0][0].height, 64);
  EXPECT_EQ(PixelAt(image, 0, 0, 0), 0xFF000040u) << "the image's top row first";
  // Alpha is 255 - y = 252, red 2 * x = 20 and green 4 * y = 12. Alpha falls with the row, so an
  // image left bottom first would fail here.
  EXPECT_EQ(PixelAt(image, 0, 10, 3), uint32_t(255 - 3) << 24 | 20 << 16 | 12 << 8 | 0x40);
  // Column 100 and row 50 are the first ones past the picture, so these two checks catch padding
  // that starts one pixel late.
  EXPECT_EQ(PixelAt(image, 0, 100, 0), 0u) << "outside the image: transparent black";
  EXPECT_EQ(PixelAt(image, 0, 5, 50), 0u);

  const TextureImage rgb = Read(Sample("image_32x16_24.tga"));
  EXPECT_EQ(PixelAt(rgb, 0, 3, 2), 0xFF201880u) << "24-bit pixels get alpha 255";

  const TextureImage rle = Read(Sample("runlength_16x8.tga"));
  EXPECT_EQ(PixelAt(rle, 0, 11, 2), 0xFF400000u) << "a repeat packet";
  EXPECT_EQ(PixelAt(rle, 0, 13, 2), 0xFF00FF40u) << "a raw packet";
}

TEST(TextureImageReaders, PngColourKeyClearsPureGreen) {
  ReadOptions options;
  options.colourKey = 0xFF00FF00;
  const TextureImage image = Read(Sample("colourkey_8x8.png"), options);
  EXPECT_EQ(PixelAt(image, 0, 0, 0), 0u) << "pure green is keyed out";
  EXPECT_EQ(PixelAt(image, 0, 1, 0), 0xFFFF0000u);
  // A half-transparent blue pixel must keep its alpha of 0x80 when a colour key is in use.
  EXPECT_EQ(PixelAt(image, 0, 0, 7), 0x800000FFu);
  const TextureImage unkeyed = Read(Sample("colourkey_8x8.png"));
  EXPECT_EQ(PixelAt(unkeyed, 0, 0, 0), 0xFF00FF00u);
  const TextureImage tga = Read(Sample("image_100x50.tga"), options);
  EXPECT_EQ(PixelAt(tga, 0, 0, 0), 0xFF000040u) << "TGA data keeps its pixels";
}

// A 2 x 2 DDS of 32-bit pixels in the layout the masks give (no four-character code).
Bytes Masked32(uint32_t pixelFlags, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha,
               const std::vector<uint32_t>& pixels) {
  Bytes b = {'D', 'D', 'S', ' '};
  auto put = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  // Height comes before width in a DDS header. The pitch of 8 is two pixels of four bytes.
  put(124), put(0x1007), put(2), put(2), put(8), put(0), put(0);
  b.resize(b.size() + 44, 0);
  put(32), put(pixelFlags), put(0), put(32), put(red), put(green), put(blue), put(alpha);
  put(0x1000), put(0), put(0), put(0), put(0);
  for (uint32_t p : pixels) put(p);
  return b;
}

TEST(TextureImageReaders, ThirtyTwoBitDdsChannelsFollowTheMasks) {
  // The four bytes of each pixel all differ, so any swapped pair of channels changes the result.
  // With red in the low byte, 0x11223344 has red 0x44, green 0x33 and blue 0x22, which gives
  // 0x11443322. Without the alpha flag the alpha becomes 0xFF, even if a mask is given.
  const std::vector<uint32_t> pixels = {0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00};
  struct Case {
    const char* layout;
    Bytes data;
    uint32_t first, last;  // pixels (0, 0) and (1, 1) as 0xAARRGGBB
  } cases[] = {
      {"A8R8G8B8", Masked32(0x41, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, pixels), 0x11223344, 0xDDEEFF00},
      {"A8B8G8R8", Masked32(0x41, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, pixels), 0x11443322, 0xDD00FFEE},
      {"X8R8G8B8", Masked32(0x40, 0xFF0000, 0xFF00, 0xFF, 0, pixels), 0xFF223344, 0xFFEEFF00},
      {"X8B8G8R8", Masked32(0x40, 0xFF, 0xFF00, 0xFF0000, 0, pixels), 0xFF443322, 0xFF00FFEE},
      {"alpha mask without the alpha flag", Masked32(0x40, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, pixels), 0xFF223344,
       0xFFEEFF00},
  };
  // Both settings must give the same pixels, as the masks matter whether or not the card takes
  // compressed textures.
  for (bool dxt : {true, false}) {
    ReadOptions options;
    options.dxtSupported = dxt;
    for (const Case& c : cases) {
      const TextureImage image = Read(c.data, options);
      EXPECT_EQ(PixelAt(image, 0, 0, 0), c.first) << c.layout << (dxt ? " kept" : " decoded");
      EXPECT_EQ(PixelAt(image, 0, 1, 1), c.last) << c.layout << (dxt ? " kept" : " decoded");
    }
  }
}

TEST(TextureImageReaders, DamagedFilesAreRefused) {
  const Bytes dxt1 = Sample("dxt1_256.dds");
  // Works on a copy, so dxt1 can be cut to several lengths. At 40000 bytes the header and level 0
  // fit (128 + 32768 = 32896), but level 1 would end at 41088.
  auto truncated = [](Bytes b, size_t size) {
    b.resize(size);
    return b;
  };
  // Overwrites header bytes in a copy. Fields are stored low byte first: a DDS has its width at 16
  // and its pitch at 20, a TGA its width at 12 and height at 14. The bytes 0x60, 0xEA therefore
  // mean 0xEA60, or 60000.
  auto patched = [](Bytes b, size_t at, std::initializer_list<uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), b.begin() + at);
    return b;
  };
  ReadOptions dxt;
  dxt.dxtSupported = true;
  struct Case {
    const char* rule;
    Bytes data;
    ReadOptions options;
  } cases[] = {
      {"DDS levels beyond the end", truncated(dxt1, 40000), dxt},
      {"DDS decoded beyond the end", truncated(dxt1, 40000), {}},
      {"DDS header only", truncated(dxt1, 100), dxt},
      {"DDS of 65536 x 65536", patched(dxt1, 16, {0, 0, 1, 0}), dxt},
      {"DDS pitch smaller than a row", patched(Sample("argb_64.dds"), 20, {4, 0, 0, 0}), dxt},
      {"TGA pixels beyond the end", truncated(Sample("image_100x50.tga"), 5000), {}},
      {"TGA of width 0", patched(Sample("image_100x50.tga"), 12, {0, 0}), {}},
      {"TGA run-length packets end early", truncated(Sample("runlength_16x8.tga"), 120), {}},
      {"TGA run-length 60000 x 60000 from a few bytes", patched(Sample("runlength_16x8.tga"), 12, {0x60, 0xEA, 0x60, 0xEA}), {}},
      {"PNG cut short", truncated(Sample("colourkey_8x8.png"), 60), {}},
      {"unknown bytes", Bytes(64, 0x11), {}},
  };
  // Only an osExcept counts as a refusal; any other exception type fails the test too.
  for (const Case& c : cases) EXPECT_THROW(Read(c.data, c.options), osExcept) << c.rule;
}

TEST(TextureImageReaders, RunLengthPacketPastTheImageIsRefused) {
  Bytes tga = Sample("runlength_16x8.tga");
  // Byte 18 is the first after the TGA header. Its high bit marks a repeat packet and the low
  // seven bits hold the count less one, so 0xFF means 127 + 1 = 128 pixels.
  tga[18] = 0xFF;  // the first packet repeats 128 pixels into a 16 x 8 image's first 12
  EXPECT_NO_THROW(Read(tga)) << "128 pixels fit in 128";
  // Byte 14 is the low byte of the height, so the image becomes 16 x 4 while the packet still
  // holds 128 pixels.
  tga[14] = 4;  // now the image has 64 pixels
  EXPECT_THROW(Read(tga), osExcept);
}

TEST(TextureImageReaders, DxtOneBlockPalettes) {
  // c0 > c1: four opaque colours; c0 <= c1: the fourth is transparent.
  const uint8_t opaque[8] = {0x00, 0xF8, 0x1F, 0x00, 0b11100100, 0, 0, 0};
  uint32_t pixels[16];
  // The end colours are 0xF800 (red) and 0x001F (blue). The index byte is read from its low bits
  // up, so pixels 0 to 3 take palette entries 0, 1, 2 and 3. Entry 2 is two thirds of the first
  // and one third of the second: 2 * 248 / 3 = 165 = 0xA5 and 248 / 3 = 82 = 0x52.
  DecodeDXT1Block(opaque, pixels);
  EXPECT_EQ(pixels[0], 0xFFF80000u);
  EXPECT_EQ(pixels[1], 0xFF0000F8u);
  EXPECT_EQ(pixels[2], 0xFFA50052u);
  EXPECT_EQ(pixels[3], 0xFF5200A5u);
  const uint8_t transparent[8] = {0x1F, 0x00, 0x00, 0xF8, 0b11100100, 0, 0, 0};
  // With the end colours swapped, c0 is the smaller. Entry 2 is now their midpoint, 248 / 2 = 124
  // = 0x7C, and entry 3 has alpha 0.
  DecodeDXT1Block(transparent, pixels);
  EXPECT_EQ(pixels[2], 0xFF7C007Cu);
  EXPECT_EQ(pixels[3], 0x0000FFFFu);
}

TEST(ImageWriters, FilesOfTheSpecifiedSizes) {
  std::vector<uint32_t> pixels(100 * 50);
  // Red 0x40, blue = row.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF400000u | uint32_t(i / 100);
  // Named for this process: the case and its whole program may run at once.
  const std::string base = std::string(TEST_BINARY_DIR) + "/saved-" + std::to_string(getpid());
  // Opening at the end makes the read position equal to the file's size. A file that cannot be
  // opened gives -1, which matches none of the sizes below.
  auto size = [](const std::string& path) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    return long(f.tellg());
  };
  using namespace Windows;
  ASSERT_EQ(SaveARGBToTGA((base + ".tga").c_str(), 100, 50, 1, pixels.data(), D3DFMT_A8R8G8B8, 400, false), 0);
  ASSERT_EQ(SaveARGBToBMP((base + ".bmp").c_str(), 100, 50, 1, pixels.data(), false), 0);
  ASSERT_EQ(SaveARGBToDDS((base + ".dds").c_str(), 100, 50, 1, pixels.data(), D3DFMT_A8R8G8B8, 400, false), 0);
  ASSERT_EQ(SaveARGBToPNG((base + ".png").c_str(), 100, 50, pixels.data(), 400, false), 0);
  // The pixels take 100 * 50 * 4 = 20000 bytes. The headers add 18 for TGA, 54 for BMP and 128 for
  // DDS. PNG is compressed, so its size is not fixed here.
  EXPECT_EQ(size(base + ".tga"), 20018);
  EXPECT_EQ(size(base + ".bmp"), 20054);
  EXPECT_EQ(size(base + ".dds"), 20128);
  // Each file reads back to the same top-first pixels.
  for (const char* ext : {".tga", ".bmp", ".dds", ".png"}) {
    std::ifstream f(base + ext, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(f)), {});
    const TextureImage image = Read(bytes);
    // Blue holds the row number, so a file read upside down would give 49 here and 0 in the next
    // check.
    EXPECT_EQ(PixelAt(image, 0, 7, 0) & 0xFF, 0u) << ext;
    EXPECT_EQ(PixelAt(image, 0, 7, 49) & 0xFF, 49u) << ext;
    EXPECT_EQ(PixelAt(image, 0, 7, 49) & 0xFFFF0000u, 0xFF400000u) << ext << ": red stays red, opaque";
  }
  // A 16-bit format is refused although its pitch of 8 is right for four pixels. The two calls
  // after it show that a path that cannot be opened returns a failure code.
  EXPECT_EQ(SaveARGBToDDS((base + "-bad.dds").c_str(), 4, 4, 1, pixels.data(), D3DFMT_R5G6B5, 8, false), kD3DFail);
  EXPECT_EQ(SaveARGBToTGA("/no/such/folder/x.tga", 4, 4, 1, pixels.data(), D3DFMT_A8R8G8B8, 16, false), kD3DFail);
  EXPECT_EQ(SaveARGBToPNG("/no/such/folder/x.png", 4, 4, pixels.data(), 16, false), kD3DFail);
}
