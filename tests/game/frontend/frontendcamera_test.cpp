// The front end's view over maps of every size: the ground worked out for the screen is the
// ground the camera's own matrices put at the screen's corners, a world map keeps the menu's
// position and height, a map too small for them is centred and filled as far as the camera
// can, and later moves keep a small map on screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/foundation/matrix.h"
#include "game/frontend/frontendcamera.h"
#include "game/worldmap/qrvcamera.h"

namespace
{
CVector2<float> const kMenuPosition(1000.0f, 600.0f);
constexpr float kMenuHeight = 187.0f;

SCameraShape Shape(CQRVCamera& camera, float aspect)
{
  SCameraShape shape;
  shape.lookAt = camera.GetCamera().GetTarget();
  shape.fieldOfView = 0.785f;
  shape.aspect = aspect;
  shape.minHeight = static_cast<float>(camera.GetMinHeight());
  return shape;
}

// A ground point through the camera's view and projection: its place on screen, -1 to 1.
CVector2<float> OnScreen(CQRVCamera& camera, float x, float z)
{
  CVector4<float> p(x, 0.0f, z, 1.0f);
  p = p * camera.GetViewMatrix();
  p = p * camera.GetProjectionMatrix();
  return CVector2<float>(p.x / p.w, p.y / p.w);
}

// How many times the screen's ground is longer than the map on its longer side.
template <class TMap>
float Overhang(SGroundSpan const& g, TMap const& map)
{
  return std::max((g.right - g.left) / map.width, (g.high - g.low) / map.height);
}

bool OnMap(SFrontEndView const& view, SCameraShape const& shape, int width, int height)
{
  SGroundSpan const g = GroundOnScreen(view.height, shape);
  return view.position.x + g.left >= -0.01f && view.position.x + g.right <= width + 0.01f &&
         view.position.y + g.low >= -0.01f && view.position.y + g.high <= height + 0.01f;
}

TEST(FrontEndCamera, TheGroundOnScreenIsWhereTheCamerasMatricesPutTheScreensCorners)
{
  struct SCase
  {
    int width, height;
    float cameraHeight;
  };
  for (SCase const c : {SCase{1024, 768, 187.0f}, SCase{2560, 1440, 187.0f}, SCase{1024, 768, 36.0f},
                        SCase{1280, 1024, 20.0f}})
  {
    CQRVCamera camera(CPoint<int>(c.width, c.height));
    camera.SetHeight(c.cameraHeight);
    camera.CalculateViewMatrix();
    float const aspect = float(c.width) / float(c.height);
    SGroundSpan const g = GroundOnScreen(c.cameraHeight, Shape(camera, aspect));
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.cameraHeight);
    CVector2<float> const topRight = OnScreen(camera, g.right, g.high), topLeft = OnScreen(camera, g.left, g.high);
    CVector2<float> const bottom = OnScreen(camera, 0.0f, g.low);
    EXPECT_NEAR(topRight.x, 1.0f, 0.01f);
    EXPECT_NEAR(topRight.y, 1.0f, 0.01f);
    EXPECT_NEAR(topLeft.x, -1.0f, 0.01f);
    EXPECT_NEAR(bottom.y, -1.0f, 0.01f);
  }
}

TEST(FrontEndCamera, AWorldMapKeepsTheMenusViewASmallMapIsCentredAndFilled)
{
  struct SCase
  {
    int width, height;
    bool kept;
  };
  // The sample map, a map wider than the screen's ground but too short at the menu's rows,
  // the generated world and the large world.
  SCase const cases[] = {{64, 32, false}, {600, 400, false}, {1536, 768, true}, {4096, 2048, true}};
  for (CPoint<int> const screen : {CPoint<int>(1024, 768), CPoint<int>(1920, 1080), CPoint<int>(1280, 1024)})
    for (SCase const& c : cases)
    {
      SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " on " << screen.x << "x" << screen.y);
      CQRVCamera camera(screen);
      SCameraShape const shape = Shape(camera, float(screen.x) / float(screen.y));
      SFrontEndView const view = FrontEndView(kMenuPosition, kMenuHeight, c.width, c.height, shape);
      EXPECT_EQ(view.centred, !c.kept);
      if (c.width >= 600)
      {
        EXPECT_TRUE(OnMap(view, shape, c.width, c.height)) << "the map fills the screen";
      }
      if (c.kept)
      {
        EXPECT_EQ(view.position.x, kMenuPosition.x);
        EXPECT_EQ(view.position.y, kMenuPosition.y);
        EXPECT_EQ(view.height, kMenuHeight);
        continue;
      }
      SGroundSpan const g = GroundOnScreen(view.height, shape);
      EXPECT_NEAR(view.position.x + (g.left + g.right) / 2, c.width / 2.0f, 0.01f) << "centred";
      if (c.width >= 600)
      {
        EXPECT_NEAR(view.position.y + (g.low + g.high) / 2, c.height / 2.0f, 0.01f);
        EXPECT_EQ(view.height, kMenuHeight) << "room for the menu's height";
        continue;
      }
      // No camera height fills the screen with so small a map: the one that shows the least
      // beyond it, and the map then covers most of the screen's rows, as much above the middle
      // as below it.
      for (float other : {kMenuHeight, 60.0f, view.height + 3.0f, view.height - 3.0f, shape.minHeight})
        EXPECT_LE(Overhang(g, c), Overhang(GroundOnScreen(other, shape), c) + 1e-4f) << other;
      EXPECT_LT((g.high - g.low) / c.height, 1.45f);
      camera.SetHeight(view.height);
      camera.CalculateViewMatrix();
      float const first = OnScreen(camera, 0.0f, -view.position.y).y;
      float const last = OnScreen(camera, 0.0f, float(c.height) - view.position.y).y;
      EXPECT_NEAR(first, -last, 0.01f);
      EXPECT_LT(first, -0.4f);
    }
  // A map of a few pixels: centred, the camera no lower than its lowest.
  CQRVCamera camera(CPoint<int>(1024, 768));
  SCameraShape const shape = Shape(camera, 4.0f / 3.0f);
  SFrontEndView const tiny = FrontEndView(kMenuPosition, kMenuHeight, 4, 2, shape);
  EXPECT_GE(tiny.height, shape.minHeight);
  EXPECT_TRUE(tiny.centred);
  EXPECT_NEAR(tiny.position.x, 2.0f, 0.01f);
}

TEST(FrontEndCamera, MovesOverASmallMapKeepItOnScreen)
{
  CQRVCamera camera(CPoint<int>(1024, 768));
  SCameraShape const shape = Shape(camera, 4.0f / 3.0f);
  // A map the camera fills when lowered: a province near a corner moves the screen no further
  // than the map's edge.
  SFrontEndView const view = FrontEndView(kMenuPosition, kMenuHeight, 150, 100, shape);
  ASSERT_TRUE(view.centred);
  ASSERT_LT(view.height, kMenuHeight);
  EXPECT_TRUE(OnMap(view, shape, 150, 100));
  SGroundSpan const g = GroundOnScreen(view.height, shape);
  for (CVector2<float> const wanted : {CVector2<float>(2.0f, -18.0f), CVector2<float>(140.0f, 95.0f)})
  {
    SFrontEndView const moved{KeepOnMap(wanted, view, g, 150, 100), view.height, true};
    EXPECT_TRUE(OnMap(moved, shape, 150, 100)) << wanted.x << ", " << wanted.y;
  }
  // The sample map's rows are fewer than any screen's: they stay where the view centred them.
  SFrontEndView const sample = FrontEndView(kMenuPosition, kMenuHeight, 64, 32, shape);
  SGroundSpan const ground = GroundOnScreen(sample.height, shape);
  EXPECT_EQ(KeepOnMap(CVector2<float>(32.0f, 30.0f), sample, ground, 64, 32).y, sample.position.y);
  // Ground wider than the map: the centred column; shorter rows move within the map.
  SGroundSpan const wide{-50.0f, 50.0f, -5.0f, 10.0f};
  SFrontEndView const centred{CVector2<float>(32.0f, 16.0f), 30.0f, true};
  CVector2<float> const kept = KeepOnMap(CVector2<float>(7.0f, 12.0f), centred, wide, 64, 32);
  EXPECT_EQ(kept.x, 32.0f);
  EXPECT_EQ(kept.y, 12.0f);
  EXPECT_EQ(KeepOnMap(CVector2<float>(7.0f, 30.0f), centred, wide, 64, 32).y, 22.0f);
  EXPECT_EQ(KeepOnMap(CVector2<float>(7.0f, 30.0f), centred, wide, 200, 32).x, 50.0f);
}
} // namespace
