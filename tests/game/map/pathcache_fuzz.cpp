// Feeds arbitrary bytes to the path cache reader: the cache file comes from disc and may be
// stale, truncated or foreign, so no input may read past its end, size a path beyond the bytes
// it holds, or yield a pixel outside the map. The first three bytes choose the number of
// records and the map's size, the fourth the length of the map's digest (that many 'd's); the
// rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/map/visiblepath.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
  if (size < 4)
    return 0;
  int const records = data[0] % 16;
  int const width = 1 + data[1];
  int const height = 1 + data[2];
  std::string const digest(data[3] % 40, 'd');
  CArray<CVisiblePath*> paths;
  std::string problem;
  bool const ok = VisiblePathCache::Decode(data + 4, size - 4, digest, records, width, height, paths, problem);
  // All the records or nothing.
  if (paths.GetSize() != (ok ? records : 0))
    std::abort();
  for (CVisiblePath* path : paths)
  {
    for (CPixel const& pixel : path->GetPixels())
      if (pixel.x < 0 || pixel.x >= width || pixel.y < 0 || pixel.y >= height)
        std::abort();
  }
  // What was accepted is exactly what the writer would write.
  if (ok && VisiblePathCache::Encode(digest, paths) != std::string(reinterpret_cast<char const*>(data + 4), size - 4))
    std::abort();
  for (CVisiblePath* path : paths)
    delete path;
  return 0;
}
