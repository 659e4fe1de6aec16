/*
 * Checks how map points and pixels convert into each other, compare and turn into space positions,
 * and how a point is read from and written to script text. Each test builds its own values; the
 * last also swaps the global logger and resets it at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/map/pixel.h"
#include "tests/engine/foundation/capturelogger.h"
#include "tests/engine/foundation/scriptfixture.h"

TEST(MapPoint, ConvertsToPixelByTruncationTowardZero)
{
  // NaN becomes 0 and numbers beyond the int range stop at its nearest end. -0.5 must give 0,
  // where rounding down would give -1.
  struct Case
  {
    float x, y;
    CPixel expected;
  } const cases[] = {
      {3.7f, -2.2f, {3, -2}},
      {2.9f, -0.5f, {2, 0}},
      {-7.99f, 0.0f, {-7, 0}},
      // From mod data: no undefined conversion, whatever the number.
      {std::numeric_limits<float>::quiet_NaN(), 1e20f, {0, 2147483647}},
      {-1e20f, -std::numeric_limits<float>::infinity(), {-2147483647 - 1, -2147483647 - 1}},
  };
  for (Case const& c : cases)
  {
    CPixel const pixel = CMapPoint(c.x, c.y);
    EXPECT_EQ(pixel, c.expected) << c.x << "," << c.y;
  }
}

TEST(MapPoint, ComparesAndConvertsFromPixels)
{
  EXPECT_EQ(CMapPoint(CPixel(5, 6)), CMapPoint(5.0f, 6.0f));
  CMapPoint point;
  point = CPixel(-3, 4);
  EXPECT_EQ(point, CMapPoint(-3.0f, 4.0f));
  float const nan = std::numeric_limits<float>::quiet_NaN();
  // NaN never equals itself, so even two points built alike must compare unequal.
  EXPECT_FALSE(CMapPoint(nan, 0.0f) == CMapPoint(nan, 0.0f));
  // The pixel's y lands in the third component; the middle one stays 0.
  EXPECT_EQ(CPixel(10, 20).GetSpacePos(), CVector3<float>(10.0f, 0.0f, 20.0f));
  EXPECT_EQ(CMapPoint(1.5f, -2.0f).GetSpacePos(), CVector3<float>(1.5f, 0.0f, -2.0f));
  CPixel pixel(1, 2);
  pixel += CPixel(3, 4);
  pixel -= CPixel(1, 1);
  EXPECT_EQ(pixel, CPixel(3, 5));
  EXPECT_EQ(CPixel(1, 2) - CPixel(3, 5), CPixel(-2, -3));
}

TEST(MapPoint, ReadsItsBlockAndWritesItBack)
{
  CMapPoint onlyY;
  SScriptInput input("{ y = 4 }");
  auto reader = input.TextReader();
  reader->ReadToken();
  onlyY.Read(*reader);
  EXPECT_EQ(onlyY, CMapPoint(0.0f, 4.0f));

  // Both numbers are exact in binary and within six decimals, so exact equality can hold after the
  // round trip.
  CMapPoint written(12.5f, -3.25f);
  std::string const text = WriteWith(false, [&](CWriter& writer) { writer.Write(KW_city, written); });
  EXPECT_EQ(text, "city={\nx=12.500000\ny=-3.250000\n}\n");
  SScriptInput again(text);
  auto back = again.TextReader();
  back->ReadSimpleStatement();
  CMapPoint read;
  read.Read(*back);
  EXPECT_EQ(read, written);
  EXPECT_TRUE(back->IsOk());
}

TEST(MapPoint, ReportsAnyOtherKey)
{
  CCaptureLogger* logger = new CCaptureLogger;
  CLogger::SetInstance(logger);
  SScriptInput input("{ x = 1 z = 2 }");
  auto reader = input.TextReader();
  reader->ReadToken();
  CMapPoint point;
  point.Read(*reader);
  EXPECT_FALSE(reader->IsOk());
  // The x read before the unknown key keeps its value.
  EXPECT_EQ(point.x, 1.0f);
  CLogger::SetInstance(nullptr);
}
