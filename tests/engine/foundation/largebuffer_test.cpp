#include "engine/foundation/largebuffer.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstddef>
#include <utility>
#include <vector>

TEST(LargeBuffer, EverySizeIsZeroedWritableAndMovesItsBytes)
{
  // Below, at and above the size that is mapped from the system for itself.
  std::size_t const mega = std::size_t(1) << 20;
  for (std::size_t size : {std::size_t(1), std::size_t(4096), 2 * mega - 1, 2 * mega, 5 * mega + 3})
  {
    CLargeBuffer buffer(size);
    ASSERT_TRUE(buffer) << size;
    EXPECT_EQ(buffer.GetSize(), size);
    std::size_t nonzero = 0;
    for (std::size_t i = 0; i < size; i += 997)
      nonzero += buffer.Get()[i] != 0;
    EXPECT_EQ(nonzero + buffer.Get()[size - 1], 0u) << size;
    buffer.Get()[0] = 1;
    buffer.Get()[size - 1] = 2;

    CLargeBuffer moved(std::move(buffer));
    EXPECT_FALSE(buffer);
    EXPECT_EQ(buffer.GetSize(), 0u);
    ASSERT_EQ(moved.GetSize(), size);
    EXPECT_EQ(moved.Get()[size - 1], 2);
    CLargeBuffer other(3);
    other = std::move(moved);
    EXPECT_EQ(other.Get()[0], size == 1 ? 2 : 1);
    other.Reset();
    EXPECT_FALSE(other);
  }
  EXPECT_FALSE(CLargeBuffer(0));
}

TEST(LargeBuffer, PopulateTakesInEveryPageAndKeepsTheBytes)
{
  // From the allocator, one share, and blocks cut in several shares with a short last one.
  std::size_t const mega = std::size_t(1) << 20;
  for (std::size_t size : {std::size_t(100), 2 * mega, 5 * mega + 3, 13 * mega + 4097, 40 * mega})
  {
    CLargeBuffer buffer(size);
    ASSERT_TRUE(buffer) << size;
    unsigned char* const bytes = buffer.Get();
    // Written before, within the first page (a touch elsewhere would take in that huge page).
    bytes[0] = 7;
    bytes[50] = 8;
    buffer.Populate();
    if (size >= 2 * mega)
    {
      // Mapped blocks start on a page. Read before any other byte is (a read takes a page in).
      std::size_t const page = 4096, pages = (size + page - 1) / page;
      std::vector<unsigned char> resident(pages);
      ASSERT_EQ(::mincore(bytes, pages * page, resident.data()), 0) << size;
      std::size_t missing = 0;
      for (unsigned char flag : resident)
        missing += (flag & 1) == 0;
      EXPECT_EQ(missing, 0u) << size;
    }
    EXPECT_EQ(bytes[0], 7) << size;
    EXPECT_EQ(bytes[50], 8) << size;
    std::size_t nonzero = 0;
    for (std::size_t i = 51; i < size; i += 4093)
      nonzero += bytes[i] != 0;
    EXPECT_EQ(nonzero + bytes[size - 1], 0u) << size;
  }
}
