#pragma once
// The children of a history node: a compact array of entry pointers in the order the node keeps
// them, with one remembered position (the mark). A long game holds hundreds of thousands of
// nodes, most of them leaves or blocks of one change, so the list is one word: empty, a single
// child held in place, or the address of an array that carries its size, capacity and mark. It
// owns nothing.
//
// Iterators are positions: they stay usable while the list grows (an element appended during a
// walk is reached by it, as the end is looked up at each step) and an invalid one is the end and
// the answer of a failed search. Stepping back from the head gives an invalid iterator too.
//
// The mark is a position or -1 (none). It stays on its element while elements are inserted or
// removed before it; removing the marked element, assigning the list or emptying it clears it.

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
  ~CHistoryEntryList() { RemoveAll(); }

  int GetSize() const
  {
    if (m_pWord == nullptr)
      return 0;
    return IsArray() ? static_cast<int>(Array()->size) : 1;
  }
  bool IsEmpty() const { return m_pWord == nullptr; }
  Entry& operator[](int index) const { return Data()[index]; }
  Entry& GetHeadData() const { return Data()[0]; }
  Entry& GetTailData() const { return Data()[GetSize() - 1]; }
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
    if (m_pWord == nullptr)
    {
      m_pWord = entry;
      return;
    }
    SArray* array = Reserve(GetSize() + 1);
    Entry* entries = array->Entries();
    std::memmove(entries + index + 1, entries + index, sizeof(Entry) * (array->size - static_cast<uint32_t>(index)));
    entries[index] = entry;
    ++array->size;
    if (array->mark >= 0 && index <= array->mark)
      ++array->mark;
  }

  Iterator Find(Entry entry) const
  {
    Entry const* data = Data();
    int const size = GetSize();
    for (int i = 0; i < size; ++i)
      if (data[i] == entry)
        return Iterator(this, i);
    return Iterator();
  }
  bool Contains(Entry entry) const { return Find(entry).IsValid(); }
  // False for an invalid iterator.
  bool Remove(Iterator position)
  {
    if (!position.IsValid())
      return false;
    int const index = position.GetIndex();
    if (!IsArray())
    {
      m_pWord = nullptr;
      return true;
    }
    SArray* array = Array();
    Entry* entries = array->Entries();
    std::memmove(entries + index, entries + index + 1, sizeof(Entry) * (array->size - static_cast<uint32_t>(index) - 1));
    --array->size;
    if (index == array->mark)
      array->mark = -1;
    else if (index < array->mark)
      --array->mark;
    return true;
  }
  void RemoveAll()
  {
    if (IsArray())
      ::operator delete(Array());
    m_pWord = nullptr;
  }

  // The remembered position; -1: none.
  int GetMark() const { return IsArray() ? Array()->mark : -1; }
  // A position below the size, or -1. A single element marked takes the array form.
  void SetMark(int mark)
  {
    if (mark < 0 && !IsArray())
      return;
    if (m_pWord != nullptr)
      Reserve(GetSize())->mark = mark;
  }

private:
  // An array's address is marked in its lowest bit (entries are aligned to at least 8); a plain
  // address is the single element itself.
  static constexpr uintptr_t ARRAY = 1;

  struct SArray
  {
    uint32_t size;
    uint32_t capacity;
    int32_t mark;
    uint32_t unused;
    // The entries follow the header.
    Entry* Entries() { return reinterpret_cast<Entry*>(this + 1); }
  };
  static_assert(sizeof(SArray) % alignof(Entry) == 0);

  bool IsArray() const { return (reinterpret_cast<uintptr_t>(m_pWord) & ARRAY) != 0; }
  SArray* Array() const { return reinterpret_cast<SArray*>(reinterpret_cast<uintptr_t>(m_pWord) & ~ARRAY); }
  Entry* Data() const
  {
    if (IsArray())
      return Array()->Entries();
    return const_cast<Entry*>(&m_pWord);
  }
  // The array form with room for at least `size` entries, holding what the list holds.
  SArray* Reserve(int size)
  {
    uint32_t const needed = static_cast<uint32_t>(size);
    if (IsArray() && Array()->capacity >= needed)
      return Array();
    uint32_t const old = IsArray() ? Array()->capacity : 1;
    uint32_t capacity = old < 4 ? 4 : old + old / 2;
    if (capacity < needed)
      capacity = needed;
    SArray* array = static_cast<SArray*>(::operator new(sizeof(SArray) + sizeof(Entry) * capacity));
    array->capacity = capacity;
    array->unused = 0;
    if (IsArray())
    {
      SArray* previous = Array();
      array->size = previous->size;
      array->mark = previous->mark;
      std::memcpy(array->Entries(), previous->Entries(), sizeof(Entry) * previous->size);
      ::operator delete(previous);
    }
    else
    {
      array->size = m_pWord != nullptr ? 1 : 0;
      array->mark = -1;
      array->Entries()[0] = m_pWord;
    }
    m_pWord = reinterpret_cast<Entry>(reinterpret_cast<uintptr_t>(array) | ARRAY);
    return array;
  }
  void AppendAll(CHistoryEntryList const& other)
  {
    for (Entry entry : other)
      Append(entry);
  }

  Entry m_pWord = nullptr;  // null: empty
};
