#pragma once
// The engine's matrices and rectangle beside its vectors (engine/foundation/vector.h).
// Matrices are stored row by row, m[row][column], in the row-vector convention of the
// Direct3D layer: a point is a row multiplied on the left (v' = v · M), the translation is the
// fourth row, and for M = A · B the transformation A applies first. A CMatrix4<float> has the
// layout of a D3DXMATRIX, so the two copy word for word. Angles are radians; a positive angle
// about z turns +x towards +y.

#include <cmath>

#include "engine/foundation/vector.h"

template <class T>
class CMatrix3
{
public:
  // The identity.
  constexpr CMatrix3() : CMatrix3(T(1)) {}
  // d on the diagonal, 0 elsewhere.
  constexpr explicit CMatrix3(T d) : m{{d, T(), T()}, {T(), d, T()}, {T(), T(), d}} {}

  constexpr bool operator==(CMatrix3 const& other) const = default;

  // The upper-left 3 x 3 block of the 4 x 4 rotation about each axis.
  void SetRotationX(T a)
  {
    T c = std::cos(a), s = std::sin(a);
    *this = CMatrix3(T(1));
    m[1][1] = c;
    m[1][2] = s;
    m[2][1] = -s;
    m[2][2] = c;
  }
  void SetRotationY(T a)
  {
    T c = std::cos(a), s = std::sin(a);
    *this = CMatrix3(T(1));
    m[0][0] = c;
    m[0][2] = -s;
    m[2][0] = s;
    m[2][2] = c;
  }
  void SetRotationZ(T a)
  {
    T c = std::cos(a), s = std::sin(a);
    *this = CMatrix3(T(1));
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
  }

  T m[3][3];
};

template <class T>
class CMatrix4
{
public:
  // The identity.
  constexpr CMatrix4() : CMatrix4(T(1)) {}
  // d on the diagonal, 0 elsewhere.
  constexpr explicit CMatrix4(T d)
      : m{{d, T(), T(), T()}, {T(), d, T(), T()}, {T(), T(), d, T()}, {T(), T(), T(), d}}
  {
  }
  // The four rows, in order.
  constexpr CMatrix4(CVector4<T> const& r0, CVector4<T> const& r1, CVector4<T> const& r2, CVector4<T> const& r3)
      : m{{r0.x, r0.y, r0.z, r0.w}, {r1.x, r1.y, r1.z, r1.w}, {r2.x, r2.y, r2.z, r2.w}, {r3.x, r3.y, r3.z, r3.w}}
  {
  }

  constexpr bool operator==(CMatrix4 const& other) const = default;

  void SetIdentity() { *this = CMatrix4(T(1)); }
  // The fourth row becomes (x, y, z, 1); the other rows stay.
  void SetTranslation(CVector3<T> const& t)
  {
    m[3][0] = t.x;
    m[3][1] = t.y;
    m[3][2] = t.z;
    m[3][3] = T(1);
  }
  CVector3<T> GetTranslation() const { return CVector3<T>(m[3][0], m[3][1], m[3][2]); }

  // The whole matrix becomes the rotation about one axis.
  void SetRotationX(T a)
  {
    CMatrix3<T> r;
    r.SetRotationX(a);
    SetRotation(r);
  }
  void SetRotationY(T a)
  {
    CMatrix3<T> r;
    r.SetRotationY(a);
    SetRotation(r);
  }
  void SetRotationZ(T a)
  {
    CMatrix3<T> r;
    r.SetRotationZ(a);
    SetRotation(r);
  }

  // The orientation turns about an axis after the existing transform; the translation row
  // stays where it is, so the object turns in place.
  void RotateWorldX(T a)
  {
    CMatrix3<T> r;
    r.SetRotationX(a);
    *this *= r;
  }
  void RotateWorldY(T a)
  {
    CMatrix3<T> r;
    r.SetRotationY(a);
    *this *= r;
  }
  void RotateWorldZ(T a)
  {
    CMatrix3<T> r;
    r.SetRotationZ(a);
    *this *= r;
  }
  // R · M: the rotation about y applies in the object's own space, before this matrix.
  void RotateLocalY(T a)
  {
    CMatrix4 r;
    r.SetRotationY(a);
    *this = r * *this;
  }

  // Row k of the result is row k of this matrix times m: this transformation applies first.
  CMatrix4 operator*(CMatrix4 const& o) const
  {
    CMatrix4 result(T(0));
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        result.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] + m[i][3] * o.m[3][j];
    return result;
  }
  CMatrix4& operator*=(CMatrix4 const& o) { return *this = *this * o; }
  // In each of the first three rows, (x, y, z) becomes (x, y, z) · r; the fourth column and
  // the fourth row stay.
  CMatrix4& operator*=(CMatrix3<T> const& r)
  {
    for (int i = 0; i < 3; ++i)
    {
      T x = m[i][0], y = m[i][1], z = m[i][2];
      for (int j = 0; j < 3; ++j)
        m[i][j] = x * r.m[0][j] + y * r.m[1][j] + z * r.m[2][j];
    }
    return *this;
  }
  // Every element times the factor.
  CMatrix4 operator*(T f) const
  {
    CMatrix4 result(*this);
    for (auto& row : result.m)
      for (T& element : row)
        element *= f;
    return result;
  }
  // The matrix times a column vector: result[i] = sum over j of m[i][j] · v[j].
  CVector4<T> operator*(CVector4<T> const& v) const
  {
    T r[4];
    for (int i = 0; i < 4; ++i)
      r[i] = m[i][0] * v.x + m[i][1] * v.y + m[i][2] * v.z + m[i][3] * v.w;
    return CVector4<T>(r[0], r[1], r[2], r[3]);
  }

  // The general inverse in place; a singular matrix becomes the identity.
  void Invert();

  T m[4][4];

private:
  void SetRotation(CMatrix3<T> const& r)
  {
    *this = CMatrix4(T(1));
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        m[i][j] = r.m[i][j];
  }
};

// Through the Direct3D layer's maths (matrix.cpp).
template <>
void CMatrix4<float>::Invert();

static_assert(sizeof(CMatrix4<float>) == 16 * sizeof(float), "copied word for word into the layer's matrix");

// Vectors times matrices, free so that vector.h stays free of matrices.
// The point (x, y, z, 1) · m, its fourth component dropped without division.
template <class T>
CVector3<T>& operator*=(CVector3<T>& v, CMatrix4<T> const& o)
{
  T nx = v.x * o.m[0][0] + v.y * o.m[1][0] + v.z * o.m[2][0] + o.m[3][0];
  T ny = v.x * o.m[0][1] + v.y * o.m[1][1] + v.z * o.m[2][1] + o.m[3][1];
  T nz = v.x * o.m[0][2] + v.y * o.m[1][2] + v.z * o.m[2][2] + o.m[3][2];
  v = CVector3<T>(nx, ny, nz);
  return v;
}

// The row vector (x, y, z, w) · m.
template <class T>
CVector4<T> operator*(CVector4<T> const& v, CMatrix4<T> const& o)
{
  T r[4];
  for (int j = 0; j < 4; ++j)
    r[j] = v.x * o.m[0][j] + v.y * o.m[1][j] + v.z * o.m[2][j] + v.w * o.m[3][j];
  return CVector4<T>(r[0], r[1], r[2], r[3]);
}

template <class T>
CVector4<T>& operator*=(CVector4<T>& v, CMatrix4<T> const& o)
{
  return v = v * o;
}

// (x, y, z) · m; w stays.
template <class T>
CVector4<T>& operator*=(CVector4<T>& v, CMatrix3<T> const& o)
{
  T nx = v.x * o.m[0][0] + v.y * o.m[1][0] + v.z * o.m[2][0];
  T ny = v.x * o.m[0][1] + v.y * o.m[1][1] + v.z * o.m[2][1];
  T nz = v.x * o.m[0][2] + v.y * o.m[1][2] + v.z * o.m[2][2];
  v = CVector4<T>(nx, ny, nz, v.w);
  return v;
}

// A rectangle as left (x), top (y), width and height; all zeros by default.
template <class T>
class CRect
{
public:
  constexpr CRect() : x(), y(), width(), height() {}
  constexpr CRect(T left, T top, T w, T h) : x(left), y(top), width(w), height(h) {}

  constexpr bool operator==(CRect const& other) const = default;

  T GetLeft() const { return x; }
  T GetTop() const { return y; }
  T GetWidth() const { return width; }
  T GetHeight() const { return height; }
  T GetRight() const { return x + width; }
  T GetBottom() const { return y + height; }
  // Moving the left or top edge keeps the right or bottom edge where it was.
  void SetLeft(T v)
  {
    width = static_cast<T>(width - (v - x));
    x = v;
  }
  void SetTop(T v)
  {
    height = static_cast<T>(height - (v - y));
    y = v;
  }
  void SetRight(T v) { width = static_cast<T>(v - x); }
  void SetBottom(T v) { height = static_cast<T>(v - y); }

  T x;
  T y;
  T width;
  T height;
};
