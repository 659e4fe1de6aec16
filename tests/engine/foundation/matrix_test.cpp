// Matrices in the row-vector convention: rotations, products, the point transform, the inverse
// and the rectangle's edges.
#include "engine/foundation/matrix.h"

#include <gtest/gtest.h>

#include <numbers>

namespace
{
// A quarter turn, 90 degrees in radians.
constexpr float kQuarter = std::numbers::pi_v<float> / 2.0f;

// Compares with a tolerance, because the cosine of a float quarter turn is a tiny number and not
// exactly zero.
void ExpectNear(CVector3<float> const& actual, CVector3<float> const& expected)
{
  EXPECT_NEAR(actual.x, expected.x, 1e-6f);
  EXPECT_NEAR(actual.y, expected.y, 1e-6f);
  EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

// Takes the vector by value, since the product overwrites its left operand.
CVector3<float> Transformed(CVector3<float> v, CMatrix4<float> const& m)
{
  v *= m;
  return v;
}

// A new matrix is the identity, so only the translation has to be set.
CMatrix4<float> Translation(float x, float y, float z)
{
  CMatrix4<float> m;
  m.SetTranslation(CVector3<float>(x, y, z));
  return m;
}
} // namespace

TEST(Matrix, DiagonalConstructionAndIdentity)
{
  CMatrix4<float> zero(0.0f);
  for (auto& row : zero.m)
    for (float element : row)
      EXPECT_EQ(element, 0.0f);
  CMatrix4<float> identity;
  EXPECT_EQ(identity, CMatrix4<float>(1.0f));
  EXPECT_EQ(identity.m[0][0], 1.0f);
  EXPECT_EQ(identity.m[0][1], 0.0f);
  CMatrix4<float> rows(CVector4<float>(1, 2, 3, 4), CVector4<float>(5, 6, 7, 8), CVector4<float>(9, 10, 11, 12),
                       CVector4<float>(13, 14, 15, 16));
  EXPECT_EQ(rows.m[1][2], 7.0f) << "rows in order";
  EXPECT_EQ(rows.m[3][0], 13.0f);
}

TEST(Matrix, RotationsTurnRowVectorsTheDirect3dWay)
{
  struct Case
  {
    char const* name;
    // A pointer to the setter under test, which lets one loop cover all three axes.
    void (CMatrix4<float>::*set)(float);
    CVector3<float> in, out;
  };
  Case const cases[] = {
    {"y: +x goes to -z", &CMatrix4<float>::SetRotationY, {1, 0, 0}, {0, 0, -1}},
    {"y: +z goes to +x", &CMatrix4<float>::SetRotationY, {0, 0, 1}, {1, 0, 0}},
    {"z: +x goes to +y", &CMatrix4<float>::SetRotationZ, {1, 0, 0}, {0, 1, 0}},
    {"x: +y goes to +z", &CMatrix4<float>::SetRotationX, {0, 1, 0}, {0, 0, 1}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Starts from a translation so that a setter writing only the rotation part would be caught.
    CMatrix4<float> m = Translation(7, 8, 9);
    (m.*c.set)(kQuarter);
    EXPECT_EQ(m.GetTranslation(), CVector3<float>(0, 0, 0)) << "the whole matrix is replaced";
    ExpectNear(Transformed(c.in, m), c.out);
  }
}

TEST(Matrix, WorldRotationsKeepTheTranslationAndLocalOnesApplyFirst)
{
  void (CMatrix4<float>::*const rotations[])(float) = {&CMatrix4<float>::RotateWorldX, &CMatrix4<float>::RotateWorldY,
                                                       &CMatrix4<float>::RotateWorldZ, &CMatrix4<float>::RotateLocalY};
  for (auto rotate : rotations)
  {
    CMatrix4<float> m = Translation(5, 0, 0);
    (m.*rotate)(kQuarter);
    // Multiplying the whole matrix by a world rotation about y would swing the translation (5, 0,
    // 0) to (0, 0, -5); these calls must leave it alone.
    ExpectNear(m.GetTranslation(), CVector3<float>(5, 0, 0));
    EXPECT_EQ(m.m[3][3], 1.0f);
  }
  // The local rotation turns the object before the existing scale: a scale along x stays on x.
  CMatrix4<float> scaled;
  scaled.m[0][0] = 2.0f;
  CMatrix4<float> local = scaled;
  local.RotateLocalY(kQuarter);
  // Local: (0, 0, 1) first turns to (1, 0, 0) and is then scaled to (2, 0, 0).
  ExpectNear(Transformed(CVector3<float>(0, 0, 1), local), CVector3<float>(2, 0, 0));
  CMatrix4<float> world = scaled;
  world.RotateWorldY(kQuarter);
  // World: (1, 0, 0) is first scaled to (2, 0, 0) and then turned to (0, 0, -2).
  ExpectNear(Transformed(CVector3<float>(1, 0, 0), world), CVector3<float>(0, 0, -2));
}

TEST(Matrix, ProductAppliesTheLeftMatrixFirst)
{
  CMatrix4<float> rotate;
  rotate.SetRotationZ(kQuarter);
  CMatrix4<float> move = Translation(10, 0, 0);
  // Turning first gives (0, 1, 0) and the move then adds 10 along x. In the other order (11, 0, 0)
  // is turned as a whole to (0, 11, 0).
  ExpectNear(Transformed(CVector3<float>(1, 0, 0), rotate * move), CVector3<float>(10, 1, 0));
  ExpectNear(Transformed(CVector3<float>(1, 0, 0), move * rotate), CVector3<float>(0, 11, 0));
  CMatrix4<float> both = rotate;
  both *= move;
  EXPECT_EQ(both, rotate * move);
}

TEST(Matrix, PointTransformIgnoresTheFourthColumn)
{
  CMatrix4<float> m = Translation(1, 2, 3);
  // With these two elements a full product would give w = 1 * 5 + 4 = 9, and dividing by it would
  // change the result.
  m.m[0][3] = 5.0f;
  m.m[3][3] = 4.0f;
  EXPECT_EQ(Transformed(CVector3<float>(1, 1, 1), m), CVector3<float>(2, 3, 4)) << "nothing divided by w";
}

TEST(Matrix, RowAndColumnVectorProducts)
{
  CMatrix4<float> m(CVector4<float>(1, 2, 0, 0), CVector4<float>(0, 1, 0, 0), CVector4<float>(0, 0, 1, 0),
                    CVector4<float>(3, 0, 0, 1));
  // On the left, x is the vector times the first column: 1 * 1 + 1 * 0 + 1 * 3 = 4. On the right,
  // x is the first row times the vector: 1 * 1 + 2 * 1 = 3.
  EXPECT_EQ(CVector4<float>(1, 1, 0, 1) * m, CVector4<float>(4, 3, 0, 1)) << "row vector on the left";
  EXPECT_EQ(m * CVector4<float>(1, 1, 0, 1), CVector4<float>(3, 1, 0, 4)) << "column vector on the right";
  CMatrix3<float> r;
  r.SetRotationZ(kQuarter);
  CVector4<float> v(1, 0, 0, 9);
  v *= r;
  EXPECT_NEAR(v.y, 1.0f, 1e-6f);
  EXPECT_EQ(v.w, 9.0f) << "a 3 x 3 product keeps w";
  CMatrix4<float> doubled = m * 2.0f;
  EXPECT_EQ(doubled.m[3][0], 6.0f);
  // The scalar also multiplies the corner element, so the result is no longer an affine matrix
  // with a 1 there.
  EXPECT_EQ(doubled.m[3][3], 2.0f);
}

TEST(Matrix, InvertUndoesAndSingularGivesIdentity)
{
  CMatrix4<float> m;
  m.SetRotationY(0.3f);
  // Stretching one element makes the matrix more than a pure rotation, so transposing it would not
  // be enough to invert it.
  m.m[0][0] *= 2.0f;
  m.SetTranslation(CVector3<float>(4, -1, 2));
  CMatrix4<float> inverse = m;
  inverse.Invert();
  CMatrix4<float> product = m * inverse;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(product.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
  CMatrix4<float> singular(0.0f);
  // A zero matrix has no inverse; the call replaces it with the identity and does not divide by a
  // zero determinant.
  singular.Invert();
  EXPECT_EQ(singular, CMatrix4<float>());
}

TEST(Matrix, VectorNormaliseAndDivide)
{
  CVector3<float> v(3, 0, 4);
  // Works in place and returns the same object for chaining; the length of (3, 0, 4) is 5.
  EXPECT_EQ(&v.Normalize(), &v);
  ExpectNear(v, CVector3<float>(0.6f, 0, 0.8f));
  CVector3<float> zero;
  EXPECT_EQ(zero.Normalize(), CVector3<float>()) << "a zero vector is left as it is";
  EXPECT_EQ(CVector3<float>(2, 4, 6) / 2.0f, CVector3<float>(1, 2, 3));
}

TEST(Rect, LeftAndTopEdgesMoveWhileTheOtherEdgesStay)
{
  // The arguments are left, top, width and height, so the right edge is 10 + 100 and the bottom
  // edge 20 + 50.
  CRect<int> r(10, 20, 100, 50);
  EXPECT_EQ(r.GetRight(), 110);
  EXPECT_EQ(r.GetBottom(), 70);
  // The right edge stays at 110, so the width becomes 110 - 30 = 80; moving the top to 0 likewise
  // makes the height 70.
  r.SetLeft(30);
  r.SetTop(0);
  EXPECT_EQ(r, CRect<int>(30, 0, 80, 70));
  // Here left and top stay, and only the size changes: 40 - 30 = 10 wide and 10 - 0 = 10 high.
  r.SetRight(40);
  r.SetBottom(10);
  EXPECT_EQ(r, CRect<int>(30, 0, 10, 10));
  EXPECT_EQ(CRect<float>(), CRect<float>(0, 0, 0, 0));
}
