// Cameras move, zoom and turn from their base points; display windows keep the viewport and
// test spheres against the camera's frustum.
#include <gtest/gtest.h>

#include "engine/graphics/camera.h"
#include "engine/graphics/collisionobject.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/object3d.h"

namespace
{
// Compares component by component with a tolerance of 1e-5, because points that went through a
// matrix product carry rounding errors. Points that are only set or moved are compared exactly.
void ExpectNear(CVector3<float> const& actual, CVector3<float> const& expected)
{
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}
} // namespace

TEST(Camera, MovesAreRelativeToTheBasePoints)
{
  CCamera camera(false, 0.785f, 1.0f, 0.1f, 100.0f);
  EXPECT_EQ(camera.GetEye(), CVector3<float>(5, 0, 5));
  // Each Move adds its offset to the base eye and base target, not to the current ones, so two
  // moves by 1 give x = 5 + 1 = 6 and not 7.
  camera.Move(CVector3<float>(1, 0, 0));
  camera.Move(CVector3<float>(1, 0, 0));
  EXPECT_EQ(camera.GetEye(), CVector3<float>(6, 0, 5)) << "not cumulative";
  EXPECT_EQ(camera.GetTarget(), CVector3<float>(1, 0, 0));

  struct Zoom
  {
    float factor;
    CVector3<float> eye;
  };
  camera.SetPosition(CVector3<float>(0, 10, 0));
  camera.LookAt(CVector3<float>(0, 0, 0));
  // The eye lands at target + factor * (base eye - base target), so 0.5 gives y = 5. The order
  // matters: factor 0 first drops the eye onto the target, and a zoom scaling the current distance
  // could not get back to 5 from there.
  for (Zoom const& z : {Zoom{1.0f, {0, 10, 0}}, Zoom{0.0f, {0, 0, 0}}, Zoom{0.5f, {0, 5, 0}}})
  {
    camera.Zoom(z.factor);
    EXPECT_EQ(camera.GetEye(), z.eye) << z.factor;
    EXPECT_EQ(camera.GetTarget(), CVector3<float>(0, 0, 0));
  }
  camera.Move(CVector3<float>(0, 0, 0));
  camera.Rotate(CPoint<float>(0, 0));
  EXPECT_EQ(camera.GetTarget(), CVector3<float>(0, 0, 0)) << "eye + (base target - base eye)";
}

TEST(Camera, ViewFollowsTheAbsoluteMatrixAndCopiesCarryIt)
{
  CCamera camera(false, 0.785f, 1.0f, 0.1f, 100.0f);
  camera.SetPosition(CVector3<float>(0, 0, -10));
  camera.LookAt(CVector3<float>(0, 0, 0));
  CVector3<float> origin(0, 0, 0);
  // Carries the world origin into camera space. The eye stands 10 before it looking along +z, so
  // it comes out at depth +10.
  origin *= camera.GetViewMatrix();
  ExpectNear(origin, CVector3<float>(0, 0, 10));
  // Hung under an object 5 further on, the eye moves with it.
  CMatrix4<float> moved;
  moved.SetTranslation(CVector3<float>(0, 0, 5));
  camera.SetAbsoluteMatrix(moved);
  // The parent's translation takes the eye from z = -10 to -5, which leaves the origin 5 ahead.
  camera.CalculateViewMatrix();
  origin = CVector3<float>(0, 0, 0);
  origin *= camera.GetViewMatrix();
  ExpectNear(origin, CVector3<float>(0, 0, 5));

  // Built with a different value for every argument, so the matches below can only come from the
  // assignment.
  CCamera copy(true, 10, 10, 1, 2);
  copy = camera;
  EXPECT_EQ(copy.GetViewMatrix(), camera.GetViewMatrix());
  EXPECT_EQ(copy.GetAbsoluteMatrix(), moved);
  EXPECT_FALSE(copy.IsOrthogonal());
}

TEST(Camera, OrthogonalProjectionIgnoresTheStoredDepths)
{
  CCamera camera(false, 0.785f, 1.0f, 0.1f, 100.0f);
  camera.SetOrthogonal(true, 100, 50);
  CMatrix4<float> const& p = camera.GetProjectionMatrix();
  EXPECT_NEAR(p.m[0][0], 2.0f / 100, 1e-7f);
  EXPECT_NEAR(p.m[1][1], 2.0f / 50, 1e-7f);
  // The depth scale is 1 / (near - far) = 1 / 80. The stored 0.1 and 100 would give about -0.01
  // instead.
  EXPECT_NEAR(p.m[2][2], 1.0f / (40.0f - -40.0f), 1e-7f) << "right-handed, near 40, far -40";
  EXPECT_EQ(p.m[2][3], 0.0f);
  camera.SetOrthogonal(false, 0, 0);
  // This element feeds z into w: 1 gives the perspective divide, 0 keeps w independent of depth.
  EXPECT_EQ(camera.GetProjectionMatrix().m[2][3], 1.0f) << "perspective again";
}

TEST(DisplayWindow, FromASizeCoversTheScreenAndPicks)
{
  CDisplayWindow window(CVector2<int>(800, 600));
  Windows::D3DVIEWPORT9 v = window.GetViewport();
  EXPECT_EQ(v.X, 0u);
  EXPECT_EQ(v.Y, 0u);
  EXPECT_EQ(v.Width, 800u);
  EXPECT_EQ(v.Height, 600u);
  EXPECT_EQ(v.MinZ, 0.0f);
  EXPECT_EQ(v.MaxZ, 1.0f);
  EXPECT_TRUE(window.CanCollideWith3dObjects());
  EXPECT_FALSE(window.IsOrthogonal());
  EXPECT_EQ(window.GetCamera().GetEye(), CVector3<float>(5, 0, 5));
  window.MoveTo(CPoint<int>(3, 4));
  EXPECT_EQ(window.GetX(), 3u);
  EXPECT_EQ(window.GetY(), 4u);
}

TEST(DisplayWindow, SpheresCuttingAPlaneCountAsInside)
{
  // Looking down +z from the origin, near 1, far 100: the near plane is z = 1.
  CDisplayWindow window(CRect<unsigned short>(0, 0, 100, 100), CVector3<float>(0, 0, 0), CVector3<float>(0, 0, 1),
                        CVector3<float>(0, 1, 0), false, 1.0f, 1.0f, 1.0f, 100.0f, false);
  EXPECT_FALSE(window.CanCollideWith3dObjects());
  for (int i = 0; i < 6; ++i)
  {
    Windows::D3DXPLANE const& plane = window.GetPlane(i);
    // The plane equation at (0, 0, 50), a point well inside the frustum. A positive result for all
    // six means that inside is the positive side of each plane.
    EXPECT_GT(plane.a * 0 + plane.b * 0 + plane.c * 50 + plane.d, 0.0f) << "normal " << i << " points inwards";
  }
  struct Case
  {
    float z;
    bool inside;
  };
  // With radius 1, a centre at 0.5 is 0.5 outside the near plane and still cuts it, while -0.5 is
  // 1.5 outside. 101.5 likewise lies 1.5 past the far plane.
  for (Case const& c : {Case{0.5f, true}, Case{-0.5f, false}, Case{50.0f, true}, Case{101.5f, false}})
    EXPECT_EQ(window.InFrustum(Windows::D3DXVECTOR3(0, 0, c.z), 1.0f), c.inside) << c.z;
}

namespace
{
// Counts its notifications and answers by the point's x, so a test can see that calls on a
// collision object reach the observer.
class CObserver : public TCollisionObserver
{
public:
  bool OnCollideWithMouseLine() override { return ++collisions > 0; }
  bool ProcessInput(CInputEvent&, CMouse*) override { return true; }
  bool IsMouseOver(CVector2<float> const& point) override { return point.x > 0; }
  int collisions = 0;
};
} // namespace

TEST(CollisionObject, EqualityIsTheSameObserverAndObject)
{
  CObserver one, two;
  C3dObject a, b;
  // Two separate temporaries are equal, so the comparison goes by what they refer to and not by
  // their own addresses.
  EXPECT_TRUE(C2dCollisionObject(one, &a) == C2dCollisionObject(one, &a));
  EXPECT_FALSE(C2dCollisionObject(one, &a) == C2dCollisionObject(one, &b));
  EXPECT_FALSE(C3dCollisionObject(one, &a) == C3dCollisionObject(two, &a));
  C3dCollisionObject copy = C3dCollisionObject(two, &b);
  EXPECT_EQ(copy.Get3dObject(), &b);
  CAbstractCollisionObject abstract(one);
  EXPECT_TRUE(abstract == CAbstractCollisionObject(one));
  EXPECT_FALSE(abstract == CAbstractCollisionObject(two));
  EXPECT_EQ(abstract.GetObjectA(), nullptr);
  EXPECT_TRUE(abstract.IsMouseOver(CVector2<float>(1, 0)));
  EXPECT_TRUE(abstract.NotifyCollideWithMouseLine());
  // The count shows up in the local observer itself, so the collision object refers to it and
  // holds no copy.
  EXPECT_EQ(one.collisions, 1);
}
