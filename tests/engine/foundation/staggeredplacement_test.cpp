#include "engine/foundation/staggeredplacement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// A record of an awkward size whose members are written whole: the sanitizer sees a write past
// its block.
struct SRecord
{
  STAGGERED_PLACEMENT
  explicit SRecord(int value) { std::memset(bytes, value, sizeof bytes); }
  unsigned char bytes[1704];
};
} // namespace

// Records placed one after another take every shift in turn, more than twice over: each is
// line-aligned and holds its own bytes whole until it is freed.
TEST(StaggeredPlacement, RecordsStayAlignedWholeAndApartThroughEveryShift)
{
  std::vector<std::unique_ptr<SRecord>> records;
  for (int i = 0; i < 40; ++i)
  {
    records.emplace_back(new SRecord(i));
    std::uintptr_t const address = reinterpret_cast<std::uintptr_t>(records.back().get());
    EXPECT_EQ(address % 64, 0u) << i;
  }
  for (int i = 0; i < 40; ++i)
    for (unsigned char byte : records[i]->bytes)
      ASSERT_EQ(byte, static_cast<unsigned char>(i)) << i;
  records.clear();
  delete static_cast<SRecord*>(nullptr);
}

// The raw pair serves a size of one byte as well as a large one, and frees nothing twice.
TEST(StaggeredPlacement, RawAllocationsRoundTrip)
{
  for (std::size_t size : {std::size_t{1}, std::size_t{64}, std::size_t{4992}, std::size_t{1} << 20})
  {
    void* record = AllocateStaggered(size);
    ASSERT_NE(record, nullptr);
    std::memset(record, 0xAB, size);
    FreeStaggered(record);
  }
  FreeStaggered(nullptr);
}
