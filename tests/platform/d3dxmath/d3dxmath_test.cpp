// The D3DX maths: row-vector conventions, aliasing, singular and parallel cases, picking.
#include "platform/d3dxmath/d3dxmath.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Windows;

namespace {

// Calls the D3DX functions on small inputs and compares what they return and write with values
// worked out by hand, exactly or within a tolerance where rounding enters. Some outputs are filled
// with marker values first, which tells a written value from one left alone. Several functions
// return their output pointer, so a call can sit inside a check, and a null there means failure.
constexpr float kNoHit = 865309568.0f;

void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Uneven small whole numbers, so matrix products come out exact in float and need no tolerance.
// For i = 6 the entry in row 1, column 2 is base + 36 % 7 - 0 = base + 1.
D3DXMATRIX Sample(float base) {
  D3DXMATRIX m;
  for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = base + float(i * i % 7) - float(i % 3);
  return m;
}

}  // namespace

TEST(D3DXMatrix, TranslationSitsInTheFourthRowAndPointsAreRows) {
  D3DXMATRIX t;
  D3DXMatrixTranslation(&t, 1, 2, 3);
  EXPECT_EQ(t._41, 1);
  EXPECT_EQ(t._42, 2);
  EXPECT_EQ(t._43, 3);
  const D3DXVECTOR3 p(10, 20, 30);
  D3DXVECTOR3 r;
  // A coordinate counts as (x, y, z, 1), so the fourth row is added: 10 + 1. A normal has 0 in the
  // last place and drops it.
  D3DXVec3TransformCoord(&r, &p, &t);
  EXPECT_EQ(r, D3DXVECTOR3(11, 22, 33));
  D3DXVec3TransformNormal(&r, &p, &t);
  EXPECT_EQ(r, p) << "normals ignore the translation";
}

TEST(D3DXMatrix, MultiplyGivesTheProductWhenTheResultIsAnInput) {
  const D3DXMATRIX a = Sample(1), b = Sample(-2);
  const D3DXMATRIX expected = a * b;
  D3DXMATRIX m = a;
  // Storing entries in m while it is still being read would spoil the later ones. It is the left
  // factor here and the right one below, since rows and columns are spoilt differently.
  D3DXMatrixMultiply(&m, &m, &b);
  EXPECT_EQ(m, expected);
  m = b;
  D3DXMatrixMultiply(&m, &a, &m);
  EXPECT_EQ(m, expected);
}

TEST(D3DXMatrix, InverseTimesMatrixIsTheIdentity) {
  D3DXMATRIX r, t, s, m, inverse;
  D3DXMatrixRotationYawPitchRoll(&r, 0.3f, -0.7f, 1.1f);
  D3DXMatrixTranslation(&t, 4, -5, 6);
  D3DXMatrixScaling(&s, 2, 3, 0.5f);
  m = s * r * t;
  float det = 0;
  ASSERT_EQ(D3DXMatrixInverse(&inverse, &det, &m), &inverse);
  EXPECT_NEAR(det, 3.0f, 1e-4f);
  const D3DXMATRIX product = m * inverse;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(product.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
}

TEST(D3DXMatrix, SingularInverseLeavesTheIdentityAndAnswersNull) {
  for (int zeroRow = 0; zeroRow < 4; ++zeroRow) {
    D3DXMATRIX m = Sample(3), out = Sample(9), identity;
    // A zero row makes the determinant exactly 0. Both outputs hold other values beforehand, so
    // the 0 and the identity must have been written by the failing call.
    for (int j = 0; j < 4; ++j) m.m[zeroRow][j] = 0;
    float det = 42;
    EXPECT_EQ(D3DXMatrixInverse(&out, &det, &m), nullptr);
    EXPECT_EQ(det, 0.0f);
    EXPECT_EQ(out, *D3DXMatrixIdentity(&identity));
  }
}

TEST(D3DXMatrix, RotationsFollowTheRowVectorLayout) {
  const float a = 0.5f, c = std::cos(a), s = std::sin(a);
  D3DXMATRIX x, y, z, ypr;
  D3DXMatrixRotationX(&x, a);
  D3DXMatrixRotationY(&y, a);
  D3DXMatrixRotationZ(&z, a);
  // No tolerance here: the entries have to equal the float cosine and sine. The signs of s follow
  // from vectors being rows, so (1, 0, 0) through z becomes (c, s, 0).
  EXPECT_EQ(x, D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1));
  EXPECT_EQ(y, D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1));
  EXPECT_EQ(z, D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
  // Roll first, then pitch, then yaw.
  D3DXMatrixRotationYawPitchRoll(&ypr, 0.2f, 0.3f, 0.4f);
  D3DXMATRIX yaw, pitch, roll;
  D3DXMatrixRotationY(&yaw, 0.2f);
  D3DXMatrixRotationX(&pitch, 0.3f);
  D3DXMatrixRotationZ(&roll, 0.4f);
  EXPECT_EQ(ypr, roll * pitch * yaw);
}

TEST(D3DXMatrix, ProjectionsPutTheirTermsWhereTheyBelong) {
  D3DXMATRIX rh, lh, off, persp, fov;
  D3DXMatrixOrthoRH(&rh, 200, 100, 1, 11);
  // 2 / 200 and 2 / 100 scale x and y. The depth of 11 - 1 gives 1 / 10, negative for the
  // right-handed form, and the -0.1 below it moves the near plane to 0.
  EXPECT_EQ(rh, D3DXMATRIX(0.01f, 0, 0, 0, 0, 0.02f, 0, 0, 0, 0, -0.1f, 0, 0, 0, -0.1f, 1));
  D3DXMatrixOrthoLH(&lh, 200, 100, 1, 11);
  EXPECT_EQ(lh, D3DXMATRIX(0.01f, 0, 0, 0, 0, 0.02f, 0, 0, 0, 0, 0.1f, 0, 0, 0, -0.1f, 1));
  D3DXMatrixOrthoOffCenterLH(&off, 0, 200, 0, 100, 0, 1);
  EXPECT_EQ(off, D3DXMATRIX(0.01f, 0, 0, 0, 0, 0.02f, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1));
  D3DXMatrixPerspectiveOffCenterLH(&persp, -1, 1, -1, 1, 1, 3);
  // 3 / (3 - 1) = 1.5 and -1.5 take the near plane z = 1 to 0. The 1 in _34 copies z into w, so
  // the far plane z = 3 gives 3 / 3 = 1.
  EXPECT_EQ(persp, D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.5f, 1, 0, 0, -1.5f, 0));
  D3DXMatrixPerspectiveFovLH(&fov, float(M_PI / 2), 2, 1, 3);
  EXPECT_NEAR(fov._11, 0.5f, 1e-6f);
  EXPECT_NEAR(fov._22, 1.0f, 1e-6f);
  EXPECT_EQ(fov._34, 1.0f);
}

TEST(D3DXMatrix, LookAtMapsTheEyeToTheOriginAndTheTargetOntoZ) {
  const D3DXVECTOR3 eye(1, 2, -5), at(1, 2, 5), up(0, 1, 0);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXVECTOR3 r;
  ExpectNear(*D3DXVec3TransformCoord(&r, &eye, &view), D3DXVECTOR3(0, 0, 0));
  ExpectNear(*D3DXVec3TransformCoord(&r, &at, &view), D3DXVECTOR3(0, 0, 10));
}

TEST(D3DXVector, NormaliseAndTransformCoordLeaveDegenerateInputsAlone) {
  const D3DXVECTOR3 zero(0, 0, 0);
  D3DXVECTOR3 r(5, 5, 5);
  EXPECT_EQ(*D3DXVec3Normalize(&r, &zero), zero);
  const D3DXVECTOR2 zero2(0, 0);
  D3DXVECTOR2 r2(1, 1);
  EXPECT_EQ(*D3DXVec2Normalize(&r2, &zero2), zero2);
  D3DXVECTOR3 v(3, 0, 4);
  // Input and output are the same vector, so the length 5 has to be taken before x is overwritten.
  EXPECT_EQ(*D3DXVec3Normalize(&v, &v), D3DXVECTOR3(0.6f, 0, 0.8f));

  D3DXMATRIX noW;  // fourth column zero: w is 0
  noW._11 = 2;
  noW._22 = 3;
  noW._33 = 4;
  const D3DXVECTOR3 p(1, 1, 1);
  EXPECT_EQ(*D3DXVec3TransformCoord(&r, &p, &noW), D3DXVECTOR3(2, 3, 4));
}

TEST(D3DXVector, UnprojectInvertsTheProjectionOfAPoint) {
  const D3DVIEWPORT9 viewport{10, 20, 640, 480, 0, 1};
  D3DXMATRIX projection, view, world;
  D3DXMatrixPerspectiveFovLH(&projection, 0.8f, 640.0f / 480.0f, 1, 100);
  const D3DXVECTOR3 eye(0, 50, -20), at(0, 0, 0), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixTranslation(&world, 3, 0, 0);
  // Project by hand, then unproject.
  const D3DXVECTOR3 object(2, 1, 4);
  D3DXVECTOR3 clip, screen, back;
  const D3DXMATRIX all = world * view * projection;
  // The call divides by w, so x and y of clip already lie on the -1 to 1 scale that the viewport
  // formula takes; y is flipped there because screen rows grow downwards.
  D3DXVec3TransformCoord(&clip, &object, &all);
  screen = D3DXVECTOR3(viewport.X + (clip.x + 1) * viewport.Width / 2,
                       viewport.Y + (1 - clip.y) * viewport.Height / 2, clip.z);
  D3DXVec3Unproject(&back, &screen, &viewport, &projection, &view, &world);
  ExpectNear(back, object, 1e-3f);

  // A singular product leaves the normalised point.
  D3DXMATRIX zero;
  // The middle of the viewport, 10 + 640 / 2 and 20 + 480 / 2, which normalises to 0, 0; the depth
  // range of 0 to 1 keeps 0.5.
  const D3DXVECTOR3 centre(330, 260, 0.5f);
  D3DXVec3Unproject(&back, &centre, &viewport, &zero, &view, &world);
  ExpectNear(back, D3DXVECTOR3(0, 0, 0.5f));
}

TEST(D3DXPlane, FromPointsIntersectAndParallelLines) {
  const D3DXVECTOR3 a(0, 2, 0), b(1, 2, 0), c(0, 2, 1);
  D3DXPLANE plane;
  D3DXPlaneFromPoints(&plane, &a, &b, &c);
  // The sign of the normal depends on the order of the points, so its size is checked here and the
  // height below as a ratio, -d / b = 2.
  EXPECT_NEAR(std::fabs(plane.b), 1.0f, 1e-6f);
  EXPECT_NEAR(plane.a, 0, 1e-6f);
  EXPECT_NEAR(plane.d / plane.b, -2.0f, 1e-6f);

  // The line is unbounded: both points above the plane still give the crossing.
  const D3DXVECTOR3 p1(1, 5, 1), p2(1, 4, 1);
  D3DXVECTOR3 hit;
  ASSERT_EQ(D3DXPlaneIntersectLine(&hit, &plane, &p1, &p2), &hit);
  ExpectNear(hit, D3DXVECTOR3(1, 2, 1));

  const D3DXVECTOR3 q1(0, 5, 0), q2(7, 5, 3);
  D3DXVECTOR3 untouched(9, 9, 9);
  EXPECT_EQ(D3DXPlaneIntersectLine(&untouched, &plane, &q1, &q2), nullptr);
  EXPECT_EQ(untouched, D3DXVECTOR3(9, 9, 9));

  const D3DXPLANE flat(0, 0, 0, 5);
  D3DXPLANE n;
  EXPECT_EQ(*D3DXPlaneNormalize(&n, &flat), flat);
  const D3DXPLANE scaled(0, 0, 2, 4);
  // The whole plane is divided by the normal's length 2, d included; the zero normal above comes
  // back unchanged.
  EXPECT_EQ(*D3DXPlaneNormalize(&n, &scaled), D3DXPLANE(0, 0, 1, 2));
}

TEST(D3DXBounds, BoxAndSphereOfStridedPoints) {
  struct Vertex {
    D3DXVECTOR3 position;
    float u, v;
  };
  const Vertex vertices[] = {{{1, -2, 3}, 0, 0}, {{-4, 5, 0}, 0, 0}, {{2, 1, -6}, 0, 0}};
  D3DXVECTOR3 low(7, 7, 7), high(7, 7, 7);
  EXPECT_EQ(D3DXComputeBoundingBox(&vertices[0].position, 0, sizeof(Vertex), &low, &high), -1);
  EXPECT_EQ(low, D3DXVECTOR3(7, 7, 7));
  EXPECT_EQ(D3DXComputeBoundingBox(&vertices[0].position, 3, sizeof(Vertex), nullptr, &high), 0);
  EXPECT_EQ(high, D3DXVECTOR3(2, 5, 3));
  EXPECT_EQ(low, D3DXVECTOR3(7, 7, 7));
  D3DXComputeBoundingBox(&vertices[0].position, 3, sizeof(Vertex), &low, nullptr);
  // Minima are taken by component, here from the second, first and third vertex in turn. The
  // stride steps over u and v.
  EXPECT_EQ(low, D3DXVECTOR3(-4, -2, -6));

  D3DXVECTOR3 centre;
  float radius = 99;
  EXPECT_EQ(D3DXComputeBoundingSphere(&vertices[1].position, 1, sizeof(Vertex), &centre, &radius), 0);
  EXPECT_EQ(centre, D3DXVECTOR3(-4, 5, 0));
  EXPECT_EQ(radius, 0.0f);
  const D3DXVECTOR3 pair[] = {{0, 0, 0}, {0, 0, 4}};
  D3DXComputeBoundingSphere(pair, 2, sizeof(D3DXVECTOR3), &centre, &radius);
  EXPECT_EQ(centre, D3DXVECTOR3(0, 0, 2));
  EXPECT_EQ(radius, 2.0f);
}

// The diagonal from (-5, -5, -5) reaches the corner (-1, -1, -1) after four steps, while the one
// along (1, 1, 0) is already at y = 4 when x gets to -1. With a zero direction the answer is
// whether the origin is inside.
TEST(D3DXBounds, BoxProbeByCase) {
  const D3DXVECTOR3 low(-1, -1, -1), high(1, 1, 1);
  struct Case {
    const char* rule;
    D3DXVECTOR3 origin, direction;
    BOOL hit;
  } cases[] = {
      {"a ray from outside towards the box", {-5, 0, 0}, {1, 0, 0}, 1},
      {"a ray along x on the top face counts as outside", {-5, 1, 0}, {1, 0, 0}, 0},
      {"a box wholly behind the origin", {5, 0, 0}, {1, 0, 0}, 0},
      {"a ray that passes beside the box", {-5, 3, 0}, {1, 0, 0}, 0},
      {"a diagonal ray through a corner region", {-5, -5, -5}, {1, 1, 1}, 1},
      {"a diagonal ray that misses", {-5, 0, 0}, {1, 1, 0}, 0},
      {"inside, along +x", {0.5f, 0, 0}, {1, 0, 0}, 1},
      {"inside, along -y", {0, 0.5f, 0}, {0, -1, 0}, 1},
      {"inside, diagonal", {0, 0, 0.2f}, {-1, 2, -3}, 1},
      {"inside, no direction at all", {0, 0, 0}, {0, 0, 0}, 1},
      {"outside, no direction at all", {0, 2, 0}, {0, 0, 0}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(D3DXBoxBoundProbe(&low, &high, &c.origin, &c.direction), c.hit) << c.rule;
}

TEST(D3DXBounds, IntersectTriIsTwoSidedAndMarksMisses) {
  const D3DXVECTOR3 p0(0, 0, 0), p1(1, 0, 0), p2(0, 1, 0);
  float u = 0, v = 0, distance = 0;
  const D3DXVECTOR3 front(0.25f, 0.5f, -2), towards(0, 0, 1), behind(0.25f, 0.5f, 2),
      away(0, 0, -1);
  ASSERT_TRUE(D3DXIntersectTri(&p0, &p1, &p2, &front, &towards, &u, &v, &distance));
  // u and v are the weights of p1 and p2: 0.25 x (1, 0, 0) + 0.5 x (0, 1, 0) is the point hit.
  EXPECT_FLOAT_EQ(u, 0.25f);
  EXPECT_FLOAT_EQ(v, 0.5f);
  EXPECT_FLOAT_EQ(distance, 2);
  ASSERT_TRUE(D3DXIntersectTri(&p0, &p1, &p2, &behind, &away, &u, &v, &distance))
      << "hit from the back";
  EXPECT_FLOAT_EQ(distance, 2);
  ASSERT_TRUE(D3DXIntersectTri(&p0, &p1, &p2, &front, &away, &u, &v, &distance))
      << "a hit behind the origin counts";
  EXPECT_FLOAT_EQ(distance, -2);

  // This ray runs within the triangle's plane and crosses its area, yet a parallel ray counts as a
  // miss.
  const D3DXVECTOR3 inPlane(-1, 0.2f, 0), along(1, 0, 0);
  EXPECT_FALSE(D3DXIntersectTri(&p0, &p1, &p2, &inPlane, &along, &u, &v, &distance));
  EXPECT_EQ(u, kNoHit);
  EXPECT_EQ(v, kNoHit);
  EXPECT_EQ(distance, kNoHit);
  // u + v would be 1.6, past the limit of 1 for a point in the triangle.
  const D3DXVECTOR3 outside(0.8f, 0.8f, -2);
  EXPECT_FALSE(D3DXIntersectTri(&p0, &p1, &p2, &outside, &towards, &u, &v, &distance));
  EXPECT_EQ(distance, kNoHit);
}
