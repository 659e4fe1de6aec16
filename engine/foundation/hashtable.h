#pragma once
// CHashTable is an intrusive chained hash table of object pointers: the key is not stored but
// taken from the object through a traits class whenever needed. The bucket count is fixed at
// construction (511 for rule databases and most tables, 8191 for the object-id registries); the
// bucket of a key is its 32-bit unsigned hash modulo the bucket count. New nodes go to the front
// of their chain, so an object added under a key already present hides the older one until it is
// removed. The table never owns its objects: only DeleteAll deletes them.
//
// A traits class offers GetKey(object), GetHashValue(key) and IsEqual(key, key).
// ClassicHashKeyTraits takes the key from the object's GetKey() and hashes it with the key's own
// GetHashValue() (CString, CID) or, for integer keys, the number itself; LiteralKeyTraits uses
// the integer key directly as its hash.

#include <cstdint>
#include <type_traits>

#include "engine/foundation/functors.h"

namespace hashtable_detail
{
template <class K>
uint32_t HashOf(K const& key)
{
  if constexpr (std::is_integral_v<K> || std::is_enum_v<K>)
    return static_cast<uint32_t>(key);
  else
    return static_cast<uint32_t>(key.GetHashValue());
}
}

template <class K, class V>
struct ClassicHashKeyTraits
{
  static K GetKey(V const& object) { return object.GetKey(); }
  static uint32_t GetHashValue(K const& key) { return hashtable_detail::HashOf(key); }
  static bool IsEqual(K const& a, K const& b) { return a == b; }
};

template <class K, class V>
struct LiteralKeyTraits
{
  static K GetKey(V const& object) { return static_cast<K>(object.GetKey()); }
  static uint32_t GetHashValue(K const& key) { return static_cast<uint32_t>(key); }
  static bool IsEqual(K const& a, K const& b) { return a == b; }
};

template <class K, class V, class Traits = ClassicHashKeyTraits<K, V> >
class CHashTable
{
public:
  explicit CHashTable(unsigned int buckets = 511)
    : m_nCount(0), m_nBuckets(buckets == 0 ? 1 : buckets), m_ppBuckets(new Node*[m_nBuckets]())
  {
  }
  CHashTable(CHashTable const&) = delete;
  CHashTable& operator=(CHashTable const&) = delete;
  ~CHashTable()
  {
    RemoveAll();
    delete[] m_ppBuckets;
  }

  // Puts the object at the front of its key's chain; no check for an existing key or object.
  void Add(V* object)
  {
    Node*& first = m_ppBuckets[BucketOf(Traits::GetKey(*object))];
    first = new Node{object, first};
    ++m_nCount;
  }

  // The first object of the key's chain with that key; null when there is none.
  V* Find(K const& key) const
  {
    for (Node* node = m_ppBuckets[BucketOf(key)]; node != nullptr; node = node->m_pNext)
      if (Traits::IsEqual(Traits::GetKey(*node->m_pObject), key))
        return node->m_pObject;
    return nullptr;
  }

  // Removes the first node of the key's chain with that key; the object is not deleted.
  bool Remove(K const& key)
  {
    for (Node** link = &m_ppBuckets[BucketOf(key)]; *link != nullptr; link = &(*link)->m_pNext)
      if (Traits::IsEqual(Traits::GetKey(*(*link)->m_pObject), key))
      {
        Unlink(link);
        return true;
      }
    return false;
  }

  // Removes the node holding this very object; the object is not deleted.
  bool Remove(V* object)
  {
    if (object == nullptr)
      return false;
    for (Node** link = &m_ppBuckets[BucketOf(Traits::GetKey(*object))]; *link != nullptr; link = &(*link)->m_pNext)
      if ((*link)->m_pObject == object)
      {
        Unlink(link);
        return true;
      }
    return false;
  }

  // Releases every node; the objects stay alive.
  void RemoveAll()
  {
    for (unsigned int i = 0; i < m_nBuckets; ++i)
    {
      Node* node = m_ppBuckets[i];
      while (node != nullptr)
      {
        Node* next = node->m_pNext;
        delete node;
        node = next;
      }
      m_ppBuckets[i] = nullptr;
    }
    m_nCount = 0;
  }

  // As RemoveAll, deleting every object first.
  void DeleteAll()
  {
    for (unsigned int i = 0; i < m_nBuckets; ++i)
      for (Node* node = m_ppBuckets[i]; node != nullptr; node = node->m_pNext)
      {
        delete node->m_pObject;
        node->m_pObject = nullptr;
      }
    RemoveAll();
  }

  // Buckets in index order, each chain from its front (the newest entry of a bucket first).
  template <class F>
  void ForEach(F functor) const
  {
    for (unsigned int i = 0; i < m_nBuckets; ++i)
      for (Node* node = m_ppBuckets[i]; node != nullptr;)
      {
        Node* next = node->m_pNext; // the functor may delete the object
        functor(node->m_pObject);
        node = next;
      }
  }

  int GetCount() const { return m_nCount; }
  int GetSize() const { return m_nCount; }
  unsigned int GetBucketCount() const { return m_nBuckets; }
  unsigned int GetBucket(K const& key) const { return BucketOf(key); }

private:
  struct Node
  {
    V* m_pObject;
    Node* m_pNext;
  };

  unsigned int BucketOf(K const& key) const { return Traits::GetHashValue(key) % m_nBuckets; }

  void Unlink(Node** link)
  {
    Node* node = *link;
    *link = node->m_pNext;
    delete node;
    --m_nCount;
  }

  int32_t m_nCount;       // entries
  unsigned int m_nBuckets; // fixed at construction
  Node** m_ppBuckets;     // first node of each chain, null when empty
};
