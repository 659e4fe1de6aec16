// The lower levels made for textures without their own: sizes down to 1x1, each pixel the
// rounded average of its 2x2 block per byte channel, odd and single-pixel sides, row padding.
#include "platform/d3dximage/boxlevels.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Halvik;

TEST(BoxLevels, EveryLevelHalvesDownToOnePixel) {
  struct Case {
    uint32_t width, height;
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
  };
  const Case cases[] = {
      {4, 4, {{2, 2}, {1, 1}}},
      {1024, 32, {{512, 16}, {256, 8}, {128, 4}, {64, 2}, {32, 1}, {16, 1}, {8, 1}, {4, 1}, {2, 1}, {1, 1}}},
      {100, 50, {{50, 25}, {25, 12}, {12, 6}, {6, 3}, {3, 1}, {1, 1}}},
      {1, 4, {{1, 2}, {1, 1}}},
      {1, 1, {}},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> image(size_t(c.width) * c.height * 4, 7);
    const std::vector<BoxLevel> levels = MakeBoxLevels(image.data(), c.width, c.height, c.width * 4, 4);
    ASSERT_EQ(levels.size(), c.sizes.size()) << c.width << "x" << c.height;
    for (size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(levels[i].width, c.sizes[i].first) << c.width << "x" << c.height << " level " << i + 1;
      EXPECT_EQ(levels[i].height, c.sizes[i].second) << c.width << "x" << c.height << " level " << i + 1;
      EXPECT_EQ(levels[i].pixels, std::vector<uint8_t>(size_t(levels[i].width) * levels[i].height * 4, 7))
          << "a flat image stays flat";
    }
  }
}

TEST(BoxLevels, EachPixelAveragesItsBlockPerChannel) {
  // 2x2 pixels of three bytes in rows padded to 8 bytes: the padding is never read.
  const std::vector<uint8_t> image = {10, 0,   255, 20, 1, 255, 0xEE, 0xEE,  //
                                      30, 255, 255, 41, 0, 254, 0xEE, 0xEE};
  const std::vector<BoxLevel> levels = MakeBoxLevels(image.data(), 2, 2, 8, 3);
  ASSERT_EQ(levels.size(), 1u);
  // (10+20+30+41+2)/4 = 25, (0+1+255+0+2)/4 = 64, (255+255+255+254+2)/4 = 255.
  EXPECT_EQ(levels[0].pixels, (std::vector<uint8_t>{25, 64, 255}));

  // An odd side leaves its last column out; a side of one averages with itself.
  const std::vector<uint8_t> row = {0, 100, 200};  // 3x1, one byte a pixel
  const std::vector<BoxLevel> halved = MakeBoxLevels(row.data(), 3, 1, 3, 1);
  ASSERT_EQ(halved.size(), 1u);
  EXPECT_EQ(halved[0].pixels, (std::vector<uint8_t>{50}));
}

TEST(BoxLevels, NothingForImagesItCannotRead) {
  const std::vector<uint8_t> image(64, 0);
  EXPECT_TRUE(MakeBoxLevels(nullptr, 4, 4, 16, 4).empty());
  EXPECT_TRUE(MakeBoxLevels(image.data(), 0, 4, 16, 4).empty());
  EXPECT_TRUE(MakeBoxLevels(image.data(), 4, 4, 15, 4).empty()) << "rows shorter than their pixels";
  EXPECT_TRUE(MakeBoxLevels(image.data(), 4, 4, 16, 5).empty()) << "more than four bytes a pixel";
}
