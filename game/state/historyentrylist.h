#pragma once
// The children of a history node: a compact array of entry pointers in the order the node keeps
// them. A long game holds hundreds of thousands of nodes, most of them leaves or blocks of one
// change, so the list costs 16 bytes and no allocation while empty, and a single child is held
// in place of the array pointer. It owns nothing.
//
// Iterators are positions: they stay usable while the list grows (an element appended during a
// walk is reached by it, as the end is looked up at each step) and an invalid one is the end and
// the answer of a failed search. Stepping back from the head gives an invalid iterator too.

#include <cstdint>
#include <cstring>

class CHistoryEntry;

class CHistoryEntryList
{
public:
  using Entry = CHistoryEntry*;

  class Iterator
  {
  public:
    Iterator() = default;
    Iterator(CHistoryEntryList const* list, int index) : m_pList(list), m_nIndex(index) {}

    bool IsValid() const { return m_pList != nullptr && m_nIndex >= 0 && m_nIndex < m_pList->GetSize(); }
    explicit operator bool() const { return IsValid(); }
    Entry& operator*() const { return m_pList->Data()[m_nIndex]; }
    Entry* operator->() const { return &m_pList->Data()[m_nIndex]; }
    int GetIndex() const { return m_nIndex; }

    Iterator& operator++() { ++m_nIndex; return *this; }
    Iterator& operator--() { --m_nIndex; return *this; }
    Iterator operator++(int) { Iterator old = *this; ++m_nIndex; return old; }
    Iterator operator--(int) { Iterator old = *this; --m_nIndex; return old; }
    // Every invalid iterator is the end.
    bool operator==(Iterator const& other) const
    {
      bool const valid = IsValid();
      if (valid != other.IsValid())
        return false;
      return !valid || (m_pList == other.m_pList && m_nIndex == other.m_nIndex);
    }
    bool operator!=(Iterator const& other) const { return !(*this == other); }

  private:
    CHistoryEntryList const* m_pList = nullptr;
    int m_nIndex = 0;
  };
  using ConstIterator = Iterator;

  CHistoryEntryList() = default;
  CHistoryEntryList(CHistoryEntryList const& other) { AppendAll(other); }
  CHistoryEntryList& operator=(CHistoryEntryList const& other)
  {
    if (&other != this)
    {
      RemoveAll();
      AppendAll(other);
    }
    return *this;
  }
  ~CHistoryEntryList() { Release(); }

  int GetSize() const { return static_cast<int>(m_nSize); }
  bool IsEmpty() const { return m_nSize == 0; }
  Entry& operator[](int index) const { return Data()[index]; }
  Entry& GetHeadData() const { return Data()[0]; }
  Entry& GetTailData() const { return Data()[m_nSize - 1]; }
  Iterator GetHead() const { return Iterator(this, 0); }
  Iterator GetTail() const { return Iterator(this, GetSize() - 1); }
  Iterator GetIteratorAt(int index) const { return Iterator(this, index); }
  Iterator begin() const { return GetHead(); }
  Iterator end() const { return Iterator(); }

  void Append(Entry entry) { InsertAt(GetSize(), entry); }
  // At the front.
  void Insert(Entry entry) { InsertAt(0, entry); }
  // After the iterator's element; at the end when the iterator is invalid.
  void InsertAfter(Entry entry, Iterator position)
  {
    InsertAt(position.IsValid() ? position.GetIndex() + 1 : GetSize(), entry);
  }
  void InsertAt(int index, Entry entry)
  {
    if (m_nSize == m_nCapacity)
      Grow();
    Entry* data = Data();
    std::memmove(data + index + 1, data + index, sizeof(Entry) * (m_nSize - static_cast<uint32_t>(index)));
    data[index] = entry;
    ++m_nSize;
  }

  Iterator Find(Entry entry) const
  {
    Entry const* data = Data();
    for (uint32_t i = 0; i < m_nSize; ++i)
      if (data[i] == entry)
        return Iterator(this, static_cast<int>(i));
    return Iterator();
  }
  bool Contains(Entry entry) const { return Find(entry).IsValid(); }
  // False for an invalid iterator.
  bool Remove(Iterator position)
  {
    if (!position.IsValid())
      return false;
    int const index = position.GetIndex();
    Entry* data = Data();
    std::memmove(data + index, data + index + 1, sizeof(Entry) * (m_nSize - static_cast<uint32_t>(index) - 1));
    --m_nSize;
    return true;
  }
  void RemoveAll()
  {
    Release();
    m_pData = nullptr;
    m_nSize = 0;
    m_nCapacity = 0;
  }

private:
  Entry* Data() const { return m_nCapacity <= 1 ? const_cast<Entry*>(&m_pSingle) : m_pData; }
  void Grow()
  {
    if (m_nCapacity == 0)
    {
      // The first child stays in place of the array pointer.
      m_pSingle = nullptr;
      m_nCapacity = 1;
      return;
    }
    uint32_t const capacity = m_nCapacity < 4 ? 4 : m_nCapacity + m_nCapacity / 2;
    Entry* data = new Entry[capacity];
    std::memcpy(data, Data(), sizeof(Entry) * m_nSize);
    Release();
    m_pData = data;
    m_nCapacity = capacity;
  }
  void Release()
  {
    if (m_nCapacity > 1)
      delete[] m_pData;
  }
  void AppendAll(CHistoryEntryList const& other)
  {
    for (Entry entry : other)
      Append(entry);
  }

  union
  {
    Entry* m_pData = nullptr;  // capacity above 1
    Entry m_pSingle;           // capacity 1
  };
  uint32_t m_nSize = 0;
  uint32_t m_nCapacity = 0;
};
