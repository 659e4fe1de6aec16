/*
 * Pins down the behaviour of CArray that callers lean on: element order, iterator validity, failed
 * removals and ownership of pointers. Of builds the starting arrays, and GetVector exposes the
 * contents for whole comparisons.
 */
#include "engine/foundation/array.h"
#include "engine/foundation/functors.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
CArray<int> Of(std::vector<int> const& values)
{
  CArray<int> array;
  for (int v : values)
    array.Add(v);
  return array;
}
}

TEST(Array, InsertGoesToTheFront)
{
  CArray<int> array = Of({1, 2});
  array.Insert(0);
  EXPECT_EQ(array.GetVector(), (std::vector<int>{0, 1, 2}));
}

TEST(Array, HeadAndTailOfAnEmptyArrayAreInvalid)
{
  CArray<int> array;
  EXPECT_FALSE(array.GetHead().IsValid());
  EXPECT_FALSE(array.GetTail().IsValid());
  // Removing from an empty array reports false, and the array stays usable for the Add that
  // follows.
  EXPECT_FALSE(array.RemoveTail());
  array.Add(5);
  EXPECT_TRUE(array.GetTail().IsValid());
  EXPECT_EQ(array.GetTailData(), 5);
}

TEST(Array, RemoveKeepsTheOrderAndMovesTheFollowerIntoPlace)
{
  CArray<int> array = Of({1, 2, 3});
  CArray<int>::Iterator middle = array.GetHead() + 1;
  EXPECT_TRUE(array.Remove(middle));
  EXPECT_EQ(array.GetVector(), (std::vector<int>{1, 3}));
  // The iterator keeps its place at index 1, where the 3 has moved, so a loop that removes must
  // not advance after a removal.
  EXPECT_EQ(*middle, 3);

  EXPECT_FALSE(array.Remove(7));
  EXPECT_EQ(array.GetVector(), (std::vector<int>{1, 3}));
  // Two elements remain, so head + 2 is one past the last.
  EXPECT_FALSE(array.Remove(array.GetHead() + 2));
  EXPECT_TRUE(array.Remove(3));
  EXPECT_TRUE(array.RemoveTail());
  EXPECT_FALSE(array.Remove(array.GetHead()));
}

TEST(Array, SearchesAndIterators)
{
  CArray<int> array = Of({4, 5, 4});
  CArray<int>::Iterator first = array.Find(4);
  ASSERT_TRUE(first.IsValid());
  EXPECT_EQ(first.GetIndex(), 0);
  // The search starts at index 1, passes the 5 and stops at the second 4.
  EXPECT_EQ(array.FindNext(first + 1, 4).GetIndex(), 2);
  EXPECT_FALSE(array.Find(9).IsValid());
  EXPECT_TRUE(array.Contains(5));
  EXPECT_FALSE(array.Contains(6));

  CArray<int>::Iterator it = array.GetHead();
  CArray<int>::Iterator was = it++;
  EXPECT_EQ(was.GetIndex(), 0);
  EXPECT_EQ(it.Next().GetIndex(), 2);
  CArray<int> other = Of({1});
  EXPECT_FALSE(it.IsValid(other));

  CArray<int> const& constant = array;
  CArray<int>::ConstIterator c = constant.Find(5);
  EXPECT_TRUE(c.IsValid());
  EXPECT_EQ(*c, 5);
}

TEST(Array, AppendCopiesAnotherArrayAndItself)
{
  CArray<int> array = Of({1, 2});
  array.Append(Of({3}));
  // Appending an array to itself must copy just the three elements present at the start, even if
  // its storage moves while growing.
  array.Append(array);
  EXPECT_EQ(array.GetVector(), (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

TEST(Array, ForEachWithDeleteLeavesThePointers)
{
  int deaths = 0;
  struct Counted
  {
    int* p;
    ~Counted() { ++*p; }
  };
  CArray<Counted*> array;
  array.Add(new Counted{&deaths});
  // The null entry checks that Delete tolerates it: one death is counted for two entries.
  array.Add(nullptr);
  array.ForEach(Delete<>());
  EXPECT_EQ(deaths, 1);
  // The array still holds both entries, the first now dangling, so it must not be dereferenced
  // after this.
  EXPECT_EQ(array.GetSize(), 2);
}
