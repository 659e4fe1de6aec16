#include "engine/foundation/blobstorage.h"

#include <sys/mman.h>

#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace
{
std::size_t const HUGE_PAGE = std::size_t(2) << 20;
// Large storage given back is kept for the next blob up to this much in all: a save written
// into memory again (the next autosave, the digest's next pass) then reuses pages already
// faulted in, where fresh ones cost most on a machine short of free memory.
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
    if (kept.bytes + whole <= KEPT_LIMIT)
    {
      kept.blocks.push_back(SKept{storage, whole});
      kept.bytes += whole;
      return;
    }
  }
  std::free(storage);
}
}
