/*
 * Exercises CList by building small lists, changing them and comparing what the iterators then
 * visit. Of builds a list from a vector, and Items and ItemsBackwards copy it back out along the
 * forward and the backward links, so a break in one chain shows even when the other is whole. The
 * size is compared as well, because it can disagree with the nodes while removals are pending
 * under a lock. The remaining helpers supply an ordering for sorted insertion and an object that
 * counts its own destruction.
 */
#include "engine/foundation/list.h"
#include "engine/foundation/string.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Walks from the head until stepping past the last node makes the iterator invalid; an empty list
// starts invalid and gives an empty vector.
template <class T>
std::vector<T> Items(CList<T> const& list)
{
  std::vector<T> out;
  for (typename CList<T>::Iterator it = list.GetHead(); it.IsValid(); ++it)
    out.push_back(*it);
  return out;
}

// Uses only the tail and the backward links, so for an intact list it returns exactly the reverse
// of Items.
template <class T>
std::vector<T> ItemsBackwards(CList<T> const& list)
{
  std::vector<T> out;
  for (typename CList<T>::Iterator it = list.GetTail(); it.IsValid(); it--)
    out.push_back(*it);
  return out;
}

CList<int> Of(std::vector<int> const& values)
{
  CList<int> list;
  for (int v : values)
    list.Append(v);
  return list;
}

// InsertSorted puts the new value before the first listed element for which this returns true.
// Inserting "bb" into a, b, c, d gives false for "a" and "b" and true for "c", so it lands between
// "b" and "c".
struct NotLess
{
  bool operator()(CString const& listed, CString const& value) const { return !(listed < value); }
};

// Adds one to an outside counter on destruction; the counter is held by address and must outlive
// the object.
struct Counted
{
  explicit Counted(int& deaths) : m_pDeaths(&deaths) {}
  virtual ~Counted() { ++*m_pDeaths; }
  int* m_pDeaths;
};
}

TEST(List, RemovingTheOnlyNodeEmptiesTheList)
{
  CList<int> list = Of({7});
  EXPECT_TRUE(list.Remove(list.GetHead()));
  EXPECT_FALSE(list.GetHead().IsValid());
  EXPECT_FALSE(list.GetTail().IsValid());
  EXPECT_EQ(list.GetSize(), 0);
  // Removing from an empty list, or through an iterator that points at no node, reports false and
  // is not an error.
  EXPECT_FALSE(list.RemoveHead());
  EXPECT_FALSE(list.RemoveTail());
  EXPECT_FALSE(list.Remove(CList<int>::Iterator()));
}

TEST(List, InsertionsKeepHeadTailAndBothDirections)
{
  CList<int> list;
  // The list grows as 2; 1 2; 1 2 4; 0 1 2 4; 0 1 2 3 4; -1 0 1 2 3 4. Insert without a position
  // puts its value at the head.
  list.Append(2);
  list.Insert(1);
  list.InsertAfter(4, list.GetTail());   // at the tail: becomes the tail
  list.InsertBefore(0, list.GetHead());  // at the head: becomes the head
  list.InsertAfter(3, 2);                // after the node holding 2
  list.InsertBefore(-1, 0);
  EXPECT_EQ(Items(list), (std::vector<int>{-1, 0, 1, 2, 3, 4}));
  EXPECT_EQ(ItemsBackwards(list), (std::vector<int>{4, 3, 2, 1, 0, -1}));
  EXPECT_EQ(*list.GetHead(), -1);
  EXPECT_EQ(*list.GetTail(), 4);
  EXPECT_EQ(list.GetSize(), 6);
  // Positions count from zero at the head, so position 3 holds 2.
  EXPECT_EQ(*list.GetIteratorAt(3), 2);

  // A value that is not held: after everything, or before everything.
  list.InsertAfter(9, 100);
  list.InsertBefore(-9, 100);
  EXPECT_EQ(*list.GetTail(), 9);
  EXPECT_EQ(*list.GetHead(), -9);
}

TEST(List, RemovalWhileLockedOnlyMarksUntilUnlock)
{
  CList<int> list = Of({1, 2, 3});
  list.Lock();
  // Under the lock the node stays linked and counted, so a walk in progress does not lose its
  // place; the element is only flagged, which IsRemoved reports.
  EXPECT_TRUE(list.Remove(2));
  EXPECT_EQ(list.GetSize(), 3);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3}));  // still visited
  EXPECT_TRUE(list.Find(2).IsValid());                  // still found
  EXPECT_TRUE(list.Find(2).IsRemoved());
  EXPECT_TRUE(list.RemoveTail());
  // Unlocking carries out both pending removals, of 2 and of the tail 3, and the size drops from 3
  // to 1.
  list.Unlock();
  EXPECT_FALSE(list.IsLocked());
  EXPECT_EQ(list.GetSize(), 1);
  EXPECT_EQ(Items(list), (std::vector<int>{1}));
  EXPECT_EQ(ItemsBackwards(list), (std::vector<int>{1}));
}

TEST(List, RemoveAllKeepsTheLock)
{
  CList<int> list = Of({1, 2});
  list.Lock();
  list.Remove(1);
  // Unlike Remove, this empties the list at once even under the lock, including the node already
  // marked. The later Unlock must find nothing pending, or the size would be counted down twice.
  list.RemoveAll();
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_TRUE(list.IsLocked());
  list.Unlock();
  EXPECT_EQ(list.GetSize(), 0);
}

TEST(List, InsertSortedWithNotLessKeepsAscendingOrderNewBeforeEquals)
{
  CList<CString> names;
  // With no listed element to compare, the value simply becomes the only node.
  names.InsertSorted("m", NotLess());
  EXPECT_EQ(names.GetSize(), 1);

  CList<CString> list;
  list.Append("b");
  list.Append("c");
  list.InsertSorted("a", NotLess());
  EXPECT_EQ(*list.GetHead(), "a");
  // The predicate is false for each listed name, so the value goes to the tail.
  list.InsertSorted("d", NotLess());
  EXPECT_EQ(*list.GetTail(), "d");
  list.InsertSorted("bb", NotLess());
  EXPECT_EQ(Items(list), (std::vector<CString>{"a", "b", "bb", "c", "d"}));

  // Equal keys: the new value goes before the listed equals.
  CList<std::pair<int, int>> pairs;
  // Compares only the first members, so the second member can tell two equal keys apart and show
  // which was inserted later.
  auto byKey = [](std::pair<int, int> const& listed, std::pair<int, int> const& value) { return listed.first >= value.first; };
  pairs.InsertSorted({1, 0}, byKey);
  pairs.InsertSorted({1, 1}, byKey);
  EXPECT_EQ(pairs.GetHead()->second, 1);
}

TEST(List, CopiesAreIndependentAndUnlocked)
{
  CList<int> original = Of({1, 2, 3});
  original.Lock();
  // The lock belongs to one list object and is not copied, which is why the Remove on the copy
  // takes effect immediately.
  CList<int> copy(original);
  EXPECT_FALSE(copy.IsLocked());
  copy.Remove(2);
  EXPECT_EQ(Items(copy), (std::vector<int>{1, 3}));
  EXPECT_EQ(Items(original), (std::vector<int>{1, 2, 3}));

  CList<int> assigned = Of({9});
  assigned.Lock();
  // Assignment replaces the old element 9 and also ends the target's own lock.
  assigned = original;
  EXPECT_FALSE(assigned.IsLocked());
  EXPECT_EQ(Items(assigned), (std::vector<int>{1, 2, 3}));

  CList<int>& self = assigned;
  // An assignment that cleared its target before reading the source would lose all three elements
  // here.
  assigned = self;
  EXPECT_EQ(Items(assigned), (std::vector<int>{1, 2, 3}));

  // The source grows while it is being read, so the merge has to stop after the three elements
  // held at the start; following the moving tail would never end.
  assigned.Merge(assigned);
  EXPECT_EQ(Items(assigned), (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

TEST(List, FindAndRemoveOfMissingElements)
{
  CList<int> list = Of({1, 2, 1});
  EXPECT_FALSE(list.Find(5).IsValid());
  EXPECT_FALSE(list.Remove(5));
  EXPECT_EQ(list.GetSize(), 3);
  // The increment steps past the first 1, so the search goes on from the 2 and reaches the 1 at
  // the tail.
  CList<int>::Iterator second = list.FindNext(++list.Find(1), 1);
  EXPECT_EQ(second, list.GetTail());
  // Removal by value takes only the first match and leaves the later 1 in place.
  EXPECT_TRUE(list.Remove(1));
  EXPECT_EQ(Items(list), (std::vector<int>{2, 1}));
}

TEST(List, PointerListsOwnNothingUntilDeleteAll)
{
  int deaths = 0;
  Counted* kept = new Counted(deaths);
  {
    CList<Counted*> list;
    list.Append(kept);
  }
  EXPECT_EQ(deaths, 0) << "destroying a list of pointers deletes no object";
  delete kept;
  // Deleting the kept object raised the counter to 1, so it starts again from zero.
  deaths = 0;

  CList<Counted*> list;
  list.Append(new Counted(deaths));
  list.Append(nullptr);
  list.Append(new Counted(deaths));
  // The null entry must be passed over without harm: three entries, two deaths.
  list.ForEach(Delete<Counted>());
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(list.GetSize(), 3) << "ForEach with Delete leaves the pointers";
  // The list still holds pointers to deleted objects; RemoveAll drops them without touching what
  // they point to. DeleteAll on them would delete the same objects twice.
  list.RemoveAll();

  list.Append(new Counted(deaths));
  list.Append(nullptr);
  DeleteAll(list);
  EXPECT_EQ(deaths, 3);
  EXPECT_EQ(list.GetSize(), 0);
}

// A node moved to a tail keeps its element and leaves both chains whole in both directions,
// from any place of either list, the target itself included.
TEST(List, MoveToTailRelinksOneNodeFromAnyPlace)
{
  // When same is set, the node moves within the from list, the to list is not the target, and both
  // expected results are equal.
  struct SCase
  {
    std::vector<int> from;
    std::vector<int> to;
    int at;
    bool same;
    std::vector<int> fromAfter;
    std::vector<int> toAfter;
  };
  SCase const cases[] = {
      {{1, 2, 3}, {9}, 0, false, {2, 3}, {9, 1}},
      {{1, 2, 3}, {9}, 1, false, {1, 3}, {9, 2}},
      {{1, 2, 3}, {}, 2, false, {1, 2}, {3}},
      {{1}, {8, 9}, 0, false, {}, {8, 9, 1}},
      {{1, 2, 3}, {}, 0, true, {2, 3, 1}, {2, 3, 1}},
      {{1, 2, 3}, {}, 1, true, {1, 3, 2}, {1, 3, 2}},
      {{1, 2, 3}, {}, 2, true, {1, 2, 3}, {1, 2, 3}},
  };
  for (SCase const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "at " << c.at << (c.same ? " within one list" : ""));
    CList<int> from = Of(c.from);
    CList<int> to = Of(c.to);
    CList<int>& target = c.same ? from : to;
    // Taken before the move and compared afterwards, so relinking has to keep the node itself; a
    // new node with an equal value would fail.
    CList<int>::Iterator const node = from.GetIteratorAt(c.at);
    target.MoveToTail(from, node);
    EXPECT_EQ(target.GetTail(), node) << "the same node, not a copy";
    for (CList<int> const* list : {&from, &target})
    {
      // With one list for both roles the two addresses are equal, and fromAfter is used twice.
      std::vector<int> const& expected = list == &from ? c.fromAfter : c.toAfter;
      EXPECT_EQ(Items(*list), expected);
      EXPECT_EQ(ItemsBackwards(*list), std::vector<int>(expected.rbegin(), expected.rend()));
      EXPECT_EQ(list->GetSize(), static_cast<int>(expected.size()));
    }
  }
}

// Moving a whole list appends its nodes in order and empties it; an empty or the same list
// changes nothing.
TEST(List, MoveAllToTailAppendsTheWholeOtherList)
{
  struct SCase
  {
    std::vector<int> to;
    std::vector<int> from;
    std::vector<int> after;
  };
  SCase const cases[] = {
      {{1, 2}, {3, 4, 5}, {1, 2, 3, 4, 5}},
      {{}, {3, 4}, {3, 4}},
      {{1, 2}, {}, {1, 2}},
      {{}, {}, {}},
  };
  for (SCase const& c : cases)
  {
    CList<int> to = Of(c.to);
    CList<int> from = Of(c.from);
    to.MoveAllToTail(from);
    EXPECT_EQ(Items(to), c.after);
    EXPECT_EQ(ItemsBackwards(to), std::vector<int>(c.after.rbegin(), c.after.rend()));
    EXPECT_EQ(to.GetSize(), static_cast<int>(c.after.size()));
    EXPECT_TRUE(from.IsEmpty());
    EXPECT_FALSE(from.GetHead().IsValid() || from.GetTail().IsValid());
    // A stale tail left behind would link the 9 into the other list's chain, so appending shows
    // that the emptied list really let go of its nodes.
    from.Append(9);
    EXPECT_EQ(Items(from), std::vector<int>{9}) << "the emptied list is usable";
  }
  CList<int> self = Of({1, 2});
  self.MoveAllToTail(self);
  EXPECT_EQ(Items(self), (std::vector<int>{1, 2}));
}
