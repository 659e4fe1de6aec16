#include "engine/foundation/staggeredplacement.h"

#include <atomic>
#include <cstring>
#include <new>

#include "engine/foundation/prefetch.h"

namespace
{
// Records are shifted by 1 to 17 lines in turn: 17 being prime to the allocator's strides, a
// member spreads over 17 times as many sets. The block's address sits in the line before the
// record. The turn only places memory: no game reads it, so it needs no clearing.
constexpr unsigned RECORD_SHIFTS = 17;
std::atomic<unsigned> g_nPlacedRecords{0};
} // namespace

void* AllocateStaggered(std::size_t size)
{
  unsigned const shift = g_nPlacedRecords.fetch_add(1, std::memory_order_relaxed) % RECORD_SHIFTS;
  void* block = ::operator new(size + CACHE_LINE_BYTES * RECORD_SHIFTS, std::align_val_t{CACHE_LINE_BYTES});
  char* record = static_cast<char*>(block) + CACHE_LINE_BYTES * (1 + shift);
  std::memcpy(record - sizeof block, &block, sizeof block);
  return record;
}

void FreeStaggered(void* record) noexcept
{
  if (record == nullptr)
    return;
  void* block = nullptr;
  std::memcpy(&block, static_cast<char*>(record) - sizeof block, sizeof block);
  ::operator delete(block, std::align_val_t{CACHE_LINE_BYTES});
}
