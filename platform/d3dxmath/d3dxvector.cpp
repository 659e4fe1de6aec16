/*
 * Measures, normalises and transforms vectors taken as rows on the left of a matrix. The
 * transforms of points build on one another: a three-part point gets w = 1, goes through the
 * four-part transform and may then be divided by w. Unprojecting runs that chain with the inverse
 * of the whole world, view and projection product. Results are finished before the output is
 * written, so the output may be the input vector.
 */
#include <cmath>

#include "platform/d3dxmath/d3dxmath.h"

namespace Windows {

float D3DXVec2Length(const D3DXVECTOR2* v) { return std::sqrt(v->x * v->x + v->y * v->y); }
float D3DXVec3Length(const D3DXVECTOR3* v) { return std::sqrt(D3DXVec3LengthSq(v)); }

D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v) {
  const float length = D3DXVec2Length(v);
  // A zero vector is passed through rather than divided by zero.
  const D3DXVECTOR2 r = length == 0.0f ? *v : D3DXVECTOR2(v->x / length, v->y / length);
  *out = r;
  return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
  const float length = D3DXVec3Length(v);
  const D3DXVECTOR3 r = length == 0.0f ? *v : *v / length;
  *out = r;
  return out;
}

D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m) {
  const float in[4] = {v->x, v->y, v->z, v->w};
  float r[4];
  for (int c = 0; c < 4; ++c)
    r[c] = in[0] * m->m[0][c] + in[1] * m->m[1][c] + in[2] * m->m[2][c] + in[3] * m->m[3][c];
  *out = D3DXVECTOR4(r[0], r[1], r[2], r[3]);
  return out;
}

D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  const D3DXVECTOR4 point(v->x, v->y, v->z, 1.0f);
  return D3DXVec4Transform(out, &point, m);
}

// Dividing by w carries out the perspective; with w = 0 the undivided x, y, z are returned.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  D3DXVECTOR4 r;
  D3DXVec3Transform(&r, v, m);
  *out = r.w == 0.0f ? D3DXVECTOR3(r.x, r.y, r.z) : D3DXVECTOR3(r.x / r.w, r.y / r.w, r.z / r.w);
  return out;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v,
                                     const D3DXMATRIX* m) {
  // The fourth row is left out, so translation has no effect on a direction. The result is not
  // scaled back to unit length.
  const D3DXVECTOR3 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31,
                      v->x * m->_12 + v->y * m->_22 + v->z * m->_32,
                      v->x * m->_13 + v->y * m->_23 + v->z * m->_33);
  *out = r;
  return out;
}

D3DXVECTOR3* D3DXVec3Unproject(D3DXVECTOR3* out, const D3DXVECTOR3* v,
                               const D3DVIEWPORT9* viewport, const D3DXMATRIX* projection,
                               const D3DXMATRIX* view, const D3DXMATRIX* world) {
  // Undoes the viewport: in one 800 wide at X = 0, x = 400 becomes 0. y is turned over because
  // pixels count downwards, so the top edge becomes 1. Width, Height and the depth range must not
  // be zero.
  const D3DXVECTOR3 normalised(
      2.0f * (v->x - float(viewport->X)) / float(viewport->Width) - 1.0f,
      1.0f - 2.0f * (v->y - float(viewport->Y)) / float(viewport->Height),
      (v->z - viewport->MinZ) / (viewport->MaxZ - viewport->MinZ));
  D3DXMATRIX product = *world * *view * *projection;
  D3DXMatrixInverse(&product, nullptr, &product);  // a singular product leaves the identity
  return D3DXVec3TransformCoord(out, &normalised, &product);
}

}  // namespace Windows
