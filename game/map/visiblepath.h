#pragma once
// A visible path is the chain of map pixels from a province's anchor to a neighbour's anchor,
// found by a best-first search over the map, and its movement cost: the sum of the terrain
// movement costs of its pixels. Units draw their arrows along the pixels; the route searches
// use the costs. A province template owns one path per adjacency, at the adjacency's index.
//
// Because the search touches millions of pixels, each province's paths are cached in a small
// binary file: no header, then per adjacency in order a signed 32-bit little-endian pixel
// count n and n pixels, each x then y as signed 32-bit little-endian. The costs are not
// stored. The file comes from disc and may be stale, truncated or foreign, so the reader
// checks every count against the bytes left and the map, every pixel against the map, and
// the number of records against the adjacencies; a file that fails is not used at all.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/array.h"
#include "engine/foundation/fixedpoint.h"
#include "game/map/pixel.h"

class CVisiblePath
{
public:
  CArray<CPixel>& GetPixels() { return m_Pixels; }
  CArray<CPixel> const& GetPixels() const { return m_Pixels; }
  CFixedPoint GetCost() const { return m_Cost; }
  void SetCost(CFixedPoint cost) { m_Cost = cost; }

private:
  CArray<CPixel> m_Pixels; // start pixel to goal pixel, both included
  CFixedPoint m_Cost;      // 0 until the cost pass
};

// The cache file of one province's paths.
namespace VisiblePathCache
{
// The file's bytes for the paths of the map of that digest: the digest, then the paths in order.
std::string Encode(std::string const& mapDigest, CArray<CVisiblePath*> const& paths);
// Decodes exactly `records` paths of pixels inside a width x height map from the bytes of a
// file written for the map of that digest, and nothing more. On success the new paths are
// appended (owned by the caller) and true is returned; otherwise nothing is appended, false is
// returned and the problem describes why.
bool Decode(unsigned char const* data, std::size_t size, std::string const& mapDigest, int records, int width,
            int height, CArray<CVisiblePath*>& paths, std::string& problem);
}
