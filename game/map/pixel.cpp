#include "game/map/pixel.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"

CVector3<float> CPixel::GetSpacePos() const
{
  return CVector3<float>(static_cast<float>(x), 0.0f, static_cast<float>(y));
}

CMapPoint::CMapPoint(CPixel const& pixel)
    : x(static_cast<float>(pixel.x)), y(static_cast<float>(pixel.y))
{
}

CMapPoint& CMapPoint::operator=(CPixel const& pixel)
{
  x = static_cast<float>(pixel.x);
  y = static_cast<float>(pixel.y);
  return *this;
}

namespace
{
// Truncation toward zero. Positions come from mod files, so a coordinate beyond the int range
// (or NaN) is clamped instead of being an undefined conversion; no map is that large.
int Truncate(float value)
{
  if (!(value > -2147483520.0f))
    return value < 0.0f ? -2147483647 - 1 : 0;
  if (value >= 2147483520.0f)
    return 2147483647;
  return static_cast<int>(value);
}
}

CMapPoint::operator CPixel() const
{
  return CPixel(Truncate(x), Truncate(y));
}

CVector3<float> CMapPoint::GetSpacePos() const
{
  return CVector3<float>(x, 0.0f, y);
}

void CMapPoint::WriteMembers(CWriter& writer)
{
  writer.Write(KW_x, x);
  writer.Write(KW_y, y);
}

void CMapPoint::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_x: reader.Read(x); break;
  case KW_y: reader.Read(y); break;
  default: CPersistent::ReadMember(reader, token); break;
  }
}
