#pragma once
// CKeyedHeap is the priority queue of the best-first searches over the map: the pixel search
// of the neighbour paths and the route search over the province graph. It is a binary min-heap
// of small values (an item pointer, a node index) ordered by a key given with each; it holds
// the values but owns nothing they point at. CDynamicHeap is the same heap of item pointers
// keyed by the item's GetKey().
//
// Ties between equal keys are part of the result of every search (every machine must find the
// same route), so the order is fixed by the heap's shape, not left to a library: positions
// are numbered 1 to size breadth first (the children of p are 2p and 2p + 1), a pushed value
// climbs while its parent's key is strictly greater, and a popped heap's last value sinks from
// the root, taking the smaller child (the left one on equal keys) while that child's key is
// strictly smaller than its own. Among equal keys a value already higher in the tree stays
// above. The positions are held in an array, which behaves exactly like a linked tree of
// those positions; each position keeps its key beside the value, so that ordering never
// reaches into the items.

#include <bit>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

template <class Key, class Value>
class CKeyedHeap
{
public:
  CKeyedHeap() { m_Entries.push_back(SEntry{Key(), Value()}); }

  int GetSize() const { return static_cast<int>(m_Entries.size()) - 1; }
  bool IsEmpty() const { return m_Entries.size() <= 1; }
  // The value with the smallest key; the heap must not be empty.
  Value const& Top() const { return m_Entries[1].value; }
  void Push(Key key, Value value);
  // Removes the value with the smallest key into value; false when empty.
  bool Pop(Value& value);
  // Removes every value; the room stays.
  void Erase() { m_Entries.resize(1); }
  // Calls the function for every value: each position, then its left subtree, then its right.
  template <class F>
  void ForEach(F& function) const { Visit(1, function); }

private:
  template <class F>
  void Visit(std::size_t position, F& function) const
  {
    if (position >= m_Entries.size())
      return;
    function(m_Entries[position].value);
    Visit(2 * position, function);
    Visit(2 * position + 1, function);
  }

  struct SEntry
  {
    Key key;
    Value value;
  };
  std::vector<SEntry> m_Entries; // position 0 unused, so that the children of p are 2p and 2p + 1
};

template <class Key, class Value>
void CKeyedHeap<Key, Value>::Push(Key key, Value value)
{
  SEntry const entry{key, value};
  std::size_t position = m_Entries.size();
  m_Entries.push_back(entry);
  SEntry* const entries = m_Entries.data();
  while (position > 1)
  {
    std::size_t parent = position / 2;
    if (!(entry.key < entries[parent].key))
      break;
    entries[position] = entries[parent];
    position = parent;
  }
  entries[position] = entry;
}

template <class Key, class Value>
bool CKeyedHeap<Key, Value>::Pop(Value& value)
{
  if (IsEmpty())
    return false;
  SEntry const moved = m_Entries.back();
  m_Entries.pop_back();
  if (IsEmpty())
  {
    value = moved.value;
    return true;
  }
  SEntry* const entries = m_Entries.data();
  value = entries[1].value;
  std::size_t const size = m_Entries.size() - 1;
  std::size_t position = 1;
  int full = std::bit_width(size) - 2;
  for (; full >= 3; full -= 3)
  {
    std::size_t const p2 = 2 * position, p4 = 4 * position, p8 = 8 * position;
    std::size_t const c1 = p2 + static_cast<std::size_t>(entries[p2 + 1].key < entries[p2].key);
    std::size_t const g0 = p4 + static_cast<std::size_t>(entries[p4 + 1].key < entries[p4].key);
    std::size_t const g1 = p4 + 2 + static_cast<std::size_t>(entries[p4 + 3].key < entries[p4 + 2].key);
    std::size_t const h[4] = {p8 + static_cast<std::size_t>(entries[p8 + 1].key < entries[p8].key),
                              p8 + 2 + static_cast<std::size_t>(entries[p8 + 3].key < entries[p8 + 2].key),
                              p8 + 4 + static_cast<std::size_t>(entries[p8 + 5].key < entries[p8 + 4].key),
                              p8 + 6 + static_cast<std::size_t>(entries[p8 + 7].key < entries[p8 + 6].key)};
    std::size_t const c2 = (c1 & 1) != 0 ? g1 : g0;
    std::size_t const c3 = h[c2 - p4];
    entries[position] = entries[c1];
    entries[c1] = entries[c2];
    entries[c2] = entries[c3];
    position = c3;
  }
  for (; full > 0; --full)
  {
    std::size_t child = 2 * position;
    child += static_cast<std::size_t>(entries[child + 1].key < entries[child].key);
    entries[position] = entries[child];
    position = child;
  }
  for (std::size_t child = 2 * position; child <= size; child = 2 * position)
  {
    std::size_t const right = child + 1 <= size ? child + 1 : child;
    child += static_cast<std::size_t>(entries[right].key < entries[child].key);
    entries[position] = entries[child];
    position = child;
  }
  while (position > 1 && !(entries[position / 2].key < moved.key))
  {
    entries[position] = entries[position / 2];
    position /= 2;
  }
  entries[position] = moved;
  return true;
}

template <class T>
class CDynamicHeap
{
  using Key = std::decay_t<decltype(std::declval<T const&>().GetKey())>;

public:
  virtual ~CDynamicHeap() = default;

  // The item with the smallest key, null when empty.
  virtual T* Peek() const { return IsEmpty() ? nullptr : m_Heap.Top(); }
  virtual int GetSize() const { return m_Heap.GetSize(); }
  virtual bool IsEmpty() const { return m_Heap.IsEmpty(); }
  // Removes and returns the item with the smallest key; null when empty. An item's key must
  // not change while it is in the heap.
  virtual T* Pop()
  {
    T* item = nullptr;
    return m_Heap.Pop(item) ? item : nullptr;
  }
  // Removes every item without deleting any.
  virtual void Erase() { m_Heap.Erase(); }
  // Calls the function for every item: each position, then its left subtree, then its right.
  template <class F>
  void ForEachItem(F function) const { m_Heap.ForEach(function); }
  virtual void ForEach(void (*function)(T*)) const { m_Heap.ForEach(function); }

  void Push(T* item) { m_Heap.Push(item->GetKey(), item); }

  // The first position of the deepest level: the largest power of two not above the size
  // (0 when empty).
  int GetLevel() const
  {
    int level = 0;
    for (int size = GetSize(); size > 0; size >>= 1)
      level = level == 0 ? 1 : level * 2;
    return level;
  }

private:
  CKeyedHeap<Key, T*> m_Heap;
};
