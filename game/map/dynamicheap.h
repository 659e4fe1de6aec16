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
#include <cassert>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

template <class Key, class Value>
class CKeyedHeap
{
public:
  CKeyedHeap() : m_Entries(4, SEntry{Key(), Value()}) {}

  int GetSize() const { return static_cast<int>(m_nSize); }
  bool IsEmpty() const { return m_nSize == 0; }
  // The value with the smallest key; the heap must not be empty.
  Value const& Top() const { return m_Entries[1].value; }
  void Push(Key key, Value value);
  // Room for `count` values, so that pushes up to that size need not look for it.
  void Reserve(std::size_t count)
  {
    if (m_Entries.size() < 2 * count + 2)
      m_Entries.resize(2 * count + 2, SEntry{Key(), Value()});
  }
  // Push into a heap whose room (Reserve) holds one more value.
  inline void PushWithinRoom(Key key, Value value);
  // Removes the value with the smallest key into value; false when empty. In line in every
  // search loop: the call around a pop would cost a tenth of the pop.
  [[gnu::always_inline]] inline bool Pop(Value& value);
  // Removes every value; the room stays.
  void Erase() { m_nSize = 0; }
  // Calls the function for every value: each position, then its left subtree, then its right.
  template <class F>
  void ForEach(F& function) const { Visit(1, function); }

private:
  template <class F>
  void Visit(std::size_t position, F& function) const
  {
    if (position > m_nSize)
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
  // The pushed entry climbs from its new position while its parent's key is strictly greater.
  // In line in both pushes, so that Push stays as small as one written out.
  [[gnu::always_inline]] inline void Climb(SEntry entry, std::size_t position);
  // Room for the children of the position: out of line, so that a push stays small enough to
  // be inlined by the searches.
  [[gnu::noinline]] void Grow(std::size_t position) { m_Entries.resize(4 * position, SEntry{Key(), Value()}); }
  // Position 0 unused, so that the children of p are 2p and 2p + 1. Always at least 2 x size + 2
  // long, so that both children of every position in use lie inside, in use or not.
  std::vector<SEntry> m_Entries;
  std::size_t m_nSize = 0;
};

template <class Key, class Value>
void CKeyedHeap<Key, Value>::Push(Key key, Value value)
{
  std::size_t const position = ++m_nSize;
  if (m_Entries.size() < 2 * position + 2) [[unlikely]]
    Grow(position);
  Climb(SEntry{key, value}, position);
}

template <class Key, class Value>
inline void CKeyedHeap<Key, Value>::PushWithinRoom(Key key, Value value)
{
  std::size_t const position = ++m_nSize;
  assert(m_Entries.size() >= 2 * position + 2);
  Climb(SEntry{key, value}, position);
}

template <class Key, class Value>
inline void CKeyedHeap<Key, Value>::Climb(SEntry const entry, std::size_t position)
{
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
inline bool CKeyedHeap<Key, Value>::Pop(Value& value)
{
  if (IsEmpty())
    return false;
  SEntry* const entries = m_Entries.data();
  SEntry const moved = entries[m_nSize];
  std::size_t const size = --m_nSize;
  if (size == 0)
  {
    value = moved.value;
    return true;
  }
  value = entries[1].value;
  // The hole left at the root runs down to a leaf along the smaller children (the right one
  // only when strictly smaller: the left one wins a tie). Which child is smaller is a coin toss
  // the processor cannot guess, so every choice below is made by arithmetic, not a jump, and
  // the walk is counted in levels: every position above the last two levels has both
  // children, and the count of such levels follows from the size alone, which changes by one
  // from pop to pop.
  std::size_t position = 1;
  for (int full = std::bit_width(size) - 2; full > 0; --full)
  {
    SEntry const* const left = entries + 2 * position;
    std::size_t const right = static_cast<std::size_t>(left[1].key < left[0].key);
    entries[position] = left[right];
    position = 2 * position + right;
  }
  // The hole is now one level above the last: it may have two children, one (compared with
  // itself, never strictly smaller) or none, when it stays (both places lie inside the array
  // either way). The "stays" is a mask from the sign of size - child: written as a comparison,
  // the compiler would turn it back into a jump.
  {
    std::size_t child = 2 * position;
    std::size_t const right = child + 1 <= size ? child + 1 : child;
    child += static_cast<std::size_t>(entries[right].key < entries[child].key);
    std::size_t const missing = (size - child) >> (sizeof(std::size_t) * 8 - 1);
    std::size_t const next = child - ((child - position) & (0 - missing));
    entries[position] = entries[next];
    position = next;
  }
  // The moved value then climbs back past every value of that path not strictly smaller than
  // it (the path's keys never decrease downwards), which leaves each value exactly where
  // sinking the moved value from the root would: below the last strictly smaller one. Keys
  // must be ordered (no NaN). Most pops climb no place and most others one: the first place
  // is again chosen by arithmetic (a place that does not climb copies itself), the rest by
  // the loop, whose first test repeats that of the first place when it stayed.
  {
    std::size_t const parent = position / 2;
    std::size_t const up =
        static_cast<std::size_t>(position > 1) & static_cast<std::size_t>(!(entries[parent].key < moved.key));
    std::size_t const next = position - ((position - parent) & (0 - up));
    entries[position] = entries[next];
    position = next;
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
