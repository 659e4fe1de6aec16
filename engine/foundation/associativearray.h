#pragma once
// Two small keyed containers over a CArray of (key, value) pairs kept in insertion order and
// searched linearly; for small collections only. CAssociativeArray holds object pointers for
// registries by name and never owns the objects; CValueAssociativeArray holds values by copy and
// creates a default value on first access. Keys are compared with the key type's == (for
// CString: case-sensitive) and need not be unique: Get finds the oldest pair of a key, Remove
// removes the newest.

#include "engine/foundation/array.h"

template <class K, class V>
class CAssociativeArray
{
public:
  struct CPair
  {
    K m_Key;
    V m_Value;
    bool operator==(CPair const& other) const { return m_Key == other.m_Key && m_Value == other.m_Value; }
  };

  // Appends the pair; no check for an existing key.
  void Add(K const& key, V const& value) { m_Pairs.Add(CPair{key, value}); }
  // The value of the first pair with the key; null when there is none.
  V Get(K const& key) const
  {
    for (int i = 0; i < m_Pairs.GetSize(); ++i)
      if (m_Pairs[i].m_Key == key)
        return m_Pairs[i].m_Value;
    return V();
  }
  bool Contains(K const& key) const
  {
    for (int i = 0; i < m_Pairs.GetSize(); ++i)
      if (m_Pairs[i].m_Key == key)
        return true;
    return false;
  }
  // Removes the last pair with the key, keeping the order of the others.
  void Remove(K const& key)
  {
    int found = -1;
    for (int i = 0; i < m_Pairs.GetSize(); ++i)
      if (m_Pairs[i].m_Key == key)
        found = i;
    if (found >= 0)
      m_Pairs.RemoveAt(found);
  }
  void RemoveAll() { m_Pairs.RemoveAll(); }

  // Applies the functor to every value in insertion order; the pairs stay.
  template <class F>
  void ForEach(F functor)
  {
    for (int i = 0; i < m_Pairs.GetSize(); ++i)
      functor(m_Pairs[i].m_Value);
  }
  template <class F>
  void ForEachConst(F functor) const
  {
    for (int i = 0; i < m_Pairs.GetSize(); ++i)
      functor(m_Pairs[i].m_Value);
  }

  int GetSize() const { return m_Pairs.GetSize(); }
  CPair const& GetPair(int index) const { return m_Pairs[index]; }
  CArray<CPair> const& GetPairs() const { return m_Pairs; }
  auto begin() const { return m_Pairs.begin(); }
  auto end() const { return m_Pairs.end(); }

private:
  CArray<CPair> m_Pairs;
};

template <class K, class V>
class CValueAssociativeArray
{
public:
  struct CPair
  {
    K m_Key;
    V m_Value;
  };

  // Appends a copy of the pair; no check for an existing key.
  void Add(K const& key, V const& value) { m_Pairs.Add(CPair{key, value}); }
  // The value of the first pair with the key; a pair of the key and a default value is appended
  // when there is none. The reference lasts until the next pair is appended or removed.
  V& Get(K const& key) const
  {
    for (int i = 0; i < m_Pairs.GetSize(); ++i)
      if (m_Pairs[i].m_Key == key)
        return m_Pairs[i].m_Value;
    m_Pairs.Add(CPair{key, V()});
    return m_Pairs.GetTailData().m_Value;
  }
  V& Access(K const& key) const { return Get(key); }
  bool Contains(K const& key) const
  {
    for (int i = 0; i < m_Pairs.GetSize(); ++i)
      if (m_Pairs[i].m_Key == key)
        return true;
    return false;
  }
  // Removes the last pair with the key, keeping the order of the others.
  void Remove(K const& key)
  {
    int found = -1;
    for (int i = 0; i < m_Pairs.GetSize(); ++i)
      if (m_Pairs[i].m_Key == key)
        found = i;
    if (found >= 0)
      m_Pairs.RemoveAt(found);
  }
  void RemoveAll() { m_Pairs.RemoveAll(); }

  template <class F>
  void ForEach(F functor)
  {
    for (int i = 0; i < m_Pairs.GetSize(); ++i)
      functor(m_Pairs[i].m_Value);
  }

  int GetSize() const { return m_Pairs.GetSize(); }
  CPair const& GetPair(int index) const { return m_Pairs[index]; }
  CArray<CPair> const& GetPairs() const { return m_Pairs; }
  auto begin() const { return m_Pairs.begin(); }
  auto end() const { return m_Pairs.end(); }

private:
  // Mutable: Get of a missing key appends its default pair, also through a const array.
  mutable CArray<CPair> m_Pairs;
};
