#pragma once
// The seas beside land a country has not discovered: the ids in a range whose coast (as
// CAISeaCoasts reads it) holds some province the country has not discovered, in id order.
// Kept for each country while the coasts are not read again, no discovery mark of the country
// moves (CProvince::GetDiscoveryVersion) and the terra incognita switch stays as it was.

#include <span>

class CAISeaCoasts;
class CCountryTag;

class CAIUndiscoveredCoasts
{
public:
  // The seas with ids from `first` below `end` beside land the country has not discovered,
  // ascending. Holds until the next call.
  static std::span<int const> Of(CCountryTag const& tag, CAISeaCoasts const& coasts, int first, int end);
};
