// Copies of a list taken on a buffer per depth: the copy from a list, the copy of what an index
// gives (its null results left out), a copy nested inside another, the block changed after the
// copy, and the room given back.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <list>
#include <vector>

#include "engine/foundation/stackedcopy.h"

namespace
{
std::vector<int const*> Walk(CStackedCopy<int const*> const& copy)
{
  std::vector<int const*> walked;
  for (int const* item : copy)
    walked.push_back(item);
  return walked;
}

TEST(StackedCopy, CopiesAListOrWhatAnIndexGivesAndNestsAboveTheOuterCopy)
{
  int const values[5] = {10, 11, 12, 13, 14};
  std::list<int const*> list{&values[0], &values[1]};
  CStackedCopy<int const*> outer(list);
  list.clear();
  EXPECT_EQ(Walk(outer), (std::vector<int const*>{&values[0], &values[1]})) << "the copy outlives the list";
  {
    // Only the odd entries: the even ones give null and are left out.
    CStackedCopy<int const*> const odd(5, [&](int index) { return index % 2 != 0 ? &values[index] : nullptr; });
    EXPECT_EQ(Walk(odd), (std::vector<int const*>{&values[1], &values[3]}));
    EXPECT_EQ(Walk(outer), (std::vector<int const*>{&values[0], &values[1]})) << "the outer copy stands below";
    CStackedCopy<int const*> const none(0, [&](int) { return &values[0]; });
    EXPECT_EQ(none.size(), 0u);
  }
  // The nested copies gave their room back: the next one starts right above the outer copy.
  CStackedCopy<int const*> const next(3, [&](int index) { return &values[index + 2]; });
  EXPECT_EQ(Walk(next), (std::vector<int const*>{&values[2], &values[3], &values[4]}));
  EXPECT_EQ(Walk(outer), (std::vector<int const*>{&values[0], &values[1]}));
}
// Addresses only: a copy never reads what its elements point at.
int const* Fake(std::size_t n)
{
  static int storage[64];
  return &storage[n % 64];
}

std::vector<int const*> Fakes(std::size_t from, std::size_t count)
{
  std::vector<int const*> items;
  for (std::size_t n = 0; n < count; ++n)
    items.push_back(Fake(from + n));
  return items;
}

TEST(StackedCopy, HoldsTheBlockAsTakenWhateverTheBlockDoesAfterwards)
{
  struct SCase
  {
    char const* what;
    std::function<void(std::vector<int const*>&)> change;
  };
  SCase const cases[] = {
      {"nothing", [](std::vector<int const*>&) {}},
      {"an item appended, the block moved", [](std::vector<int const*>& b) { b.resize(b.capacity() + 1, Fake(40)); }},
      {"the first item erased", [](std::vector<int const*>& b) { b.erase(b.begin()); }},
      {"the items replaced", [](std::vector<int const*>& b) { b.assign(3, Fake(41)); }},
      {"the block emptied", [](std::vector<int const*>& b) { b.clear(); }},
  };
  for (SCase const& c : cases)
  {
    std::vector<int const*> block = Fakes(0, 7);
    std::vector<int const*> const taken = block;
    CStackedCopy<int const*> const copy(block);
    c.change(block);
    EXPECT_EQ(Walk(copy), taken) << c.what;
  }
  std::vector<int const*> const empty;
  CStackedCopy<int const*> const none(empty);
  EXPECT_EQ(none.size(), 0u);
  EXPECT_EQ(none.begin(), none.end());
}

// Each depth copies a block of its own length and checks every outer copy after it took its
// own: deeper walks add buffers, which must not move the outer ones.
void Nest(std::size_t depth, std::vector<CStackedCopy<int const*> const*>& outer)
{
  std::vector<int const*> block = Fakes(depth, depth + 1);
  CStackedCopy<int const*> const copy(block);
  block.clear();
  outer.push_back(&copy);
  EXPECT_EQ(CStackedCopy<int const*>::Depth(), outer.size());
  for (std::size_t level = 0; level < outer.size(); ++level)
    EXPECT_EQ(Walk(*outer[level]), Fakes(level, level + 1)) << "depth " << depth << ", level " << level;
  if (depth + 1 < 12)
    Nest(depth + 1, outer);
  outer.pop_back();
}

TEST(StackedCopy, NestedCopiesLeaveTheOuterOnesAndGiveTheirRoomBack)
{
  ASSERT_EQ(CStackedCopy<int const*>::Depth(), 0u);
  std::vector<CStackedCopy<int const*> const*> outer;
  Nest(0, outer);
  EXPECT_EQ(CStackedCopy<int const*>::Depth(), 0u);
  // An index copy whose `at` takes copies of its own, deeper than any buffer so far: its own
  // buffer must survive the buffers added under it.
  std::function<void(std::size_t)> deepen = [&deepen](std::size_t left) {
    CStackedCopy<int const*> const copy(Fakes(left, 40));
    if (left > 0)
      deepen(left - 1);
  };
  CStackedCopy<int const*> const built(3, [&deepen](int index) {
    deepen(static_cast<std::size_t>(index) * 8 + 12);
    return Fake(static_cast<std::size_t>(index) + 30);
  });
  EXPECT_EQ(Walk(built), Fakes(30, 3));
  // Another element type has buffers of its own.
  std::vector<char const*> const letters{"a", "b"};
  CStackedCopy<char const*> const letterCopy(letters);
  EXPECT_EQ(CStackedCopy<char const*>::Depth(), 1u);
  EXPECT_EQ(CStackedCopy<int const*>::Depth(), 1u);
  EXPECT_EQ(letterCopy[1], letters[1]);
}
} // namespace
