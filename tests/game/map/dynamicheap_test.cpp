#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "game/map/dynamicheap.h"
#include "plainheap.h"

namespace
{
struct SItem
{
  float key;
  int order; // when it was pushed
  float GetKey() const { return key; }
};

std::vector<int> PopOrder(std::vector<float> const& keys)
{
  std::vector<SItem> items;
  for (std::size_t i = 0; i < keys.size(); ++i)
    items.push_back({keys[i], static_cast<int>(i)});
  CDynamicHeap<SItem> heap;
  for (SItem& item : items)
    heap.Push(&item);
  std::vector<int> order;
  while (SItem* item = heap.Pop())
    order.push_back(item->order);
  return order;
}
}

// Equal keys leave in the order the tree's shape gives them, which every machine repeats.
TEST(DynamicHeap, TiesFollowTheTreeShape)
{
  struct Case
  {
    char const* rule;
    std::vector<float> keys;
    std::vector<int> order;
  } const cases[] = {
      {"of two equal keys the one pushed first leaves first", {5, 3, 3}, {1, 2, 0}},
      {"an item higher in the tree stays above an equal one", {1, 1, 1, 1}, {0, 3, 2, 1}},
      {"the left child wins a tie between children", {0, 2, 2, 9}, {0, 1, 2, 3}},
      {"the last item moved to the root stays above equal children", {4, 2, 2, 2, 1}, {4, 3, 1, 2, 0}},
  };
  for (Case const& c : cases)
    EXPECT_EQ(PopOrder(c.keys), c.order) << c.rule;
}

TEST(DynamicHeap, PopsEveryItemInKeyOrder)
{
  std::mt19937 generator(7);
  std::vector<float> keys(500);
  for (float& key : keys)
    key = static_cast<float>(generator() % 50);
  std::vector<int> const order = PopOrder(keys);
  ASSERT_EQ(order.size(), keys.size());
  for (std::size_t i = 1; i < order.size(); ++i)
    EXPECT_LE(keys[static_cast<std::size_t>(order[i - 1])], keys[static_cast<std::size_t>(order[i])]);
}

TEST(DynamicHeap, PeekEraseAndVisitOrder)
{
  CDynamicHeap<SItem> heap;
  EXPECT_TRUE(heap.IsEmpty());
  EXPECT_EQ(heap.Pop(), nullptr);
  EXPECT_EQ(heap.Peek(), nullptr);
  EXPECT_EQ(heap.GetLevel(), 0);
  std::vector<SItem> items = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}};
  for (SItem& item : items)
    heap.Push(&item);
  EXPECT_EQ(heap.GetSize(), 5);
  EXPECT_EQ(heap.GetLevel(), 4);
  EXPECT_EQ(heap.Peek(), &items[0]);
  // Positions 1, 2, 4, 5, 3: each cell, then its left subtree, then its right.
  std::vector<int> visited;
  heap.ForEachItem([&visited](SItem* item) { visited.push_back(item->order); });
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 3, 4, 2}));
  heap.Erase();
  EXPECT_TRUE(heap.IsEmpty());
  EXPECT_EQ(items[4].key, 5.0f); // items are not the heap's
}

// The heap's order against the rule written out plainly (sink from the root while the smaller
// child, the left one on a tie, is strictly smaller), over interleaved pushes and pops of keys
// with many ties: every pop must give the very item the plain rule gives.
TEST(DynamicHeap, PopsAsThePlainSinkingRuleDoes)
{
  std::mt19937 generator(11);
  std::vector<SItem> items(4000);
  CDynamicHeap<SItem> heap;
  TPlainHeap<SItem> reference;
  std::size_t pushed = 0;
  int pops = 0;
  while (pushed < items.size() || !heap.IsEmpty())
  {
    if (pushed < items.size() && generator() % 3 != 0)
    {
      items[pushed] = {static_cast<float>(generator() % 8), static_cast<int>(pushed)};
      heap.Push(&items[pushed]);
      reference.Push(&items[pushed]);
      ++pushed;
      continue;
    }
    SItem* expected = reference.Pop();
    ASSERT_EQ(heap.Pop(), expected) << "pop " << pops;
    ++pops;
  }
  EXPECT_EQ(reference.Pop(), nullptr);
}

// The keyed heap of the pixel search against the plain rule, the way the search uses it: a pop,
// then the popped node's children, keyed no lower than it, with keys from a handful of values
// so that equal keys meet at the top all the time; the heap grows past many levels and shrinks
// again, and is erased and reused. Every pop must give the very value the plain rule gives.
TEST(DynamicHeap, TheKeyedHeapPopsAsThePlainRuleWhileGrowingAndShrinking)
{
  struct SNode
  {
    float key;
    uint32_t index;
  };
  std::mt19937 generator(3);
  CKeyedHeap<float, uint32_t> heap;
  for (int round = 0; round < 6; ++round)
  {
    heap.Erase();
    std::deque<SNode> nodes;
    TPlainHeap<SNode> reference;
    auto push = [&](float key) {
      nodes.push_back(SNode{key, static_cast<uint32_t>(nodes.size())});
      heap.Push(key, nodes.back().index);
      reference.Push(&nodes.back());
    };
    push(0.0f);
    // Growing while pops bring up to four children, then shrinking while they bring at most one.
    int const grow = 600 + 700 * round;
    for (int pops = 0; !heap.IsEmpty(); ++pops)
    {
      SNode const* expected = reference.Pop();
      uint32_t got = 0;
      ASSERT_TRUE(heap.Pop(got));
      ASSERT_EQ(got, expected->index) << "round " << round << " pop " << pops;
      ASSERT_EQ(heap.GetSize(), static_cast<int>(reference.items.size()) - 1);
      int const children = static_cast<int>(generator() % (pops < grow ? 5 : 2));
      for (int c = 0; c < children && nodes.size() < 20000; ++c)
        push(expected->key + static_cast<float>(generator() % (round % 2 == 0 ? 3 : 40)));
    }
    EXPECT_EQ(reference.Pop(), nullptr);
    uint32_t none = 7;
    EXPECT_FALSE(heap.Pop(none));
  }
}

// A heap whose room was found first (Reserve), filled to that room without looking for it, as
// the area searches fill it: the same pops as the plain rule, down to the last value.
TEST(DynamicHeap, AHeapFilledToItsFoundRoomPopsAsThePlainRule)
{
  struct SNode
  {
    float key;
    uint32_t index;
  };
  std::mt19937 generator(5);
  for (std::size_t const count : {1u, 2u, 3u, 7u, 8u, 1000u, 1025u})
  {
    CKeyedHeap<float, uint32_t> heap;
    heap.Reserve(count);
    std::vector<SNode> nodes(count);
    TPlainHeap<SNode> reference;
    for (std::size_t i = 0; i < count; ++i)
    {
      nodes[i] = SNode{static_cast<float>(generator() % 3), static_cast<uint32_t>(i)};
      heap.PushWithinRoom(nodes[i].key, nodes[i].index);
      reference.Push(&nodes[i]);
    }
    for (std::size_t pops = 0; pops < count; ++pops)
    {
      uint32_t got = 0;
      ASSERT_TRUE(heap.Pop(got)) << count;
      ASSERT_EQ(got, reference.Pop()->index) << count << " pop " << pops;
    }
    uint32_t none = 0;
    EXPECT_FALSE(heap.Pop(none)) << count;
  }
}
