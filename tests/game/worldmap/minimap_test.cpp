// The minimap's arithmetic: where a click inside it puts the camera, which clicks it lets
// pass, and the rectangle it draws for the camera's view.
#include <gtest/gtest.h>

#include "game/worldmap/minimap.h"

namespace
{
TEST(MinimapClick, AClickInsideMovesTheFocusAndTheEdgesLetItPass)
{
  struct SCase
  {
    char const* name;
    int dx, dy;
    bool taken;
    float x, y;
  };
  // A 128 x 64 minimap over a 1536 x 768 map.
  SCase const cases[] = {
      {"one pixel inside the top-left: the map's top-left", 1, 1, true, 0.0f, 768.0f},
      {"the middle", 65, 33, true, 768.0f, 384.0f},
      {"one pixel inside the bottom-right", 127, 63, true, 1512.0f, 24.0f},
      {"the first column", 0, 10, false, 0, 0},
      {"the first row", 10, 0, false, 0, 0},
      {"the last column", 128, 10, false, 0, 0},
      {"the last row", 10, 64, false, 0, 0},
      {"left of it", -5, 10, false, 0, 0},
  };
  for (SCase const& c : cases)
  {
    CVector2<float> focus(-1.0f, -1.0f);
    EXPECT_EQ(CQRVMinimap::FocusOfClick(c.dx, c.dy, CVector2<short>(128, 64), 1536, 768, focus), c.taken) << c.name;
    if (c.taken)
    {
      EXPECT_FLOAT_EQ(focus.x, c.x) << c.name;
      EXPECT_FLOAT_EQ(focus.y, c.y) << c.name;
    }
  }
}

TEST(MinimapClick, AMinimapWithoutItsPictureTakesNoClick)
{
  CVector2<float> focus;
  for (short side : {0, 1, 2})
  {
    EXPECT_FALSE(CQRVMinimap::FocusOfClick(1, 1, CVector2<short>(side, side), 1536, 768, focus)) << side;
    EXPECT_FALSE(CQRVMinimap::FocusOfClick(1, 1, CVector2<short>(128, side), 1536, 768, focus)) << side;
  }
  EXPECT_TRUE(CQRVMinimap::FocusOfClick(1, 1, CVector2<short>(3, 3), 1536, 768, focus));
}

TEST(MinimapFrame, TheRectangleIsCentredOnTheFocusAndGrowsWithTheCullingExtent)
{
  // Focus in the map's middle: centre (64, 32) from the icon at (100, 200); a culling extent
  // of 500 x 250 gives half sides of 20 and 10 minimap pixels (0.04 a unit).
  CQRVMinimap::SFrame const frame = CQRVMinimap::FrameFor(
      CVector2<float>(768.0f, 384.0f), CVector2<float>(1536.0f, 768.0f), CVector2<float>(100.0f, 200.0f),
      CVector2<short>(128, 64), 500, 250);
  CPoint<int> const expected[5] = {{144, 222}, {144, 242}, {184, 242}, {184, 222}, {144, 222}};
  for (int i = 0; i < 5; ++i)
  {
    EXPECT_EQ(frame.points[i].x, expected[i].x) << i;
    EXPECT_EQ(frame.points[i].y, expected[i].y) << i;
  }
  // The map's top-left corner is the icon's top-left corner: the screen's y runs downward.
  CQRVMinimap::SFrame const corner = CQRVMinimap::FrameFor(CVector2<float>(0.0f, 768.0f), CVector2<float>(1536.0f, 768.0f),
                                                           CVector2<float>(100.0f, 200.0f), CVector2<short>(128, 64), 0, 0);
  EXPECT_EQ(corner.points[0].x, 100);
  EXPECT_EQ(corner.points[0].y, 200);
}
}  // namespace
