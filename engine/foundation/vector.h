#pragma once
// Small value templates for points and vectors, used with float throughout the graphics code
// and with int for pixel sizes and positions. Their layout is the components in order and
// nothing else, the same as the Direct3D layer's vector types, so they can be copied into
// those word for word. The script format reads and writes them (engine/foundation/reader.h):
// a point as a block of "x" and "y", a vector as a block of bare numbers.

#include <cmath>

template <class T>
class CPoint
{
public:
  constexpr CPoint() : x(), y() {}
  constexpr CPoint(T x0, T y0) : x(x0), y(y0) {}

  constexpr bool operator==(CPoint const& other) const = default;
  CPoint operator+(CPoint const& other) const { return CPoint(x + other.x, y + other.y); }
  CPoint operator-(CPoint const& other) const { return CPoint(x - other.x, y - other.y); }

  T x;
  T y;
};

template <class T>
class CVector2
{
public:
  constexpr CVector2() : x(), y() {}
  constexpr CVector2(T x0, T y0) : x(x0), y(y0) {}

  constexpr bool operator==(CVector2 const& other) const = default;

  T x;
  T y;
};

template <class T>
class CVector3
{
public:
  constexpr CVector3() : x(), y(), z() {}
  constexpr CVector3(T x0, T y0, T z0) : x(x0), y(y0), z(z0) {}

  constexpr bool operator==(CVector3 const& other) const = default;

  CVector3 operator+(CVector3 const& other) const { return CVector3(x + other.x, y + other.y, z + other.z); }
  CVector3 operator-(CVector3 const& other) const { return CVector3(x - other.x, y - other.y, z - other.z); }
  CVector3 operator*(T f) const { return CVector3(x * f, y * f, z * f); }
  // A new vector (x / f, y / f, z / f).
  CVector3 operator/(T f) const { return CVector3(x / f, y / f, z / f); }

  T Length() const { return static_cast<T>(std::sqrt(x * x + y * y + z * z)); }
  // Scales to length 1 and returns the vector itself; a zero vector is left as it is.
  CVector3& Normalize()
  {
    T length = Length();
    if (length != T())
    {
      T inverse = T(1) / length;
      x *= inverse;
      y *= inverse;
      z *= inverse;
    }
    return *this;
  }

  T x;
  T y;
  T z;
};

template <class T>
class CVector4
{
public:
  constexpr CVector4() : x(), y(), z(), w() {}
  constexpr CVector4(T x0, T y0, T z0, T w0) : x(x0), y(y0), z(z0), w(w0) {}

  constexpr bool operator==(CVector4 const& other) const = default;

  T x;
  T y;
  T z;
  T w;
};
