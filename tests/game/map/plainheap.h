#pragma once
// The search heap's rule written out plainly, for tests to hold the heap and the searches to:
// a pushed item climbs while its parent's key is strictly greater; a pop moves the last item to
// the root and sinks it while the smaller child (the left one on a tie) is strictly smaller.
// Items have a member key.

#include <cstddef>
#include <vector>

template <class T>
struct TPlainHeap
{
  std::vector<T*> items{nullptr};

  void Push(T* item)
  {
    std::size_t position = items.size();
    items.push_back(item);
    for (; position > 1 && item->key < items[position / 2]->key; position /= 2)
      items[position] = items[position / 2];
    items[position] = item;
  }

  // Null when empty.
  T* Pop()
  {
    if (items.size() <= 1)
      return nullptr;
    T* result = items[1];
    T* moved = items.back();
    items.pop_back();
    std::size_t const size = items.size() - 1;
    if (size == 0)
      return result;
    std::size_t position = 1;
    for (std::size_t child = 2; child <= size; child = 2 * position)
    {
      if (child + 1 <= size && items[child + 1]->key < items[child]->key)
        ++child;
      if (!(items[child]->key < moved->key))
        break;
      items[position] = items[child];
      position = child;
    }
    items[position] = moved;
    return result;
  }
};
