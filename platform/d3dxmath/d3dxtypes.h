#pragma once
// The D3DX maths value types: vectors of two to four floats, the 4 x 4 matrix stored row by
// row, the plane a·x + b·y + c·z + d = 0 and the viewport. Matrices follow the row-vector
// convention: a point is a row multiplied on the left (v' = v · M) and a translation sits in
// the fourth row. The operators are the small conveniences callers write with.
#include <cstdint>

#include "platform/win32/types.h"

namespace Windows {

using HRESULT = int32_t;
using FLOAT = float;

struct D3DXVECTOR2 {
  float x = 0, y = 0;
  D3DXVECTOR2() = default;
  D3DXVECTOR2(float x_, float y_) : x(x_), y(y_) {}
  D3DXVECTOR2 operator+(const D3DXVECTOR2& o) const { return {x + o.x, y + o.y}; }
  D3DXVECTOR2 operator-(const D3DXVECTOR2& o) const { return {x - o.x, y - o.y}; }
  D3DXVECTOR2 operator*(float s) const { return {x * s, y * s}; }
  bool operator==(const D3DXVECTOR2&) const = default;
};

struct D3DXVECTOR3 {
  float x = 0, y = 0, z = 0;
  D3DXVECTOR3() = default;
  D3DXVECTOR3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  D3DXVECTOR3 operator+(const D3DXVECTOR3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  D3DXVECTOR3 operator-(const D3DXVECTOR3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  D3DXVECTOR3 operator-() const { return {-x, -y, -z}; }
  D3DXVECTOR3 operator*(float s) const { return {x * s, y * s, z * s}; }
  D3DXVECTOR3 operator/(float s) const { return {x / s, y / s, z / s}; }
  D3DXVECTOR3& operator+=(const D3DXVECTOR3& o) { return *this = *this + o; }
  D3DXVECTOR3& operator-=(const D3DXVECTOR3& o) { return *this = *this - o; }
  D3DXVECTOR3& operator*=(float s) { return *this = *this * s; }
  bool operator==(const D3DXVECTOR3&) const = default;
};

struct D3DXVECTOR4 {
  float x = 0, y = 0, z = 0, w = 0;
  D3DXVECTOR4() = default;
  D3DXVECTOR4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  bool operator==(const D3DXVECTOR4&) const = default;
};

struct D3DXMATRIX {
  union {
    struct {
      float _11, _12, _13, _14;
      float _21, _22, _23, _24;
      float _31, _32, _33, _34;
      float _41, _42, _43, _44;
    };
    float m[4][4];
  };
  D3DXMATRIX() : m{} {}
  D3DXMATRIX(float a11, float a12, float a13, float a14, float a21, float a22, float a23,
             float a24, float a31, float a32, float a33, float a34, float a41, float a42,
             float a43, float a44)
      : _11(a11), _12(a12), _13(a13), _14(a14), _21(a21), _22(a22), _23(a23), _24(a24),
        _31(a31), _32(a32), _33(a33), _34(a34), _41(a41), _42(a42), _43(a43), _44(a44) {}
  float& operator()(int row, int column) { return m[row][column]; }
  float operator()(int row, int column) const { return m[row][column]; }
  D3DXMATRIX operator*(const D3DXMATRIX& o) const;
  D3DXMATRIX& operator*=(const D3DXMATRIX& o) { return *this = *this * o; }
  bool operator==(const D3DXMATRIX& o) const;
};
using D3DMATRIX = D3DXMATRIX;

struct D3DXPLANE {
  float a = 0, b = 0, c = 0, d = 0;
  D3DXPLANE() = default;
  D3DXPLANE(float a_, float b_, float c_, float d_) : a(a_), b(b_), c(c_), d(d_) {}
  bool operator==(const D3DXPLANE&) const = default;
};

struct D3DVIEWPORT9 {
  DWORD X, Y;           // top left corner, pixels
  DWORD Width, Height;  // pixels
  float MinZ, MaxZ;     // depth range
};

}  // namespace Windows
