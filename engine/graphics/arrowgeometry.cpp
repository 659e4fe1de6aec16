/*
 * Builds the vertices of a ground arrow: a ribbon along a spline through the given points, colours
 * that number its steps, and a two-triangle head. Ribbon vertices come in pairs, the left edge
 * before the right, and are relative to the origin in x and z while y comes from the height
 * function. Head takes such a pair in the same order and derives the pointing direction from it.
 */
#include "engine/graphics/arrowgeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ArrowGeometry
{
namespace
{
// The cardinal spline through A1 and A2 at parameter u, A0 and A3 shaping its ends.
CVector3<float> CurvePoint(CVector3<float> const* a, float u)
{
  // At u = 0 the weights are 0, 1, 0, 0 and at u = 1 they are 0, 0, 1, 0, so the curve passes
  // through the inner points exactly. A tension of 1 makes s zero and removes the influence of the
  // outer points.
  float const s = (1.0f - kTension) / 2.0f;
  float const u2 = u * u, u3 = u2 * u;
  float const b0 = -s * u3 + 2.0f * s * u2 - s * u;
  float const b1 = (2.0f - s) * u3 + (s - 3.0f) * u2 + 1.0f;
  float const b2 = (s - 2.0f) * u3 + (3.0f - 2.0f * s) * u2 + s * u;
  float const b3 = s * u3 - s * u2;
  return a[0] * b0 + a[1] * b1 + a[2] * b2 + a[3] * b3;
}
}  // namespace

void CalculateSegmentCubicSpline(CList<CVector3<float>> const& points, CVector3<float> const& origin,
                                 HeightFunction const& height, CArray<CVector3<float>>& positions,
                                 CArray<CVector2<float>>& coordinates, float width, float segmentsPerSpan,
                                 int firstSpan)
{
  int const m = points.GetSize();
  if (m < 2)
    return;
  // Relative to the origin, with a phantom point before the first and after the last.
  std::vector<CVector3<float>> q;
  q.reserve(static_cast<size_t>(m) + 2);
  q.push_back(CVector3<float>());
  for (CVector3<float> const& p : points)
    q.push_back(p - origin);
  // Mirrors the neighbour through the end point: with first points at 0 and 10 the phantom lies at
  // -10. This gives the first and last spans their four control points.
  q[0] = q[1] * 2.0f - q[2];
  q.push_back(q[static_cast<size_t>(m)] * 2.0f - q[static_cast<size_t>(m) - 1]);

  // The fraction is cut off, so only a whole number of segments makes the last sample land on the
  // span's end.
  int const samples = static_cast<int>(segmentsPerSpan);
  // Samples at one ground position give no direction: the side of the sample before is kept
  // (at the very start, the side of a leg running along +z).
  CVector3<float> side(-1.0f, 0.0f, 0.0f);
  for (int k = 0; k + 1 < m; ++k)
  {
    CVector3<float> const* control = &q[static_cast<size_t>(k)];
    for (int j = 0; j <= samples; ++j)
    {
      CVector3<float> const a = CurvePoint(control, static_cast<float>(j) / segmentsPerSpan);
      CVector3<float> const b = CurvePoint(control, static_cast<float>(j + 1) / segmentsPerSpan);
      CVector3<float> const d = b - a;
      // The step turned a quarter in the ground plane: a leg along +z gives (-1, 0, 0), the left
      // side.
      CVector3<float> across(-d.z, 0.0f, d.x);
      float const length = across.Length();
      if (length > 0.0f && std::isfinite(length))
        side = across / length;
      CVector3<float> const h = side * (width / 2.0f);
      float const left = height(origin.x + a.x + h.x, origin.z + a.z + h.z);
      float const right = height(origin.x + a.x - h.x, origin.z + a.z - h.z);
      // Both edges take the higher of the two ground heights, which keeps the ribbon level across
      // its width.
      float const y = std::max(left, right) + kLift;
      // Skipped only after the side is computed, so the first span kept can still inherit a
      // direction. A firstSpan of 3 leaves out the first two spans; 0 and 1 leave out none.
      if (k + 1 < std::max(firstSpan, 0))
        continue;
      int const count = positions.GetSize();
      // A span that follows another starts with a copy of the last pair, so the ribbon has no gap
      // where the side changes at the joint.
      if (j == 0 && count >= 3)
      {
        CVector3<float> const before = positions[count - 2], last = positions[count - 1];
        positions.Add(before);
        coordinates.Add(CVector2<float>(1.0f, 0.5f));
        positions.Add(last);
        coordinates.Add(CVector2<float>(0.0f, 0.5f));
      }
      else
      {
        positions.Add(CVector3<float>(a.x + h.x, y, a.z + h.z));
        coordinates.Add(CVector2<float>(1.0f, 0.5f));
        positions.Add(CVector3<float>(a.x - h.x, y, a.z - h.z));
        coordinates.Add(CVector2<float>(0.0f, 0.5f));
      }
    }
  }
}

CArray<int> StepColours(int vertexCount, bool firstPart, int& stepCount)
{
  CArray<int> colours;
  // Despite the name this divides a vertex index: 100 vertices give 2, so vertices 2 and 3 are
  // step 1, while 600 vertices give 4.
  int const pairsPerStep = 2 + 2 * ((vertexCount / 2) / 256);
  for (int i = 0; i < vertexCount; ++i)
  {
    unsigned int const step = i <= 1 ? 0u : static_cast<unsigned int>(1 + (i - 2) / pairsPerStep);
    // Alpha goes into the top byte and the step into the lowest; the leading vertices of the first
    // part are fully transparent.
    unsigned int const alpha = firstPart && i < kTransparentLeading ? 0u : 255u;
    colours.Add(static_cast<int>(alpha << 24 | (step & 0xFFu)));
  }
  stepCount = 1 + (vertexCount - 2) / pairsPerStep;
  return colours;
}

void ShortenLastLeg(CList<CVector3<float>>& points)
{
  int const m = points.GetSize();
  if (m < 3)
    return;
  CVector3<float>& third = *points.GetIteratorAt(m - 3);
  CVector3<float> const second = *points.GetIteratorAt(m - 2);
  // Points at 0, 10 and 20 become 3 and 10: the third from last moves 30 percent towards its
  // successor and the last is dropped. Lists of fewer than three points stay unchanged.
  third = second * 0.3f + third * 0.7f;
  points.RemoveTail();
}

bool Head(CVector3<float> const& before, CVector3<float> const& last, float width,
          CArray<CVector3<float>>& vertices, CArray<CArray<CVector2<float>>>& coordinates)
{
  CVector3<float> across = before - last;
  float const length = across.Length();
  // Written as a negation so that a NaN length is refused along with zero, before anything is
  // added.
  if (!(length > 0.0f))
    return false;
  CVector3<float> const d = across / length;
  // For the left side (-1, 0, 0) this gives (0, 0, 1). Swapping before and last would turn the
  // head backwards.
  CVector3<float> const forward(d.z, 0.0f, -d.x);
  CVector3<float> const base = last + d / 2.0f;
  CVector3<float> const tip = base + forward * (2.0f * width);
  // Two triangles share the edge from base to tip and run the same way round, each reaching one
  // width beyond its ribbon edge.
  CVector3<float> const corners[6] = {base, before + d * width, tip, last - d * width, base, tip};
  CVector2<float> const uv[6] = {{0.5f, 0.0f}, {0.85f, 0.0f}, {0.85f, 1.0f}, {0.15f, 0.0f}, {0.5f, 0.0f}, {0.15f, 1.0f}};
  for (int i = 0; i < 6; ++i)
  {
    vertices.Add(corners[i]);
    CArray<CVector2<float>> pair;
    pair.Add(uv[i]);
    pair.Add(CVector2<float>(0.0f, 0.0f));
    coordinates.Add(pair);
  }
  return true;
}
}  // namespace ArrowGeometry
