#include "engine/foundation/blobstorage.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace
{
std::size_t const HUGE_PAGE = std::size_t(2) << 20;
// Large storage given back is kept for the next blob: a save written into memory again (the
// next autosave, the digest's next pass) then reuses pages already faulted in, where fresh
// ones cost most on a machine short of free memory. What is kept never exceeds the largest
// storage taken so far (one blob's worth, the smallest pieces given up first) nor this limit,
// so that memory does not grow with the sizes a blob passed through.
std::size_t const KEPT_LIMIT = std::size_t(128) << 20;

std::size_t WholePages(std::size_t bytes)
{
  return (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
}

struct SKept
{
  void* storage;
  std::size_t bytes; // whole huge pages
};

struct SKeptStorage
{
  std::mutex mutex;
  std::vector<SKept> blocks;
  std::size_t bytes = 0;
  std::size_t largest = 0; // the largest storage taken so far
};

SKeptStorage& Kept()
{
  static SKeptStorage* const kept = new SKeptStorage; // never destroyed: blobs outlive statics
  return *kept;
}
}

namespace BlobStorage
{
void* Allocate(std::size_t bytes)
{
  if (bytes < HUGE_PAGE)
    return ::operator new(bytes);
  std::size_t const whole = WholePages(bytes);
  {
    SKeptStorage& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    for (std::size_t i = 0; i < kept.blocks.size(); ++i)
      if (kept.blocks[i].bytes == whole)
      {
        void* storage = kept.blocks[i].storage;
        kept.bytes -= whole;
        kept.blocks.erase(kept.blocks.begin() + static_cast<std::ptrdiff_t>(i));
        return storage;
      }
  }
  {
    SKeptStorage& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    kept.largest = std::max(kept.largest, whole);
  }
  void* storage = std::aligned_alloc(HUGE_PAGE, whole);
  if (storage == nullptr)
    throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  ::madvise(storage, whole, MADV_HUGEPAGE); // only advice: without huge pages it still works
#endif
  return storage;
}

void Release(void* storage, std::size_t bytes)
{
  if (bytes < HUGE_PAGE)
  {
    ::operator delete(storage);
    return;
  }
  std::size_t const whole = WholePages(bytes);
  {
    SKeptStorage& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    std::size_t const limit = std::min(KEPT_LIMIT, kept.largest);
    if (whole <= limit)
    {
      kept.blocks.push_back(SKept{storage, whole});
      kept.bytes += whole;
      // The smallest pieces go first, the one given back now among them.
      std::sort(kept.blocks.begin(), kept.blocks.end(),
                [](SKept const& a, SKept const& b) { return a.bytes > b.bytes; });
      while (kept.bytes > limit)
      {
        std::free(kept.blocks.back().storage);
        kept.bytes -= kept.blocks.back().bytes;
        kept.blocks.pop_back();
      }
      return;
    }
  }
  std::free(storage);
}

std::size_t Capacity(std::size_t bytes)
{
  if (bytes < HUGE_PAGE)
    return bytes;
  std::size_t const whole = WholePages(bytes);
  SKeptStorage& kept = Kept();
  std::lock_guard<std::mutex> lock(kept.mutex);
  // Kept largest first.
  return !kept.blocks.empty() && kept.blocks.front().bytes >= whole ? kept.blocks.front().bytes : whole;
}

std::size_t KeptBytes()
{
  SKeptStorage& kept = Kept();
  std::lock_guard<std::mutex> lock(kept.mutex);
  return kept.bytes;
}
}
