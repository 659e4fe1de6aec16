/*
 * Computes bounding boxes and spheres from vertex positions, and tests a ray against a box or a
 * triangle. The bounding functions walk the vertices through PointAt, so positions may sit inside
 * larger vertex records. The ray tests stand alone: the box test only answers yes or no, while the
 * triangle test also gives the place of the hit. No state is kept between calls.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/d3dxmath/d3dxmath.h"

namespace Windows {

namespace {

// The stride counts bytes, not vectors, hence the step through a byte pointer.
const D3DXVECTOR3& PointAt(const D3DXVECTOR3* points, DWORD index, DWORD stride) {
  return *reinterpret_cast<const D3DXVECTOR3*>(reinterpret_cast<const uint8_t*>(points) +
                                               size_t(index) * stride);
}

// A miss is told by this value in every result.
constexpr float kNoHit = 865309568.0f;

}  // namespace

HRESULT D3DXComputeBoundingBox(const D3DXVECTOR3* points, DWORD count, DWORD stride,
                               D3DXVECTOR3* min, D3DXVECTOR3* max) {
  if (count == 0) return -1;
  // Both corners start at the first point, so no artificial extreme values are needed and a single
  // point gives a box of zero size.
  D3DXVECTOR3 low = PointAt(points, 0, stride), high = low;
  for (DWORD i = 1; i < count; ++i) {
    const D3DXVECTOR3& p = PointAt(points, i, stride);
    low = D3DXVECTOR3(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
    high = D3DXVECTOR3(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
  }
  if (min) *min = low;
  if (max) *max = high;
  return 0;
}

// Two passes: the mean first, then the largest distance from it. The sphere holds the points but
// need not be the smallest: x positions 0, 0 and 3 give centre 1 and radius 2, where 1.5 would do.
HRESULT D3DXComputeBoundingSphere(const D3DXVECTOR3* points, DWORD count, DWORD stride,
                                  D3DXVECTOR3* centre, float* radius) {
  D3DXVECTOR3 sum;
  for (DWORD i = 0; i < count; ++i) sum += PointAt(points, i, stride);
  const D3DXVECTOR3 mean = count ? sum / float(count) : D3DXVECTOR3();
  float largest = 0;
  for (DWORD i = 0; i < count; ++i) {
    const D3DXVECTOR3 d = PointAt(points, i, stride) - mean;
    largest = std::max(largest, D3DXVec3Length(&d));
  }
  *centre = mean;
  *radius = largest;
  return 0;
}

// Each axis yields the stretch of the ray between the box's two planes, and the box is hit where
// these stretches overlap. Stretches 1 to 2 and 3 to 4 leave nearest 3 and farthest 2, a miss.
BOOL D3DXBoxBoundProbe(const D3DXVECTOR3* min, const D3DXVECTOR3* max, const D3DXVECTOR3* origin,
                       const D3DXVECTOR3* direction) {
  const float lows[3] = {min->x, min->y, min->z}, highs[3] = {max->x, max->y, max->z};
  const float from[3] = {origin->x, origin->y, origin->z};
  const float along[3] = {direction->x, direction->y, direction->z};
  bool haveInterval = false;
  int slabs = 0;
  float nearest = 0, farthest = 0;
  for (int axis = 0; axis < 3; ++axis) {
    // A ray nearly parallel to the planes would divide by almost zero. It can only hit if it
    // starts strictly between them.
    if (std::fabs(along[axis]) <= 1e-8f) {
      if (!(from[axis] > lows[axis] && from[axis] < highs[axis])) return FALSE_;
      continue;
    }
    float t0 = (lows[axis] - from[axis]) / along[axis];
    float t1 = (highs[axis] - from[axis]) / along[axis];
    // A negative direction reaches the high plane first, so the two are put in order.
    if (t0 > t1) std::swap(t0, t1);
    if (haveInterval) {
      farthest = std::min(farthest, t1);
      nearest = std::max(nearest, t0);
    } else {
      nearest = t0;
      farthest = t1;
      haveInterval = true;
    }
    ++slabs;
    // A farthest value of 0 or less puts the box behind the origin. An origin inside the box still
    // hits.
    if (farthest <= 0) return FALSE_;
    // Stretches that meet in a single point count as a miss.
    if (slabs > 1 && farthest <= nearest) return FALSE_;
  }
  return 1;
}

BOOL D3DXIntersectTri(const D3DXVECTOR3* p0, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                      const D3DXVECTOR3* origin, const D3DXVECTOR3* direction, float* u, float* v,
                      float* distance) {
  struct V {
    double x, y, z;
  };
  auto wide = [](const D3DXVECTOR3* p) { return V{p->x, p->y, p->z}; };
  auto sub = [](V a, V b) { return V{a.x - b.x, a.y - b.y, a.z - b.z}; };
  auto dot = [](V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  auto cross = [](V a, V b) {
    return V{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  const V a = wide(p0), dir = wide(direction);
  const V e1 = sub(wide(p1), a), e2 = sub(wide(p2), a);
  const V p = cross(dir, e2);
  const double det = dot(e1, p);
  const double epsilon = double(0.000001f);
  auto miss = [&] {
    *u = *v = *distance = kNoHit;
    return FALSE_;
  };
  // A determinant near zero means the ray runs along the triangle's plane or the triangle has no
  // area, so dividing by it would give nothing usable.
  if (det > -epsilon && det < epsilon) return miss();
  const V t = sub(wide(origin), a);
  const double uu = dot(t, p);
  const V q = cross(t, e1);
  const double vv = dot(dir, q);
  // uu and vv are still multiplied by det, so they are compared with det itself, and the signs
  // turn round when it is negative. Points on an edge count as hits.
  const bool inside = det > 0 ? (uu >= 0 && uu <= det && vv >= 0 && uu + vv <= det)
                              : (uu <= 0 && uu >= det && vv <= 0 && uu + vv >= det);
  if (!inside) return miss();
  *distance = float(dot(e2, q) / det);
  *u = float(uu / det);
  *v = float(vv / det);
  return 1;
}

}  // namespace Windows
