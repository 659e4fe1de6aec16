#pragma once
// CArray is the engine's dynamic array: one standard vector holding the elements in order, with
// position iterators that know the array they walk, so a position can be asked whether it still
// lies on an element. Elements are held by value; an array of pointers owns nothing, its objects
// are deleted only through ForEach with the Delete functor (engine/foundation/functors.h).

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/foundation/functors.h"

template <class T>
class CArray
{
public:
  // A position in an array: valid while it lies on one of the array's current elements.
  class Iterator
  {
  public:
    Iterator() : m_pArray(nullptr), m_nIndex(0) {}
    Iterator(CArray* array, int index) : m_pArray(array), m_nIndex(index) {}

    bool IsValid() const { return IsValid(m_pArray); }
    // Tests the position against another array instead of the one it was made on.
    bool IsValid(CArray const* array) const
    {
      return array != nullptr && m_nIndex >= 0 && m_nIndex < array->GetSize();
    }
    bool IsValid(CArray const& array) const { return IsValid(&array); }

    Iterator& Next() { ++m_nIndex; return *this; }
    Iterator& operator++() { ++m_nIndex; return *this; }
    Iterator operator++(int) { Iterator old = *this; ++m_nIndex; return old; }
    Iterator operator+(int count) const { return Iterator(m_pArray, m_nIndex + count); }

    T& operator*() const { return (*m_pArray)[m_nIndex]; }
    T* operator->() const { return &(*m_pArray)[m_nIndex]; }
    T& GetData() const { return (*m_pArray)[m_nIndex]; }
    int GetIndex() const { return m_nIndex; }
    CArray* GetArray() const { return m_pArray; }

    bool operator==(Iterator const& other) const
    {
      return m_pArray == other.m_pArray && m_nIndex == other.m_nIndex;
    }

  private:
    CArray* m_pArray; // the array walked
    int m_nIndex;     // element index; -1 before the first
  };

  // The same on a const array.
  class ConstIterator
  {
  public:
    ConstIterator() : m_pArray(nullptr), m_nIndex(0) {}
    ConstIterator(CArray const* array, int index) : m_pArray(array), m_nIndex(index) {}
    ConstIterator(Iterator const& it) : m_pArray(it.GetArray()), m_nIndex(it.GetIndex()) {}

    bool IsValid() const { return IsValid(m_pArray); }
    bool IsValid(CArray const* array) const
    {
      return array != nullptr && m_nIndex >= 0 && m_nIndex < array->GetSize();
    }
    bool IsValid(CArray const& array) const { return IsValid(&array); }

    ConstIterator& Next() { ++m_nIndex; return *this; }
    ConstIterator& operator++() { ++m_nIndex; return *this; }
    ConstIterator operator++(int) { ConstIterator old = *this; ++m_nIndex; return old; }
    ConstIterator operator+(int count) const { return ConstIterator(m_pArray, m_nIndex + count); }

    T const& operator*() const { return (*m_pArray)[m_nIndex]; }
    T const* operator->() const { return &(*m_pArray)[m_nIndex]; }
    T const& GetData() const { return (*m_pArray)[m_nIndex]; }
    int GetIndex() const { return m_nIndex; }

    bool operator==(ConstIterator const& other) const
    {
      return m_pArray == other.m_pArray && m_nIndex == other.m_nIndex;
    }

  private:
    CArray const* m_pArray;
    int m_nIndex;
  };

  CArray() = default;

  // Element access and size, straight over the vector.
  int GetSize() const { return static_cast<int>(m_Data.size()); }
  bool IsEmpty() const { return m_Data.empty(); }
  T& operator[](int index) { return m_Data[static_cast<std::size_t>(index)]; }
  T const& operator[](int index) const { return m_Data[static_cast<std::size_t>(index)]; }
  T& GetAt(int index) { return m_Data[static_cast<std::size_t>(index)]; }
  T const& GetAt(int index) const { return m_Data[static_cast<std::size_t>(index)]; }

  // Appends one element at the end.
  void Add(T const& element) { m_Data.push_back(element); }
  void Add(T&& element) { m_Data.push_back(std::move(element)); }
  void Append(T const& element) { m_Data.push_back(element); }
  // Appends copies of all of another array's elements, in order.
  void Append(CArray const& other)
  {
    if (&other == this)
    {
      std::vector<T> copy = other.m_Data;
      m_Data.insert(m_Data.end(), copy.begin(), copy.end());
    }
    else
      m_Data.insert(m_Data.end(), other.m_Data.begin(), other.m_Data.end());
  }

  // Inserts at the front; the others move up one place.
  void Insert(T const& element) { m_Data.insert(m_Data.begin(), element); }

  Iterator GetHead() { return Iterator(this, 0); }
  ConstIterator GetHead() const { return ConstIterator(this, 0); }
  // The last element; invalid (index -1) when empty.
  Iterator GetTail() { return Iterator(this, GetSize() - 1); }
  ConstIterator GetTail() const { return ConstIterator(this, GetSize() - 1); }
  // The last element; the array must not be empty.
  T& GetHeadData() { return m_Data.front(); }
  T const& GetHeadData() const { return m_Data.front(); }
  T& GetTailData() { return m_Data.back(); }
  T const& GetTailData() const { return m_Data.back(); }

  // The first element equal to the argument, or an invalid iterator at the end.
  Iterator Find(T const& element) { return FindNext(GetHead(), element); }
  ConstIterator Find(T const& element) const { return FindNext(GetHead(), element); }
  // The same search from a given position (included).
  Iterator FindNext(Iterator from, T const& element)
  {
    int i = from.GetIndex() < 0 ? 0 : from.GetIndex();
    for (; i < GetSize(); ++i)
      if (m_Data[static_cast<std::size_t>(i)] == element)
        return Iterator(this, i);
    return Iterator(this, GetSize());
  }
  ConstIterator FindNext(ConstIterator from, T const& element) const
  {
    int i = from.GetIndex() < 0 ? 0 : from.GetIndex();
    for (; i < GetSize(); ++i)
      if (m_Data[static_cast<std::size_t>(i)] == element)
        return ConstIterator(this, i);
    return ConstIterator(this, GetSize());
  }
  bool Contains(T const& element) const { return Find(element).IsValid(); }

  // Removes the element at the position; later elements move one place down in order.
  // False (and no change) when the array is empty or the position is not on an element.
  bool Remove(Iterator const& position)
  {
    if (m_Data.empty() || !position.IsValid(this))
      return false;
    m_Data.erase(m_Data.begin() + position.GetIndex());
    return true;
  }
  // Removes the first element equal to the argument; false when there is none.
  bool Remove(T const& element) { return Remove(Find(element)); }
  bool RemoveTail()
  {
    if (m_Data.empty())
      return false;
    m_Data.pop_back();
    return true;
  }
  // Removes the element at an index; false when the index is outside the array.
  bool RemoveAt(int index) { return Remove(Iterator(this, index)); }
  void RemoveAll() { m_Data.clear(); }

  void SetSize(int size) { m_Data.resize(size < 0 ? 0 : static_cast<std::size_t>(size)); }
  void SetSize(int size, T const& fill) { m_Data.resize(size < 0 ? 0 : static_cast<std::size_t>(size), fill); }
  void Reserve(int size) { if (size > 0) m_Data.reserve(static_cast<std::size_t>(size)); }

  // Applies a functor to every element, first to last.
  template <class F>
  void ForEach(F functor)
  {
    for (std::size_t i = 0; i < m_Data.size(); ++i)
      functor(m_Data[i]);
  }
  template <class F>
  void ForEach(F functor) const
  {
    for (std::size_t i = 0; i < m_Data.size(); ++i)
      functor(m_Data[i]);
  }

  std::vector<T>& GetVector() { return m_Data; }
  std::vector<T> const& GetVector() const { return m_Data; }

  // Standard iteration, for range-for.
  typename std::vector<T>::iterator begin() { return m_Data.begin(); }
  typename std::vector<T>::iterator end() { return m_Data.end(); }
  typename std::vector<T>::const_iterator begin() const { return m_Data.begin(); }
  typename std::vector<T>::const_iterator end() const { return m_Data.end(); }

  bool operator==(CArray const& other) const { return m_Data == other.m_Data; }

private:
  std::vector<T> m_Data;
};
