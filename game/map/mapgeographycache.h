#pragma once
// The map's geography as the load derives it from the province bitmap: each province's pixel
// count and bounding box, and its neighbours in the order the pixel scan met them. Kept in
// "geography.bin" of the map cache folder so that a start on a known map need not scan every
// pixel's four sides again. The file records the digest of the map it was made from and a
// checksum of its bytes: a file of another map, a short or damaged one reads as no cache.

#include <cstdint>
#include <string>
#include <vector>

struct SMapGeography
{
  struct SProvince
  {
    int32_t pixels = 0;
    int32_t left = 0, top = 0, right = -1, bottom = -1; // right < left: no pixel
    std::vector<int32_t> neighbours;
  };
  std::vector<SProvince> provinces;
};

namespace MapGeographyCache
{
// False, with the geography untouched, when the file is missing, damaged, of another map
// digest or of another number of provinces.
bool Read(std::string const& path, std::string const& mapDigest, int provinces, SMapGeography& geography);
// Through a temporary file renamed over the old one; false when it could not be written.
bool Write(std::string const& path, std::string const& mapDigest, SMapGeography const& geography);
}
