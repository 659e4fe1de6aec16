#pragma once
// Heap placement for large records that walks visit one after another (every country, each
// day). The allocator hands out blocks of one size at a stride that is a multiple of a large
// power of two, so the same member of every record would fall into a handful of cache
// sets and such a walk would evict its own lines on every visit. Each record placed here starts
// a different number of cache lines into its block instead.
#include <cstddef>

// Memory for one record of `size` bytes, aligned to a cache line; it goes back through
// FreeStaggered only.
void* AllocateStaggered(std::size_t size);
void FreeStaggered(void* record) noexcept;

// The class-specific forms for a record type: in the class, `STAGGERED_PLACEMENT`.
#define STAGGERED_PLACEMENT                                                                                            \
  static void* operator new(std::size_t size) { return AllocateStaggered(size); }                                     \
  static void operator delete(void* record) noexcept { FreeStaggered(record); }
