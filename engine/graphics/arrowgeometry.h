#pragma once
// The geometry of a movement arrow's parts, apart from any device so it can be checked on its
// own: the ribbon sampled along a cardinal spline through a leg's points and lifted above the
// ground, the per-vertex fill steps the arrow effect compares with the progress, the shortened
// last leg that leaves room for the head, and the head's two triangles.

#include <functional>

#include "engine/foundation/array.h"
#include "engine/foundation/list.h"
#include "engine/foundation/matrix.h"

namespace ArrowGeometry
{
// Ground height at map position (x, z).
using HeightFunction = std::function<float(float, float)>;

constexpr float kTension = -0.4f;       // spline shape factor s = (1 - t) / 2 = 0.7
constexpr float kLift = 0.6f;           // ribbon height above the higher edge
constexpr int kSegmentsPerSpan = 4;
constexpr int kTransparentLeading = 12;  // leading vertices of the first part left invisible

// Appends the ribbon's vertex pairs (+side edge with u 1, -side edge with u 0, v 0.5) relative
// to the origin. Spans before firstSpan - 1 append nothing; each later span's first sample
// repeats the last pair, so with firstSpan <= 1 m points give 10 (m - 1) vertices. Fewer than
// two points give nothing.
void CalculateSegmentCubicSpline(CList<CVector3<float>> const& points, CVector3<float> const& origin,
                                 HeightFunction const& height, CArray<CVector3<float>>& positions,
                                 CArray<CVector2<float>>& coordinates, float width, float segmentsPerSpan,
                                 int firstSpan);

// One ARGB colour per vertex: the fill step in the lowest byte (pairs share one), alpha 0 for
// the first part's leading vertices. stepCount is the step the next vertex would take.
CArray<int> StepColours(int vertexCount, bool firstPart, int& stepCount);

// Moves the third-last point 30 % towards the second-last and drops the last. A leg of fewer
// than three points is left whole.
void ShortenLastLeg(CList<CVector3<float>>& points);

// The head from the ribbon's last two vertices (before: the +side edge, last: the -side edge):
// six vertices of two triangles and their texture coordinates (two pairs each, the first set).
// False, with nothing filled, when the ribbon has no width to take a direction from.
bool Head(CVector3<float> const& before, CVector3<float> const& last, float width,
          CArray<CVector3<float>>& vertices, CArray<CArray<CVector2<float>>>& coordinates);
}  // namespace ArrowGeometry
