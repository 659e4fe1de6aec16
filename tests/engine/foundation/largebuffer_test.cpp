#include "engine/foundation/largebuffer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>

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
