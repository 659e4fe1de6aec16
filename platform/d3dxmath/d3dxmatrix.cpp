/*
 * Builds and combines 4 x 4 transforms for points written as rows, so in a product the left factor
 * acts first. Results are computed in a local matrix, or the inputs are read in full, before the
 * output is written, which lets the output be one of the inputs. The output pointer is handed back
 * so that calls can nest; only the inverse can return null instead. The projections start from the
 * zero-filled default matrix, set just the entries they need, and map the near distance to depth 0
 * and the far one to 1.
 */
#include <cmath>

#include "platform/d3dxmath/d3dxmath.h"

namespace Windows {

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& o) const {
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] +
                  m[i][3] * o.m[3][j];
  return r;
}

// Exact comparison: rounding differences count, and a NaN entry makes a matrix unequal even to
// itself.
bool D3DXMATRIX::operator==(const D3DXMATRIX& o) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (m[i][j] != o.m[i][j]) return false;
  return true;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  *out = *a * *b;
  return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
  *out = r;
  return out;
}

namespace {

// The determinant of the 3 x 3 minor of m without the given row and column.
float Minor(const D3DXMATRIX& m, int row, int column) {
  // The kept indices in rising order: leaving out row 1 gives r = {0, 2, 3}.
  int r[3], c[3];
  for (int i = 0, n = 0; i < 4; ++i)
    if (i != row) r[n++] = i;
  for (int j = 0, n = 0; j < 4; ++j)
    if (j != column) c[n++] = j;
  auto e = [&](int i, int j) { return m.m[r[i]][c[j]]; };
  return e(0, 0) * (e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1)) -
         e(0, 1) * (e(1, 0) * e(2, 2) - e(1, 2) * e(2, 0)) +
         e(0, 2) * (e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0));
}

}  // namespace

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
  D3DXMATRIX adjugate;  // the transposed cofactors
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const float cofactor = Minor(*m, i, j);
      // Storing at [j][i] transposes at once; the sign turns where i + j is odd, as at row 0,
      // column 1.
      adjugate.m[j][i] = (i + j) % 2 ? -cofactor : cofactor;
    }
  // Expansion along row 0: the cofactor of m[0][j] was stored at adjugate.m[j][0].
  float det = 0;
  for (int j = 0; j < 4; ++j) det += m->m[0][j] * adjugate.m[j][0];
  if (determinant) *determinant = det;
  // Only an exact zero counts as singular. The determinant has been reported by then, and out
  // still gets a usable matrix.
  if (det == 0.0f) {
    D3DXMatrixIdentity(out);
    return nullptr;
  }
  // m is not read from here on, so out may be the same matrix.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out->m[i][j] = adjugate.m[i][j] / det;
  return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
  *out = D3DXMATRIX(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
  return out;
}

// With a quarter turn, c = 0 and s = 1, the row (0, 1, 0) becomes (0, 0, 1).
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
  // Roll about z acts first, then pitch about x, then yaw about y; another order gives another
  // rotation.
  D3DXMATRIX z, x, y;
  D3DXMatrixRotationZ(&z, roll);
  D3DXMatrixRotationX(&x, pitch);
  D3DXMatrixRotationY(&y, yaw);
  *out = z * x * y;
  return out;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  // The camera's axes become the columns. eye must differ from at, and up must not be parallel to
  // the view, or an axis has zero length. y is the product of two perpendicular unit vectors and
  // needs no normalising.
  D3DXVECTOR3 z = *at - *eye, x, y;
  D3DXVec3Normalize(&z, &z);
  D3DXVec3Cross(&x, up, &z);
  D3DXVec3Normalize(&x, &x);
  D3DXVec3Cross(&y, &z, &x);
  *out = D3DXMATRIX(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -D3DXVec3Dot(&x, eye),
                    -D3DXVec3Dot(&y, eye), -D3DXVec3Dot(&z, eye), 1);
  return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t,
                                             float zn, float zf) {
  D3DXMATRIX p;
  p._11 = 2 * zn / (r - l);
  p._22 = 2 * zn / (t - b);
  p._31 = (l + r) / (l - r);
  p._32 = (t + b) / (b - t);
  // With zn = 1 and zf = 5, _33 is 1.25 and _43 is -1.25: z = 1 gives 0, and z = 5 gives 5, which
  // is 1 after the division by w.
  p._33 = zf / (zf - zn);
  // Copies the view depth into w; _44 stays 0.
  p._34 = 1;
  p._43 = zn * zf / (zn - zf);
  *out = p;
  return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn,
                                       float zf) {
  // Half the height of the near plane. At 90 degrees h equals zn, so _22 becomes 1.
  const float h = zn * std::tan(fovy / 2);
  return D3DXMatrixPerspectiveOffCenterLH(out, -h * aspect, h * aspect, -h, h, zn, zf);
}

D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  D3DXMATRIX p;
  p._11 = 2 / w;
  p._22 = 2 / h;
  p._33 = 1 / (zf - zn);
  p._43 = zn / (zn - zf);
  p._44 = 1;
  *out = p;
  return out;
}

// The view looks along negative z: z = -zn gives depth 0 and z = -zf gives 1.
D3DXMATRIX* D3DXMatrixOrthoRH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  D3DXMATRIX p;
  p._11 = 2 / w;
  p._22 = 2 / h;
  p._33 = 1 / (zn - zf);
  p._43 = zn / (zn - zf);
  p._44 = 1;
  *out = p;
  return out;
}

D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t,
                                       float zn, float zf) {
  D3DXMATRIX p;
  p._11 = 2 / (r - l);
  p._22 = 2 / (t - b);
  p._33 = 1 / (zf - zn);
  // Shifts the middle of the box to 0. With l = 0 and r = 800, x = 0 lands on -1 and x = 800 on 1.
  p._41 = (l + r) / (l - r);
  p._42 = (t + b) / (b - t);
  p._43 = zn / (zn - zf);
  p._44 = 1;
  *out = p;
  return out;
}

}  // namespace Windows
