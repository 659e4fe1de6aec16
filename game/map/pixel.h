#pragma once
// Places on the world map, whose unit is one pixel of the map bitmaps. CPixel is an integer
// pixel, copied freely; CMapPoint is a point with float coordinates, the form of the anchor
// positions that the positions file stores as a block of "x" and "y". Both turn into a 3-D
// position on the map plane: map x is world x, map y is world z, and the height is 0.

#include <cstdint>

#include "engine/foundation/persistent.h"
#include "engine/foundation/vector.h"

class CPixel
{
public:
  // x and y are left unset, as for any plain value.
  CPixel() = default;
  constexpr CPixel(int x0, int y0) : x(x0), y(y0) {}

  constexpr bool operator==(CPixel const& other) const { return x == other.x && y == other.y; }
  constexpr CPixel operator+(CPixel const& other) const { return CPixel(x + other.x, y + other.y); }
  constexpr CPixel operator-(CPixel const& other) const { return CPixel(x - other.x, y - other.y); }
  CPixel& operator+=(CPixel const& other) { x += other.x; y += other.y; return *this; }
  CPixel& operator-=(CPixel const& other) { x -= other.x; y -= other.y; return *this; }

  // (x, 0, y).
  CVector3<float> GetSpacePos() const;

  int32_t x;
  int32_t y;
};

class CMapPoint : public CPersistent
{
public:
  CMapPoint() = default;
  CMapPoint(float x0, float y0) : x(x0), y(y0) {}
  CMapPoint(CMapPoint const&) = default;
  explicit CMapPoint(CPixel const& pixel);

  CMapPoint& operator=(CMapPoint const&) = default;
  CMapPoint& operator=(CPixel const& pixel);

  // Both coordinates exactly equal as floats; a NaN never equals.
  bool operator==(CMapPoint const& other) const { return x == other.x && y == other.y; }
  // Each coordinate truncated toward zero (2.9 gives 2, -0.5 gives 0); NaN gives 0 and a value
  // beyond the int range the nearest int.
  operator CPixel() const;

  // (x, 0, y).
  CVector3<float> GetSpacePos() const;

  // "x" and "y" as floats.
  void WriteMembers(CWriter& writer) override;
  // The keys "x" and "y"; any other key is reported as unexpected.
  void ReadMember(CReader& reader, int token) override;

  float x = 0.0f;
  float y = 0.0f;
};
