#include "engine/foundation/sparenodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<int> Items(CList<int> const& list)
{
  std::vector<int> out;
  for (CList<int>::Iterator it = list.GetHead(); it.IsValid(); ++it)
    out.push_back(*it);
  return out;
}

std::vector<int> ItemsBackwards(CList<int> const& list)
{
  std::vector<int> out;
  for (CList<int>::Iterator it = list.GetTail(); it.IsValid(); --it)
    out.push_back(*it);
  return out;
}
} // namespace

// Two lists sharing kept nodes go through appends, removals (of present, repeated and missing
// elements), clearing and a lock in turn; after each step both equal lists given the plain
// calls, in both directions, and the nodes kept are those the steps freed and did not take back.
TEST(SpareNodes, EveryStepLeavesTheListsAsThePlainCallsWould)
{
  enum EOp
  {
    APPEND,
    REMOVE,
    REMOVE_ALL,
    LOCK,
    UNLOCK
  };
  struct SStep
  {
    int list;
    EOp op;
    int value;
    int kept;
  };
  SStep const steps[] = {
      {0, APPEND, 1, 0},  {0, APPEND, 2, 0}, {0, APPEND, 1, 0},  {1, APPEND, 5, 0},  {0, REMOVE, 1, 1},
      {0, REMOVE, 7, 1},  {1, APPEND, 6, 0}, {1, APPEND, 7, 0},  {0, REMOVE_ALL, 0, 2}, {0, APPEND, 3, 1},
      {1, REMOVE, 7, 2},  {1, REMOVE, 5, 3}, {1, APPEND, 8, 2},  {1, LOCK, 0, 2},    {1, REMOVE, 6, 2},
      {1, APPEND, 9, 2},  {1, REMOVE_ALL, 0, 2}, {1, UNLOCK, 0, 2}, {1, APPEND, 4, 1}, {0, REMOVE, 3, 2},
  };
  CSpareNodes<int> spare;
  CList<int> kept[2];
  CList<int> plain[2];
  for (SStep const& step : steps)
  {
    SCOPED_TRACE(testing::Message() << "list " << step.list << " op " << step.op << " value " << step.value);
    CList<int>& list = kept[step.list];
    CList<int>& expected = plain[step.list];
    switch (step.op)
    {
    case APPEND:
      spare.Append(list, step.value);
      expected.Append(step.value);
      break;
    case REMOVE:
      EXPECT_EQ(spare.Remove(list, step.value), expected.Remove(step.value));
      break;
    case REMOVE_ALL:
      spare.RemoveAll(list);
      expected.RemoveAll();
      break;
    case LOCK:
      list.Lock();
      expected.Lock();
      break;
    case UNLOCK:
      list.Unlock();
      expected.Unlock();
      break;
    }
    for (int i = 0; i < 2; ++i)
    {
      EXPECT_EQ(Items(kept[i]), Items(plain[i])) << "list " << i;
      EXPECT_EQ(ItemsBackwards(kept[i]), ItemsBackwards(plain[i])) << "list " << i;
      EXPECT_EQ(kept[i].GetSize(), plain[i].GetSize()) << "list " << i;
    }
    EXPECT_EQ(spare.GetKept(), step.kept) << "a locked list's removals keep nothing";
  }
}

// Removals past the bound free their nodes: a list emptied for good holds no memory for long.
TEST(SpareNodes, KeepsABoundedNumberOfNodes)
{
  CSpareNodes<int> spare(8);
  CList<int> list;
  for (int i = 0; i < 12; ++i)
    spare.Append(list, i);
  for (int i = 0; i < 10; ++i)
    EXPECT_TRUE(spare.Remove(list, i));
  EXPECT_EQ(Items(list), (std::vector<int>{10, 11}));
  EXPECT_EQ(spare.GetKept(), 8);
  spare.RemoveAll(list);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(spare.GetKept(), 8) << "freed at the bound";
  for (int i = 0; i < 10; ++i)
    spare.Append(list, i);
  EXPECT_EQ(spare.GetKept(), 0);
  EXPECT_EQ(Items(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}
