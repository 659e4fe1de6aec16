#pragma once
// The seas within a factor of a country's colonial range, answered as CCountry::IsInRange
// answers, for a walk over every sea: the ports it measures from and the range are read once,
// and a sea is in range at the first port close enough (the nearest is within the limit
// exactly then). Holds only while the country's provinces, ports and blockades stay as read.

#include <vector>

#include "engine/foundation/fixedpoint.h"

class CCountry;
class CProvince;

class CSeaRange
{
public:
  CSeaRange(CCountry& own, CFixedPoint factor);

  bool Holds(CProvince const* sea) const;

private:
  CCountry const& m_Own;
  CFixedPoint m_Limit;
  std::vector<CProvince const*> m_Ports;  // our unblockaded cities with a port
};
