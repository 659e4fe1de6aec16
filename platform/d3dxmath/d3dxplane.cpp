/*
 * Makes planes from points, scales them to a unit normal and cuts them with lines. Building a
 * plane ends in the normalising step, so both share its treatment of a zero normal, which passes
 * through unchanged.
 */
#include <cmath>

#include "platform/d3dxmath/d3dxmath.h"

namespace Windows {

D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p) {
  // d is divided by the normal's length too, so the plane stays where it is: (0, 0, 2, -6) becomes
  // (0, 0, 1, -3).
  const float length = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
  const D3DXPLANE r =
      length == 0.0f ? *p : D3DXPLANE(p->a / length, p->b / length, p->c / length, p->d / length);
  *out = r;
  return out;
}

D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                               const D3DXVECTOR3* p3) {
  // The order of the points sets the side the normal faces: (0,0,0), (1,0,0), (1,1,0) give +z.
  // Points on one line give a zero normal.
  const D3DXVECTOR3 e1 = *p3 - *p2, e2 = *p1 - *p2;
  D3DXVECTOR3 n;
  D3DXVec3Cross(&n, &e1, &e2);
  const D3DXPLANE plane(n.x, n.y, n.z, -D3DXVec3Dot(&n, p2));
  return D3DXPlaneNormalize(out, &plane);
}

D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* plane,
                                    const D3DXVECTOR3* p1, const D3DXVECTOR3* p2) {
  D3DXVECTOR3 q;  // a point of the plane
  // Dividing needs a coefficient other than zero. If all three are zero, q stays at the origin and
  // the test on s below returns null.
  if (plane->c != 0.0f)
    q = D3DXVECTOR3(0, 0, -plane->d / plane->c);
  else if (plane->b != 0.0f)
    q = D3DXVECTOR3(0, -plane->d / plane->b, 0);
  else if (plane->a != 0.0f)
    q = D3DXVECTOR3(-plane->d / plane->a, 0, 0);
  const D3DXVECTOR3 n(plane->a, plane->b, plane->c), direction = *p2 - *p1, fromQ = *p1 - q;
  const float s = D3DXVec3Dot(&n, &direction);
  // The line runs parallel to the plane, or nearly so; out is left untouched.
  if (std::fabs(s) < 1e-8f) return nullptr;
  // t is not limited to 0..1, so the hit may lie beyond p1 or p2.
  const float t = -D3DXVec3Dot(&n, &fromQ) / s;
  *out = *p1 + direction * t;
  return out;
}

}  // namespace Windows
