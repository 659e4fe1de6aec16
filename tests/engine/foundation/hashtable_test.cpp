/*
 * Checks a chained hash table of object pointers and two pair arrays searched by key. Small
 * structs that supply their key through GetKey stand in as table entries, and one of them counts
 * its destructions to show who deletes what. Duplicate keys are allowed throughout, so the tests
 * fix which entry a lookup or a removal takes: the table finds the newest, the arrays find the
 * oldest but remove the newest.
 */
#include "engine/foundation/hashtable.h"
#include "engine/foundation/associativearray.h"
#include "engine/foundation/id.h"
#include "engine/foundation/string.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Named
{
  Named(CString name, int tag = 0) : m_Name(name), m_nTag(tag) {}
  virtual ~Named() { ++s_nDeaths; }
  CString const& GetKey() const { return m_Name; }
  CString m_Name;
  int m_nTag;
  static int s_nDeaths;
};
// Shared by the whole program and raised by stack objects too, so a test that reads it must first
// set it to 0.
int Named::s_nDeaths = 0;

struct Numbered
{
  int m_nNumber;
  int GetKey() const { return m_nNumber; }
};

struct Registered
{
  CID m_Id;
  CID GetKey() const { return m_Id; }
};

using CNameTable = CHashTable<CString, Named, ClassicHashKeyTraits<CString, Named> >;
}

TEST(HashTable, BucketIsTheUnsignedHashModuloTheBucketCount)
{
  CNameTable names(511);
  EXPECT_EQ(names.GetBucket("abc"), 433u);   // 22387854 % 511
  // 0xE9 hashes to 4294965893: reduced as an unsigned number, never as -1403.
  EXPECT_EQ(names.GetBucket("\xE9"), 4294965893u % 511u);

  CHashTable<CID, Registered> ids(8191);
  // For this id the hash is 1 * 65536 + 5 = 65541.
  EXPECT_EQ(ids.GetBucket(CID(1, 5)), 13u);   // 65541 % 8191

  CHashTable<int, Numbered, LiteralKeyTraits<int, Numbered> > categories(511);
  EXPECT_EQ(categories.GetBucket(-1), 4294967295u % 511u);
}

TEST(HashTable, NewerEntryHidesAnOlderOneWithTheSameKey)
{
  CNameTable names(511);
  Named first("x", 1), second("x", 2);
  names.Add(&first);
  names.Add(&second);
  EXPECT_EQ(names.GetCount(), 2);
  EXPECT_EQ(names.Find("x"), &second);
  // Removal by key takes out just the newest entry, and the older one comes back into view.
  EXPECT_TRUE(names.Remove(CString("x")));
  EXPECT_EQ(names.Find("x"), &first);
  EXPECT_FALSE(names.Remove(CString("missing")));
  EXPECT_EQ(names.GetCount(), 1);
}

TEST(HashTable, RemovingAnObjectRemovesOnlyItsOwnNode)
{
  CNameTable names(511);
  Named first("x", 1), second("x", 2), other("y");
  names.Add(&first);
  names.Add(&second);
  // Given an object instead of a key, removal goes by identity: the newer entry with the same key
  // stays, and an object not in the table answers false.
  EXPECT_TRUE(names.Remove(&first));
  EXPECT_EQ(names.Find("x"), &second);
  EXPECT_FALSE(names.Remove(&first));
  EXPECT_FALSE(names.Remove(&other));
  EXPECT_EQ(names.GetCount(), 1);
}

TEST(HashTable, LookupsAreCaseSensitive)
{
  CNameTable names(511);
  Named a("Castile");
  names.Add(&a);
  EXPECT_EQ(names.Find("Castile"), &a);
  EXPECT_EQ(names.Find("castile"), nullptr);
}

TEST(HashTable, ForEachWalksBucketsInOrderNewestFirstWithinABucket)
{
  // One bucket makes every key collide.
  CHashTable<int, Numbered, LiteralKeyTraits<int, Numbered> > one(1);
  Numbered a{1}, b{2}, c{3};
  one.Add(&a);
  one.Add(&b);
  one.Add(&c);
  std::vector<int> seen;
  one.ForEach([&](Numbered* n) { seen.push_back(n->m_nNumber); });
  EXPECT_EQ(seen, (std::vector<int>{3, 2, 1}));

  CHashTable<int, Numbered, LiteralKeyTraits<int, Numbered> > three(3);
  // The buckets are 3 % 3 = 0, 1 and 2, so the walk gives 3, 1, 2. Newest first across the whole
  // table would give 1, 2, 3 for this order of adding.
  three.Add(&c);
  three.Add(&b);
  three.Add(&a);
  seen.clear();
  three.ForEach([&](Numbered* n) { seen.push_back(n->m_nNumber); });
  EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));
}

TEST(HashTable, RemoveAllKeepsTheObjectsDeleteAllDeletesThem)
{
  Named::s_nDeaths = 0;
  CNameTable names(511);
  Named kept("a");
  names.Add(&kept);
  // The stack object must be out of the table before DeleteAll runs below, which deletes what it
  // still holds.
  names.RemoveAll();
  EXPECT_EQ(Named::s_nDeaths, 0);
  EXPECT_EQ(names.GetCount(), 0);
  EXPECT_EQ(names.Find("a"), nullptr);

  names.Add(new Named("b"));
  names.Add(new Named("c"));
  EXPECT_NE(names.Find("b"), nullptr);
  names.DeleteAll();
  EXPECT_EQ(Named::s_nDeaths, 2);
  EXPECT_EQ(names.GetCount(), 0);
}

TEST(AssociativeArray, GetFindsTheOldestPairRemoveTheNewest)
{
  int one = 1, two = 2, three = 3;
  CAssociativeArray<CString, int*> array;
  array.Add("a", &one);
  array.Add("b", &two);
  array.Add("a", &three);
  EXPECT_EQ(array.Get("a"), &one);
  // Works from the other end than Get: the pair holding three goes, leaving "a" with one at index
  // 0 and "b" at index 1.
  array.Remove("a");
  ASSERT_EQ(array.GetSize(), 2);
  EXPECT_EQ(array.GetPair(0).m_Value, &one);
  EXPECT_EQ(array.GetPair(1).m_Key, "b");
  array.Remove("zzz");
  EXPECT_EQ(array.GetSize(), 2);
}

TEST(AssociativeArray, GetOfAMissingKeyIsNullAndChangesNothing)
{
  int one = 1;
  CAssociativeArray<CString, int*> array;
  array.Add("Key", &one);
  // The lookup is case-sensitive, and a miss adds no pair, unlike in the value array further down.
  EXPECT_EQ(array.Get("key"), nullptr);
  EXPECT_FALSE(array.Contains("key"));
  EXPECT_TRUE(array.Contains("Key"));
  EXPECT_EQ(array.GetSize(), 1);
}

TEST(AssociativeArray, ForEachWithDeleteDeletesObjectsButKeepsPairs)
{
  Named::s_nDeaths = 0;
  CAssociativeArray<CString, Named*> array;
  array.Add("a", new Named("a"));
  array.Add("b", new Named("b"));
  // Only the pointed-to objects go. The pairs keep pointers that are no longer valid, so nothing
  // but the size may be read afterwards.
  array.ForEach(Delete<Named>());
  EXPECT_EQ(Named::s_nDeaths, 2);
  EXPECT_EQ(array.GetSize(), 2);
}

TEST(ValueAssociativeArray, GetOfAMissingKeyAppendsOneDefaultPair)
{
  CValueAssociativeArray<CString, CString> properties;
  // A miss appends a default value and returns a reference to it, which is why the assignment
  // below fills that same pair and the size stays 1.
  EXPECT_TRUE(properties.Get("name").IsEmpty());
  EXPECT_EQ(properties.GetSize(), 1);
  properties.Get("name") = "value";
  EXPECT_EQ(properties.Get("name"), "value");
  EXPECT_EQ(properties.GetSize(), 1);

  CValueAssociativeArray<uint32_t, int*> byNumber;
  // The default for a pointer value is null, yet the pair now exists.
  EXPECT_EQ(byNumber.Access(7), nullptr);
  EXPECT_EQ(byNumber.GetSize(), 1);
}

TEST(ValueAssociativeArray, CopiesAreIndependentAndRemoveTakesTheNewest)
{
  CValueAssociativeArray<CString, int> a;
  a.Add("k", 1);
  a.Add("k", 2);
  CValueAssociativeArray<CString, int> b = a;
  // Drops the pair with 2 from the copy, leaving 1, while the source keeps both pairs.
  b.Remove("k");
  EXPECT_EQ(a.GetSize(), 2);
  ASSERT_EQ(b.GetSize(), 1);
  EXPECT_EQ(b.Get("k"), 1);
}
