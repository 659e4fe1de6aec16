// The king's walk copies: each holds the block as it was when taken, whatever the block and the
// nested copies do afterwards, and a copy given back leaves its room to the next one.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "game/ai/aikingwalkcopy.h"

namespace
{
// Addresses only: a copy never reads what its elements point at.
CUnit* FakeUnit(std::size_t n)
{
  static char storage[64];
  return reinterpret_cast<CUnit*>(&storage[n % sizeof storage]);
}

std::vector<CUnit*> Units(std::size_t from, std::size_t count)
{
  std::vector<CUnit*> units;
  for (std::size_t n = 0; n < count; ++n)
    units.push_back(FakeUnit(from + n));
  return units;
}

std::vector<CUnit*> Walk(CKingWalkCopy<CUnit*> const& copy)
{
  std::vector<CUnit*> walked;
  for (std::size_t at = 0; at < copy.size(); ++at)
    walked.push_back(copy[at]);
  EXPECT_EQ(walked, std::vector<CUnit*>(copy.begin(), copy.end()));
  return walked;
}

TEST(KingWalkCopy, HoldsTheBlockAsTakenWhateverTheBlockDoesAfterwards)
{
  struct SCase
  {
    char const* what;
    std::function<void(std::vector<CUnit*>&)> change;
  };
  SCase const cases[] = {
      {"nothing", [](std::vector<CUnit*>&) {}},
      {"a unit appended, the block moved", [](std::vector<CUnit*>& b) { b.resize(b.capacity() + 1, FakeUnit(40)); }},
      {"the first unit erased", [](std::vector<CUnit*>& b) { b.erase(b.begin()); }},
      {"the units replaced", [](std::vector<CUnit*>& b) { b.assign(3, FakeUnit(41)); }},
      {"the block emptied", [](std::vector<CUnit*>& b) { b.clear(); }},
  };
  for (SCase const& c : cases)
  {
    std::vector<CUnit*> block = Units(0, 7);
    std::vector<CUnit*> const taken = block;
    CKingWalkCopy<CUnit*> const copy(block);
    c.change(block);
    EXPECT_EQ(Walk(copy), taken) << c.what;
  }
  std::vector<CUnit*> const empty;
  CKingWalkCopy<CUnit*> const none(empty);
  EXPECT_EQ(none.size(), 0u);
  EXPECT_EQ(none.begin(), none.end());
}

// Each depth below the walk's own copies a block of its own length and checks every outer
// copy after it took its own: deeper walks add buffers, which must not move the outer ones.
void Nest(std::size_t depth, std::vector<CKingWalkCopy<CUnit*> const*>& outer)
{
  std::vector<CUnit*> block = Units(depth, depth + 1);
  CKingWalkCopy<CUnit*> const copy(block);
  block.clear();
  outer.push_back(&copy);
  EXPECT_EQ(CKingWalkCopy<CUnit*>::Depth(), outer.size());
  for (std::size_t level = 0; level < outer.size(); ++level)
    EXPECT_EQ(Walk(*outer[level]), Units(level, level + 1)) << "depth " << depth << ", level " << level;
  if (depth + 1 < 12)
    Nest(depth + 1, outer);
  outer.pop_back();
}

TEST(KingWalkCopy, NestedCopiesLeaveTheOuterOnesAndGiveTheirRoomBack)
{
  ASSERT_EQ(CKingWalkCopy<CUnit*>::Depth(), 0u);
  std::vector<CKingWalkCopy<CUnit*> const*> outer;
  Nest(0, outer);
  EXPECT_EQ(CKingWalkCopy<CUnit*>::Depth(), 0u);
  // Given back, the buffers serve the next walks with the blocks they are given.
  {
    std::vector<CUnit*> const first = Units(5, 2);
    CKingWalkCopy<CUnit*> const again(first);
    std::vector<CUnit*> const second = Units(9, 4);
    CKingWalkCopy<CUnit*> const inner(second);
    EXPECT_EQ(Walk(again), first);
    EXPECT_EQ(Walk(inner), second);
  }
  // Another element type has buffers of its own.
  std::vector<CUnit*> const units = Units(0, 3);
  CKingWalkCopy<CUnit*> const unitCopy(units);
  std::vector<CProvince*> const provinces{reinterpret_cast<CProvince*>(FakeUnit(20))};
  CKingWalkCopy<CProvince*> const provinceCopy(provinces);
  EXPECT_EQ(CKingWalkCopy<CProvince*>::Depth(), 1u);
  EXPECT_EQ(CKingWalkCopy<CUnit*>::Depth(), 1u);
  EXPECT_EQ(Walk(unitCopy), units);
  EXPECT_EQ(provinceCopy[0], provinces[0]);
}
} // namespace
