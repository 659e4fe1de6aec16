// The 2D space after the screen changed size: objects keep the centring of the screen the device
// was made for, and the projection puts a top-left pixel position on the same pixel of the new
// screen.
#include <gtest/gtest.h>

#include "engine/graphics/object2d.h"
#include "engine/graphics/screenspace.h"

namespace
{
// The pixel (from the top-left corner) a point of the centred space lands on.
CVector2<float> Pixel(Windows::D3DXMATRIX const& projection, CVector2<int> screen, float x, float y)
{
  float const clipX = x * projection._11 + projection._41;
  float const clipY = y * projection._22 + projection._42;
  return CVector2<float>((clipX + 1.0f) / 2.0f * screen.x, (1.0f - clipY) / 2.0f * screen.y);
}

class ScreenSpace : public ::testing::Test
{
protected:
  void TearDown() override { C2dScreenSpace::Clear(); }
};
} // namespace

TEST_F(ScreenSpace, APixelPositionKeepsItsPixelOnEveryNewSize)
{
  CVector2<int> const origin(1024, 768);
  C2dScreenSpace::Set(origin, origin);
  C2dObject before(CVector2<unsigned short>(1024, 768));
  struct SCase
  {
    int width, height;
  };
  for (SCase const& c : {SCase{1024, 768}, SCase{1600, 1000}, SCase{800, 600}})
  {
    CVector2<int> const now(c.width, c.height);
    C2dScreenSpace::Set(origin, now);
    // An object made now for the screen takes the first centring; one of another size its own.
    C2dObject made(CVector2<unsigned short>(static_cast<unsigned short>(c.width), static_cast<unsigned short>(c.height)));
    EXPECT_EQ(made.GetScreenSize(), CVector2<unsigned short>(1024, 768)) << c.width;
    EXPECT_EQ(C2dObject(CVector2<unsigned short>(64, 32)).GetScreenSize(), CVector2<unsigned short>(64, 32));
    Windows::D3DXMATRIX const projection = C2dScreenSpace::Projection(now);
    for (C2dObject* object : {&before, &made})
    {
      object->MoveTo(CPoint<int>(700, 500));
      CVector3<float> const at = object->GetRelativeMatrix().GetTranslation();
      CVector2<float> const pixel = Pixel(projection, now, at.x, at.y);
      EXPECT_NEAR(pixel.x, 700.0f, 1e-3) << c.width;
      EXPECT_NEAR(pixel.y, 500.0f, 1e-3) << c.width;
    }
  }
  // Without a size change the projection is the centred one.
  C2dScreenSpace::Set(origin, origin);
  Windows::D3DXMATRIX const centred = C2dScreenSpace::Projection(origin);
  EXPECT_FLOAT_EQ(centred._41, 0.0f);
  EXPECT_FLOAT_EQ(centred._42, 0.0f);
  EXPECT_FLOAT_EQ(centred._11, 2.0f / 1024.0f);
}
