#include "engine/foundation/blobstorage.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace
{
std::size_t const HUGE_PAGE = std::size_t(2) << 20;

std::size_t WholePages(std::size_t bytes)
{
  return (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
}
}

namespace BlobStorage
{
void* Allocate(std::size_t bytes)
{
  if (bytes < HUGE_PAGE)
    return ::operator new(bytes);
  std::size_t const whole = WholePages(bytes);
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
    ::operator delete(storage);
  else
    std::free(storage);
}
}
