#include "engine/foundation/ternary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
int Depth(CTernary<int*>::Node* node)
{
  if (node == nullptr)
    return 0;
  return 1 + std::max(Depth(node->m_pLo), Depth(node->m_pHi));
}

// A value whose assignment into a node records its index: the tree stores a value only by
// assignment, so the record is the order in which the batch insert reached the names.
struct SRecorded
{
  static std::vector<int>* s_pLog;
  int m_nIndex = -1;
  SRecorded() = default;
  explicit SRecorded(int index) : m_nIndex(index) {}
  SRecorded(SRecorded const&) = default;
  SRecorded& operator=(SRecorded const& other)
  {
    m_nIndex = other.m_nIndex;
    if (s_pLog && m_nIndex >= 0)
      s_pLog->push_back(m_nIndex);
    return *this;
  }
  explicit operator bool() const { return m_nIndex >= 0; }
};
std::vector<int>* SRecorded::s_pLog = nullptr;

// Queues n names whose sorted position is their index, added in a scrambled order.
std::vector<int> BatchOrder(int n)
{
  std::vector<int> log;
  SRecorded::s_pLog = &log;
  {
    CTernary<SRecorded> tree;
    tree.Lock();
    for (int k = 0; k < n; ++k)
    {
      int i = (k * 11 + 3) % n;  // 11 is coprime with every n tested
      char name[3] = {static_cast<char>('a' + i / 26), static_cast<char>('a' + i % 26), 0};
      tree.Add(name, SRecorded(i));
    }
    tree.Unlock();
  }
  SRecorded::s_pLog = nullptr;
  return log;
}
}

TEST(Ternary, BatchInsertOrderIsBalanced)
{
  using V = std::vector<int>;
  struct Case { int n; V order; };
  Case const cases[] = {
    {1, {0}},
    {2, {1, 0}},
    {3, {1, 0, 2}},
    {4, {2, 1, 3, 0}},
    {5, {2, 1, 3, 0, 4}},
    {6, {3, 1, 5, 0, 2, 4}},
    {8, {4, 2, 6, 1, 3, 5, 7, 0}},
    {9, {4, 2, 5, 8, 1, 3, 7, 0, 6}},
    {10, {5, 2, 8, 1, 3, 7, 9, 0, 4, 6}},
    {16, {8, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15, 0}},
  };
  for (Case const& c : cases)
    EXPECT_EQ(BatchOrder(c.n), c.order) << "n = " << c.n;
}

TEST(Ternary, SevenBatchedNamesMakeATreeOfDepthThree)
{
  std::vector<int> order = BatchOrder(7);
  EXPECT_EQ(order, (std::vector<int>{3, 1, 5, 0, 2, 4, 6}));

  CTernary<int*> tree;
  int v = 0;
  tree.Lock();
  for (char const* name : {"gamma", "alpha", "eta", "beta", "delta", "zeta", "fi"})
    tree.Add(name, &v);
  tree.Unlock();
  EXPECT_EQ(Depth(tree.GetRoot()), 3);
  EXPECT_EQ(tree.GetRoot()->m_cChar, 'e');  // the middle of a b d e f g z
}

TEST(Ternary, QueueOrderIsCaseSensitive)
{
  // The queue holds B before a (capitals order first); with two entries the batch inserts
  // index 1 first, so a reaches the tree before B.
  std::vector<int> log;
  SRecorded::s_pLog = &log;
  {
    CTernary<SRecorded> tree;
    tree.Lock();
    tree.Add("a", SRecorded(10));
    tree.Add("B", SRecorded(20));
    tree.Unlock();
  }
  SRecorded::s_pLog = nullptr;
  EXPECT_EQ(log, (std::vector<int>{10, 20}));
}

TEST(Ternary, EqualQueuedNamesKeepTheirOrderAndTheLaterInsertionWins)
{
  CTernary<int*> tree;
  int first = 1, second = 2;
  tree.Lock();
  tree.Add("x", &first);
  tree.Add("X", &second);  // queues before x: capitals order first
  tree.Unlock();
  // Queue X(second), x(first): index 1 (first) goes in first, then index 0 (second).
  EXPECT_EQ(tree.Get("x"), &second);
  EXPECT_EQ(tree.GetCount(), 2);
}

TEST(Ternary, ForEachVisitsEveryStoredValueOnce)
{
  int deaths = 0;
  struct Counted
  {
    int* p;
    ~Counted() { ++*p; }
  };
  CTernary<Counted*> tree;
  tree.Add("abc", new Counted{&deaths});
  tree.Add("abd", new Counted{&deaths});
  tree.Add("b", new Counted{&deaths});
  tree.ForEach(Delete<>());
  EXPECT_EQ(deaths, 3);  // the prefixes a and ab contribute nothing
}

TEST(Ternary, LongNamesDoNotExhaustTheStack)
{
  CTernary<int*> tree;
  int v = 1;
  std::string name(200000, 'q');
  tree.Add(name.c_str(), &v);
  EXPECT_EQ(tree.Get(name.c_str()), &v);
  int seen = 0;
  tree.ForEach([&](int*) { ++seen; });
  EXPECT_EQ(seen, 1);
}

TEST(Ternary, LookupIgnoresTheCaseOfAToZ)
{
  CTernary<int*> tree;
  int v = 1;
  tree.Add("Topbar", &v);
  for (char const* name : {"topbar", "TOPBAR", "TopBar", "Topbar"})
    EXPECT_EQ(tree.Get(name), &v) << name;
  EXPECT_EQ(tree.Get("topba"), nullptr);
  EXPECT_EQ(tree.Get("topbars"), nullptr);
  EXPECT_EQ(tree.Get(CString("TOPBAR")), &v);
}

TEST(Ternary, PrefixesAreNotNamesUntilAdded)
{
  CTernary<int*> tree;
  int abc = 1, ab = 2;
  tree.Add("abc", &abc);
  EXPECT_EQ(tree.Get("ab"), nullptr);
  tree.Add("ab", &ab);
  EXPECT_EQ(tree.Get("ab"), &ab);
  EXPECT_EQ(tree.Get("abc"), &abc);
}

TEST(Ternary, SameNameInAnyCaseReplacesAndCountsEveryInsertion)
{
  CTernary<int*> tree;
  int first = 1, second = 2;
  tree.Add("name", &first);
  tree.Add("NAME", &second);
  EXPECT_EQ(tree.Get("name"), &second);
  EXPECT_EQ(tree.GetCount(), 2);
  EXPECT_EQ(tree.GetRoot()->m_cChar, 'n');  // nodes keep the case of the creating name
}

TEST(Ternary, HighBytesOrderBelowAscii)
{
  CTernary<int*> tree;
  int a = 1, e = 2;
  tree.Add("a", &a);
  tree.Add("\xE9", &e);
  ASSERT_NE(tree.GetRoot()->m_pLo, nullptr);
  EXPECT_EQ(tree.GetRoot()->m_pLo->m_cChar, '\xE9');
  EXPECT_EQ(tree.Get("\xE9"), &e);
  EXPECT_EQ(tree.Get("\xC9"), nullptr);  // only A to Z fold
}

TEST(Ternary, LockedAddsWaitForUnlock)
{
  CTernary<int*> tree;
  int before = 1, during = 2;
  tree.Add("before", &before);
  tree.Lock();
  tree.Add("during", &during);
  EXPECT_EQ(tree.Get("during"), nullptr);
  EXPECT_EQ(tree.Get("before"), &before);
  tree.Unlock();
  EXPECT_FALSE(tree.IsLocked());
  EXPECT_EQ(tree.Get("during"), &during);
  EXPECT_EQ(tree.GetQueuedCount(), 0);

  tree.Lock();
  tree.Unlock();  // an empty queue only clears the flag
  EXPECT_FALSE(tree.IsLocked());
  EXPECT_EQ(tree.GetCount(), 2);
}

TEST(Ternary, RemoveAllWhileLockedDropsTheQueueAndStaysLocked)
{
  CTernary<int*> tree;
  int v = 1;
  tree.Add("kept", &v);
  tree.Lock();
  tree.Add("queued", &v);
  tree.RemoveAll();
  EXPECT_TRUE(tree.IsLocked());
  EXPECT_EQ(tree.GetQueuedCount(), 0);
  EXPECT_EQ(tree.GetRoot(), nullptr);
  EXPECT_EQ(tree.GetCount(), 0);
  tree.Unlock();
  EXPECT_EQ(tree.Get("queued"), nullptr);
  EXPECT_EQ(tree.Get("kept"), nullptr);
}

TEST(Ternary, EmptyNameIsIgnored)
{
  CTernary<int*> tree;
  int v = 1;
  tree.Add("", &v);
  EXPECT_EQ(tree.GetRoot(), nullptr);
  EXPECT_EQ(tree.Get(""), nullptr);
  tree.Add("a", &v);
  EXPECT_EQ(tree.Get(""), nullptr);
}

