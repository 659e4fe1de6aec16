#pragma once
// The game's distance between two provinces: from mean pixel to mean pixel on a map that wraps
// east to west, rounded to thousandths of a pixel. The map measures with it, and so does code
// that keeps the mean pixels at hand instead of asking the map for every pair.

#include <cmath>
#include <cstdlib>

#include "engine/foundation/fixedpoint.h"
#include "game/map/pixel.h"

inline CFixedPoint MeanPixelDistance(CPixel const& a, CPixel const& b, int mapWidth)
{
  int dx = std::abs(a.x - b.x);
  int const dy = a.y - b.y;
  if (dx > mapWidth / 2)
    dx = mapWidth - dx;
  double const distance = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
  // Rounded down to thousandths: the product is never negative, so truncation is the floor.
  return CFixedPoint::FromRaw(static_cast<int>((distance + 0.0005) * 1000.0));
}
