// Finding the face of a font and packing its glyphs, without a window: the face-name rules,
// the nearest installed face for a name the system lacks (logged), code page 1252 glyphs,
// the end of the program when no face exists at all, and the atlas packing rules.
#include "platform/d3dxfont/fontface.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <numeric>
#include <string>

#include "platform/d3dxfont/glyphatlas.h"
#include "platform/d3dximage/osexcept.h"
#include "platform/win32/debug.h"

using Halvik::FontFace;
using Halvik::FontRequest;
using Halvik::GlyphImage;
using Halvik::TranslateFaceName;

namespace {

// Follows a font from its name to its packed texture without opening a window. TranslateFaceName
// turns a name into a request, FaceSizeForHeight turns a height into a 16.16 fixed-point size,
// FontFace renders coverage images from the two, and BuildGlyphAtlas packs such images into a
// square. The face tests depend on the fonts installed, so they mostly compare amounts of
// coverage; the atlas tests use made-up squares and can check exact numbers.
constexpr int32_t kTwelvePoints = 12 * 65536;

// The process id keeps test processes that run at the same time from writing to one another's log.
std::string LogPath() { return std::string(TEST_BINARY_DIR) + "/qldx-fontface-" + std::to_string(getpid()) + ".txt"; }

// A file that cannot be opened gives an empty string, so a missing log shows up as a failed search
// for the message.
std::string ReadFile(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

// The int start value makes the sum an int, so it does not wrap at the width of a coverage value;
// an empty image gives 0.
int Coverage(const GlyphImage& image) { return std::accumulate(image.coverage.begin(), image.coverage.end(), 0); }

TEST(FaceNames, KnownNamesTranslateAndBoldIsTheNamesEnding) {
  struct Case {
    const char* name;
    const char* family;
    bool bold;
  };
  for (const Case& c : {Case{"Arial", "Arial", false}, Case{"ARIAL BOLD", "Arial", true},
                        Case{"arial bold", "Arial", true}, Case{"Garamond", "Garamond", false},
                        Case{"Comic Sans MS", "Comic Sans MS", false}, Case{"Times", "times", false},
                        Case{"Times Bold", "times", true}, Case{"", "", false}, Case{nullptr, "", false}}) {
    const FontRequest request = TranslateFaceName(c.name);
    EXPECT_EQ(request.family, c.family) << (c.name ? c.name : "null");
    EXPECT_EQ(request.bold, c.bold) << (c.name ? c.name : "null");
    EXPECT_EQ(request.numerator, 55);
    EXPECT_EQ(request.denominator, 64);
  }
  // An overlong name is cut to 1023 characters and not refused.
  EXPECT_EQ(TranslateFaceName(std::string(5000, 'x').c_str()).family.size(), 1023u);
}

TEST(FaceNames, HeightsBecomePointSizes) {
  const FontRequest arial = TranslateFaceName("Arial");
  EXPECT_EQ(Halvik::FaceSizeForHeight(-12, arial), 12 * 65536) << "a negative height is the size itself";
  EXPECT_EQ(Halvik::FaceSizeForHeight(16, arial), 13 * 65536 + 49152) << "16 x 55/64 = 13.75 points";
  // 1000 x 55 x 65536 is 3604480000, more than a signed 32-bit value holds, although the result
  // after dividing by 64 fits again.
  EXPECT_EQ(Halvik::FaceSizeForHeight(1000, arial), 56320000) << "no overflow on the way";
}

TEST(FontFaces, AMissingFaceIsDrawnWithTheNearestAndTheSubstitutionLogged) {
  Halvik::setLayerLogPath(LogPath().c_str());
  {
    const FontFace face(TranslateFaceName("No Such Face Anywhere"), false, kTwelvePoints);
    EXPECT_FALSE(face.Family().empty());
    EXPECT_GT(Coverage(face.Render('A')), 0);
  }
  const std::string log = ReadFile(LogPath());
  std::remove(LogPath().c_str());
  // The log shows the name in the lower case of the request. The family after the last quote
  // varies with the system, so the search stops there.
  EXPECT_NE(log.find("Font 'no such face anywhere' is not installed: drawing it with '"), std::string::npos) << log;
}

TEST(FontFaces, GlyphsAreCodePage1252Characters) {
  const FontFace face(TranslateFaceName("DejaVu Sans"), false, kTwelvePoints);
  EXPECT_EQ(face.Render(' ').width, 0);
  EXPECT_GT(Coverage(face.Render(0x80)), 0) << "0x80 is the euro sign, not a control";
  EXPECT_GT(Coverage(face.Render(0xE9)), 0) << "e acute";
  // An undefined byte yields an empty image, not a substitute glyph.
  EXPECT_TRUE(face.Render(0x81).coverage.empty()) << "a byte the code page leaves undefined";
  const GlyphImage a = face.Render('A');
  EXPECT_LT(a.top, 0) << "above the baseline";
  // One coverage value per pixel, with no padding at the end of a row.
  EXPECT_EQ(a.coverage.size(), size_t(a.width) * size_t(a.height));
}

TEST(FontFaces, BoldAtTheNamesEndGivesHeavierGlyphs) {
  const FontFace regular(TranslateFaceName("DejaVu Sans"), false, kTwelvePoints);
  const FontFace bold(TranslateFaceName("DejaVu Sans Bold"), false, kTwelvePoints);
  // Integer arithmetic asks for over a tenth more coverage: a regular sum of 2000 needs a bold one
  // above 2200.
  EXPECT_GT(Coverage(bold.Render('H')), Coverage(regular.Render('H')) * 11 / 10);
}

TEST(FontFacesDeathTest, NoFaceAtAllEndsTheProgramWithAFailureStatus) {
  // This style runs the test binary anew for the child process instead of only forking, which
  // matters once threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A newly created configuration holds no fonts, which stands for a system without any, whatever
  // is installed here.
  FcConfig* empty = FcConfigCreate();
  EXPECT_EXIT(FontFace(TranslateFaceName("Arial"), false, kTwelvePoints, empty), ::testing::ExitedWithCode(1),
              "No font face is installed on this system, so the font 'Arial' cannot be drawn");
  FcConfigDestroy(empty);
}

// The square stands on the baseline one pixel right of the pen: for side 10 it spans columns 1 to
// 10 and rows -10 to -1.
GlyphImage Square(int32_t side) {
  GlyphImage image;
  image.left = 1;
  image.top = -side;
  image.width = image.height = side;
  image.coverage.assign(size_t(side) * size_t(side), 200);
  return image;
}

TEST(GlyphAtlas, RowsOfGrownImagesInTheSmallestSquareThatHoldsThem) {
  std::vector<GlyphImage> images(Halvik::kGlyphCount, Square(10));
  // Images are indexed by character code less 32, so the blank comes first. Lowering j to -8 puts
  // its foot at -8 + 10 = 2, below the baseline.
  images['A' - 32].top = -10;
  images['j' - 32].top = -8;
  const Halvik::GlyphAtlas atlas = Halvik::BuildGlyphAtlas(images, 4096);
  // 12-pixel cells: 5 a row at 64, 10 at 128, 21 at 256 where 11 rows fit.
  EXPECT_EQ(atlas.side, 256);
  const Halvik::GlyphRecord& second = atlas.glyphs[1];
  EXPECT_FLOAT_EQ(second.textureLeft, 12.0f / 256);
  EXPECT_FLOAT_EQ(second.textureRight, 24.0f / 256);
  // 21 cells take 21 x 12 = 252 pixels; another would end at 264, past 256, so image 21 opens the
  // second row.
  const Halvik::GlyphRecord& nextRow = atlas.glyphs[21];
  EXPECT_FLOAT_EQ(nextRow.textureLeft, 0.0f);
  EXPECT_FLOAT_EQ(nextRow.textureTop, 12.0f / 256);
  EXPECT_EQ(nextRow.width, 12);
  EXPECT_EQ(nextRow.advance, 11);
  EXPECT_EQ(nextRow.left, 0);
  EXPECT_EQ(nextRow.top, -11);
  EXPECT_EQ(atlas.glyphs[0].advance, 12) << "the blank: the letter j's advance and one pixel";
  EXPECT_EQ(atlas.lineHeight, 10) << "top of A (-10) to foot of j (2), less 2";
  EXPECT_EQ(atlas.pixels[0], 0x00FFFFFFu) << "the clear border";
  // Row 1, column 1 is the first pixel inside the one-pixel border, and the coverage 200 is 0xC8.
  EXPECT_EQ(atlas.pixels[1 * 256 + 1], 0xC8FFFFFFu) << "white with the coverage in alpha";
  EXPECT_EQ(atlas.Metrics().advance['A'], 11);
  // Metrics are indexed by the character code itself, and a control code without a glyph has
  // advance 0.
  EXPECT_EQ(atlas.Metrics().advance[10], 0);
}

TEST(GlyphAtlas, AGlyphWiderThanTheLargestSquareFailsInsteadOfSpillingOver) {
  std::vector<GlyphImage> images(Halvik::kGlyphCount, Square(4));
  images[100] = Square(300);
  EXPECT_THROW(Halvik::BuildGlyphAtlas(images, 256), Halvik::osExcept);
  // Grown by its border the large glyph is 302 pixels wide, too wide for 256 but not for 512.
  EXPECT_EQ(Halvik::BuildGlyphAtlas(images, 1024).side, 512);
}

}  // namespace
