// Copies of a list taken on one shared buffer: the copy from a list, the copy of what an index
// gives (its null results left out), a copy nested inside another, and the room given back.
#include <gtest/gtest.h>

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
} // namespace
