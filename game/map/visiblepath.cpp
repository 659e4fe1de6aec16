/*
 * Turns a province's paths into bytes and back: the digest's length, the digest, then each path's
 * pixel count and coordinates, with PutInt32 and GetInt32 as the matching pair for integers.
 * Decode walks that layout with a single offset. It gathers the paths in a local list and hands
 * them over only once the whole input has passed.
 */
#include "game/map/visiblepath.h"

#include <cstring>

namespace
{
void PutInt32(std::string& out, int32_t value)
{
  // Shifting an unsigned copy puts the low byte first whatever the machine's byte order: 258 gives
  // 2, 1, 0, 0.
  uint32_t const bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

int32_t GetInt32(unsigned char const* data)
{
  uint32_t bits = 0;
  for (int i = 3; i >= 0; --i)
    bits = (bits << 8) | data[i];
  int32_t value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
}

namespace VisiblePathCache
{
std::string Encode(std::string const& mapDigest, CArray<CVisiblePath*> const& paths)
{
  std::string out;
  PutInt32(out, static_cast<int32_t>(mapDigest.size()));
  out += mapDigest;
  for (CVisiblePath const* path : paths)
  {
    CArray<CPixel> const& pixels = path->GetPixels();
    PutInt32(out, pixels.GetSize());
    for (CPixel const& pixel : pixels)
    {
      PutInt32(out, pixel.x);
      PutInt32(out, pixel.y);
    }
  }
  return out;
}

bool Decode(unsigned char const* data, std::size_t size, std::string const& mapDigest, int records, int width,
            int height, CArray<CVisiblePath*>& paths, std::string& problem)
{
  // Another map of the same data folder writes the same file name: its paths would load as
  // this map's wherever the neighbour counts agree.
  if (size < 4 || GetInt32(data) != static_cast<int32_t>(mapDigest.size()) || size - 4 < mapDigest.size() ||
      std::memcmp(data + 4, mapDigest.data(), mapDigest.size()) != 0)
  {
    problem = "it was written for another map";
    return false;
  }
  // A path visits each pixel at most once, so no count can exceed the map's area.
  int64_t const area = static_cast<int64_t>(width) * static_cast<int64_t>(height);
  std::vector<CVisiblePath*> decoded;
  // Each path enters decoded as soon as it is made, so a half-filled one is freed here too.
  auto fail = [&decoded, &problem](std::string const& why) {
    for (CVisiblePath* path : decoded)
      delete path;
    problem = why;
    return false;
  };
  std::size_t offset = 4 + mapDigest.size();
  for (int record = 0; record < records; ++record)
  {
    // The checks keep offset from passing size, so this unsigned subtraction cannot wrap.
    if (size - offset < 4)
      return fail("record " + std::to_string(record) + " is missing");
    int32_t const count = GetInt32(data + offset);
    offset += 4;
    // The product is taken in 64 bits: 536870912 pixels times 8 would be 0 in 32. Testing before
    // Reserve keeps a bad count from claiming memory.
    if (count < 0 || count > area || static_cast<uint64_t>(count) * 8 > size - offset)
      return fail("record " + std::to_string(record) + " claims " + std::to_string(count) + " pixels");
    CVisiblePath* path = new CVisiblePath;
    decoded.push_back(path);
    path->GetPixels().Reserve(count);
    for (int32_t i = 0; i < count; ++i, offset += 8)
    {
      CPixel const pixel(GetInt32(data + offset), GetInt32(data + offset + 4));
      if (pixel.x < 0 || pixel.x >= width || pixel.y < 0 || pixel.y >= height)
        return fail("record " + std::to_string(record) + " has a pixel outside the map");
      path->GetPixels().Add(pixel);
    }
  }
  if (offset != size)
    return fail(std::to_string(size - offset) + " bytes after the last record");
  for (CVisiblePath* path : decoded)
    paths.Add(path);
  return true;
}
}
