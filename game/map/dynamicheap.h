#pragma once
// CDynamicHeap is the priority queue of the best-first searches over the map: the pixel search
// of the neighbour paths and the route search over the province graph. It is a binary min-heap
// of item pointers ordered by the item's GetKey(); it holds the items but never owns them.
//
// Ties between equal keys are part of the result of every search (every machine must find the
// same route), so the order is fixed by the heap's shape, not left to a library: positions
// are numbered 1 to size breadth first (the children of p are 2p and 2p + 1), a pushed item
// climbs while its parent's key is strictly greater, and a popped heap's last item sinks from
// the root, taking the smaller child (the left one on equal keys) while that child's key is
// strictly smaller than its own. Among equal keys an item already higher in the tree stays
// above. The positions are held in an array, which behaves exactly like a linked tree of
// those positions; each position keeps its item's key beside the pointer (an item's key must
// not change while it is in the heap), so that ordering never reaches into the items.

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

template <class T>
class CDynamicHeap
{
  using Key = std::decay_t<decltype(std::declval<T const&>().GetKey())>;

public:
  CDynamicHeap() { m_Items.push_back(SEntry{Key(), nullptr}); }
  virtual ~CDynamicHeap() = default;

  // The item with the smallest key, null when empty.
  virtual T* Peek() const { return IsEmpty() ? nullptr : m_Items[1].item; }
  virtual int GetSize() const { return static_cast<int>(m_Items.size()) - 1; }
  virtual bool IsEmpty() const { return m_Items.size() <= 1; }
  // Removes and returns the item with the smallest key; null when empty.
  virtual T* Pop();
  // Removes every item without deleting any.
  virtual void Erase() { m_Items.resize(1); }
  // Calls the function for every item: each position, then its left subtree, then its right.
  template <class F>
  void ForEachItem(F function) const { Visit(1, function); }
  virtual void ForEach(void (*function)(T*)) const { Visit(1, function); }

  void Push(T* item);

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
  template <class F>
  void Visit(std::size_t position, F& function) const
  {
    if (position >= m_Items.size())
      return;
    function(m_Items[position].item);
    Visit(2 * position, function);
    Visit(2 * position + 1, function);
  }

  struct SEntry
  {
    Key key;
    T* item;
  };
  std::vector<SEntry> m_Items; // position 0 unused, so that the children of p are 2p and 2p + 1
};

template <class T>
void CDynamicHeap<T>::Push(T* item)
{
  SEntry const entry{item->GetKey(), item};
  std::size_t position = m_Items.size();
  m_Items.push_back(entry);
  while (position > 1)
  {
    std::size_t parent = position / 2;
    if (!(entry.key < m_Items[parent].key))
      break;
    m_Items[position] = m_Items[parent];
    position = parent;
  }
  m_Items[position] = entry;
}

template <class T>
T* CDynamicHeap<T>::Pop()
{
  if (IsEmpty())
    return nullptr;
  SEntry const moved = m_Items.back();
  m_Items.pop_back();
  if (IsEmpty())
    return moved.item;
  T* result = m_Items[1].item;
  std::size_t const size = m_Items.size() - 1;
  // The hole left at the root runs down to a leaf along the smaller children (the right one
  // only when strictly smaller: the left one wins a tie; a missing right child is compared with
  // the left one itself, which is never strictly smaller). The choice is made by arithmetic,
  // not a jump: which child is smaller is a coin toss the processor cannot guess.
  std::size_t position = 1;
  for (std::size_t child = 2; child <= size; child = 2 * position)
  {
    std::size_t const right = child + 1 <= size ? child + 1 : child;
    child += static_cast<std::size_t>(m_Items[right].key < m_Items[child].key);
    m_Items[position] = m_Items[child];
    position = child;
  }
  // The moved item then climbs back past every item of that path not strictly smaller than it
  // (the path's keys never decrease downwards), which leaves each item exactly where sinking
  // the moved item from the root would: below the last strictly smaller one. Keys must be
  // ordered (no NaN).
  while (position > 1 && !(m_Items[position / 2].key < moved.key))
  {
    m_Items[position] = m_Items[position / 2];
    position /= 2;
  }
  m_Items[position] = moved;
  return result;
}
