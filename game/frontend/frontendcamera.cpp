#include "game/frontend/frontendcamera.h"

#include <algorithm>
#include <cmath>

namespace
{
// Heights are tried downwards in this step until the map fills the screen.
constexpr float HEIGHT_STEP = 0.5f;

CVector3<float> Cross(CVector3<float> const& a, CVector3<float> const& b)
{
  return CVector3<float>(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

CVector3<float> Unit(CVector3<float> v)
{
  float const length = v.Length();
  return length > 0.0f ? v / length : v;
}

// How many times the screen's ground is longer than the map, on its longer side: at most 1
// where the map fills the screen.
float Overhang(SGroundSpan const& span, int mapWidth, int mapHeight)
{
  return std::max((span.right - span.left) / static_cast<float>(mapWidth),
                  (span.high - span.low) / static_cast<float>(mapHeight));
}

bool Fits(SGroundSpan const& span, int mapWidth, int mapHeight)
{
  return Overhang(span, mapWidth, mapHeight) <= 1.0f;
}

// All of the screen's ground lies on the map with the camera at that map position (x wraps
// around the map's width, so only its range counts there).
bool OnMap(CVector2<float> const& at, SGroundSpan const& span, int mapWidth, int mapHeight)
{
  return at.x >= 0.0f && at.x < static_cast<float>(mapWidth) && Fits(span, mapWidth, mapHeight) &&
         at.y + span.low >= 0.0f && at.y + span.high <= static_cast<float>(mapHeight);
}

// The camera's frame at a height, as its left-handed look-at builds it: +z of the world (the
// map's rows) is up on screen.
struct SFrame
{
  CVector3<float> eye, forward, right, up;
  float tanHalf;
};

SFrame FrameAt(float height, SCameraShape const& shape)
{
  SFrame frame;
  frame.eye = CVector3<float>(0.0f, height, 0.0f);
  frame.forward = Unit(shape.lookAt - frame.eye);
  frame.right = Unit(Cross(CVector3<float>(0.0f, 0.0f, 1.0f), frame.forward));
  frame.up = Cross(frame.forward, frame.right);
  frame.tanHalf = std::tan(shape.fieldOfView / 2.0f);
  return frame;
}

float Dot(CVector3<float> const& a, CVector3<float> const& b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Where the ground row z (relative to the camera's position) stands on screen: -1 at its bottom
// edge, 1 at its top.
float ScreenRow(float z, SFrame const& frame)
{
  CVector3<float> const to = CVector3<float>(0.0f, 0.0f, z) - frame.eye;
  return Dot(to, frame.up) / (Dot(to, frame.forward) * frame.tanHalf);
}

// The camera row that puts the map's first and last rows as far below the screen's middle as
// above it: a map shorter than the screen's ground stands in the middle of the screen, not of
// its rows (the near rows take more of the screen).
float ScreenCentredRow(int mapHeight, SGroundSpan const& span, SFrame const& frame)
{
  float const rows = static_cast<float>(mapHeight);
  // Between these the map's edges are both on screen; the balance falls as the camera moves on.
  float lo = -span.high, hi = rows - span.low;
  for (int step = 0; step < 60; ++step)
  {
    float const mid = (lo + hi) / 2.0f;
    if (ScreenRow(-mid, frame) + ScreenRow(rows - mid, frame) > 0.0f)
      lo = mid;
    else
      hi = mid;
  }
  return (lo + hi) / 2.0f;
}
} // namespace

SGroundSpan GroundOnScreen(float height, SCameraShape const& shape)
{
  SFrame const frame = FrameAt(height, shape);
  SGroundSpan span{1e30f, -1e30f, 1e30f, -1e30f};
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
    {
      CVector3<float> const ray =
          frame.forward + frame.right * (sx * frame.tanHalf * shape.aspect) + frame.up * (sy * frame.tanHalf);
      // A ray at or above the horizon would see ground without end.
      float const along = ray.y < -1e-6f ? height / -ray.y : 1e30f;
      float const x = ray.x * along, z = ray.z * along;
      span.left = std::min(span.left, x), span.right = std::max(span.right, x);
      span.low = std::min(span.low, z), span.high = std::max(span.high, z);
    }
  return span;
}

SFrontEndView FrontEndView(CVector2<float> const& wanted, float height, int mapWidth, int mapHeight,
                           SCameraShape const& shape)
{
  SFrontEndView view{wanted, height, false};
  if (mapWidth <= 0 || mapHeight <= 0 || OnMap(wanted, GroundOnScreen(height, shape), mapWidth, mapHeight))
    return view;
  // The highest camera under which the map fills the screen; where none does (the camera
  // tilts further the lower it goes, so its ground never shrinks below some size), the one
  // that shows the least beyond the map.
  float best = Overhang(GroundOnScreen(height, shape), mapWidth, mapHeight);
  for (float at = height - HEIGHT_STEP; best > 1.0f && at >= shape.minHeight; at -= HEIGHT_STEP)
    if (float const overhang = Overhang(GroundOnScreen(at, shape), mapWidth, mapHeight); overhang < best)
      best = overhang, view.height = at;
  SGroundSpan const span = GroundOnScreen(view.height, shape);
  float const rows = static_cast<float>(mapHeight);
  view.position = CVector2<float>(static_cast<float>(mapWidth) / 2.0f - (span.left + span.right) / 2.0f,
                                  span.high - span.low > rows ? ScreenCentredRow(mapHeight, span, FrameAt(view.height, shape))
                                                              : rows / 2.0f - (span.low + span.high) / 2.0f);
  view.centred = true;
  return view;
}

CVector2<float> KeepOnMap(CVector2<float> const& at, SFrontEndView const& centred, SGroundSpan const& span,
                          int mapWidth, int mapHeight)
{
  float const width = static_cast<float>(mapWidth), height = static_cast<float>(mapHeight);
  CVector2<float> kept = at;
  kept.x = span.right - span.left > width ? centred.position.x : std::clamp(kept.x, -span.left, width - span.right);
  kept.y = span.high - span.low > height ? centred.position.y : std::clamp(kept.y, -span.low, height - span.high);
  return kept;
}
